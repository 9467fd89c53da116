#pragma once

class QWindow;

namespace verbaloom {

// Asks the window manager to activate `window` the way a pager or task bar does
// (_NET_ACTIVE_WINDOW with source indication 2), which window managers that prevent
// focus stealing honour even when no user input went to this program. Does nothing when
// the program does not run on X11.
void requestActivationAsPager(QWindow* window);

}  // namespace verbaloom
