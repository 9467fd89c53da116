#pragma once

#include <string>

#include "platform/DesktopSession.h"

namespace verbaloom {

// The last in the order: no desktop offers the hotkey or other programs' selections, and
// the program runs without them. `name` and `why` say what is missing in the user's words.
class NullSession final : public DesktopSession {
 public:
  NullSession(std::string name, std::string why) : name_(std::move(name)), why_(std::move(why)) {}
  std::string name() const override { return name_; }
  HotkeyStatus hotkeyStatus() override { return {HotkeyStatus::State::unavailable, why_}; }

 private:
  std::string name_;
  std::string why_;
};

}  // namespace verbaloom
