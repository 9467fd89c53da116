#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "window/AppControl.h"

namespace verbaloom {

class QtNotificationCenter;

// Hiding and activating the program as a whole. Hiding takes every window off screen and
// posts the hide notification once; activation brings the hidden windows back and makes
// the main window active, even under a window manager that prevents focus stealing.
//
// With nowhere to bring the program back from (no tray on the desktop), hiding minimises
// the windows instead, so they stay reachable from the task bar.
class QtAppControl final : public AppControl {
 public:
  QtAppControl(QtNotificationCenter& notifications, std::function<bool()> canHide);

  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  QWidget* mainWindow() const { return mainWindow_; }

  void hide() override;
  void activate() override;

  // Shows, raises and activates one window as activate does.
  static void activate(QWidget* window);
  // The program's windows that are on screen and not minimised: no menus, tool tips, or
  // the tray icon.
  static std::vector<QWidget*> windowsOnScreen();

 private:
  QtNotificationCenter& notifications_;
  std::function<bool()> canHide_;
  QPointer<QWidget> mainWindow_;
  std::vector<QPointer<QWidget>> hidden_;
};

}  // namespace verbaloom
