/*
 * Offers the X11 backend as a desktop session: openSession checks once that an X display opens,
 * each port it hands out comes from the backend's factory functions, and the name and hotkey note
 * depend on whether a Wayland display is also announced.
 */
#include "platform/x11/X11Session.h"

#include <cstdlib>

#include "platform/x11/X11Backend.h"

namespace verbaloom::x11 {
namespace {

// An empty WAYLAND_DISPLAY counts as no Wayland.
bool isWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display != nullptr && *display != '\0';
}

class X11Session final : public DesktopSession {
 public:
  std::string name() const override {
    // A Wayland compositor without data-control: only X11 programs can be reached.
    if (isWaylandSession())
      return "Wayland: clipboard only while focused; hotkey and selection in X11 programs only";
    return sessionName();
  }

  HotkeyStatus hotkeyStatus() override {
    // Under Wayland or XWayland the hotkey stays active but carries a note on how far it reaches.
    if (isWaylandSession() || sessionName() != "X11")
      return {HotkeyStatus::State::active, "only while an X11 program has the keyboard"};
    return {HotkeyStatus::State::active, {}};
  }

  std::unique_ptr<FlagsMonitor> flagsMonitor() override { return makeFlagsMonitor(); }
  std::unique_ptr<KeyInjector> keyInjector() override { return makeKeyInjector(); }
  std::unique_ptr<SelectionSource> selectionSource() override { return makeSelectionSource(); }
  bool fnKeyReachable() const override { return fnKeyInKeymap().value_or(false); }
};

}  // namespace

std::unique_ptr<DesktopSession> openSession(std::string& problem) {
  if (!displayOpens()) {
    problem = "no X display";
    return nullptr;
  }
  return std::make_unique<X11Session>();
}

}  // namespace verbaloom::x11
