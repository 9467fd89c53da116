#pragma once

#include "window/AppControl.h"

namespace verbaloom {

// For sessions where no global key events can be read: the hotkey stays off.
class NullFlagsMonitor final : public FlagsMonitor {
 public:
  void install(std::function<void(std::uint16_t)> /*handler*/) override {}
};

}  // namespace verbaloom
