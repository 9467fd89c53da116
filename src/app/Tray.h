#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>

class QAction;

namespace verbaloom {

// The tray icon stands in for a dock icon: a click reopens the program, its menu offers
// the program menu's actions. Without a tray on the desktop it stays invisible, and
// hiding the program falls back to minimising (see QtAppControl).
class Tray {
 public:
  Tray(const QIcon& icon, const QList<QAction*>& menuActions, std::function<void()> reopen);

  static bool available();

 private:
  QMenu menu_;
  QSystemTrayIcon icon_;
};

}  // namespace verbaloom
