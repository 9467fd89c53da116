// The modifier double-press hotkey: four transitions of the chosen left-hand modifier, each
// within half a second of the previous one, or one press and release of Fn.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kDoublePressWindow = 0.5;
constexpr std::int64_t kFnTransitions = 2;
constexpr std::int64_t kDoublePressTransitions = 4;

}  // namespace

void ViewController::flagsChanged(std::uint16_t keyCode) {
  if (!standardDefaults().objectForKey(ShortHotkeys)) return;

  if (keyCode == kKeyFn) {
    if (shHotKey_ != kKeyFn) return;
    if (++plusHotKey_ == kFnTransitions) {
      takeSelection();
      plusHotKey_ = 0;
    }
    return;
  }
  if (keyCode == kKeyShiftL || keyCode == kKeySuperL || keyCode == kKeyControlL) {
    if (shHotKey_ != keyCode) return;
    if (++plusHotKey_ == kDoublePressTransitions) {
      takeSelection();
      plusHotKey_ = 0;
    }
    tmrForDblPress();
  }
}

void ViewController::tmrForDblPress() {
  tmrDoublePr_.invalidate();
  tmrDoublePr_ = ports_.scheduler.schedule(kDoublePressWindow, false,
                                           [this](Timer& timer) { nilPlus(timer); });
}

void ViewController::nilPlus(Timer& /*timer*/) {
  plusHotKey_ = 0;
}

}  // namespace verbaloom
