#include "platform/qt/QtScheduler.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace verbaloom {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

Timer QtScheduler::schedule(double seconds, bool repeats, Callback callback) {
  auto state = std::make_shared<Timer::State>();
  auto* qtimer = new QTimer(this);
  const double ms = std::clamp(std::round(seconds * 1000.0), 0.0, 24.0 * 3600.0 * 1000.0);
  qtimer->setInterval(std::chrono::milliseconds(static_cast<long long>(ms)));
  qtimer->setSingleShot(!repeats);
  // The fast clipboard poll wants its 10 ms; coarse timers may stretch it by 5 %.
  qtimer->setTimerType(ms < 50.0 ? Qt::PreciseTimer : Qt::CoarseTimer);

  QPointer<QTimer> guard(qtimer);
  state->cancel = [guard] {
    if (guard) {
      guard->stop();
      guard->deleteLater();
    }
  };
  QObject::connect(qtimer, &QTimer::timeout, qtimer,
                   [state, repeats, guard, callback = std::move(callback)] {
                     if (!state->valid) return;
                     if (QApplication::activeModalWidget() != nullptr) {
                       // A modal alert is up: ticks are skipped and a one-shot timer
                       // waits, so nothing is translated behind the alert.
                       if (!repeats && guard) guard->start();
                       return;
                     }
                     if (!repeats) {
                       state->valid = false;
                       state->cancel = nullptr;
                       if (guard) guard->deleteLater();
                     }
                     Timer handle(state);
                     callback(handle);
                   });
  qtimer->start();
  return Timer(std::move(state));
}

double QtScheduler::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace verbaloom
