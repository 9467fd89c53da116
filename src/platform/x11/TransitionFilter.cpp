/*
 * Holds a per-key down bitmap that drops repeated states, and a short-lived count of injected
 * presses and releases for one key, which the monitor uses up event by event.
 */
#include "platform/x11/TransitionFilter.h"

namespace verbaloom::x11 {

bool TransitionFilter::accept(std::uint32_t xkey, bool press) {
  if (xkey >= down_.size() || down_[xkey] == press) return false;
  down_[xkey] = press;
  return true;
}

void TransitionFilter::setDown(std::uint32_t xkey, bool down) {
  if (xkey < down_.size()) down_[xkey] = down;
}

void OwnKeyEvents::expectPressAndRelease(std::uint32_t xkey, Clock::time_point now) {
  // A new key or an expired window restarts the counts; two calls for one key within the window
  // leave two presses and two releases to claim.
  if (xkey != key_ || !pending(now)) {
    key_ = xkey;
    presses_ = 0;
    releases_ = 0;
  }
  ++presses_;
  ++releases_;
  deadline_ = now + kArrivalWindow;
}

bool OwnKeyEvents::claim(std::uint32_t xkey, bool press, bool fromXTest, Clock::time_point now) {
  if (!fromXTest || xkey != key_ || !pending(now)) return false;
  int& left = press ? presses_ : releases_;
  if (left == 0) return false;
  --left;
  return true;
}

bool OwnKeyEvents::pending(Clock::time_point now) const {
  return (presses_ > 0 || releases_ > 0) && now < deadline_;
}

}  // namespace verbaloom::x11
