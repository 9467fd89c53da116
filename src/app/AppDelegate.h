#pragma once

#include <string>

namespace verbaloom {

class QtAppControl;

// The application's delegate: the start-up version gate and the reopen behaviour (a click
// on the tray icon, or a second launch).
class AppDelegate {
 public:
  explicit AppDelegate(QtAppControl& app) : app_(app) {}

  // The program's own version, compared exactly with the version list's.
  static const std::string real_vers;

  // Runs the version gate once launching has finished, when a version list address is
  // configured; on failure it shows the alert and ends the event loop with exit status 1
  // once the user has dismissed it.
  void applicationDidFinishLaunching();
  void alertNoInternet();
  void applicationWillTerminate() {}
  bool applicationShouldHandleReopen(bool hasVisibleWindows);

  // Reopen with the desktop's own answer to "are any of the program's windows shown".
  void reopen();

 private:
  void alertUnsupportedVersion();

  QtAppControl& app_;
};

}  // namespace verbaloom
