#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace verbaloom {

// Settings keys: the exact strings under which each value lives in the store.
inline const std::string left_lang_cod = "left lang cod";
inline const std::string right_lang_cod = "right lang cod";
inline const std::string left_lang_full = "left lang full";
inline const std::string right_lang_full = "right lang full";
inline const std::string isAlwTop = "always top";
inline const std::string isCopyTrans = "copy trans";
// When the hotkey finds no selection offered: send Control+C to the program in front and
// take what it copies (off unless chosen; terminals never get it).
inline const std::string copyWithCtrlC = "Copy with Control+C when no selection is offered";
inline const std::string font_size = "font size";
inline const std::string launchedBefore = "launchedBefore";
inline const std::string isReview = "isReview";
// Where the user left the translator window: "x y width height", in the desktop's
// coordinates of its frame's corner and its inner size.
inline const std::string window_frame = "window frame";
// Keys of a language record and of the version list.
inline const std::string real_name = "real name";
inline const std::string lang_cod = "lang cod";
inline const std::string cur_vers = "current version";

// Where the program reaches its services and its version list; each holds a base URL
// (scheme, host, optional port), the version list its whole address.
inline const std::string endpoint_google = "endpoint google";
inline const std::string endpoint_yandex_translate = "endpoint yandex translate";
inline const std::string endpoint_yandex_dictionary = "endpoint yandex dictionary";
inline const std::string endpoint_microsoft = "endpoint microsoft";
inline const std::string endpoint_promt = "endpoint promt";
inline const std::string version_list = "version list";

// Period of the clipboard watch, in seconds.
inline constexpr double time_psbrd = 0.1;

// The translation services: four online ones and Apertium on this machine. The raw value
// is also the display name, the window title and the key of the result cache.
enum class Trans { ggle, yandx, mcrsft, prmt, offln };
std::string rawValue(Trans t);
std::optional<Trans> transFromRaw(std::string_view raw);

struct LangRecord {
  std::string_view realName;  // stored under "real name"
  std::string_view langCod;   // stored under "lang cod"
};

inline constexpr LangRecord engl{"English", "en"};
inline constexpr std::size_t kLanguageCount = 64;
// The catalogue in popup order.
extern const std::array<LangRecord, kLanguageCount> langsDic;
// The record whose display name is exactly `name`, if any.
std::optional<LangRecord> languageNamed(std::string_view name);

// The stored language code of one side; the empty string when absent or not a string.
std::string lang_key(bool isLeft);

// Hotkey titles. "Short hotkeys" is also the settings key of the choice and means none.
inline const std::string ShortHotkeys = "Short hotkeys";
inline const std::string FN = "Fn";
inline const std::string shift = "\u21E7 ( Double press )";
inline const std::string cmd = "\u2318 ( Double press )";
inline const std::string ctrl = "CTRL ( Double press )";
extern const std::array<std::string, 5> arFlags;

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
