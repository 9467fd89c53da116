// The program's runner: work runs on its workers, answers come back through the main
// loop on the thread that drains it, and a runner that goes away stops its work.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "window/ThreadRunner.h"

namespace verbaloom::test {
namespace {

// A main loop that the test thread drains by hand.
class QueueLoop : public MainLoop {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }
  // Waits for a posted task and runs it here.
  void runOne() {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return !tasks_.empty(); });
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

TEST(ThreadRunner, WorkRunsOnWorkersAndAnswersOnTheLoopThread) {
  QueueLoop loop;
  std::mutex mutex;
  std::set<std::thread::id> workers;
  std::vector<std::string> answers;
  const std::thread::id here = std::this_thread::get_id();
  {
    ThreadRunner runner(loop, 4);
    for (int i = 0; i < 12; ++i) {
      runner.start(
          [&, i](std::stop_token) {
            std::lock_guard lock(mutex);
            workers.insert(std::this_thread::get_id());
            return TransResult::success(std::to_string(i));
          },
          [&](TransResult r) {
            EXPECT_EQ(std::this_thread::get_id(), here);
            answers.push_back(r.text);
          });
    }
    for (int i = 0; i < 12; ++i) loop.runOne();
  }
  EXPECT_EQ(answers.size(), 12u);
  EXPECT_LE(workers.size(), 4u);
  EXPECT_EQ(workers.count(here), 0u);
}

// Two jobs that each wait for the other to start: they finish only if both run at once.
// The first worker sits idle from an earlier job, so the second start() comes while the
// worker woken for the first may not have taken it yet. Each round has a fresh runner.
TEST(ThreadRunner, JobsStartedBackToBackRunTogetherWhileWorkersAreFree) {
  constexpr int kRounds = 20;
  // Only a safety net against a hang; the assertion is on what the jobs saw.
  constexpr auto kSafetyNet = std::chrono::seconds(10);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    QueueLoop loop;
    ThreadRunner runner(loop, 4);
    runner.start([](std::stop_token) { return TransResult::success("warm"); }, [](TransResult) {});
    loop.runOne();  // a worker exists and goes back to waiting

    std::mutex mutex;
    std::condition_variable cv;
    int started = 0;
    auto meetTheOther = [&](std::stop_token) {
      std::unique_lock lock(mutex);
      ++started;
      cv.notify_all();
      const bool met = cv.wait_for(lock, kSafetyNet, [&] { return started == 2; });
      return met ? TransResult::success("met") : TransResult::failure(Outcome::timeout);
    };
    std::vector<std::string> answers;
    auto record = [&](TransResult r) { answers.push_back(r.text); };
    runner.start(meetTheOther, record);
    runner.start(meetTheOther, record);
    loop.runOne();
    loop.runOne();
    ASSERT_EQ(answers, (std::vector<std::string>{"met", "met"}));
  }
}

TEST(ThreadRunner, ThrowingWorkIsAFailureAndGoingAwayStopsRunningWork) {
  QueueLoop loop;
  std::optional<TransResult> thrown;
  std::mutex mutex;
  std::condition_variable cv;
  bool waiting = false;
  {
    ThreadRunner runner(loop);
    runner.start([](std::stop_token) -> TransResult { throw std::runtime_error("bad reply"); },
                 [&](TransResult r) { thrown = r; });
    loop.runOne();
    // Work that only ends when stopped: the runner's destruction must end it.
    runner.start(
        [&](std::stop_token stop) {
          {
            std::lock_guard lock(mutex);
            waiting = true;
          }
          cv.notify_all();
          std::mutex m;
          std::unique_lock lock(m);
          std::condition_variable_any never;
          never.wait(lock, stop, [] { return false; });
          return TransResult::failure(Outcome::noConnection);
        },
        [](TransResult) { ADD_FAILURE() << "answered after the runner went away"; });
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return waiting; });
  }
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->kind, Outcome::unreadable);
}

}  // namespace
}  // namespace verbaloom::test
