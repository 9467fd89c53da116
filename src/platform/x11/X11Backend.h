#pragma once

#include <memory>
#include <optional>
#include <string>

#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/SelectionSource.h"

namespace verbaloom::x11 {

// The X11 backend's ports: XInput 2 raw key events, XTest, the PRIMARY selection; each a
// null stand-in when the X display cannot be used (told once on standard error).
std::unique_ptr<FlagsMonitor> makeFlagsMonitor();
std::unique_ptr<KeyInjector> makeKeyInjector();
std::unique_ptr<SelectionSource> makeSelectionSource();
// Whether an X display can be used at all (told once on standard error when not).
bool displayOpens();
// "X11", or what limits it: XWayland, or no X display at all.
std::string sessionName();

// Whether the current keymap has a key for Fn at all. Most keyboards handle Fn in their
// firmware and never send it; nothing when no X server can be reached.
std::optional<bool> fnKeyInKeymap();

}  // namespace verbaloom::x11
