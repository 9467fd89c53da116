#pragma once

#include <QObject>

#include "window/Scheduler.h"

namespace verbaloom {

// Timers on the Qt event loop of the calling thread. A one-shot timer is no longer valid
// once it has fired; an invalidated timer never fires again, even if it was already due.
// While a modal dialog runs, no timer fires: a one-shot timer fires after it closes.
class QtScheduler final : public QObject, public Scheduler {
 public:
  explicit QtScheduler(QObject* parent = nullptr);
  Timer schedule(double seconds, bool repeats, Callback callback) override;
  double now() const override;
};

}  // namespace verbaloom
