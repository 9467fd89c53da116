#include "platform/qt/QtNotificationCenter.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "platform/qt/ConsoleField.h"

namespace verbaloom {

namespace {
const char* const kWatchedProperty = "verbaloomTextWatched";
}

QtNotificationCenter::QtNotificationCenter(QObject* parent) : QObject(parent) {
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            const bool active = state == Qt::ApplicationActive;
            if (active == active_) return;
            active_ = active;
            post(active ? AppNotification::didBecomeActive : AppNotification::didResignActive);
          });
  // Every widget is polished once before it is first shown: the moment to pick up the
  // line edits of windows made later (settings, editable combo boxes) as well.
  qApp->installEventFilter(this);
}

void QtNotificationCenter::addObserver(AppNotification name, std::function<void()> handler) {
  observers_[name].push_back(std::move(handler));
}

void QtNotificationCenter::post(AppNotification name) {
  auto found = observers_.find(name);
  if (found == observers_.end()) return;
  // A handler may add observers; walk a copy.
  const auto handlers = found->second;
  for (const auto& handler : handlers) handler();
}

void QtNotificationCenter::applicationHidden() {
  if (!active_) return;
  active_ = false;
  post(AppNotification::didResignActive);
}

void QtNotificationCenter::applicationUnhidden() {
  if (active_ || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
  active_ = true;
  post(AppNotification::didBecomeActive);
}

bool QtNotificationCenter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Polish) {
    // textEdited fires for the user's changes only, not for setText() by the program.
    const auto told = [this] { post(AppNotification::controlTextDidChange); };
    if (!watched->property(kWatchedProperty).toBool()) {
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        edit->setProperty(kWatchedProperty, true);
        connect(edit, &QLineEdit::textEdited, this, told);
      } else if (auto* field = qobject_cast<ConsoleField*>(watched)) {
        field->setProperty(kWatchedProperty, true);
        connect(field, &ConsoleField::textEdited, this, told);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace verbaloom
