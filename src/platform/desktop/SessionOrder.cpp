// Which desktop session serves this run: the candidates in a fixed order, the most
// specific first, each deciding for itself whether it can serve. Adding a desktop is one
// folder under platform/ and one line here.
#include <array>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/DesktopSession.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/kde/KdeSession.h"
#include "platform/null/NullSession.h"
#include "platform/sway/SwaySession.h"
#include "platform/wayland/GenericSession.h"
#include "platform/wayland/WaylandParts.h"
#include "platform/x11/X11Session.h"

namespace verbaloom {
namespace {

using Open = std::unique_ptr<DesktopSession> (*)(std::string& problem);

constexpr std::array<Open, 5> kOrder{
    gnome::openSession,           // GNOME Shell: the program's extension reports taps, selections
    kde::openSession,             // KDE Plasma: KWin takes the bare modifier, a script raises
    sway::openSession,            // sway: its IPC takes our binding and raises our window
    wayland::openGenericSession,  // any other compositor with data-control
    x11::openSession,             // X11, and XWayland where the compositor has no data-control
};

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

void prepareDesktopForWindows() {
  sway::prepareForWindows();
}

std::unique_ptr<DesktopSession> openDesktopSession() {
  for (const Open open : kOrder) {
    std::string problem;
    if (auto session = open(problem)) return session;
  }
  if (isSet("WAYLAND_DISPLAY")) {
    // Why the shared Wayland part could not be made; tried once, and kept, by then.
    std::string waylandProblem;
    wayland::WaylandParts::shared(waylandProblem);
    std::cerr << "verbaloom: " << waylandProblem << std::endl;
    return std::make_unique<NullSession>(
        "Wayland: clipboard only while focused; hotkey unavailable on this desktop",
        "this compositor offers no data-control and there is no XWayland");
  }
  return std::make_unique<NullSession>(
      "no X display: hotkey unavailable; clipboard only while focused", "no X display");
}

}  // namespace verbaloom
