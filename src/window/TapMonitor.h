#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "window/AppControl.h"

namespace verbaloom {

// The key code of a modifier's key name as the desktop reports taps ("Shift_L",
// "Control_R", "Super_L", ...); nothing for a name that is no modifier of the hotkey table.
std::optional<std::uint16_t> modifierCode(std::string_view keyName);

// The key name of a modifier's code: the inverse of modifierCode, "" for none.
std::string_view modifierName(std::uint16_t keyCode);

// Modifier taps reported by the desktop itself (a compositor's key binding, a command the
// user bound to a bare modifier) where no program may watch the keyboard. A tap is a press
// and its release, so it reaches the hotkey detector as two transitions.
class TapMonitor final : public FlagsMonitor {
 public:
  void install(std::function<void(std::uint16_t keyCode)> handler) override;
  // False when `keyName` names no modifier. Taps while our own window is active are
  // ignored, as key presses in it are.
  bool tap(std::string_view keyName, bool ownWindowActive) const;

 private:
  std::function<void(std::uint16_t)> handler_;
};

// Hands the one detector to several sources of transitions.
class FlagsMonitors final : public FlagsMonitor {
 public:
  explicit FlagsMonitors(std::vector<FlagsMonitor*> sources) : sources_(std::move(sources)) {}
  void install(std::function<void(std::uint16_t keyCode)> handler) override {
    for (FlagsMonitor* source : sources_) source->install(handler);
  }

 private:
  std::vector<FlagsMonitor*> sources_;
};

}  // namespace verbaloom
