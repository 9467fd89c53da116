#include "support/VirtualScheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace verbaloom::test {
namespace {

// Whole nanoseconds, so that ten ticks of 0.1 s land exactly on one second.
std::int64_t toNs(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

// Like the desktop's timers, a non-positive interval means the shortest one (0.1 ms); a
// repeating timer of interval zero would otherwise never let the clock move.
constexpr std::int64_t kMinIntervalNs = 100'000;

}  // namespace

Timer VirtualScheduler::schedule(double seconds, bool repeats, Callback callback) {
  dropInvalid();
  const std::int64_t interval = std::max(toNs(seconds), kMinIntervalNs);
  Timer timer(std::make_shared<Timer::State>());
  entries_.push_back(
      Entry{nowNs_ + interval, interval, nextSeq_++, repeats, std::move(callback), timer});
  return timer;
}

void VirtualScheduler::advance(double seconds) {
  const std::int64_t target = nowNs_ + std::max<std::int64_t>(toNs(seconds), 0);
  for (;;) {
    dropInvalid();
    auto next =
        std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
          return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
    if (next == entries_.end() || next->due > target) break;

    nowNs_ = next->due;
    Timer timer = next->timer;
    // Copied: the callback may schedule timers and so reallocate the entries.
    Callback callback = next->callback;
    if (next->repeats) {
      next->due += next->interval;
    } else {
      timer.state()->valid = false;
      entries_.erase(next);
    }
    if (callback) callback(timer);
  }
  nowNs_ = target;
}

double VirtualScheduler::now() const {
  return static_cast<double>(nowNs_) / 1e9;
}

std::size_t VirtualScheduler::activeTimers() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& e) { return e.timer.isValid(); }));
}

std::size_t VirtualScheduler::repeatingTimers() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const Entry& e) { return e.repeats && e.timer.isValid(); }));
}

void VirtualScheduler::dropInvalid() {
  std::erase_if(entries_, [](const Entry& e) { return !e.timer.isValid(); });
}

}  // namespace verbaloom::test
