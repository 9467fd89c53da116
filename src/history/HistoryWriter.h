#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "history/HistoryStore.h"
#include "window/MainLoop.h"

namespace verbaloom {

// The history's own thread: it opens the store, then performs the work it is given, one
// task at a time in the order given. The interface thread only hands work over, so a slow
// disk never stalls the window; answers come back through the MainLoop, which must
// outlive the writer. Destroying the writer finishes the work already handed over.
class HistoryWriter {
 public:
  using Task = std::function<void(HistoryStore& store)>;

  HistoryWriter(std::filesystem::path file, MainLoop& loop, std::ostream& warnings = std::cerr);
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // From any thread.
  void run(Task task);
  // Runs `work` on the writer's thread and `answer` with its result on the interface thread.
  template <typename Result>
  void ask(std::function<Result(HistoryStore&)> work, std::function<void(Result)> answer) {
    run([this, work = std::move(work), answer = std::move(answer)](HistoryStore& store) {
      loop_.post([answer, result = work(store)]() mutable { answer(std::move(result)); });
    });
  }

  // Why the history is off for this session; empty while it is on. From any thread.
  std::string offReason() const;
  // Told on the interface thread when the history turns off.
  void setOffHandler(std::function<void(const std::string& reason)> handler);

 private:
  void work(const std::stop_token& stop, const std::filesystem::path& file);

  MainLoop& loop_;
  std::ostream& warnings_;
  mutable std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<Task> queue_;
  std::string offReason_;
  std::function<void(const std::string&)> offHandler_;
  std::jthread thread_;
};

}  // namespace verbaloom
