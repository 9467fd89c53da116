#pragma once

#include <memory>
#include <string>

#include "platform/DesktopSession.h"

namespace verbaloom::wayland {

// Any compositor with data-control whose own session we do not know: the selection and the
// clipboard through data-control, the hotkey's taps through a binding the user makes in the
// desktop's settings (`verbaloom-send --tap KEY` on the key's bare release). Null, with
// the reason in `problem`, without data-control.
std::unique_ptr<DesktopSession> openGenericSession(std::string& problem);

}  // namespace verbaloom::wayland
