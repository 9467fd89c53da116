#pragma once

#include <memory>
#include <string>

#include "platform/DesktopSession.h"

namespace verbaloom::sway {

// sway: data-control for the selection and the clipboard, the program's own release
// binding on the chosen key for the taps, and sway's IPC to raise the window. Null, with
// the reason in `problem`, where sway's IPC socket or data-control is missing.
std::unique_ptr<DesktopSession> openSession(std::string& problem);

// Before the program's first window maps: the rule that floats its windows, so the pop-up
// opens floating instead of tiling first and jumping (which also moves the keyboard focus
// away and back under the user's first key). Nothing outside sway.
void prepareForWindows();

}  // namespace verbaloom::sway
