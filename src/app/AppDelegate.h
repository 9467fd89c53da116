#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace verbaloom {

class QtAppControl;

// The application's delegate: the start-up version gate and the reopen behaviour (a click
// on the tray icon, or a second launch).
class AppDelegate {
 public:
  explicit AppDelegate(QtAppControl& app) : app_(app) {}

  // The program's own version, compared exactly with the version list's.
  static const std::string ownVersion;

  // Runs the version gate once launching has finished, when a version list address is
  // configured; on failure it shows the alert and ends the event loop with exit status 1
  // once the user has dismissed it. The list is read while the event loop runs;
  // `checking` is told when the read starts (true) and when the program may go on (false).
  void applicationDidFinishLaunching();
  std::function<void(bool checking)> checking;
  void alertNoInternet();
  bool applicationShouldHandleReopen(bool hasVisibleWindows);

  // Reopen with the desktop's own answer to "are any of the program's windows shown".
  void reopen();

 private:
  void alertUnsupportedVersion();
  void versionListRead(const std::optional<std::string>& bytes);

  QtAppControl& app_;
  QObject context_;  // ends an unanswered read with the delegate
};

}  // namespace verbaloom
