/*
 * Talks to sway over two connections plus a worker. `events_` is subscribed to binding events and
 * read on the interface thread through `notifier_`. `commands_` carries binding and floating
 * commands synchronously, and `focus_` sends focus commands on its own thread. `connect`
 * subscribes before constructing, so only a subscribed connection reaches the object. `bound_` and
 * `unanswered_` track which bindings must be removed when a binding is replaced or at exit.
 */
#include "platform/sway/SwayIpc.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/sway/IpcMessages.h"

namespace verbaloom::sway {

std::unique_ptr<SwayIpc> SwayIpc::connect(TapHandler onTap, std::string& problem,
                                          std::chrono::milliseconds replyTimeout) {
  const char* path = std::getenv("SWAYSOCK");
  if (path == nullptr || *path == '\0') {
    problem = "no sway IPC socket (SWAYSOCK is not set)";
    return nullptr;
  }
  IpcSocket events(path);
  // The subscription reply is awaited here. A missing, late or unsuccessful reply makes `connect`
  // return null with a reason.
  const std::optional<std::string> reply = events.call(kSubscribe, R"(["binding"])", replyTimeout);
  if (!reply || !subscribed(*reply)) {
    problem = std::string("cannot reach sway's IPC socket ") + path;
    return nullptr;
  }
  return std::unique_ptr<SwayIpc>(
      new SwayIpc(path, std::move(events), std::move(onTap), replyTimeout));
}

// `commands_` and `focus_` are built from `socketPath_`, and `notifier_` from `events_`. These are
// declared earlier, so they are already set.
SwayIpc::SwayIpc(std::string socketPath, IpcSocket events, TapHandler onTap,
                 std::chrono::milliseconds replyTimeout)
    : socketPath_(std::move(socketPath)),
      replyTimeout_(replyTimeout),
      commands_(socketPath_),
      events_(std::move(events)),
      onTap_(std::move(onTap)),
      notifier_(events_.descriptor(), QSocketNotifier::Read),
      focus_(socketPath_, replyTimeout) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

SwayIpc::~SwayIpc() {
  // Disabled first so no event is read during teardown. Then the bound and unanswered bindings are
  // removed from sway.
  notifier_.setEnabled(false);
  try {
    bindTap(std::nullopt);
  } catch (...) {
    // Out of memory while saying goodbye: the binding goes with the compositor's session.
  }
}

void SwayIpc::floatWindowsOf(long pid) {
  // The rule lasts as long as sway's session; no command takes one back. Windows already
  // open (the translator window, shown before the desktop session is attached) follow the
  // second command; it is refused when there are none, which is as good.
  if (command(floatNewWindowsCommand(pid)) != Outcome::done)
    std::cerr << "verbaloom: sway did not take the rule that floats the program's windows"
              << std::endl;
  command(floatWindowsCommand(pid));
}

SwayIpc::Outcome SwayIpc::command(const std::string& line) {
  // A connection closed after an unanswered command is reopened here, so the next command starts
  // on a fresh one.
  if (!commands_.isOpen()) commands_ = IpcSocket(socketPath_);
  const std::optional<std::string> reply = commands_.call(kRunCommand, line, replyTimeout_);
  if (!reply) {
    // A late reply would be read as the next command's: that one starts on a new connection.
    commands_.close();
    return Outcome::unanswered;
  }
  // Refused means sway answered, but the reply was not the expected JSON or some command in it did
  // not succeed.
  return commandsSucceeded(*reply) ? Outcome::done : Outcome::refused;
}

void SwayIpc::bindTap(const std::optional<std::string>& keyName) {
  // Returns early when the key is already bound and no unanswered binding awaits removal. For
  // example, `bindTap("Shift_L")` twice sends one command.
  if (keyName == bound_ && !unanswered_) return;
  if (bound_) command(unbindCommand(*bound_));
  bound_.reset();
  // The unanswered key is forgotten once sway answers its removal, refused or not. Only another
  // silence keeps it for the next call.
  if (unanswered_ && command(unbindCommand(*unanswered_)) != Outcome::unanswered)
    unanswered_.reset();
  if (!keyName) return;
  // Only a done binding becomes `bound_`. A refused one is just reported, and a silent one is kept
  // in `unanswered_` for later removal.
  switch (command(bindCommand(*keyName))) {
    case Outcome::done:
      bound_ = keyName;
      break;
    case Outcome::refused:
      std::cerr << "verbaloom: sway refused the release binding on " << *keyName
                << ": the hotkey is off" << std::endl;
      break;
    case Outcome::unanswered:
      unanswered_ = keyName;
      std::cerr << "verbaloom: sway did not answer the release binding on " << *keyName
                << ": the hotkey is off" << std::endl;
      break;
  }
}

void SwayIpc::focusPid(long pid) {
  focus_.focus(pid);
}

void SwayIpc::readEvents() {
  char buffer[4096];
  // MSG_DONTWAIT returns at once when no data is ready, instead of blocking the interface thread.
  const ssize_t got = ::recv(events_.descriptor(), buffer, sizeof buffer, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // Zero bytes means sway closed the connection. Any error other than would-block or interrupted
  // also stops the events.
  if (got <= 0) return stopEvents("sway's IPC connection closed");
  eventFrames_.append(std::string_view(buffer, static_cast<std::size_t>(got)));
  // One read may bring several frames or part of one. The reader keeps the rest for the next
  // notification.
  while (std::optional<Frame> frame = eventFrames_.next()) {
    const std::optional<std::string> key = tappedKey(*frame);
    if (key && onTap_) onTap_(*key);
  }
  if (eventFrames_.broken()) stopEvents("sway's IPC sent a malformed message");
}

void SwayIpc::stopEvents(const char* why) {
  // The notifier is disabled before the descriptor closes, so no later activation reads from
  // `events_`.
  notifier_.setEnabled(false);
  events_.close();
  std::cerr << "verbaloom: " << why << ": the hotkey is off" << std::endl;
}

}  // namespace verbaloom::sway
