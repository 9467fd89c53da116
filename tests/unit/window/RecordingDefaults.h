#pragma once

#include <string>
#include <vector>

#include "settings/MemoryDefaults.h"

namespace verbaloom::test {

// The in-memory store with a log of every write in order, including writes of a value the
// store already held: "key=value" for a write, "-key" for a removal.
class RecordingDefaults : public MemoryDefaults {
 public:
  void setObject(const std::string& key, Value value) override {
    log.push_back(key + "=" + show(value));
    MemoryDefaults::setObject(key, std::move(value));
  }
  void removeObjectForKey(const std::string& key) override {
    log.push_back("-" + key);
    MemoryDefaults::removeObjectForKey(key);
  }

  std::vector<std::string> log;

 private:
  static std::string show(const Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return std::get<std::string>(v);
  }
};

}  // namespace verbaloom::test
