/*
 * Tests the virtual clock. Timers are scheduled with a delay, a repeat flag and a callback that
 * receives its own Timer, and they fire only inside advance(), in due order, with ties going by
 * scheduling order. Callbacks may schedule or invalidate timers during an advance. A one-shot
 * timer is already invalid while its callback runs, and now() reports virtual time as it moves.
 */
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verbaloom::test {
namespace {

TEST(VirtualScheduler, FiresInDueOrderOnlyWhenAdvanced) {
  VirtualScheduler clock;
  std::vector<std::string> fired;
  clock.schedule(0.3, false, [&](Timer&) { fired.push_back("c@" + std::to_string(clock.now())); });
  clock.schedule(0.1, false, [&](Timer&) { fired.push_back("a"); });
  clock.schedule(0.1, false, [&](Timer&) { fired.push_back("b"); });  // tie: scheduling order

  EXPECT_TRUE(fired.empty());
  // 0.0999 stops just short of the first due time, 0.1, so nothing may fire yet.
  clock.advance(0.0999);
  EXPECT_TRUE(fired.empty());
  // Advancing 0.5 more reaches 0.5999, past all three due times, and "c" sees now() at its own due
  // time 0.3 rather than the end of the advance.
  clock.advance(0.5);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c@" + std::to_string(0.3)}));
  EXPECT_DOUBLE_EQ(clock.now(), 0.5999);
}

TEST(VirtualScheduler, OneShotIsInvalidWhenItFiresAndRepeatingKeepsGoing) {
  VirtualScheduler clock;
  bool validInside = true;
  Timer once = clock.schedule(0.5, false, [&](Timer& t) { validInside = t.isValid(); });
  int ticks = 0;
  Timer every = clock.schedule(0.1, true, [&](Timer&) { ++ticks; });

  EXPECT_TRUE(once.isValid());
  // One second fires the one-shot at 0.5 and the repeating timer at 0.1, 0.2 and so on up to 1.0.
  clock.advance(1.0);
  EXPECT_FALSE(validInside);
  EXPECT_FALSE(once.isValid());
  EXPECT_EQ(ticks, 10);  // exact: the clock counts whole nanoseconds
  EXPECT_TRUE(every.isValid());
  every.invalidate();
  clock.advance(1.0);
  EXPECT_EQ(ticks, 10);
  // The fired one-shot and the invalidated repeater leave no timer counted as active.
  EXPECT_EQ(clock.activeTimers(), 0u);
}

TEST(VirtualScheduler, CallbacksMayScheduleAndInvalidateTimersIncludingThemselves) {
  VirtualScheduler clock;
  std::vector<double> fired;
  Timer later = clock.schedule(0.4, false, [&](Timer&) { fired.push_back(-1); });
  int ticks = 0;
  clock.schedule(0.1, true, [&](Timer& self) {
    fired.push_back(clock.now());
    if (++ticks == 1) {
      later.invalidate();
      // Falls due within the same advance and fires at its own time.
      clock.schedule(0.05, false, [&](Timer&) { fired.push_back(clock.now()); });
    }
    if (ticks == 3) self.invalidate();
  });

  // Trace: a tick at 0.1 cancels the 0.4 timer and adds one at 0.15, then ticks come at 0.2 and
  // 0.3, and the third tick invalidates itself, so advancing 10 s yields only four entries.
  clock.advance(10);
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_DOUBLE_EQ(fired[0], 0.1);
  EXPECT_DOUBLE_EQ(fired[1], 0.15);
  EXPECT_DOUBLE_EQ(fired[2], 0.2);
  EXPECT_DOUBLE_EQ(fired[3], 0.3);
}

TEST(VirtualScheduler, ZeroIntervalStillLetsTimeMove) {
  VirtualScheduler clock;
  int ticks = 0;
  clock.schedule(0, true, [&](Timer&) { ++ticks; });
  // A zero interval is raised to 0.0001 s, so 0.001 s gives 10 ticks instead of looping at one
  // instant.
  clock.advance(0.001);
  EXPECT_EQ(ticks, 10);  // the shortest interval, 0.1 ms
}

TEST(VirtualScheduler, IdleTimerIsNeverValid) {
  // A default-constructed Timer belongs to no scheduler.
  Timer idle;
  EXPECT_FALSE(idle.isValid());
  idle.invalidate();  // harmless
  EXPECT_FALSE(idle.isValid());
}

}  // namespace
}  // namespace verbaloom::test
