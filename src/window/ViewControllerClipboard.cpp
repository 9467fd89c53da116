// Selection capture after a hotkey press, the clipboard watch and the copy control.
//
// Both clipboard timers run only after the pasteboard has told of a change: the watch looks
// once, time_psbrd after a copy, and the poll for a posted copy shortcut stops after a second
// and sleeps until the clipboard changes again. A program idling with the watch on has no
// timer at all.
#include "settings/Diagnostics.h"
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kChangePollInterval = 0.01;
// A second of polling: a program answering the copy shortcut later still wakes the poll
// through the change it makes.
constexpr int kChangePollTicks = 100;

}  // namespace

void ViewController::simulateCopy() {
  lastClpbrdStr_.clear();
  if (std::optional<std::string> text = ports_.pasteboard.text()) {
    verboseDiagnostic(*text);
    lastClpbrdStr_ = std::move(*text);
  }
  ports_.keyInjector.postCopyShortcut();
  awaitingCopy_ = true;
  // A poll still running from an earlier press goes on, now against the new record and
  // for a full second again.
  armChangePoll();
}

void ViewController::armChangePoll() {
  changePollTicks_ = kChangePollTicks;
  if (tmrChangeClip_.isValid()) return;
  tmrChangeClip_ = ports_.scheduler.schedule(
      kChangePollInterval, true, [this](Timer& timer) { watchAndStartTranslate(timer); });
}

void ViewController::watchAndStartTranslate(Timer& /*timer*/) {
  const std::optional<std::string> text = ports_.pasteboard.text();
  if (!text || *text == lastClpbrdStr_) {
    if (--changePollTicks_ <= 0) tmrChangeClip_.invalidate();
    return;
  }
  awaitingCopy_ = false;
  tmrChangeClip_.invalidate();
  ports_.app.activateIgnoringOtherApps();
  if (standardDefaults().boolForKey(isCopyTrans)) {
    // The watch normally restarts when the activation arrives; a window manager may refuse
    // to activate us, and the copied selection must be translated all the same.
    runTmrCheckClipboard();
  } else {
    pasteboardTrans();
  }
  diagnostic("tmrChangeClip");
}

void ViewController::runTmrCheckClipboard() {
  tmrPastbrd_.invalidate();
  watchingClipboard_ = standardDefaults().boolForKey(isCopyTrans);
  // A copy made while the watch was off is taken at its first tick, as if it had run.
  if (watchingClipboard_ && ports_.pasteboard.changeCount() != seenClipChange_) armWatchTick();
}

void ViewController::stopClipboardWatch() {
  watchingClipboard_ = false;
  tmrPastbrd_.invalidate();
}

void ViewController::armWatchTick() {
  tmrPastbrd_ =
      ports_.scheduler.schedule(time_psbrd, false, [this](Timer& timer) { clipbrd(timer); });
}

void ViewController::clipboardChanged() {
  // A tick already due takes this change as well; a poll already running keeps its end.
  if (watchingClipboard_ && !tmrPastbrd_.isValid()) armWatchTick();
  if (awaitingCopy_ && !tmrChangeClip_.isValid()) armChangePoll();
}

void ViewController::clipbrd(Timer& /*timer*/) {
  pasteboardTrans();
}

void ViewController::pasteboardTrans() {
  const std::uint64_t change = ports_.pasteboard.changeCount();
  if (seenClipChange_ == change) return;
  seenClipChange_ = change;
  std::optional<std::string> text = ports_.pasteboard.text();
  // The same text copied again after it was translated shows nothing new.
  if (!text || text->empty() || *text == transStr_) return;
  transStr_ = std::move(*text);
  // Our own copied output is remembered as the current text but not translated back.
  if (transStr_ == savedClpbrdStr_) return;
  allTransDic_.clear();
  translate(idService_, transStr_);
  savedClpbrdStr_.clear();
}

void ViewController::saveTextToClip() {
  // Only the answer to the window's latest question: never a failure, the busy
  // placeholder, or the result of an earlier text, service or language pair still shown
  // while the new one is on its way.
  if (shown_ != Shown::result || shownFor_ != awaited_) return;
  savedClpbrdStr_ = ports_.view.resultText();
  ports_.pasteboard.declareAndSetText(savedClpbrdStr_);
}

}  // namespace verbaloom
