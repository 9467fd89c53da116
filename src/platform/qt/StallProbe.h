#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

namespace verbaloom {

// For benchmarks: a 5 ms repeating timer on the interface thread whose late ticks (more
// than 2 ms behind) are appended to a file as "<CLOCK_MONOTONIC seconds> <late ms>", so
// that a benchmark can find the longest stall of the event loop in any stretch of time.
// Started only when VERBALOOM_STALL_PROBE names the file.
class StallProbe final : public QObject {
 public:
  static void startFromEnvironment(QObject* parent);

 private:
  StallProbe(const QString& path, QObject* parent);
  void tick();

  QFile out_;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 nextNs_ = 0;
};

}  // namespace verbaloom
