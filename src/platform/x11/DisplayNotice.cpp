/*
 * Picks the standard-error line from a display probe. It is empty for a plain X server and a reach
 * warning under XWayland. Otherwise it explains that the hotkey is off because DISPLAY was unset,
 * the session is Wayland-only, or the display would not open.
 */
#include "platform/x11/DisplayNotice.h"

namespace verbaloom::x11 {

std::string displayNotice(const DisplayProbe& probe) {
  if (probe.opened) {
    if (probe.xwayland)
      return "verbaloom: running under XWayland: the hotkey and the selection reach X11 "
             "programs only";
    return {};
  }
  if (probe.displayName.empty()) {
    if (probe.waylandSession)
      return "verbaloom: Wayland session without XWayland: the global hotkey is off";
    return "verbaloom: no X display (DISPLAY is not set): the global hotkey is off";
  }
  return "verbaloom: cannot open X display \"" + probe.displayName + "\": the global hotkey is off";
}

}  // namespace verbaloom::x11
