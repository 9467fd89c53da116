#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace verbaloom {

// Settings keys: the exact strings under which each value lives in the store.
inline const std::string leftLanguageCodeKey = "left lang cod";
inline const std::string rightLanguageCodeKey = "right lang cod";
inline const std::string leftLanguageNameKey = "left lang full";
inline const std::string rightLanguageNameKey = "right lang full";
inline const std::string alwaysOnTopKey = "always top";
inline const std::string watchClipboardKey = "copy trans";
// When the hotkey finds no selection offered: send Control+C to the program in front and
// take what it copies (off unless chosen; terminals never get it).
inline const std::string copyShortcutFallbackKey =
    "Copy with Control+C when no selection is offered";
inline const std::string fontSizeKey = "font size";
// The service the translator window asks, by its name ("Google", "Offline", ...).
inline const std::string serviceKey = "service";
inline const std::string launchedBeforeKey = "launchedBefore";
inline const std::string reviewKey = "isReview";
// Where the user left the translator window: "x y width height", in the desktop's
// coordinates of its frame's corner and its inner size.
inline const std::string windowFrameKey = "window frame";
// Fields of a language record and of the version list.
inline const std::string languageNameField = "real name";
inline const std::string languageCodeField = "lang cod";
inline const std::string currentVersionField = "current version";

// Where the program reaches its services and its version list; each holds a base URL
// (scheme, host, optional port), the version list its whole address.
inline const std::string googleEndpointKey = "endpoint google";
inline const std::string yandexTranslateEndpointKey = "endpoint yandex translate";
inline const std::string yandexDictionaryEndpointKey = "endpoint yandex dictionary";
inline const std::string microsoftEndpointKey = "endpoint microsoft";
inline const std::string promtEndpointKey = "endpoint promt";
inline const std::string versionListKey = "version list";

// How long after a copy the clipboard watch looks, in seconds.
inline constexpr double clipboardWatchDelay = 0.1;

// The translation services: four online ones and Apertium on this machine. The name is
// also the window title and what the failure messages call the service.
enum class Service { google, yandex, microsoft, promt, offline };
std::string serviceName(Service service);
std::optional<Service> serviceNamed(std::string_view name);

struct Language {
  std::string_view name;  // stored under "real name"
  std::string_view code;  // stored under "lang cod"
};

inline constexpr Language english{"English", "en"};
inline constexpr std::size_t kLanguageCount = 64;
// The catalogue in popup order.
extern const std::array<Language, kLanguageCount> languageCatalogue;
// The record whose display name is exactly `name`, if any.
std::optional<Language> languageNamed(std::string_view name);

// The stored language code of each side; the empty string when absent or not a string.
std::string leftLanguageCode();
std::string rightLanguageCode();

// Hotkey titles. "Short hotkeys" is also the settings key of the choice and means none.
inline const std::string hotkeyKey = "Short hotkeys";
inline const std::string fnTitle = "Fn";
inline const std::string shiftTitle = "\u21E7 ( Double press )";
inline const std::string superTitle = "\u2318 ( Double press )";
inline const std::string controlTitle = "CTRL ( Double press )";
extern const std::array<std::string, 5> hotkeyTitles;
// What the settings window shows for a stored title, and back: the heading, which stores
// no hotkey, reads "None", and the Super key is named rather than drawn as another
// platform's symbol. Other titles show as stored.
inline const std::string noHotkeyTitle = "None";
inline const std::string superShownTitle = "Super ( Double press )";
std::string shownHotkeyTitle(const std::string& stored);
std::string storedHotkeyTitle(const std::string& shown);

// Key codes the hotkey detector compares against (the left-hand keys; right-hand keys
// have codes of their own and never match).
inline constexpr std::uint16_t kKeyFn = 63;
inline constexpr std::uint16_t kKeyShiftL = 56;
inline constexpr std::uint16_t kKeySuperL = 55;
inline constexpr std::uint16_t kKeyControlL = 59;
inline constexpr std::uint16_t kKeyShiftR = 60;
inline constexpr std::uint16_t kKeySuperR = 54;
inline constexpr std::uint16_t kKeyControlR = 62;
// The key code of a stored hotkey title; 0 for any other title.
std::uint16_t hotkeyCode(std::string_view title);

}  // namespace verbaloom
