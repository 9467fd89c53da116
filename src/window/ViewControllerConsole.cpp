// The console field: typed text is translated after a pause, or at once on Return.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kTypingPause = 0.5;

}  // namespace

void ViewController::textDidChange() {
  tmrType_.invalidate();
  tmrType_ =
      ports_.scheduler.schedule(kTypingPause, false, [this](Timer& timer) { eventWith(timer); });
}

void ViewController::eventWith(Timer& /*timer*/) {
  allTransDic_.clear();
  tmrType_.invalidate();
  transStr_ = ports_.view.consoleText();
  translate(idService_, transStr_);
}

void ViewController::typeConsole() {
  // Return is ignored while the Google back-off runs, whatever the service, unless it is
  // asking again after a failure (a held Google request then waits for the back-off).
  if (tmrGoogle_.isValid() && shown_ != Shown::failure) return;
  transStr_ = ports_.view.consoleText();
  translate(idService_, transStr_);
}

}  // namespace verbaloom
