#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace verbaloom::sway {

// Asks sway to focus a window, on a connection and a thread of its own: the interface
// thread that asks goes on at once instead of waiting for the compositor's reply.
class FocusRequests {
 public:
  FocusRequests(std::string socketPath, std::chrono::milliseconds timeout);
  // Returns promptly also while a reply is awaited.
  ~FocusRequests();
  FocusRequests(const FocusRequests&) = delete;
  FocusRequests& operator=(const FocusRequests&) = delete;

  // Focuses the window of process `pid`. Requests not yet sent give way to the newest.
  void focus(long pid);

 private:
  void run(const std::stop_token& stop);

  const std::string socketPath_;
  const std::chrono::milliseconds timeout_;
  // Readable once the worker is asked to stop, to end its wait for a reply.
  const int stopped_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<long> pending_;
  std::jthread worker_;
};

}  // namespace verbaloom::sway
