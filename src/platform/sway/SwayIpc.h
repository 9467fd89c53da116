#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace verbaloom::sway {

// sway's IPC socket ($SWAYSOCK): the program's own release binding on the chosen modifier,
// whose binding events arrive here as taps, and focusing our window, which on Wayland only
// the compositor may do.
class SwayIpc final : public QObject {
 public:
  using TapHandler = std::function<void(const std::string& keyName)>;

  // Null, with the reason in `problem`, when there is no sway socket or it does not answer.
  static std::unique_ptr<SwayIpc> connect(TapHandler onTap, std::string& problem);
  ~SwayIpc() override;
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;

  // Replaces the program's binding with one on `keyName` ("Shift_L", ...); none for nothing.
  void bindTap(const std::optional<std::string>& keyName);
  // Focuses the window of process `pid`.
  void focusPid(long pid);

 private:
  SwayIpc(int commands, int events, TapHandler onTap);
  bool command(const std::string& line);
  void readEvents();

  int commands_;
  int events_;
  TapHandler onTap_;
  std::optional<std::string> bound_;
  std::string pending_;
  QSocketNotifier notifier_;
};

}  // namespace verbaloom::sway
