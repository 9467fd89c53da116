#include "settings/Settings.h"

#include <cstdint>
#include <limits>
#include <string>

#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {

// Controls hold 32-bit values; a larger stored size saturates instead of wrapping.
int toControlInt(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

void selectStored(PopupButton& popup, const std::string& key) {
  if (auto stored = standardDefaults().stringForKey(key)) popup.selectItemWithTitle(*stored);
}

}  // namespace

// Writes code and name of every record named `title`, then announces the new pair.
void Settings::storeLanguage(const std::string& title, const std::string& codeKey,
                             const std::string& nameKey) {
  Defaults& defaults = standardDefaults();
  for (const LangRecord& rec : langsDic) {
    if (rec.realName != title) continue;
    defaults.setString(codeKey, std::string(rec.langCod));
    defaults.setString(nameKey, std::string(rec.realName));
  }
  tellLanguagesChanged();
}

void Settings::tellLanguagesChanged() const {
  if (languagesChanged_) languagesChanged_();
}

void Settings::viewDidLoad() {
  Defaults& defaults = standardDefaults();
  view_.alwaysTopBox().setOn(defaults.boolForKey(isAlwTop));
  view_.autoCopyTrans().setOn(defaults.boolForKey(isCopyTrans));

  // Without a stored size the slider keeps the layout's position; the label follows it.
  if (const std::int64_t size = defaults.integerForKey(font_size); size != 0) {
    view_.fontSizeSl().setIntValue(toControlInt(size));
  }
  view_.fontSzeLbl().setIntValue(view_.fontSizeSl().intValue());

  PopupButton& hotkeys = view_.selFlagPupBtn();
  for (const std::string& title : arFlags) hotkeys.addItemWithTitle(title);
  selectStored(hotkeys, ShortHotkeys);

  PopupButton& left = view_.lftLangPupBtn();
  PopupButton& right = view_.rgtLangPupBtn();
  for (const LangRecord& rec : langsDic) {
    left.addItemWithTitle(std::string(rec.realName));
    right.addItemWithTitle(std::string(rec.realName));
  }
  selectStored(left, left_lang_full);
  selectStored(right, right_lang_full);
  viewWillAppear();
}

void Settings::viewWillAppear() {
  view_.startAtLoginBox().setOn(autostart_.enabled());
}

void Settings::setFontSize() {
  const int size = view_.fontSizeSl().intValue();
  standardDefaults().setInteger(font_size, size);
  view_.fontSzeLbl().setIntValue(size);
}

void Settings::lftLangSel() {
  storeLanguage(view_.lftLangPupBtn().titleOfSelectedItem(), left_lang_cod, left_lang_full);
}

void Settings::rgtLangSel() {
  storeLanguage(view_.rgtLangPupBtn().titleOfSelectedItem(), right_lang_cod, right_lang_full);
}

void Settings::refreshLang() {
  PopupButton& left = view_.lftLangPupBtn();
  PopupButton& right = view_.rgtLangPupBtn();
  const std::string oldLeftName = left.titleOfSelectedItem();
  left.selectItemWithTitle(right.titleOfSelectedItem());
  right.selectItemWithTitle(oldLeftName);

  Defaults& defaults = standardDefaults();
  defaults.setString(right_lang_full, right.titleOfSelectedItem());
  defaults.setString(left_lang_full, left.titleOfSelectedItem());
  // The codes move with the store's values rather than being looked up from the names:
  // two languages share a code, so a name lookup could not tell them apart anyway.
  const std::string oldLeftCod = lang_key(true);
  const std::string oldRightCod = lang_key(false);
  defaults.setString(left_lang_cod, oldRightCod);
  defaults.setString(right_lang_cod, oldLeftCod);
  tellLanguagesChanged();
  diagnostic(oldRightCod + " " + oldLeftCod);
}

void Settings::setAlwaysTop() {
  standardDefaults().setBool(isAlwTop, view_.alwaysTopBox().isOn());
}

void Settings::autoTrans() {
  standardDefaults().setBool(isCopyTrans, view_.autoCopyTrans().isOn());
}

void Settings::startAtLogin() {
  // A failed write leaves the box showing what is really there.
  if (!autostart_.setEnabled(view_.startAtLoginBox().isOn())) viewWillAppear();
}

void Settings::selShortHotkey() {
  PopupButton& popup = view_.selFlagPupBtn();
  standardDefaults().setString(ShortHotkeys, popup.titleOfSelectedItem());
  // The heading stands for no hotkey: its choice leaves the key absent.
  if (popup.titleOfSelectedItem() == ShortHotkeys)
    standardDefaults().removeObjectForKey(ShortHotkeys);
}

}  // namespace verbaloom
