#include "platform/x11/X11Backend.h"

// Qt before Xlib: Xlib defines macros (Bool, Status) that break Qt headers.
#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>

#include "platform/null/NullFlagsMonitor.h"
#include "platform/null/NullKeyInjector.h"
#include "platform/null/NullSelectionSource.h"
#include "platform/x11/DisplayNotice.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/PrimarySelection.h"
#include "platform/x11/RawKeyMonitor.h"
#include "platform/x11/XTestInjector.h"

namespace verbaloom::x11 {
namespace {

// The monitor and the injector are made by two calls but share what they learn: whether
// there is an X server at all (told once on standard error) and which key events the
// injector has posted.
struct Session {
  DisplayProbe probe;
  std::shared_ptr<OwnKeyEvents> ownEvents = std::make_shared<x11::OwnKeyEvents>();
};

void report(const std::string& line) {
  if (!line.empty()) std::cerr << line << std::endl;
}

// Xlib's default handler ends the process on any protocol error; a failed request of the
// hotkey must never take the translator down with it.
int logXError(Display* display, XErrorEvent* error) {
  std::array<char, 256> text{};
  XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
  std::cerr << "verbaloom: X error " << text.data() << " (request " << int(error->request_code)
            << "." << int(error->minor_code) << ")" << std::endl;
  return 0;
}

x11::DisplayProbe probeDisplay() {
  DisplayProbe probe;
  const char* name = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  probe.displayName = name != nullptr ? name : "";
  probe.waylandSession = wayland != nullptr && *wayland != '\0';
  if (probe.displayName.empty()) return probe;
  if (Display* display = XOpenDisplay(nullptr)) {
    int opcode = 0, event = 0, error = 0;
    probe.opened = true;
    probe.xwayland = XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) != 0;
    XCloseDisplay(display);
  }
  return probe;
}

Session& session() {
  static Session shared = [] {
    XSetErrorHandler(logXError);
    Session made{probeDisplay()};
    report(displayNotice(made.probe));
    return made;
  }();
  return shared;
}

}  // namespace

std::unique_ptr<FlagsMonitor> makeFlagsMonitor() {
  Session& s = session();
  if (!s.probe.opened) return std::make_unique<NullFlagsMonitor>();
  std::string problem;
  auto monitor = openRawKeyMonitor(
      s.ownEvents,
      [](unsigned long xwindow) {
        const QWindowList windows = QGuiApplication::allWindows();
        return std::any_of(windows.cbegin(), windows.cend(), [xwindow](const QWindow* window) {
          return window->handle() != nullptr && window->winId() == xwindow;
        });
      },
      problem);
  if (monitor) return monitor;
  report(problem);
  return std::make_unique<NullFlagsMonitor>();
}

std::unique_ptr<KeyInjector> makeKeyInjector() {
  Session& s = session();
  if (!s.probe.opened) return std::make_unique<NullKeyInjector>();
  std::string problem;
  auto injector = openXTestInjector(s.ownEvents, problem);
  if (injector) return injector;
  report(problem);
  return std::make_unique<NullKeyInjector>();
}

std::unique_ptr<SelectionSource> makeSelectionSource() {
  Session& s = session();
  if (!s.probe.opened) return std::make_unique<NullSelectionSource>();
  std::string problem;
  auto selection = openPrimarySelection(problem);
  if (selection) return selection;
  report(problem);
  return std::make_unique<NullSelectionSource>();
}

bool displayOpens() {
  return session().probe.opened;
}

std::string sessionName() {
  const DisplayProbe& probe = session().probe;
  if (!probe.opened) return "no X display: hotkey unavailable; clipboard only while focused";
  if (probe.xwayland) return "XWayland: hotkey and selection in X11 programs only";
  return "X11";
}

std::optional<bool> fnKeyInKeymap() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  const bool present = XKeysymToKeycode(display, kKeysymFn) != 0;
  XCloseDisplay(display);
  return present;
}

}  // namespace verbaloom::x11
