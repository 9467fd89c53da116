#pragma once

#include "settings/SettingsView.h"

namespace verbaloom {

// The settings window's controller. It keeps no state: the view shows what the store
// holds, and each action writes its control's value to standardDefaults() at once. The
// translator window learns of every change through the store's notification.
class Settings {
 public:
  explicit Settings(SettingsView& view) : view_(view) {}

  void viewDidLoad();

  // Actions; each reads its control through the view.
  void setFontSize();
  void lftLangSel();
  void rgtLangSel();
  void refreshLang();  // exchanges the two languages
  void setAlwaysTop();
  void autoTrans();
  void selShortHotkey();

 private:
  SettingsView& view_;
};

}  // namespace verbaloom
