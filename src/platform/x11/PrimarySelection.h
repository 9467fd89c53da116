#pragma once

#include <memory>
#include <string>

#include "window/SelectionSource.h"

namespace verbaloom::x11 {

// The PRIMARY selection (what is selected right now in any X11 program), asked of its
// owner on a connection of its own, answered through the Qt event loop: as UTF8_STRING,
// else as STRING. A request unanswered after half a second is dropped. Null, with the
// reason in `problem`, when no X display can be opened.
std::unique_ptr<SelectionSource> openPrimarySelection(std::string& problem);

}  // namespace verbaloom::x11
