/*
 * Translates desktop-reported modifier key names into key codes through one name table, and turns
 * each reported tap into transitions for the installed hotkey handler.
 */
#include "window/TapMonitor.h"

#include <array>
#include <utility>

#include "settings/Constants.h"

namespace verbaloom {

namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 7> kNames{{
    {"Shift_L", kKeyShiftL},
    {"Shift_R", kKeyShiftR},
    {"Control_L", kKeyControlL},
    {"Control_R", kKeyControlR},
    {"Super_L", kKeySuperL},
    {"Super_R", kKeySuperR},
    {"XF86Fn", kKeyFn},
}};

}  // namespace

std::optional<std::uint16_t> modifierCode(std::string_view keyName) {
  for (const auto& [name, code] : kNames)
    if (name == keyName) return code;
  return std::nullopt;
}

std::string_view modifierName(std::uint16_t keyCode) {
  for (const auto& [name, code] : kNames)
    if (code == keyCode) return name;
  return {};
}

void TapMonitor::install(std::function<void(std::uint16_t keyCode)> handler) {
  handler_ = std::move(handler);
}

bool TapMonitor::tap(std::string_view keyName, bool ownWindowActive) const {
  const std::optional<std::uint16_t> code = modifierCode(keyName);
  if (!code) return false;
  // The tap is still recognised but dropped when our window is active or no handler is installed.
  if (ownWindowActive || !handler_) return true;
  // Called twice: a tap is a press and its release, so the detector counts two transitions.
  handler_(*code);
  handler_(*code);
  return true;
}

}  // namespace verbaloom
