#pragma once

#include <string_view>

namespace verbaloom::x11 {

// Whether a window's WM_CLASS (instance or class name) is that of a terminal emulator,
// where Control+C interrupts the running command instead of copying.
bool isKnownTerminal(std::string_view wmClassName);

}  // namespace verbaloom::x11
