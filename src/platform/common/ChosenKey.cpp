/*
 * Reads the stored hotkey title and maps it through its code to a modifier name; a missing
 * setting, or a name that comes back empty, gives nothing.
 */
#include "platform/common/ChosenKey.h"

#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "window/TapMonitor.h"

namespace verbaloom {

std::optional<std::string> chosenHotkeyKeyName() {
  const std::optional<std::string> title = standardDefaults().stringForKey(hotkeyKey);
  if (!title) return std::nullopt;
  const std::string_view name = modifierName(hotkeyCode(*title));
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

}  // namespace verbaloom
