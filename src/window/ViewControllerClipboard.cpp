// Selection capture after a hotkey press, the clipboard watch and the copy control.
//
// Both clipboard timers run only after the pasteboard has told of a change: the watch looks
// once, clipboardWatchDelay after a copy, and the poll for a posted copy shortcut stops after a
// second and sleeps until the clipboard changes again. A program idling with the watch on has no
// timer at all.
#include <utility>

#include "settings/Diagnostics.h"
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kCopyPollInterval = 0.01;
// A second of polling: a program answering the copy shortcut later still wakes the poll
// through the change it makes.
constexpr int kCopyPollTicks = 100;
// How long the copy control says it copied.
constexpr double kCopiedShown = 1.0;

}  // namespace

void ViewController::copyWithShortcut() {
  clipboardBeforeCopy_.clear();
  if (std::optional<std::string> text = ports_.pasteboard.text()) {
    verboseDiagnostic(*text);
    clipboardBeforeCopy_ = std::move(*text);
  }
  ports_.keyInjector.postCopyShortcut();
  awaitingCopy_ = true;
  // A poll still running from an earlier press goes on, now against the new record and
  // for a full second again.
  armCopyPoll();
}

void ViewController::armCopyPoll() {
  copyPollTicks_ = kCopyPollTicks;
  if (copyPollTimer_.isValid()) return;
  copyPollTimer_ = ports_.scheduler.schedule(kCopyPollInterval, true,
                                             [this](Timer& timer) { pollForCopy(timer); });
}

void ViewController::pollForCopy(Timer& /*timer*/) {
  const std::optional<std::string> text = ports_.pasteboard.text();
  if (!text || *text == clipboardBeforeCopy_) {
    if (--copyPollTicks_ <= 0) copyPollTimer_.invalidate();
    return;
  }
  awaitingCopy_ = false;
  copyPollTimer_.invalidate();
  nextClipboardSource_ = TextSource::hotkey;
  ports_.app.activate();
  if (standardDefaults().boolForKey(watchClipboardKey)) {
    // The watch normally restarts when the activation arrives; a window manager may refuse
    // to activate us, and the copied selection must be translated all the same.
    startClipboardWatch();
  } else {
    translateClipboard();
  }
  diagnostic("tmrChangeClip");
}

void ViewController::startClipboardWatch() {
  clipboardWatchTimer_.invalidate();
  watchingClipboard_ = standardDefaults().boolForKey(watchClipboardKey);
  // A copy made while the watch was off is taken at its first tick, as if it had run.
  if (watchingClipboard_ && ports_.pasteboard.changeCount() != seenClipboardChange_) armWatchTick();
}

void ViewController::stopClipboardWatch() {
  watchingClipboard_ = false;
  clipboardWatchTimer_.invalidate();
}

void ViewController::armWatchTick() {
  clipboardWatchTimer_ = ports_.scheduler.schedule(
      clipboardWatchDelay, false, [this](Timer& timer) { clipboardWatchTick(timer); });
}

void ViewController::clipboardChanged() {
  // A tick already due takes this change as well; a poll already running keeps its end.
  if (watchingClipboard_ && !clipboardWatchTimer_.isValid()) armWatchTick();
  if (awaitingCopy_ && !copyPollTimer_.isValid()) armCopyPoll();
}

void ViewController::clipboardWatchTick(Timer& /*timer*/) {
  translateClipboard();
}

void ViewController::translateClipboard() {
  const std::uint64_t change = ports_.pasteboard.changeCount();
  if (seenClipboardChange_ == change) return;
  seenClipboardChange_ = change;
  const TextSource source =
      std::exchange(nextClipboardSource_, std::nullopt).value_or(TextSource::copied);
  std::optional<std::string> text = ports_.pasteboard.text();
  // The same text copied again after it was translated shows nothing new.
  if (!text || text->empty() || *text == currentText_) return;
  currentText_ = std::move(*text);
  textSource_ = source;
  // Our own copied output is remembered as the current text but not translated back.
  if (currentText_ == copiedResult_) return;
  results_.clear();
  translate(service_, currentText_);
  copiedResult_.clear();
}

void ViewController::copyResult() {
  // Only the answer to the window's latest question: never a failure, the busy
  // placeholder, or the result of an earlier text, service or language pair still shown
  // while the new one is on its way.
  if (shown_ != Shown::result || shownFor_ != awaited_) return;
  copiedResult_ = ports_.view.resultText();
  ports_.pasteboard.replaceWithText(copiedResult_);
  // An empty result is put as ever, but not announced as a copy.
  if (copiedResult_.empty()) return;
  ports_.view.showCopied(true);
  copiedTimer_.invalidate();
  copiedTimer_ = ports_.scheduler.schedule(kCopiedShown, false, [this](Timer& timer) {
    timer.invalidate();
    ports_.view.showCopied(false);
  });
}

}  // namespace verbaloom
