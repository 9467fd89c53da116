// The reaction to every change of the settings store, and the two messages other parts of
// the program send the window: a new language pair, and text handed over to translate.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

const std::string kResultFace = "Helvetica";

}  // namespace

void ViewController::settingsChanged() {
  Defaults& defaults = standardDefaults();
  TranslatorView& view = ports_.view;

  if (view.hasWindow()) view.setFloating(defaults.boolForKey(alwaysOnTopKey));

  startClipboardWatch();

  if (const std::int64_t size = defaults.integerForKey(fontSizeKey); size != 0) {
    view.setResultFont(kResultFace, static_cast<double>(size));
  }

  applyHotkeyChoice();
}

void ViewController::languagesChanged() {
  // The text the window is about is asked again at once under the new pair, whatever the
  // clipboard watch does: an old clipboard must not take its place, and the old pair's
  // result must not stay on screen. Answers of the old pair stay cached under that pair.
  std::string current = awaited_ ? awaited_->text : std::string();
  if (current.empty()) current = ports_.view.consoleText();
  if (current.empty()) return;
  currentText_ = std::move(current);
  translate(service_, currentText_);
}

void ViewController::applyHotkeyChoice() {
  const std::optional<Value> choice = standardDefaults().objectForKey(hotkeyKey);
  // Removing the choice keeps the last key code; the detector ignores it while absent.
  if (!choice) return;
  const std::string* title = std::get_if<std::string>(&*choice);
  hotkeyCode_ = title ? hotkeyCode(*title) : 0;
}

void ViewController::handOff(const std::string& text) {
  // Like the hotkey: the user sent the text to see its translation.
  ports_.app.activate();
  const bool watching = standardDefaults().boolForKey(watchClipboardKey);
  if (watching) {
    // The text lands on the clipboard, as a copy would, but is not left to the watch to
    // find there: a Wayland watch never reads back the program's own copy.
    ports_.pasteboard.replaceWithText(text);
    seenClipboardChange_ = ports_.pasteboard.changeCount();
    // The same text copied again shows nothing new; so does the same text handed over.
    if (text == currentText_) return;
  }
  results_.clear();
  currentText_ = text;
  textSource_ = TextSource::handOff;
  translate(service_, currentText_);
}

}  // namespace verbaloom
