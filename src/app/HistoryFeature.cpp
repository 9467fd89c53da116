/*
 * Owns the history writer and recorder and opens at most one History window. The recorder forgets
 * expired entries at start and again whenever the retention period in the settings changes.
 */
#include "app/HistoryFeature.h"

#include "platform/qt/QtAppControl.h"
#include "settings/HistorySettings.h"

namespace verbaloom {

HistoryFeature::HistoryFeature(MainLoop& loop, std::function<void(const HistoryEntry&)> show)
    : writer_(HistoryStore::userFile(), loop),
      recorder_(writer_),
      show_(std::move(show)),
      forgetAfterDays_(forgetHistoryAfterDays(standardDefaults())) {
  // The reason reaches a window only if one is open; a window opened later reads it from the
  // writer itself.
  writer_.setOffHandler([this](const std::string& reason) {
    if (window_) window_->showOffReason(reason);
  });
  recorder_.forgetExpired();
  settingsObserver_ = standardDefaults().addObserver([this] { settingsChanged(); });
}

HistoryFeature::~HistoryFeature() {
  // Dropped first, so no settings change reaches settingsChanged while members are being
  // destroyed.
  settingsObserver_.reset();
  delete window_.data();
}

void HistoryFeature::settingsChanged() {
  const std::int64_t days = forgetHistoryAfterDays(standardDefaults());
  // Only a changed period starts a new pass of forgetting.
  if (days == forgetAfterDays_) return;
  forgetAfterDays_ = days;
  recorder_.forgetExpired();
}

void HistoryFeature::openWindow() {
  if (!window_) window_ = new HistoryWindow(writer_, show_);
  QtAppControl::activate(window_);
}

void HistoryFeature::clear() {
  writer_.run([](HistoryStore& store) { store.clear(); });
  if (window_) window_->refresh();
}

}  // namespace verbaloom
