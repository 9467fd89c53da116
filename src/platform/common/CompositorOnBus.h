#pragma once

#include <string>

namespace verbaloom {

// Whether this is a Wayland session whose compositor owns `busName` on the session bus:
// how a desktop that speaks to the program over the bus (GNOME Shell, KWin) is told. When
// not, `problem` says why, naming the compositor as `compositor`.
bool compositorOnBus(const char* busName, const char* compositor, std::string& problem);

}  // namespace verbaloom
