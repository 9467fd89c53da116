#pragma once

#include <cstdint>

namespace verbaloom::x11 {

// Asks the window manager to activate `window` (an X window id) the way a pager or task
// bar does (_NET_ACTIVE_WINDOW with source indication 2), which window managers that
// prevent focus stealing honour even when no user input went to this program. Sent over
// the toolkit's own X connection; does nothing when the program does not run on X11.
void requestActivationAsPager(std::uintptr_t window);

}  // namespace verbaloom::x11
