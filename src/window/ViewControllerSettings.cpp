// The reaction to every change of the settings store. Each step reads the store afresh;
// the steps that write (the language refresh and the hand-off) re-enter this handler, and
// each clears its one-shot request around acting on it so the inner run does not repeat it.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

const std::string kResultFace = "Helvetica";

}  // namespace

void ViewController::defaultsChanged() {
  Defaults& defaults = standardDefaults();
  TranslatorView& view = ports_.view;

  if (view.hasWindow()) view.setFloating(defaults.boolForKey(isAlwTop));

  runTmrCheckClipboard();

  if (const std::int64_t size = defaults.integerForKey(font_size); size != 0) {
    view.setResultFont(kResultFace, static_cast<double>(size));
  }

  if (defaults.boolForKey(ref_lang)) applyLanguageRefresh();
  applyHotkeyChoice();
  applyServiceHandOff();
}

void ViewController::applyLanguageRefresh() {
  // Cleared first: the write re-enters this handler, whose other steps (a hand-off
  // waiting in the store, say) may bring a newer text that is then the one to translate.
  standardDefaults().setBool(ref_lang, false);
  // The text the window is about is asked again at once under the new pair, whatever the
  // clipboard watch does: an old clipboard must not take its place, and the old pair's
  // result must not stay on screen. Answers of the old pair stay cached under that pair.
  std::string current = awaited_ ? awaited_->text : std::string();
  if (current.empty()) current = ports_.view.consoleText();
  if (current.empty()) return;
  transStr_ = std::move(current);
  translate(idService_, transStr_);
}

void ViewController::applyHotkeyChoice() {
  const std::optional<Value> choice = standardDefaults().objectForKey(ShortHotkeys);
  // Removing the choice keeps the last key code; the detector ignores it while absent.
  if (!choice) return;
  const std::string* title = std::get_if<std::string>(&*choice);
  shHotKey_ = title ? hotkeyCode(*title) : 0;
}

void ViewController::applyServiceHandOff() {
  Defaults& defaults = standardDefaults();
  const std::optional<Value> pending = defaults.objectForKey(service_go);
  if (!pending) return;
  // Only text is ever handed over; anything else is dropped so the mailbox cannot stick.
  if (const std::string* text = std::get_if<std::string>(&*pending)) {
    // Like the hotkey: the user sent the text to see its translation.
    ports_.app.activateIgnoringOtherApps();
    if (defaults.boolForKey(isCopyTrans)) {
      ports_.pasteboard.declareAndSetText(*text);
    } else {
      allTransDic_.clear();
      transStr_ = *text;
      translate(idService_, transStr_);
    }
  }
  defaults.removeObjectForKey(service_go);
}

}  // namespace verbaloom
