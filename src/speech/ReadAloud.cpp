/*
 * Drives the speaker buttons. toggle stops any current reading, then looks up a voice for the
 * side's language, starts audio output on a fresh bounded SampleQueue and hands the utterance to
 * SpeechWorker. stop cancels the queue, the worker and the output, in that order. ended is called
 * back by the output and clears the state, reporting any synthesis failure. samples_ and speaking_
 * are set and cleared together, and each change calls showSide so the buttons follow it.
 */
#include "speech/ReadAloud.h"

#include "settings/Constants.h"
#include "speech/SampleQueue.h"
#include "speech/SpeechRate.h"
#include "speech/SpeechWorker.h"
#include "speech/VoiceCatalogue.h"

namespace verbaloom {
namespace {

// The text side reads the left language key and the translation side the right one. A missing key
// gives "", and voiceForLanguage finds no voice for it.
std::string languageOf(const Defaults& store, SpeechSide side) {
  return store.stringForKey(side == SpeechSide::text ? leftLanguageCodeKey : rightLanguageCodeKey)
      .value_or("");
}

}  // namespace

ReadAloud::ReadAloud(SpeakerView& view, AudioOutput& output, SpeechWorker& worker, Defaults& store)
    : view_(view), output_(output), worker_(worker), store_(store) {
  // Any change in the store refreshes both buttons, so they follow language changes.
  languages_ = store_.addObserver([this] { refreshVoices(); });
  refreshVoices();
}

ReadAloud::~ReadAloud() {
  languages_.reset();
  stop();
}

void ReadAloud::toggle(SpeechSide side, const std::string& text) {
  // This is read before stop, because stop clears speaking_. A second press on the side being read
  // only stops it.
  const bool wasSpeaking = speaking_ == side;
  stop();
  if (wasSpeaking) return;
  const std::string language = languageOf(store_, side);
  const std::optional<std::string_view> voice = voiceForLanguage(language);
  if (!voice) {
    view_.showSpeechProblem(missingVoiceReason(language));
    return;
  }
  view_.showSpeechProblem("");
  // For empty text the problem line is still cleared, but nothing plays.
  if (text.empty()) return;
  auto samples = std::make_shared<SampleQueue>(kQueuedSamples, output_.waker());
  // The callback holds its own queue pointer so ended can tell whether it belongs to the current
  // utterance. If play reports a problem, the queue is cancelled and no state is set.
  if (auto problem = output_.play(samples, [this, samples] { ended(samples); })) {
    samples->cancel();
    view_.showSpeechProblem(*problem);
    return;
  }
  // State is set only once output has started, so stop never tears down a reading that never
  // began.
  samples_ = samples;
  speaking_ = side;
  worker_.speak(
      Utterance{text, std::string(*voice), wordsPerMinute(storedSpeechRate(store_)), samples});
  showSide(side);
}

void ReadAloud::stop() {
  if (!samples_) return;
  samples_->cancel();
  worker_.stop();
  output_.stop();
  samples_.reset();
  const std::optional<SpeechSide> side = speaking_;
  speaking_.reset();
  if (side) showSide(*side);
}

void ReadAloud::ended(const std::shared_ptr<SampleQueue>& samples) {
  if (samples != samples_) return;  // an utterance stopped before
  const std::optional<std::string> failure = samples->failure();
  stop();
  // The queue's failure text comes after this prefix.
  if (failure) view_.showSpeechProblem("Cannot read aloud: " + *failure);
}

void ReadAloud::refreshVoices() {
  showSide(SpeechSide::text);
  showSide(SpeechSide::translation);
}

void ReadAloud::showSide(SpeechSide side) {
  const std::string language = languageOf(store_, side);
  const bool available = voiceForLanguage(language).has_value();
  // An available button gets an empty reason, and an unavailable one says why.
  view_.setSpeaker(side, available, speaking_ == side,
                   available ? std::string() : missingVoiceReason(language));
}

}  // namespace verbaloom
