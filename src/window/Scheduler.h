#pragma once

#include <functional>

#include "window/Timer.h"

namespace verbaloom {

// Timers on the main loop. The callback receives the firing timer; it may schedule or
// invalidate timers, itself included.
class Scheduler {
 public:
  using Callback = std::function<void(Timer&)>;
  virtual ~Scheduler() = default;
  virtual Timer schedule(double seconds, bool repeats, Callback callback) = 0;
  // Seconds on a steady clock, from an arbitrary start.
  virtual double now() const = 0;
};

}  // namespace verbaloom
