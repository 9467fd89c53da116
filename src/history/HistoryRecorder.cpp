/*
 * Records each shown translation through a HistoryWriter: resultShown builds the entry at once and
 * passes to run a task that keeps it in the store and trims old entries, while forgetExpired
 * passes only the trimming. The clock is the injected now_; systemMilliseconds reads the system
 * clock.
 */
#include "history/HistoryRecorder.h"

#include <chrono>
#include <optional>
#include <utility>

#include "settings/Defaults.h"
#include "settings/HistorySettings.h"

namespace verbaloom {

std::int64_t systemMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

HistoryRecorder::HistoryRecorder(HistoryWriter& writer, std::function<std::int64_t()> now)
    : writer_(writer), now_(std::move(now)) {}

void HistoryRecorder::resultShown(const ShownTranslation& shown) {
  const Defaults& defaults = standardDefaults();
  // With history off, nothing is recorded and no expiry runs.
  if (!keepHistory(defaults)) return;
  const std::int64_t now = now_();
  HistoryEntry entry{0,
                     now,
                     1,
                     shown.text,
                     shown.result,
                     serviceName(shown.service),
                     shown.source,
                     shown.target,
                     std::string(textSourceName(shown.way))};
  writer_.run(
      [entry = std::move(entry), limit = historyForgetBefore(defaults, now)](HistoryStore& store) {
        store.keep(entry);
        if (limit) store.forgetBefore(*limit);
      });
}

void HistoryRecorder::forgetExpired() {
  if (const std::optional<std::int64_t> limit = historyForgetBefore(standardDefaults(), now_()))
    writer_.run([limit = *limit](HistoryStore& store) { store.forgetBefore(limit); });
}

}  // namespace verbaloom
