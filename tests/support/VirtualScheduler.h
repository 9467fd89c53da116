#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "window/Scheduler.h"

namespace verbaloom::test {

// A main loop whose clock moves only when advanced. Timers fire in due order (ties in the
// order they were scheduled), each at its own due time; a callback may schedule or
// invalidate timers, itself included, and what it schedules fires within the same advance
// when it falls due. A one-shot timer is no longer valid when its callback runs.
class VirtualScheduler : public Scheduler {
 public:
  Timer schedule(double seconds, bool repeats, Callback callback) override;

  // Moves the clock forward by `seconds`, firing every timer that falls due on the way.
  void advance(double seconds);
  double now() const override;
  // Timers that are scheduled and still valid.
  std::size_t activeTimers() const;
  // Of those, the repeating ones (a poll, as against a one-off delay).
  std::size_t repeatingTimers() const;

 private:
  struct Entry {
    std::int64_t due;
    std::int64_t interval;
    std::uint64_t seq;
    bool repeats;
    Callback callback;
    Timer timer;
  };
  void dropInvalid();

  std::int64_t nowNs_ = 0;
  std::uint64_t nextSeq_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace verbaloom::test
