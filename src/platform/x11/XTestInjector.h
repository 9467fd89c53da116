#pragma once

#include <memory>
#include <string>

#include "platform/x11/TransitionFilter.h"
#include "window/KeyInjector.h"

namespace verbaloom::x11 {

// Posts Control_L + c through XTest on its own X connection, once the user has let go of
// every modifier. Null, with the reason in `problem`, when the server has no XTest.
std::unique_ptr<KeyInjector> openXTestInjector(std::shared_ptr<OwnKeyEvents> ownEvents,
                                               std::string& problem);

}  // namespace verbaloom::x11
