#pragma once

#include <QObject>

#include "window/MainLoop.h"

namespace verbaloom {

// The Qt event loop of the thread that creates it: posted tasks arrive as queued calls.
class QtMainLoop final : public MainLoop {
 public:
  void post(std::function<void()> task) override;

 private:
  QObject receiver_;  // lives on the interface thread; queued calls to it run there
};

}  // namespace verbaloom
