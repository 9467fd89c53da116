// The modifier double-press hotkey: four transitions of the chosen left-hand modifier, each
// within half a second of the previous one, or one press and release of Fn.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kDoublePressWindow = 0.5;
constexpr std::int64_t kFnTransitions = 2;
constexpr std::int64_t kDoublePressTransitions = 4;

}  // namespace

void ViewController::modifierChanged(std::uint16_t keyCode) {
  if (!standardDefaults().objectForKey(hotkeyKey)) return;

  if (keyCode == kKeyFn) {
    if (hotkeyCode_ != kKeyFn) return;
    if (++transitions_ == kFnTransitions) {
      takeSelection();
      transitions_ = 0;
    }
    return;
  }
  if (keyCode == kKeyShiftL || keyCode == kKeySuperL || keyCode == kKeyControlL) {
    if (hotkeyCode_ != keyCode) return;
    if (++transitions_ == kDoublePressTransitions) {
      takeSelection();
      transitions_ = 0;
    }
    restartDoublePressTimer();
  }
}

void ViewController::restartDoublePressTimer() {
  doublePressTimer_.invalidate();
  doublePressTimer_ = ports_.scheduler.schedule(kDoublePressWindow, false,
                                                [this](Timer& timer) { forgetTransitions(timer); });
}

void ViewController::forgetTransitions(Timer& /*timer*/) {
  transitions_ = 0;
}

}  // namespace verbaloom
