#include "app/Tray.h"

namespace verbaloom {

Tray::Tray(const QIcon& icon, const QList<QAction*>& menuActions, std::function<void()> reopen)
    : icon_(icon) {
  for (QAction* action : menuActions) {
    if (action == nullptr)
      menu_.addSeparator();
    else
      menu_.addAction(action);
  }
  icon_.setToolTip(QStringLiteral("Verbaloom"));
  icon_.setContextMenu(&menu_);
  QObject::connect(
      &icon_, &QSystemTrayIcon::activated,
      [reopen = std::move(reopen)](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) reopen();
      });
  // Shown even when no tray is there yet: Qt docks the icon once a tray appears.
  icon_.show();
}

bool Tray::available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace verbaloom
