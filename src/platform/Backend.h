#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/Pasteboard.h"
#include "window/SelectionSource.h"

namespace verbaloom {

// The desktop's side of the program. Exactly one backend defines these functions: the
// desktop one, which picks X11 or Wayland per session (VERBALOOM_X11), or the null one.
// The program makes each input port once, when its window is on screen with its first
// frame painted (app/LateInputPorts.h stands in until then), so that X connections and
// extension queries never delay that frame. The other functions are called on the main
// thread, at any time once the application object exists.
std::unique_ptr<FlagsMonitor> makeFlagsMonitor();
std::unique_ptr<KeyInjector> makeKeyInjector();
std::unique_ptr<SelectionSource> makeSelectionSource();
// The clipboard of other programs where only the compositor can show it to an unfocused
// program (Wayland data-control); null where the toolkit's own clipboard does.
std::unique_ptr<Pasteboard> makeClipboardWatch();
// Modifier taps the desktop reports by itself (sway's release binding on the chosen key),
// given by key name ("Shift_L", ...), on the main thread.
void startDesktopTaps(std::function<void(const std::string& keyName)> tap);
// Brings the program's window forward where only the compositor may do it (sway).
void raiseOwnWindow();
// Asks the window manager to make `window` (the toolkit's native id of one of our windows)
// active although no user input went to this program, which an X11 window manager that
// prevents focus stealing otherwise refuses; nothing where the program does not run on X11.
void requestWindowActivation(std::uintptr_t window);
// Which backend runs, in the words the user reads on standard error and in the settings.
std::string backendName();
// Whether the hotkey needs the user to bind the key's release to `verbaloom-send --tap` in
// the desktop's own settings (a Wayland desktop whose compositor takes no bindings from us).
bool hotkeyNeedsDesktopBinding();
// Whether an Fn press can reach the program at all. Most keyboards handle Fn in their
// firmware; when the keymap has no key for it, choosing Fn deserves a word to the user.
bool fnKeyReachable();

}  // namespace verbaloom
