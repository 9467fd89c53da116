#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace verbaloom {

class Defaults;

// Whether translations are kept in the history: on unless the user switched it off.
inline const std::string keepHistoryKey = "keep history";
// How many days a kept translation is remembered after it was last shown; absent or 0:
// forever.
inline const std::string forgetHistoryAfterDaysKey = "forget history after days";

// Where the user left the History window, as windowFrameKey holds the translator window's.
inline const std::string historyWindowFrameKey = "history window frame";

// The choices the settings window offers, in its order (0: never).
inline constexpr std::array<std::int64_t, 4> historyRetentionChoices{0, 30, 90, 365};

bool keepHistory(const Defaults& defaults);
// The days chosen; a stored value that is not a positive number means never.
std::int64_t forgetHistoryAfterDays(const Defaults& defaults);
// What was last shown before this time (milliseconds since the epoch) is to be forgotten
// at `now`; nothing when translations are kept forever.
std::optional<std::int64_t> historyForgetBefore(const Defaults& defaults, std::int64_t now);

}  // namespace verbaloom
