/*
 * Runs one background jthread that owns a Synthesizer for its whole life. It waits for a waiting_
 * utterance, moves it into current_, synthesises it piece by piece outside the lock and finishes
 * its queue with any failure. speak replaces the pending utterance and cancels the one in
 * progress, and stop cancels both.
 */
#include "speech/SpeechWorker.h"

#include "speech/SampleQueue.h"
#include "speech/Synthesizer.h"
#include "speech/TextPieces.h"

namespace verbaloom {
namespace {

// Synthesises the whole utterance into its queue; the reason when it cannot.
std::optional<std::string> read(Synthesizer& synthesizer, const Utterance& utterance) {
  // Voice and speed are applied before every utterance, since either may differ from the last one.
  if (auto failure = synthesizer.selectVoice(utterance.voice)) return failure;
  if (auto failure = synthesizer.setWordsPerMinute(utterance.wordsPerMinute)) return failure;
  SampleQueue& queue = *utterance.samples;
  const Synthesizer::SampleConsumer consume = [&queue](std::span<const std::int16_t> block) {
    return queue.push(block);
  };
  const std::string_view text = utterance.text;
  // The cancel check between pieces ends a stopped utterance after at most one piece. A push
  // returning false also cuts the current piece short.
  for (std::size_t start = 0; start < text.size() && !queue.cancelled();) {
    const std::size_t end = pieceEnd(text, start);
    if (auto failure = synthesizer.speak(text.substr(start, end - start), consume)) return failure;
    start = end;
  }
  return std::nullopt;
}

}  // namespace

SpeechWorker::SpeechWorker()
    : thread_([this](const std::stop_token& stopping) { run(stopping); }) {}

SpeechWorker::~SpeechWorker() {
  // stop cancels the current queue, so a blocked push returns. The stop request and notify then
  // end the wait, and the jthread joins when it is destroyed.
  stop();
  thread_.request_stop();
  wakeUp_.notify_all();
}

void SpeechWorker::speak(Utterance utterance) {
  {
    const std::lock_guard lock(mutex_);
    // A pending utterance that never started has its queue cancelled before it is replaced.
    if (waiting_) waiting_->samples->cancel();
    if (current_) current_->cancel();
    waiting_ = std::move(utterance);
  }
  wakeUp_.notify_all();
}

void SpeechWorker::stop() {
  const std::lock_guard lock(mutex_);
  if (waiting_) {
    waiting_->samples->cancel();
    waiting_.reset();
  }
  if (current_) current_->cancel();
}

void SpeechWorker::run(const std::stop_token& stopping) {
  Synthesizer synthesizer;
  while (true) {
    Utterance utterance;
    {
      std::unique_lock lock(mutex_);
      // current_ is cleared under the lock, so a later speak or stop never cancels a queue already
      // finished.
      current_.reset();
      // Returns false only when a stop is requested, which ends the thread.
      if (!wakeUp_.wait(lock, stopping, [this] { return waiting_.has_value(); })) return;
      utterance = std::move(*waiting_);
      waiting_.reset();
      current_ = utterance.samples;
    }
    // The queue is finished even after a cancel, with read's failure text when it had one.
    utterance.samples->finish(read(synthesizer, utterance));
  }
}

}  // namespace verbaloom
