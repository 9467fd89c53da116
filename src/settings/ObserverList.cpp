/*
 * Each handle holds only weak pointers, so unsubscribing after the list is gone does nothing.
 */
#include "settings/ObserverList.h"

#include <algorithm>

namespace verbaloom {

ObserverList::ObserverList() : state_(std::make_shared<State>()) {}

ObserverHandle ObserverList::add(Defaults::Observer observer) {
  auto entry = std::make_shared<Entry>();
  entry->fn = std::move(observer);
  {
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back(entry);
  }
  return ObserverHandle(
      [weakState = std::weak_ptr<State>(state_), weakEntry = std::weak_ptr<Entry>(entry)] {
        auto state = weakState.lock();
        auto e = weakEntry.lock();
        if (!state || !e) return;
        std::lock_guard lock(state->mutex);
        // Cleared under the lock, so a walk that has not yet reached this entry skips it.
        e->alive = false;
        std::erase(state->entries, e);
      });
}

void ObserverList::notifyAll() const {
  std::vector<std::shared_ptr<Entry>> snapshot;
  {
    std::lock_guard lock(state_->mutex);
    snapshot = state_->entries;
  }
  for (const auto& e : snapshot) {
    bool alive = false;
    {
      std::lock_guard lock(state_->mutex);
      alive = e->alive;
    }
    // Called outside the lock, so the observer may add, remove or write without deadlock.
    if (alive) e->fn();
  }
}

}  // namespace verbaloom
