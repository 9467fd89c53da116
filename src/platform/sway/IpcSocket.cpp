/*
 * Wraps one Unix stream socket to sway. The constructor connects, `send` writes a whole buffer,
 * and `call` sends a frame and reads exactly one reply frame under a deadline. The descriptor is
 * owned: moves transfer it and leave -1 behind, and `close` may be called repeatedly.
 */
#include "platform/sway/IpcSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace verbaloom::sway {

IpcSocket::IpcSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that does not fit `sun_path` with room for a terminating zero leaves the socket
  // unopened. The zero-filled address keeps the copied path terminated.
  if (path.empty() || path.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.data(), path.size());
  descriptor_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor_ < 0) return;
  // A compositor that stops reading must not hang a sender once the socket buffer is full.
  timeval wait{1, 0};
  ::setsockopt(descriptor_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  // A failed connect closes the descriptor, so `isOpen` tells whether a connection exists.
  if (::connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close();
}

IpcSocket::~IpcSocket() {
  close();
}

IpcSocket::IpcSocket(IpcSocket&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

IpcSocket& IpcSocket::operator=(IpcSocket&& other) noexcept {
  if (this != &other) {
    // The held descriptor is closed before the other's is taken, so none is left open.
    // Self-assignment is skipped so a descriptor is not closed and then kept.
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

void IpcSocket::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

bool IpcSocket::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a compositor gone away is an error here, not a SIGPIPE ending the program.
    const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Interrupted sends are retried and partial sends loop over the rest. A zero or other failing
    // result gives false.
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::optional<std::string> IpcSocket::call(std::uint32_t type, std::string_view payload,
                                           std::chrono::milliseconds timeout, int cancel) {
  using Clock = std::chrono::steady_clock;
  if (!isOpen() || !send(encodeFrame(type, payload))) return std::nullopt;
  // One deadline for the whole reply: a compositor trickling bytes cannot stretch it.
  const Clock::time_point deadline = Clock::now() + timeout;
  FrameReader reader;
  char buffer[4096];
  // Loops until `missing` reports 0: first for the 14-byte header, then for the payload it
  // announces. A broken header ends the loop at once, and `next` then yields nothing.
  for (std::size_t wanted = reader.missing(); wanted > 0; wanted = reader.missing()) {
    // Rounded up, so a deadline 0.3 ms away still polls for 1 ms instead of 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd watched[2] = {{descriptor_, POLLIN, 0}, {cancel, POLLIN, 0}};
    const int ready =
        ::poll(watched, cancel >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (ready < 0 && errno == EINTR) continue;
    // Any readiness of `cancel` ends the call, even when reply bytes are waiting too.
    if (ready < 0 || (cancel >= 0 && watched[1].revents != 0)) return std::nullopt;
    if (ready == 0) continue;
    // Never asks for more than is missing, for example 14 bytes for a header, so bytes of any
    // later frame stay in the socket.
    const ssize_t got = ::recv(descriptor_, buffer, std::min(wanted, sizeof buffer), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    reader.append(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  std::optional<Frame> reply = reader.next();
  // A frame of another type, such as an event on a subscribed connection, counts as no reply.
  if (!reply || reply->type != type) return std::nullopt;
  return std::move(reply->payload);
}

}  // namespace verbaloom::sway
