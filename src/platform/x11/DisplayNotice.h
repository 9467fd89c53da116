#pragma once

#include <string>

namespace verbaloom::x11 {

// What the program found when it looked for an X server to watch keys on.
struct DisplayProbe {
  std::string displayName;      // $DISPLAY, empty when unset
  bool waylandSession = false;  // $WAYLAND_DISPLAY set
  bool opened = false;          // the X connection could be made
  bool xwayland = false;        // the server is XWayland
};

// The one line for standard error that tells the user what the hotkey can reach, or an
// empty string when it works everywhere.
std::string displayNotice(const DisplayProbe& probe);

}  // namespace verbaloom::x11
