#include "platform/sway/SwayIpc.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

namespace verbaloom::sway {
namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicSize = 6;
constexpr std::size_t kHeaderSize = kMagicSize + 8;
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;
constexpr std::uint32_t kBindingEvent = 0x80000005;
// What our bindings run: nothing, but the binding event names the key.
constexpr char kTapCommand[] = "nop verbaloom-tap ";

int openSocket(const char* path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof address.sun_path) {
    ::close(fd);
    return -1;
  }
  std::strcpy(address.sun_path, path);
  // The compositor answers at once; a stuck one must not hang the program.
  timeval wait{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool readAll(int fd, std::string& bytes, std::size_t size) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string message(std::uint32_t type, const std::string& payload) {
  std::string bytes(kMagic, kMagicSize);
  const auto size = static_cast<std::uint32_t>(payload.size());
  bytes.append(reinterpret_cast<const char*>(&size), 4);
  bytes.append(reinterpret_cast<const char*>(&type), 4);
  return bytes + payload;
}

// Sends one message and reads its reply's payload.
std::optional<std::string> call(int fd, std::uint32_t type, const std::string& payload) {
  std::string header, body;
  if (!writeAll(fd, message(type, payload)) || !readAll(fd, header, kHeaderSize)) return {};
  std::uint32_t size = 0;
  std::memcpy(&size, header.data() + kMagicSize, 4);
  if (header.compare(0, kMagicSize, kMagic) != 0 || !readAll(fd, body, size)) return {};
  return body;
}

// A reply of the form {"success": true}.
bool succeeded(const std::optional<std::string>& reply) {
  if (!reply) return false;
  const nlohmann::json parsed = nlohmann::json::parse(*reply, nullptr, false);
  return parsed.is_object() && parsed.value("success", false);
}

// A command's reply: one {"success": ...} per command run.
bool allSucceeded(const std::optional<std::string>& reply) {
  if (!reply) return false;
  const nlohmann::json parsed = nlohmann::json::parse(*reply, nullptr, false);
  if (!parsed.is_array() || parsed.empty()) return false;
  for (const auto& result : parsed)
    if (!result.is_object() || !result.value("success", false)) return false;
  return true;
}

}  // namespace

std::unique_ptr<SwayIpc> SwayIpc::connect(TapHandler onTap, std::string& problem) {
  const char* path = std::getenv("SWAYSOCK");
  if (path == nullptr || *path == '\0') {
    problem = "no sway IPC socket (SWAYSOCK is not set)";
    return nullptr;
  }
  const int commands = openSocket(path);
  const int events = commands < 0 ? -1 : openSocket(path);
  if (events < 0 || !succeeded(call(events, kSubscribe, R"(["binding"])"))) {
    if (commands >= 0) ::close(commands);
    if (events >= 0) ::close(events);
    problem = std::string("cannot reach sway's IPC socket ") + path;
    return nullptr;
  }
  return std::unique_ptr<SwayIpc>(new SwayIpc(commands, events, std::move(onTap)));
}

SwayIpc::SwayIpc(int commands, int events, TapHandler onTap)
    : commands_(commands),
      events_(events),
      onTap_(std::move(onTap)),
      notifier_(events, QSocketNotifier::Read) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

SwayIpc::~SwayIpc() {
  notifier_.setEnabled(false);
  try {
    bindTap(std::nullopt);
  } catch (...) {
    // Out of memory while saying goodbye: the binding goes with the compositor's session.
  }
  ::close(events_);
  ::close(commands_);
}

bool SwayIpc::command(const std::string& line) {
  return allSucceeded(call(commands_, kRunCommand, line));
}

void SwayIpc::bindTap(const std::optional<std::string>& keyName) {
  if (keyName == bound_) return;
  if (bound_) command("unbindsym --release " + *bound_);
  bound_.reset();
  if (!keyName) return;
  if (command("bindsym --release " + *keyName + " " + kTapCommand + *keyName))
    bound_ = keyName;
  else
    std::cerr << "verbaloom: sway refused the release binding on " << *keyName
              << ": the hotkey is off" << std::endl;
}

void SwayIpc::focusPid(long pid) {
  command("[pid=" + std::to_string(pid) + "] focus");
}

void SwayIpc::readEvents() {
  char buffer[4096];
  const ssize_t got = ::recv(events_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    notifier_.setEnabled(false);
    std::cerr << "verbaloom: sway's IPC connection closed: the hotkey is off" << std::endl;
    return;
  }
  if (got > 0) pending_.append(buffer, static_cast<std::size_t>(got));
  while (pending_.size() >= kHeaderSize) {
    std::uint32_t size = 0, type = 0;
    std::memcpy(&size, pending_.data() + kMagicSize, 4);
    std::memcpy(&type, pending_.data() + kMagicSize + 4, 4);
    if (pending_.size() < kHeaderSize + size) return;
    const std::string payload = pending_.substr(kHeaderSize, size);
    pending_.erase(0, kHeaderSize + size);
    if (type != kBindingEvent) continue;
    const nlohmann::json event = nlohmann::json::parse(payload, nullptr, false);
    if (!event.is_object() || !event.contains("binding")) continue;
    const std::string run = event["binding"].value("command", "");
    if (run.rfind(kTapCommand, 0) == 0 && onTap_) onTap_(run.substr(std::strlen(kTapCommand)));
  }
}

}  // namespace verbaloom::sway
