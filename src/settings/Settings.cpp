#include "settings/Settings.h"

#include <cstdint>
#include <limits>
#include <string>

#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom {
namespace {

// Controls hold 32-bit values; a larger stored size saturates instead of wrapping.
int toControlInt(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

}  // namespace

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

  languages_.fill();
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
  languages_.leftChosen();
}

void Settings::rightLanguageChosen() {
  languages_.rightChosen();
}

void Settings::exchangeLanguages() {
  languages_.exchange();
}

void Settings::languagesStored() {
  languages_.showStored();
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
