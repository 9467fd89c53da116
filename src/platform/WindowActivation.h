#pragma once

#include <cstdint>

namespace verbaloom {

// Asks the window manager to make `window` (the toolkit's native id of one of our windows)
// active although no user input went to this program, which an X11 window manager that
// prevents focus stealing otherwise refuses; nothing where the program does not run on X11.
// Apart from the desktop sessions: the Google page helper links this alone.
void requestWindowActivation(std::uintptr_t window);

}  // namespace verbaloom
