#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace verbaloom::test {

// Runs the event loop until `done` holds. The deadline only keeps a broken build from
// hanging the suite; no result depends on it.
inline bool runUntil(const std::function<bool()>& done) {
  QDeadlineTimer guard(30000);
  while (!done()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace verbaloom::test
