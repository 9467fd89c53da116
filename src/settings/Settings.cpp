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
  for (const Language& rec : languageCatalogue) {
    if (rec.name != title) continue;
    defaults.setString(codeKey, std::string(rec.code));
    defaults.setString(nameKey, std::string(rec.name));
  }
  tellLanguagesChanged();
}

void Settings::tellLanguagesChanged() const {
  if (languagesChanged_) languagesChanged_();
}

void Settings::viewDidLoad() {
  Defaults& defaults = standardDefaults();
  view_.alwaysOnTopBox().setOn(defaults.boolForKey(alwaysOnTopKey));
  view_.watchClipboardBox().setOn(defaults.boolForKey(watchClipboardKey));

  // Without a stored size the slider keeps the layout's position; the label follows it.
  if (const std::int64_t size = defaults.integerForKey(fontSizeKey); size != 0) {
    view_.fontSizeSlider().setIntValue(toControlInt(size));
  }
  view_.fontSizeLabel().setIntValue(view_.fontSizeSlider().intValue());

  PopupButton& hotkeys = view_.hotkeyPopup();
  for (const std::string& title : hotkeyTitles) hotkeys.addItemWithTitle(shownHotkeyTitle(title));
  if (auto stored = defaults.stringForKey(hotkeyKey))
    hotkeys.selectItemWithTitle(shownHotkeyTitle(*stored));

  PopupButton& left = view_.leftLanguagePopup();
  PopupButton& right = view_.rightLanguagePopup();
  for (const Language& rec : languageCatalogue) {
    left.addItemWithTitle(std::string(rec.name));
    right.addItemWithTitle(std::string(rec.name));
  }
  selectStored(left, leftLanguageNameKey);
  selectStored(right, rightLanguageNameKey);
  viewWillAppear();
}

void Settings::viewWillAppear() {
  view_.startAtLoginBox().setOn(autostart_.enabled());
}

void Settings::fontSizeChanged() {
  const int size = view_.fontSizeSlider().intValue();
  standardDefaults().setInteger(fontSizeKey, size);
  view_.fontSizeLabel().setIntValue(size);
}

void Settings::leftLanguageChosen() {
  storeLanguage(view_.leftLanguagePopup().titleOfSelectedItem(), leftLanguageCodeKey,
                leftLanguageNameKey);
}

void Settings::rightLanguageChosen() {
  storeLanguage(view_.rightLanguagePopup().titleOfSelectedItem(), rightLanguageCodeKey,
                rightLanguageNameKey);
}

void Settings::exchangeLanguages() {
  PopupButton& left = view_.leftLanguagePopup();
  PopupButton& right = view_.rightLanguagePopup();
  const std::string oldLeftName = left.titleOfSelectedItem();
  left.selectItemWithTitle(right.titleOfSelectedItem());
  right.selectItemWithTitle(oldLeftName);

  Defaults& defaults = standardDefaults();
  defaults.setString(rightLanguageNameKey, right.titleOfSelectedItem());
  defaults.setString(leftLanguageNameKey, left.titleOfSelectedItem());
  // The codes move with the store's values rather than being looked up from the names:
  // two languages share a code, so a name lookup could not tell them apart anyway.
  const std::string oldLeftCod = leftLanguageCode();
  const std::string oldRightCod = rightLanguageCode();
  defaults.setString(leftLanguageCodeKey, oldRightCod);
  defaults.setString(rightLanguageCodeKey, oldLeftCod);
  tellLanguagesChanged();
  diagnostic(oldRightCod + " " + oldLeftCod);
}

void Settings::alwaysOnTopToggled() {
  standardDefaults().setBool(alwaysOnTopKey, view_.alwaysOnTopBox().isOn());
}

void Settings::watchClipboardToggled() {
  standardDefaults().setBool(watchClipboardKey, view_.watchClipboardBox().isOn());
}

void Settings::startAtLoginToggled() {
  // A failed write leaves the box showing what is really there.
  if (!autostart_.setEnabled(view_.startAtLoginBox().isOn())) viewWillAppear();
}

void Settings::hotkeyChosen() {
  const std::string stored = storedHotkeyTitle(view_.hotkeyPopup().titleOfSelectedItem());
  standardDefaults().setString(hotkeyKey, stored);
  // The heading stands for no hotkey: its choice leaves the key absent.
  if (stored == hotkeyKey) standardDefaults().removeObjectForKey(hotkeyKey);
}

}  // namespace verbaloom
