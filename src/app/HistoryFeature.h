#pragma once

#include <QPointer>
#include <functional>

#include "app/HistoryWindow.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryWriter.h"
#include "settings/Defaults.h"

namespace verbaloom {

// The translation history in the program: its writer thread with the file, the recorder the
// translator window tells of each result, and the History window, one at a time. Made after
// the settings store is set; the main loop must outlive it.
class HistoryFeature {
 public:
  // `show` puts a kept translation on the translator window (see ViewController::showStored).
  HistoryFeature(MainLoop& loop, std::function<void(const HistoryEntry&)> show);
  ~HistoryFeature();
  HistoryFeature(const HistoryFeature&) = delete;
  HistoryFeature& operator=(const HistoryFeature&) = delete;

  ResultRecorder& recorder() { return recorder_; }
  void openWindow();
  // Forgets every kept translation.
  void clear();

 private:
  void settingsChanged();

  HistoryWriter writer_;
  HistoryRecorder recorder_;
  std::function<void(const HistoryEntry&)> show_;
  QPointer<HistoryWindow> window_;
  std::int64_t forgetAfterDays_ = 0;
  ObserverHandle settingsObserver_;
};

}  // namespace verbaloom
