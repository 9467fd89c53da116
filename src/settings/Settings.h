#pragma once

#include <functional>
#include <string>
#include <utility>

#include "settings/AutostartEntry.h"
#include "settings/LanguagePair.h"
#include "settings/SettingsView.h"

namespace verbaloom {

// The settings window's controller. It keeps no state: the view shows what the store
// holds, and each action writes its control's value to standardDefaults() at once. The
// translator window learns of every change through the store's notification, and of a new
// language pair through `languagesChanged` as well, once both sides are stored.
class Settings {
 public:
  // `autostart` is the entry behind "Start at login", which lives outside the store.
  Settings(SettingsView& view, const AutostartEntry& autostart,
           std::function<void()> languagesChanged)
      : view_(view),
        autostart_(autostart),
        languages_(view.leftLanguagePopup(), view.rightLanguagePopup(),
                   std::move(languagesChanged)) {}

  void viewDidLoad();
  // Each time the window shows: the autostart entry may have changed outside the program.
  void viewWillAppear();

  // Actions; each reads its control through the view.
  void fontSizeChanged();
  void leftLanguageChosen();
  void rightLanguageChosen();
  void exchangeLanguages();  // exchanges the two languages
  // The pair was stored elsewhere (the translator window): the popups follow.
  void languagesStored();
  void alwaysOnTopToggled();
  void watchClipboardToggled();
  void hotkeyChosen();
  void startAtLoginToggled();

 private:
  SettingsView& view_;
  const AutostartEntry& autostart_;
  LanguagePair languages_;
};

}  // namespace verbaloom
