// Window activation on its own, apart from the input backends: a program that only shows
// windows (the Google page helper) links this and none of the X11 or Wayland input code.
#include "platform/WindowActivation.h"
#include "platform/x11/PagerActivation.h"

namespace verbaloom {

// Whatever the input backend chosen, the toolkit may run on X11 (XWayland included); the
// request finds out for itself and does nothing otherwise.
void requestWindowActivation(std::uintptr_t window) {
  x11::requestActivationAsPager(window);
}

}  // namespace verbaloom
