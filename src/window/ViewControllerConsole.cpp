// The console field: typed text is translated after a pause, or at once on Return.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kTypingPause = 0.5;

}  // namespace

void ViewController::textEdited() {
  typingTimer_.invalidate();
  typingTimer_ =
      ports_.scheduler.schedule(kTypingPause, false, [this](Timer& timer) { typingPaused(timer); });
}

void ViewController::typingPaused(Timer& /*timer*/) {
  results_.clear();
  typingTimer_.invalidate();
  currentText_ = ports_.view.consoleText();
  textSource_ = TextSource::typed;
  translate(service_, currentText_);
}

void ViewController::consoleEntered() {
  // Return is ignored while the Google back-off runs, whatever the service, unless it is
  // asking again after a failure (a held Google request then waits for the back-off).
  if (googleBackOffTimer_.isValid() && shown_ != Shown::failure) return;
  currentText_ = ports_.view.consoleText();
  textSource_ = TextSource::typed;
  translate(service_, currentText_);
}

}  // namespace verbaloom
