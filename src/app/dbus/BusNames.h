#pragma once

#include <cstddef>

namespace verbaloom::dbus {

// Where other programs find the running translator on the session bus.
inline constexpr char kBusName[] = "app.verbaloom.Verbaloom";
inline constexpr char kObjectPath[] = "/app/verbaloom/Verbaloom";
// Service(a{say} pasteboard): hands over a text to translate.
// TranslateSelection(): translates the text selected right now, read by the translator
// itself as for the hotkey (so also on Wayland, where other programs cannot read it).
inline constexpr char kServicesInterface[] = "app.verbaloom.Services";
// Reopen(): brings the translator window back, as a click on the tray icon does.
inline constexpr char kApplicationInterface[] = "app.verbaloom.Application";

// Tap(s key): a bare modifier tap reported by the desktop ("Shift_L", "Control_L",
// "Super_L", ...), counted by the hotkey detector as a press and its release.
inline constexpr char kHotkeyInterface[] = "app.verbaloom.Hotkey";
inline constexpr char kErrorUnknownKey[] = "app.verbaloom.Hotkey.Error.UnknownKey";

inline constexpr char kErrorNoText[] = "app.verbaloom.Services.Error.NoText";
inline constexpr char kErrorTooLarge[] = "app.verbaloom.Services.Error.TooLarge";
inline constexpr char kErrorNoSelection[] = "app.verbaloom.Services.Error.NoSelection";

// The largest text a hand-off may carry, in bytes of UTF-8. The services take a few
// thousand characters at most; the limit only keeps a runaway sender from filling memory.
inline constexpr std::size_t kHandOffLimit = std::size_t{1} << 20;
inline constexpr char kHandOffLimitText[] = "1 MiB";

}  // namespace verbaloom::dbus
