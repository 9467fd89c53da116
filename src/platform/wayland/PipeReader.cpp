#include "platform/wayland/PipeReader.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace verbaloom::wayland {

PipeReader::PipeReader(int fd, int waitMs, std::size_t limit, Done done)
    : fd_(fd), limit_(limit), done_(std::move(done)), notifier_(fd, QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
  timeout_.start(waitMs);
}

PipeReader::~PipeReader() {
  notifier_.setEnabled(false);
  if (fd_ >= 0) ::close(fd_);
}

void PipeReader::readSome() {
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got > 0) {
      bytes_.append(buffer.data(), static_cast<std::size_t>(got));
      if (bytes_.size() > limit_) return finish(std::nullopt);
      continue;
    }
    if (got == 0) return finish(std::move(bytes_));
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    return finish(std::nullopt);
  }
}

void PipeReader::finish(std::optional<std::string> bytes) {
  notifier_.setEnabled(false);
  timeout_.stop();
  if (Done done = std::exchange(done_, nullptr)) {
    done(std::move(bytes));
    deleteLater();
  }
}

}  // namespace verbaloom::wayland
