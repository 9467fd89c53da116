#pragma once

#include <functional>

namespace verbaloom {

// The interface thread's event loop, as seen from other threads: `post` may be called from
// any thread and runs `task` on the interface thread later, in posting order. Tasks still
// queued when the loop ends are dropped.
class MainLoop {
 public:
  virtual ~MainLoop() = default;
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace verbaloom
