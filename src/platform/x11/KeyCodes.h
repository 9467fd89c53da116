#pragma once

#include <cstdint>

namespace verbaloom::x11 {

// XF86XK_Fn. The system header builds it with a macro that it undefines again at its end,
// so the name is unusable in code.
inline constexpr std::uint32_t kKeysymFn = 0x10081000 + 0x1D0;

// The hotkey detector's key code for an X keysym: the modifiers it knows get their codes
// (left-hand keys the ones it can match, right-hand keys codes of their own); any other
// keysym gives 0, which the monitor never reports.
std::uint16_t keyCodeForKeysym(std::uint32_t keysym);

}  // namespace verbaloom::x11
