// The backend of a desktop session, chosen when the program first asks: native Wayland
// where the compositor offers data-control, else X11 (also XWayland), each telling the
// user once on standard error which one runs.
#include <cstdlib>
#include <iostream>

#include "platform/Backend.h"
#include "platform/null/NullFlagsMonitor.h"
#include "platform/null/NullKeyInjector.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/x11/X11Backend.h"

namespace verbaloom {
namespace {

struct Desktop {
  std::unique_ptr<wayland::WaylandSession> wayland;  // null: the X11 backend serves
  std::string name;
};

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

Desktop choose() {
  Desktop desktop;
  if (isSet("WAYLAND_DISPLAY")) {
    std::string problem;
    desktop.wayland = wayland::WaylandSession::open(problem);
    if (!desktop.wayland) {
      std::cerr << "verbaloom: " << problem << std::endl;
      desktop.name = isSet("DISPLAY") ? "Wayland: clipboard only while focused; hotkey and "
                                        "selection in X11 programs only"
                                      : "Wayland: clipboard only while focused; hotkey "
                                        "unavailable on this desktop";
    }
  } else {
    desktop.name = x11::sessionName();
  }
  return desktop;
}

Desktop& desktop() {
  static Desktop chosen = choose();
  return chosen;
}

}  // namespace

std::unique_ptr<FlagsMonitor> makeFlagsMonitor() {
  // No Wayland program may watch the keyboard: there, taps come from the compositor.
  if (desktop().wayland) return std::make_unique<NullFlagsMonitor>();
  return x11::makeFlagsMonitor();
}

std::unique_ptr<KeyInjector> makeKeyInjector() {
  if (desktop().wayland) return std::make_unique<NullKeyInjector>();
  return x11::makeKeyInjector();
}

std::unique_ptr<SelectionSource> makeSelectionSource() {
  if (desktop().wayland) return desktop().wayland->selection();
  return x11::makeSelectionSource();
}

std::unique_ptr<Pasteboard> makeClipboardWatch() {
  if (desktop().wayland) return desktop().wayland->clipboard();
  return nullptr;
}

void startDesktopTaps(std::function<void(const std::string& keyName)> tap) {
  if (desktop().wayland) desktop().wayland->startTaps(std::move(tap));
}

void raiseOwnWindow() {
  if (desktop().wayland) desktop().wayland->raiseOwnWindow();
}

std::string backendName() {
  Desktop& d = desktop();
  return d.wayland ? d.wayland->name() : d.name;
}

bool hotkeyNeedsDesktopBinding() {
  return desktop().wayland && !desktop().wayland->takesBindings();
}

bool fnKeyReachable() {
  if (desktop().wayland) return true;  // the compositor decides; nothing to check here
  return x11::fnKeyInKeymap().value_or(false);
}

}  // namespace verbaloom
