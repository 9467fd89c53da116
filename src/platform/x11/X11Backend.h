#pragma once

#include <optional>

namespace verbaloom::x11 {

// Whether the current keymap has a key for Fn at all. Most keyboards handle Fn in their
// firmware and never send it; nothing when no X server can be reached.
std::optional<bool> fnKeyInKeymap();

}  // namespace verbaloom::x11
