/*
 * Keeps the values in a map guarded by a mutex. Each write releases the lock before notifying, so
 * an observer may read or write the store again without deadlock.
 */
#include "settings/MemoryDefaults.h"

namespace verbaloom {

std::optional<Value> MemoryDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryDefaults::setObject(const std::string& key, Value value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
  }
  observers_.notifyAll();
}

void MemoryDefaults::removeObjectForKey(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    values_.erase(key);
  }
  observers_.notifyAll();
}

ObserverHandle MemoryDefaults::addObserver(Observer observer) {
  return observers_.add(std::move(observer));
}

// A copy taken under the lock: later writes do not change it.
std::map<std::string, Value> MemoryDefaults::snapshot() const {
  std::lock_guard lock(mutex_);
  return values_;
}

}  // namespace verbaloom
