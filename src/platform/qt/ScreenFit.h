#pragma once

class QWidget;

namespace verbaloom {

// Where a window not yet shown opens: beside `anchor` (to its right, else its left), on
// the anchor's screen and wholly inside its free area.
void placeBeside(QWidget* window, const QWidget* anchor);

// Shrinks a window not yet shown to fit its screen's free area, and centres it there.
void fitOnScreen(QWidget* window);

}  // namespace verbaloom
