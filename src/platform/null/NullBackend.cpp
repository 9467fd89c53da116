#include "platform/Backend.h"
#include "platform/null/NullFlagsMonitor.h"
#include "platform/null/NullKeyInjector.h"
#include "platform/null/NullSelectionSource.h"

namespace verbaloom {

std::unique_ptr<FlagsMonitor> makeFlagsMonitor() {
  return std::make_unique<NullFlagsMonitor>();
}

std::unique_ptr<KeyInjector> makeKeyInjector() {
  return std::make_unique<NullKeyInjector>();
}

std::unique_ptr<SelectionSource> makeSelectionSource() {
  return std::make_unique<NullSelectionSource>();
}

std::unique_ptr<Pasteboard> makeClipboardWatch() {
  return nullptr;
}

// By value as Backend.h declares it for the backends that keep the handler; none here.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void startDesktopTaps(std::function<void(const std::string&)> /*tap*/) {}

void raiseOwnWindow() {}

void requestWindowActivation(std::uintptr_t /*window*/) {}

std::string backendName() {
  return "none: hotkey unavailable in this build";
}

bool hotkeyNeedsDesktopBinding() {
  return false;
}

// No hotkey works here at all, and start-up has said so; nothing to add about Fn.
bool fnKeyReachable() {
  return true;
}

}  // namespace verbaloom
