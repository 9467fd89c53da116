/*
 * Measures how late a repeating 5 ms timer fires on the event loop and appends each tick more than
 * 2 ms late to the named file. The constructor starts the timer only if the file opens, so an
 * unopenable file leaves an idle object owned by `parent`.
 */
#include "platform/qt/StallProbe.h"

#include <time.h>

#include <cstdio>

namespace verbaloom {

namespace {
constexpr qint64 kPeriodNs = 5'000'000;
constexpr qint64 kReportNs = 2'000'000;
}  // namespace

void StallProbe::startFromEnvironment(QObject* parent) {
  const QString path = qEnvironmentVariable("VERBALOOM_STALL_PROBE");
  if (!path.isEmpty()) new StallProbe(path, parent);
}

StallProbe::StallProbe(const QString& path, QObject* parent) : QObject(parent), out_(path) {
  if (!out_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  clock_.start();
  nextNs_ = kPeriodNs;
  timer_.start(5);
}

void StallProbe::tick() {
  const qint64 now = clock_.nsecsElapsed();
  // Lateness is counted from this tick's due time, and the next is due a period after now, so one
  // stall is reported once. For example, due at 10 ms and fired at 13.5 ms is written as 3.500.
  const qint64 late = now - nextNs_;
  nextNs_ = now + kPeriodNs;
  if (late <= kReportNs) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[64];
  const int n =
      std::snprintf(line, sizeof line, "%lld.%09ld %.3f\n", static_cast<long long>(ts.tv_sec),
                    ts.tv_nsec, static_cast<double>(late) / 1e6);
  if (n > 0) out_.write(line, n);
}

}  // namespace verbaloom
