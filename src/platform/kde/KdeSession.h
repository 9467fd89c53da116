#pragma once

#include <memory>
#include <string>

#include "platform/DesktopSession.h"

namespace verbaloom::kde {

// KDE Plasma on Wayland (KWin on the session bus): data-control for the selection and the
// clipboard, KWin's bare-modifier shortcuts for the taps, a KWin script to raise the window.
// Null, with the reason in `problem`, elsewhere.
std::unique_ptr<DesktopSession> openSession(std::string& problem);

}  // namespace verbaloom::kde
