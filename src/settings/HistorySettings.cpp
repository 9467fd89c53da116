/*
 * Reads the history settings from a store; a missing key or a value of another type gives the
 * default.
 */
#include "settings/HistorySettings.h"

#include <variant>

#include "settings/Defaults.h"

namespace verbaloom {

bool keepHistory(const Defaults& defaults) {
  const std::optional<Value> stored = defaults.objectForKey(keepHistoryKey);
  // A value of another type, such as the integer 0, also leaves history on.
  const bool* on = stored ? std::get_if<bool>(&*stored) : nullptr;
  return on == nullptr || *on;
}

std::int64_t forgetHistoryAfterDays(const Defaults& defaults) {
  const std::optional<Value> stored = defaults.objectForKey(forgetHistoryAfterDaysKey);
  const std::int64_t* days = stored ? std::get_if<std::int64_t>(&*stored) : nullptr;
  return days != nullptr && *days > 0 ? *days : 0;
}

std::optional<std::int64_t> historyForgetBefore(const Defaults& defaults, std::int64_t now) {
  constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;
  const std::int64_t days = forgetHistoryAfterDays(defaults);
  // Beyond a few million years the limit is never reached.
  if (days == 0 || days > now / kDay) return std::nullopt;
  return now - days * kDay;
}

}  // namespace verbaloom
