/*
 * Hides the program's on-screen windows and brings them back. hide() either hides the windows and
 * records them in hidden_ through guarded pointers, or minimises them when canHide_ says no.
 * Either way it then marks the program inactive and posts didHide. activate() reshows the recorded
 * windows and activates the main window. It then reports the program active again only if Qt still
 * has it active.
 */
#include "platform/qt/QtAppControl.h"

#include <QApplication>
#include <QWindow>

#include "platform/WindowActivation.h"
#include "platform/qt/QtNotificationCenter.h"

namespace verbaloom {

std::vector<QWidget*> QtAppControl::windowsOnScreen() {
  std::vector<QWidget*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog) continue;
    // The tray icon is a top-level widget too, docked outside the window manager's care;
    // hiding it would take the way back off the screen.
    if (widget->windowFlags().testFlag(Qt::BypassWindowManagerHint)) continue;
    if (widget->isVisible() && !widget->isMinimized()) shown.push_back(widget);
  }
  return shown;
}

QtAppControl::QtAppControl(QtNotificationCenter& notifications, std::function<bool()> canHide)
    : notifications_(notifications), canHide_(std::move(canHide)) {}

void QtAppControl::hide() {
  const auto shown = windowsOnScreen();
  if (shown.empty()) return;
  // An empty canHide_ counts as able to hide; otherwise it is asked once per hide, not once per
  // window.
  const bool canHide = !canHide_ || canHide_();
  for (QWidget* window : shown) {
    if (canHide) {
      hidden_.emplace_back(window);
      window->hide();
    } else {
      // Minimised windows are not recorded in hidden_, so activate() brings back only the main
      // window among them.
      window->showMinimized();
    }
  }
  notifications_.applicationHidden();
  notifications_.post(AppNotification::didHide);
}

void QtAppControl::activate() {
  for (const auto& window : hidden_)
    if (window && window != mainWindow_) window->show();
  hidden_.clear();
  if (mainWindow_) activate(mainWindow_);
  notifications_.applicationUnhidden();
}

void QtAppControl::activate(QWidget* window) {
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  window->raise();
  window->activateWindow();
  // Only a window that already has a platform handle is passed on, by its native id, to
  // requestWindowActivation.
  if (const QWindow* handle = window->windowHandle()) requestWindowActivation(handle->winId());
}

}  // namespace verbaloom
