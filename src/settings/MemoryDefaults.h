#pragma once

#include <map>
#include <mutex>

#include "settings/Defaults.h"
#include "settings/ObserverList.h"

namespace verbaloom {

// A store that lives only as long as the process: tests, and the stand-in before start-up.
class MemoryDefaults : public Defaults {
 public:
  std::optional<Value> objectForKey(const std::string& key) const override;
  void setObject(const std::string& key, Value value) override;
  void removeObjectForKey(const std::string& key) override;
  ObserverHandle addObserver(Observer observer) override;

  std::map<std::string, Value> snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  ObserverList observers_;
};

}  // namespace verbaloom
