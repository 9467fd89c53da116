#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "settings/Defaults.h"

namespace verbaloom {

// Observers of one store. Notification walks a snapshot, so observers may subscribe,
// unsubscribe (themselves included) or write again while being told. A handle that
// outlives the store unsubscribes harmlessly.
class ObserverList {
 public:
  ObserverList();
  ObserverHandle add(Defaults::Observer observer);
  void notifyAll() const;

 private:
  struct Entry {
    Defaults::Observer fn;
    bool alive = true;
  };
  struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
  };
  std::shared_ptr<State> state_;
};

}  // namespace verbaloom
