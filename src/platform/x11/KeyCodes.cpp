/*
 * Maps the modifier keysyms the hotkey detector knows to its key codes through a switch; every
 * other keysym falls to 0.
 */
#include "platform/x11/KeyCodes.h"

#include <X11/keysym.h>

#include "settings/Constants.h"

namespace verbaloom::x11 {

std::uint16_t keyCodeForKeysym(std::uint32_t keysym) {
  switch (keysym) {
    case XK_Shift_L:
      return kKeyShiftL;
    case XK_Super_L:
      return kKeySuperL;
    case XK_Control_L:
      return kKeyControlL;
    case kKeysymFn:
      return kKeyFn;
    case XK_Shift_R:
      return kKeyShiftR;
    case XK_Super_R:
      return kKeySuperR;
    case XK_Control_R:
      return kKeyControlR;
    default:
      return 0;
  }
}

}  // namespace verbaloom::x11
