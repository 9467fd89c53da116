#include "services/ApertiumPipeline.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "services/ChildProcess.h"

namespace verbaloom {
namespace {

using Clock = std::chrono::steady_clock;
using Status = ApertiumPipeline::Status;

int msUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

// Becomes readable when the stop is requested, so a wait for the engine can include it.
class StopSignal {
 public:
  explicit StopSignal(const std::stop_token& stop)
      : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), wake_(std::in_place, stop, Wake{fd_}) {}
  ~StopSignal() {
    wake_.reset();
    if (fd_ >= 0) ::close(fd_);
  }
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;
  int fd() const { return fd_; }

 private:
  struct Wake {
    int fd;
    void operator()() const {
      if (fd >= 0) ::eventfd_write(fd, 1);
    }
  };
  int fd_;
  std::optional<std::stop_callback<Wake>> wake_;
};

// Writes the request and its NUL while reading the reply, so neither side can fill a pipe
// and wait on the other.
Status exchange(ChildProcess& proc, std::string_view stream, Clock::time_point deadline,
                std::size_t maxReply, const std::stop_token& stop, std::string& reply) {
  std::string request(stream);
  request += '\0';
  std::size_t sent = 0;
  char buf[65536];
  const StopSignal stopSignal(stop);
  for (;;) {
    pollfd fds[3] = {
        {stopSignal.fd(), POLLIN, 0}, {proc.output(), POLLIN, 0}, {proc.input(), POLLOUT, 0}};
    const nfds_t n = sent < request.size() ? 3 : 2;
    const int timeout = msUntil(deadline);
    if (timeout == 0) return Status::timedOut;
    const int ready = ::poll(fds, n, timeout);
    if (ready < 0 && errno != EINTR) return Status::stopped;
    if (ready <= 0) continue;
    if (fds[0].revents != 0) return Status::cancelled;
    if (n == 3 && fds[2].revents != 0) {
      const ssize_t w = ::send(proc.input(), request.data() + sent, request.size() - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (w > 0) sent += static_cast<std::size_t>(w);
      if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        return Status::stopped;
      }
    }
    if (fds[1].revents != 0) {
      const ssize_t r = ::read(proc.output(), buf, sizeof buf);
      if (r == 0) return Status::stopped;
      if (r < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        return Status::stopped;
      }
      const std::size_t before = reply.size();
      reply.append(buf, static_cast<std::size_t>(r));
      const std::size_t end = reply.find('\0', before);
      if (end != std::string::npos) {
        // Bytes after the end belong to no request: the engine is out of step with us.
        const bool inStep = end + 1 == reply.size() && sent == request.size();
        reply.resize(end);
        if (!inStep) return Status::stopped;
        return end > maxReply ? Status::tooLarge : Status::translated;
      }
      if (reply.size() > maxReply) return Status::tooLarge;
    }
  }
}

}  // namespace

ApertiumPipeline::ApertiumPipeline(std::filesystem::path modeFile)
    : modeFile_(std::move(modeFile)) {}

ApertiumPipeline::~ApertiumPipeline() = default;

std::unique_ptr<ChildProcess> ApertiumPipeline::startEngine() const {
  // The mode file is the direction's pipeline as one shell command line; the engine's own
  // tool rewrites it for null-flush mode, in which every stage passes each NUL on at once.
  // "$1" is the generator's option: -n writes unknown words without marks. "$2", left empty,
  // is the tagger's.
  return ChildProcess::start({"/bin/bash", "-c", "eval \"$(apertium-wblank-mode -z \"$0\")\"",
                              modeFile_.string(), "-n", ""},
                             {"LC_ALL=C.UTF-8"});
}

ApertiumPipeline::Reply ApertiumPipeline::translate(std::string_view stream,
                                                    Clock::time_point deadline,
                                                    std::size_t maxReply,
                                                    const std::stop_token& stop) {
  {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_until(lock, stop, deadline, [this] { return !busy_; })) {
      return {stop.stop_requested() ? Status::cancelled : Status::timedOut, {}};
    }
    busy_ = true;
  }
  struct Release {
    ApertiumPipeline* self;
    ~Release() {
      {
        std::lock_guard lock(self->mutex_);
        self->busy_ = false;
      }
      self->freed_.notify_one();
    }
  } release{this};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool fresh = !proc_ || !proc_->running();
    if (fresh) {
      proc_.reset();
      proc_ = startEngine();
      if (!proc_) return {Status::failedToStart, {}};
    }
    Reply reply;
    reply.status = exchange(*proc_, stream, deadline, maxReply, stop, reply.stream);
    if (reply.status == Status::translated) {
      // Every stage has passed a request on by now, so all of them are running.
      if (fresh) proc_->watchGroup();
      return reply;
    }
    proc_.reset();
    // A pipeline that ran before may have died just now, unseen; a fresh one gets one go.
    if (reply.status != Status::stopped || fresh) return {reply.status, {}};
  }
  return {Status::stopped, {}};
}

}  // namespace verbaloom
