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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<AppNotification, std::vector<std::function<void()>>> observers_;
  bool active_ = false;
};

}  // namespace verbaloom
