#pragma once

#include <memory>
#include <string>

#include "platform/DesktopSession.h"

namespace verbaloom::x11 {

// X11, also XWayland: the program watches the modifiers itself (XInput 2 raw events), reads
// the PRIMARY selection and may post the copy shortcut (XTest). Null, with the reason in
// `problem`, when no X display can be opened.
std::unique_ptr<DesktopSession> openSession(std::string& problem);

}  // namespace verbaloom::x11
