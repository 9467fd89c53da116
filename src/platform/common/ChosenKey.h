#pragma once

#include <optional>
#include <string>

namespace verbaloom {

// The key name ("Shift_L", "Control_L", "Super_L", "XF86Fn") of the hotkey chosen in the
// settings; nothing while the hotkey is off. What a desktop that takes bindings is given.
std::optional<std::string> chosenHotkeyKeyName();

}  // namespace verbaloom
