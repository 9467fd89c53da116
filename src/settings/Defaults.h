#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace verbaloom {

using Value = std::variant<bool, std::int64_t, double, std::string>;

// Keeps an observer registered; destroying or resetting it unsubscribes. Safe to drop
// while the observer is being told of a change.
class ObserverHandle {
 public:
  ObserverHandle() = default;
  explicit ObserverHandle(std::function<void()> unsubscribe);
  ObserverHandle(ObserverHandle&& other) noexcept;
  ObserverHandle& operator=(ObserverHandle&& other) noexcept;
  ObserverHandle(const ObserverHandle&) = delete;
  ObserverHandle& operator=(const ObserverHandle&) = delete;
  ~ObserverHandle();
  void reset();

 private:
  std::function<void()> unsubscribe_;
};

// The settings store. Every write is stored first and then announced to every observer,
// synchronously on the writing thread; an observer may write again while being told.
class Defaults {
 public:
  using Observer = std::function<void()>;

  virtual ~Defaults();

  virtual std::optional<Value> objectForKey(const std::string& key) const = 0;
  bool boolForKey(const std::string& key) const;             // false when absent
  std::int64_t integerForKey(const std::string& key) const;  // 0 when absent
  std::optional<std::string> stringForKey(const std::string& key) const;

  virtual void setObject(const std::string& key, Value value) = 0;
  void setBool(const std::string& key, bool value);
  void setInteger(const std::string& key, std::int64_t value);
  void setString(const std::string& key, const std::string& value);
  virtual void removeObjectForKey(const std::string& key) = 0;

  [[nodiscard]] virtual ObserverHandle addObserver(Observer observer) = 0;
};

// Process-wide store. Until the program sets one, an in-memory store stands in.
Defaults& standardDefaults();
void setStandardDefaults(std::shared_ptr<Defaults> defaults);

}  // namespace verbaloom
