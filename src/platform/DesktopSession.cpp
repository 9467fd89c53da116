// What a desktop that offers nothing more does: the program still runs, translates typed,
// copied (while focused) and handed-over text, and the hotkey stays silent.
#include "platform/DesktopSession.h"

#include "platform/null/NullFlagsMonitor.h"
#include "platform/null/NullKeyInjector.h"
#include "platform/null/NullSelectionSource.h"

namespace verbaloom {

std::unique_ptr<FlagsMonitor> DesktopSession::flagsMonitor() {
  return std::make_unique<NullFlagsMonitor>();
}

std::unique_ptr<KeyInjector> DesktopSession::keyInjector() {
  return std::make_unique<NullKeyInjector>();
}

std::unique_ptr<SelectionSource> DesktopSession::selectionSource() {
  return std::make_unique<NullSelectionSource>();
}

std::unique_ptr<Pasteboard> DesktopSession::clipboardWatch() {
  return nullptr;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value for sessions that keep it
void DesktopSession::startTaps(TapHandler /*tap*/) {}

void DesktopSession::raiseOwnWindow() {}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value for sessions that keep it
void DesktopSession::watchHotkeyStatus(std::function<void()> /*changed*/) {}

bool DesktopSession::canMinimize() const {
  return true;
}

bool DesktopSession::fnKeyReachable() const {
  return true;
}

}  // namespace verbaloom
