#pragma once

#include <cstdint>
#include <functional>

#include "history/HistoryWriter.h"
#include "window/ResultRecorder.h"

namespace verbaloom {

// Milliseconds since the epoch, by the system clock.
std::int64_t systemMilliseconds();

// Hands each translation the window shows to the history's writer, while the settings
// say to keep a history, and lets the writer forget what is older than the chosen limit.
// Costs the interface thread one hand-over per result; the writer must outlive it.
class HistoryRecorder final : public ResultRecorder {
 public:
  explicit HistoryRecorder(HistoryWriter& writer,
                           std::function<std::int64_t()> now = systemMilliseconds);

  void resultShown(const ShownTranslation& shown) override;
  // Forgets what is past the limit now (at start-up, and when the limit changes).
  void forgetExpired();

 private:
  HistoryWriter& writer_;
  std::function<std::int64_t()> now_;
};

}  // namespace verbaloom
