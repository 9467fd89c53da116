#pragma once

#include <functional>

#include "services/ServiceRequests.h"
#include "services/TransResult.h"

namespace verbaloom {

// Performs translation requests away from the interface thread. `done` runs on the
// interface thread, exactly once per started request unless the runner is destroyed
// first; the program's runner calls it later, never inside start().
class RequestRunner {
 public:
  using Done = std::function<void(TransResult)>;
  virtual ~RequestRunner() = default;
  virtual void start(ServiceWork work, Done done) = 0;
};

}  // namespace verbaloom
