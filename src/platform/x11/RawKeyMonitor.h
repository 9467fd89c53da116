#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/x11/TransitionFilter.h"
#include "window/AppControl.h"

namespace verbaloom::x11 {

// Watches XInput2 raw key events of every keyboard on the root window of its own X
// connection, read through a socket notifier on the Qt event loop. Keys pressed while
// the input focus is on one of the program's own windows (`isOwnWindow` of the X window
// id) are not reported. Null, with the reason in `problem`, when the server cannot
// deliver them.
std::unique_ptr<FlagsMonitor> openRawKeyMonitor(std::shared_ptr<OwnKeyEvents> ownEvents,
                                                std::function<bool(unsigned long)> isOwnWindow,
                                                std::string& problem);

}  // namespace verbaloom::x11
