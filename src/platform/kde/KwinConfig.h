#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verbaloom::kde {

// KWin 5's modifier-only shortcuts live in kwinrc, group [ModifierOnlyShortcuts], one key
// per modifier ("Shift", "Control", "Alt", "Meta"), each "service,path,interface,method[,arg]".
inline constexpr std::string_view modifierOnlyGroup = "ModifierOnlyShortcuts";

// The value of `key` in `group` of a KConfig file's text; nothing when absent.
std::optional<std::string> configEntry(std::string_view text, std::string_view group,
                                       std::string_view key);

// `text` with `key` of `group` set to `value`, or removed for nothing. Every other line,
// group and comment stays as it was (a last line gets its line feed); a missing group is
// added at the end.
std::string withConfigEntry(std::string_view text, std::string_view group, std::string_view key,
                            const std::optional<std::string>& value);

// The KWin key of one of our hotkey's modifiers ("Shift_L" is "Shift"); empty for a key
// KWin cannot take alone (Fn).
std::string_view kwinModifier(std::string_view keyName);

// What our entry for `keyName` says: call the program's Tap on the bus with that key.
std::string tapEntry(std::string_view keyName);

}  // namespace verbaloom::kde
