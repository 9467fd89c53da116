#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "window/MainLoop.h"
#include "window/RequestRunner.h"

namespace verbaloom {

// The program's RequestRunner: a few worker threads, started as needed, each performing
// one request at a time; results go back through the interface thread's MainLoop, which
// must outlive the runner. Destroying the runner stops the requests still running (a
// stopped transfer ends within about a second), joins the workers and drops queued work.
class ThreadRunner final : public RequestRunner {
 public:
  explicit ThreadRunner(MainLoop& loop, std::size_t workers = 4);
  ~ThreadRunner() override;
  ThreadRunner(const ThreadRunner&) = delete;
  ThreadRunner& operator=(const ThreadRunner&) = delete;

  void start(ServiceWork work, Done done) override;

 private:
  void work(const std::stop_token& stop);

  MainLoop& loop_;
  const std::size_t maxWorkers_;
  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<std::pair<ServiceWork, Done>> queue_;
  std::size_t idle_ = 0;
  std::vector<std::jthread> workers_;
};

}  // namespace verbaloom
