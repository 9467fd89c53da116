/*
 * Runs focus requests on a worker thread. `focus` stores only the newest pid under the mutex and
 * wakes the worker. The worker takes the pid, reopens the connection when it is closed, and sends
 * the focus command. A stop request writes to the eventfd, so a pending `call` ends at once.
 */
#include "platform/sway/FocusRequests.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "platform/sway/IpcMessages.h"
#include "platform/sway/IpcSocket.h"

namespace verbaloom::sway {

FocusRequests::FocusRequests(std::string socketPath, std::chrono::milliseconds timeout)
    : socketPath_(std::move(socketPath)),
      timeout_(timeout),
      stopped_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      worker_([this](const std::stop_token& stop) { run(stop); }) {}

FocusRequests::~FocusRequests() {
  worker_.request_stop();
  if (worker_.joinable()) worker_.join();
  if (stopped_ >= 0) ::close(stopped_);
}

void FocusRequests::focus(long pid) {
  {
    const std::lock_guard lock(mutex_);
    pending_ = pid;
  }
  wake_.notify_one();
}

void FocusRequests::run(const std::stop_token& stop) {
  // The callback runs when the destructor calls `request_stop`. Writing the eventfd makes `call`'s
  // poll return, so `join` does not wait out the reply timeout.
  const std::stop_callback wakeReplyWait(stop, [this] {
    const std::uint64_t one = 1;
    if (stopped_ >= 0) (void)!::write(stopped_, &one, sizeof one);
  });
  IpcSocket connection;
  while (true) {
    long pid = 0;
    {
      std::unique_lock lock(mutex_);
      // The wait returns false only when stop was requested and nothing is pending. A pid that is
      // pending at stop is still sent, but the readable eventfd cancels it at once.
      if (!wake_.wait(lock, stop, [this] { return pending_.has_value(); })) return;
      pid = *std::exchange(pending_, std::nullopt);
    }
    if (!connection.isOpen()) connection = IpcSocket(socketPath_);
    // Whether sway found the window changes nothing here; only a reply out of step does.
    if (!connection.call(kRunCommand, focusCommand(pid), timeout_, stopped_)) connection.close();
  }
}

}  // namespace verbaloom::sway
