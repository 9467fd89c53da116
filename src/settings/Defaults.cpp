/*
 * Holds the store-independent half of the settings store: typed reads convert whatever Value a
 * concrete store returns, and typed writes forward to its setObject. ObserverHandle owns one
 * unsubscribe function and calls it at most once, on reset, move-assignment or destruction. A
 * single mutex-guarded slot holds the process-wide store and creates an in-memory one the first
 * time it is asked while empty.
 */
#include "settings/Defaults.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "settings/MemoryDefaults.h"

namespace verbaloom {

ObserverHandle::ObserverHandle(std::function<void()> unsubscribe)
    : unsubscribe_(std::move(unsubscribe)) {}

// Emptying the source leaves exactly one handle owning the unsubscribe call.
ObserverHandle::ObserverHandle(ObserverHandle&& other) noexcept
    : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}

ObserverHandle& ObserverHandle::operator=(ObserverHandle&& other) noexcept {
  if (this != &other) {
    // The subscription this handle already held is dropped before it takes the other's.
    reset();
    unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
  }
  return *this;
}

ObserverHandle::~ObserverHandle() {
  reset();
}

void ObserverHandle::reset() {
  // The function is taken out before it runs, so a reset reached again from inside it finds
  // nothing and the unsubscribe happens once.
  if (auto fn = std::exchange(unsubscribe_, nullptr)) fn();
}

Defaults::~Defaults() = default;

bool Defaults::boolForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return false;
  if (auto b = std::get_if<bool>(&*v)) return *b;
  if (auto i = std::get_if<std::int64_t>(&*v)) return *i != 0;
  if (auto d = std::get_if<double>(&*v)) return *d != 0.0;
  // A string (a hand-edited file, another tool's write) is true when it says yes in one of
  // the usual spellings.
  const auto& s = std::get<std::string>(*v);
  // Case matters: "True" or "on" read as false.
  return s == "1" || s == "true" || s == "YES" || s == "yes";
}

std::int64_t Defaults::integerForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return 0;
  if (auto b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
  if (auto i = std::get_if<std::int64_t>(&*v)) return *i;
  if (auto d = std::get_if<double>(&*v)) {
    // Out-of-range or NaN doubles read as 0 rather than invoking undefined behaviour.
    if (!(*d > -9.2e18 && *d < 9.2e18)) return 0;
    // Truncates toward zero: 3.9 gives 3, -3.9 gives -3.
    return static_cast<std::int64_t>(*d);
  }
  const auto& s = std::get<std::string>(*v);
  std::int64_t out = 0;
  bool neg = false;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  // Digits are read up to the first non-digit: "42abc" gives 42, while "" and "abc" give 0.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const int digit = s[i] - '0';
    // Overflow reads as 0; "-9223372036854775808" does too, since the magnitude is built as a
    // positive number first.
    if (out > (INT64_MAX - digit) / 10) return 0;
    out = out * 10 + digit;
  }
  return neg ? -out : out;
}

std::optional<std::string> Defaults::stringForKey(const std::string& key) const {
  auto v = objectForKey(key);
  if (!v) return std::nullopt;
  // No conversion: a stored integer 5 reads as absent, not "5".
  if (auto s = std::get_if<std::string>(&*v)) return *s;
  return std::nullopt;
}

void Defaults::setBool(const std::string& key, bool value) {
  setObject(key, value);
}
void Defaults::setInteger(const std::string& key, std::int64_t value) {
  setObject(key, value);
}
void Defaults::setString(const std::string& key, const std::string& value) {
  setObject(key, value);
}

namespace {
std::mutex gStandardMutex;
std::shared_ptr<Defaults>& standardSlot() {
  static std::shared_ptr<Defaults> slot;
  return slot;
}
}  // namespace

Defaults& standardDefaults() {
  std::lock_guard lock(gStandardMutex);
  auto& slot = standardSlot();
  // The lock covers only choosing or creating the store; it is released before the caller uses the
  // reference.
  if (!slot) slot = std::make_shared<MemoryDefaults>();
  return *slot;
}

void setStandardDefaults(std::shared_ptr<Defaults> defaults) {
  std::lock_guard lock(gStandardMutex);
  // Passing nullptr empties the slot, so the next standardDefaults call starts a fresh in-memory
  // store.
  standardSlot() = std::move(defaults);
}

}  // namespace verbaloom
