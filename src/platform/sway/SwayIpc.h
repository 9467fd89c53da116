#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sway/FocusRequests.h"
#include "platform/sway/IpcFrames.h"
#include "platform/sway/IpcSocket.h"

namespace verbaloom::sway {

// sway's IPC socket ($SWAYSOCK): the program's own release binding on the chosen modifier,
// whose binding events arrive here as taps, and focusing our window, which on Wayland only
// the compositor may do.
class SwayIpc final : public QObject {
 public:
  using TapHandler = std::function<void(const std::string& keyName)>;

  // The compositor answers at once; a stuck one must not hang the interface thread.
  static constexpr std::chrono::milliseconds kReplyTimeout{1000};

  // Null, with the reason in `problem`, when there is no sway socket or it does not answer.
  // Every reply is awaited for at most `replyTimeout`; after that the command counts as
  // unanswered.
  static std::unique_ptr<SwayIpc> connect(TapHandler onTap, std::string& problem,
                                          std::chrono::milliseconds replyTimeout = kReplyTimeout);
  ~SwayIpc() override;
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;

  // Replaces the program's binding with one on `keyName` ("Shift_L", ...); none for nothing.
  void bindTap(const std::optional<std::string>& keyName);
  // Focuses the window of process `pid`, without waiting for sway's answer.
  void focusPid(long pid);
  // Has the windows of process `pid` float, the ones it opens later too: a pop-up tiled to
  // half the screen (or all of it) is no pop-up.
  void floatWindowsOf(long pid);

 private:
  enum class Outcome { done, refused, unanswered };

  SwayIpc(std::string socketPath, IpcSocket events, TapHandler onTap,
          std::chrono::milliseconds replyTimeout);
  Outcome command(const std::string& line);
  void readEvents();
  void stopEvents(const char* why);

  const std::string socketPath_;
  const std::chrono::milliseconds replyTimeout_;
  IpcSocket commands_;
  IpcSocket events_;
  FrameReader eventFrames_;
  TapHandler onTap_;
  std::optional<std::string> bound_;
  // A binding sway did not answer for: it may be in place all the same, so it is removed
  // before the next one is made and at exit.
  std::optional<std::string> unanswered_;
  QSocketNotifier notifier_;
  FocusRequests focus_;
};

}  // namespace verbaloom::sway
