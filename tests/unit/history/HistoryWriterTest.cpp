// The writer thread: work handed over from another thread is done in order and answered
// through the main loop; stopping finishes what was handed over.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "HistoryFixture.h"
#include "history/HistoryWriter.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::TempDir;
using namespace testing_history;

// The interface thread's loop, run by the test itself.
class TestLoop final : public MainLoop {
 public:
  void post(std::function<void()> task) override {
    {
      const std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }
  // Runs posted tasks until `done` holds.
  void runUntil(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

TEST(HistoryWriterTest, WorkIsDoneInOrderAndAnswersComeThroughTheLoop) {
  TempDir dir;
  const fs::path file = dir.path() / "history.sqlite3";
  TestLoop loop;
  std::vector<std::string> found;
  bool answered = false;
  {
    HistoryWriter writer(file, loop);
    for (int i = 0; i < 200; ++i)
      writer.run([i](HistoryStore& store) {
        store.keep(entry("text " + std::to_string(i % 50), "r", i));
      });
    const auto search = [](HistoryStore& store) { return store.search({"text", std::nullopt, 3}); };
    writer.ask<std::vector<HistoryEntry>>(search, [&](std::vector<HistoryEntry> entries) {
      found = texts(entries);
      answered = true;
    });
    loop.runUntil([&] { return answered; });
    EXPECT_EQ(writer.offReason(), "");
    // Handed over last, done before the writer ends.
    writer.run([](HistoryStore& store) { store.keep(entry("last", "r", 1000)); });
  }
  EXPECT_EQ(found, (std::vector<std::string>{"text 49", "text 48", "text 47"}));
  std::ostringstream warnings;
  HistoryStore store(file, warnings);
  const auto all = store.entries();
  ASSERT_EQ(all.size(), 51u);
  EXPECT_EQ(all[0].text, "last");
  EXPECT_EQ(all[1].count, 4);
}

TEST(HistoryWriterTest, AHistoryThatCannotOpenIsReportedOffOnce) {
  TempDir dir;
  // A regular file where the folder should be.
  std::ofstream(dir.path() / "Verbaloom") << "x";
  TestLoop loop;
  std::ostringstream warnings;
  std::vector<std::string> reasons;
  HistoryWriter writer(dir.path() / "Verbaloom" / "history.sqlite3", loop, warnings);
  writer.setOffHandler([&](const std::string& reason) { reasons.push_back(reason); });
  bool answered = false;
  writer.ask<int>([](HistoryStore& store) { return store.isOn() ? 1 : 0; },
                  [&](int) { answered = true; });
  writer.run([](HistoryStore& store) { store.keep(entry("a", "b", 1)); });
  writer.ask<int>([](HistoryStore&) { return 0; }, [&](int) { answered = true; });
  loop.runUntil([&] { return answered && !reasons.empty(); });
  EXPECT_EQ(reasons.size(), 1u);
  EXPECT_NE(writer.offReason().find("off for this session"), std::string::npos);
}

}  // namespace
}  // namespace verbaloom
