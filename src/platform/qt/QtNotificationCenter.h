#pragma once

#include <QObject>
#include <map>
#include <vector>

#include "window/AppControl.h"

namespace verbaloom {

// The application's own events, from Qt: becoming and resigning the active application,
// a line edit anywhere in the program changed by the user, and hiding (posted by
// QtAppControl, since X11 has no notion of a hidden application).
class QtNotificationCenter final : public QObject, public NotificationCenter {
 public:
  explicit QtNotificationCenter(QObject* parent = nullptr);

  void addObserver(AppNotification name, std::function<void()> handler) override;
  void post(AppNotification name);

  // Hiding the program resigns it at once. Qt would tell only after a focus-out delay, and
  // not at all when the program is shown again within that delay: then it would never
  // report becoming active again either, and the clipboard watch would stay stopped.
  void applicationHidden();
  // After the program asked for its windows back: active again if Qt still has us active.
  void applicationUnhidden();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<AppNotification, std::vector<std::function<void()>>> observers_;
  bool active_ = false;
};

}  // namespace verbaloom
