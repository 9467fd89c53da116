/*
 * Serves a Unix socket at a scratch path on a thread of its own, which polls an eventfd for
 * stopping, the listening socket and every open client. Bytes from each client are cut into
 * frames. Each message is answered by the rule at once, held back until the next run-command
 * arrives from any connection, or never. Run-command payloads are recorded, and the latest
 * subscribing connection becomes the target of sendEvents. The mutex guards commands_, events_ and
 * eventsClosed_, which the server thread and the test thread share; the constructor sets SWAYSOCK
 * and starts the thread last, and the destructor stops and joins it before closing anything.
 */
#include "FakeSway.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/sway/IpcFrames.h"
#include "platform/sway/IpcMessages.h"

namespace verbaloom::sway::test {

// Per-connection state: frames keeps a partial frame across recv calls, and open turns false at
// end of stream or error, after which the descriptor is no longer polled but stays open.
struct FakeSway::Client {
  int descriptor;
  FrameReader frames;
  bool open = true;
};

namespace {

void sendAll(int descriptor, const std::string& bytes) {
  // Errors are the client's business: it may have gone, as a test wants it to.
  std::size_t done = 0;
  while (done < bytes.size()) {
    // send may write only part of the bytes, hence the loop; MSG_NOSIGNAL makes a vanished peer
    // yield an error instead of SIGPIPE ending the test process.
    const ssize_t sent = ::send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return;
    done += static_cast<std::size_t>(sent);
  }
}

}  // namespace

FakeSway::Answer FakeSway::agree(std::uint32_t type, const std::string&) {
  // A subscription is answered with one object, any other type with an array holding one result.
  return {Answer::When::now,
          encodeFrame(type, type == kSubscribe ? R"({"success":true})" : R"([{"success":true}])")};
}

FakeSway::FakeSway(Rule rule)
    : path_((dir_.path() / "sway-ipc.sock").string()), rule_(std::move(rule)) {
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address keeps a terminating zero after the copied path only if the path is shorter
  // than sun_path, hence the >= check.
  if (listener_ < 0 || path_.size() >= sizeof address.sun_path)
    throw std::runtime_error("no socket for the fake sway");
  std::memcpy(address.sun_path, path_.data(), path_.size());
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0)
    throw std::runtime_error("cannot listen at " + path_);
  // The destructor writes to this eventfd; poll then reports it readable and serve leaves its
  // loop.
  stop_ = ::eventfd(0, EFD_CLOEXEC);
  ::setenv("SWAYSOCK", path_.c_str(), 1);
  // Started only once the listener and the eventfd exist, since serve polls both from its first
  // round.
  server_ = std::thread([this] { serve(); });
}

FakeSway::~FakeSway() {
  const std::uint64_t one = 1;
  (void)!::write(stop_, &one, sizeof one);
  server_.join();
  ::unsetenv("SWAYSOCK");
  ::close(stop_);
  ::close(listener_);
}

std::vector<std::string> FakeSway::commands() const {
  const std::lock_guard lock(mutex_);
  return commands_;
}

void FakeSway::sendEvents(const std::string& bytes, bool end) {
  const std::lock_guard lock(mutex_);
  // Before any subscription events_ is -1, so send fails and sendAll returns without writing.
  sendAll(events_, bytes);
  // Half-closes the socket: the client reads end of stream while the server can still receive on
  // it.
  if (end) ::shutdown(events_, SHUT_WR);
}

bool FakeSway::eventsClosed() const {
  const std::lock_guard lock(mutex_);
  return eventsClosed_;
}

void FakeSway::serve() {
  // Descriptors stay open until the end, so a late answer never reaches a newer connection
  // that happens to get the same number.
  std::vector<std::unique_ptr<Client>> clients;
  // Answers held for beforeTheNextCommand, each paired with the descriptor it is owed to.
  std::vector<std::pair<int, std::string>> late;
  while (true) {
    // Index 0 is the stop eventfd and index 1 the listener; client i of polled sits at index i +
    // 2.
    std::vector<pollfd> watched = {{stop_, POLLIN, 0}, {listener_, POLLIN, 0}};
    std::vector<Client*> polled;
    for (const auto& client : clients) {
      if (!client->open) continue;
      watched.push_back({client->descriptor, POLLIN, 0});
      polled.push_back(client.get());
    }
    // A failed poll, such as one interrupted by a signal, is simply retried.
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    // Stopping is checked first, so it wins even while clients still have data.
    if (watched[0].revents != 0) break;
    if (watched[1].revents != 0) {
      const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted >= 0) clients.push_back(std::make_unique<Client>(Client{accepted, {}}));
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
      if (watched[i + 2].revents == 0) continue;
      Client& client = *polled[i];
      char buffer[4096];
      const ssize_t got = ::recv(client.descriptor, buffer, sizeof buffer, 0);
      // Zero is an orderly close and a negative value an error; either way the connection is
      // dropped from polling.
      if (got <= 0) {
        client.open = false;
        const std::lock_guard lock(mutex_);
        if (client.descriptor == events_) eventsClosed_ = true;
        continue;
      }
      client.frames.append(std::string_view(buffer, static_cast<std::size_t>(got)));
      // One recv may carry several frames or only part of one; next yields each complete frame.
      while (std::optional<Frame> message = client.frames.next()) {
        if (message->type == kRunCommand) {
          const std::lock_guard lock(mutex_);
          commands_.push_back(message->payload);
          // Held answers go out before this command's rule is consulted, each to the connection it
          // was held for, which need not be this one.
          for (const auto& [descriptor, bytes] : late) sendAll(descriptor, bytes);
          late.clear();
        }
        // The rule runs on the server thread without the mutex.
        const Answer answer = rule_(message->type, message->payload);
        if (message->type == kSubscribe) {
          const std::lock_guard lock(mutex_);
          events_ = client.descriptor;
        }
        if (answer.when == Answer::When::now) sendAll(client.descriptor, answer.bytes);
        // An answer of When::never is dropped here.
        if (answer.when == Answer::When::beforeTheNextCommand)
          late.emplace_back(client.descriptor, answer.bytes);
      }
    }
  }
  // Under the lock that sendEvents takes: its last write happens before these closes.
  const std::lock_guard lock(mutex_);
  // Closes every accepted descriptor, including those already marked closed.
  for (const auto& client : clients) ::close(client->descriptor);
}

}  // namespace verbaloom::sway::test
