// The hotkey's way to the text: the selection of whichever program holds it, asked for
// once and waited for at most half a second. Nothing is typed into that program and the
// clipboard stays as the user left it, unless the user chose the copy shortcut as the
// fallback for programs that offer no selection.
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr double kSelectionWait = std::chrono::duration<double>(selectionWait).count();

}  // namespace

void ViewController::takeSelection() {
  const std::uint64_t id = ++selectionRequest_;
  selectionTimer_.invalidate();
  selectionTimer_ = ports_.scheduler.schedule(kSelectionWait, false, [this](Timer& /*timer*/) {
    ++selectionRequest_;  // too late now: whatever comes is dropped, and nothing else happens
    answerSelectionCall(false);
  });
  ports_.selection.request(
      [this, id, alive = std::weak_ptr<int>(alive_)](std::optional<std::string> text) {
        if (!alive.lock() || id != selectionRequest_) return;
        ++selectionRequest_;
        selectionTimer_.invalidate();
        const bool found = text && !text->empty();
        selectionArrived(std::move(text));
        answerSelectionCall(found);
      });
}

void ViewController::translateSelection(std::function<void(bool found)> done) {
  answerSelectionCall(false);  // an earlier call's reading is superseded by this one
  selectionCall_ = std::move(done);
  takeSelection();
}

void ViewController::answerSelectionCall(bool found) {
  if (auto done = std::exchange(selectionCall_, nullptr)) done(found);
}

void ViewController::selectionArrived(std::optional<std::string> text) {
  if (!text || text->empty()) {
    if (standardDefaults().boolForKey(copyShortcutFallbackKey)) copyWithShortcut();
    return;
  }
  ports_.app.activate();
  currentText_ = std::move(*text);
  textSource_ = TextSource::hotkey;
  results_.clear();
  translate(service_, currentText_);
}

}  // namespace verbaloom
