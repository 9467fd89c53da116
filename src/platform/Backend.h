#pragma once

#include <memory>

#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/SelectionSource.h"

namespace verbaloom {

// The system-wide input ports. Exactly one backend defines these factories (the X11 one
// when it is built, the null one otherwise); the program calls them once, after the
// application object exists and before the translator window loads.
std::unique_ptr<FlagsMonitor> makeFlagsMonitor();
std::unique_ptr<KeyInjector> makeKeyInjector();
std::unique_ptr<SelectionSource> makeSelectionSource();
// Whether an Fn press can reach the program at all. Most keyboards handle Fn in their
// firmware; when the keymap has no key for it, choosing Fn deserves a word to the user.
bool fnKeyReachable();

}  // namespace verbaloom
