#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "settings/Defaults.h"

namespace verbaloom {

class SampleQueue;
class SpeechWorker;

// The two texts of the translator window that can be read aloud.
enum class SpeechSide { text, translation };

// The speaker buttons and the window's line about reading aloud.
class SpeakerView {
 public:
  virtual ~SpeakerView() = default;
  // A button without a voice for its language is disabled and says why (`reason`).
  virtual void setSpeaker(SpeechSide side, bool available, bool speaking,
                          const std::string& reason) = 0;
  // One line about why reading aloud failed; empty clears it.
  virtual void showSpeechProblem(const std::string& line) = 0;
};

// Plays one utterance's samples as they arrive.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called from the synthesis thread when samples or the end arrive: must only wake the
  // output on its own thread.
  virtual std::function<void()> waker() = 0;
  // Starts playing; the line to show when it cannot (no audio device, say). `ended` comes
  // later, on the caller's thread, once everything was played or the synthesis failed.
  virtual std::optional<std::string> play(std::shared_ptr<SampleQueue> samples,
                                          std::function<void()> ended) = 0;
  virtual void stop() = 0;
};

// What the speaker buttons do: read a side's text in its language's voice at the chosen
// speed, stop on a second press or when a new text is shown, and keep the buttons telling
// whether a voice exists for each side's language.
class ReadAloud {
 public:
  // At most this much audio waits between synthesis and output (two seconds).
  static constexpr std::size_t kQueuedSamples = 2 * 22050;

  ReadAloud(SpeakerView& view, AudioOutput& output, SpeechWorker& worker, Defaults& store);
  ~ReadAloud();
  ReadAloud(const ReadAloud&) = delete;
  ReadAloud& operator=(const ReadAloud&) = delete;

  // The speaker button of `side` was pressed while it shows `text`.
  void toggle(SpeechSide side, const std::string& text);
  // A new text is shown: the old one is no longer read.
  void stop();
  void refreshVoices();

 private:
  void ended(const std::shared_ptr<SampleQueue>& samples);
  void showSide(SpeechSide side);

  SpeakerView& view_;
  AudioOutput& output_;
  SpeechWorker& worker_;
  Defaults& store_;
  std::optional<SpeechSide> speaking_;
  std::shared_ptr<SampleQueue> samples_;
  ObserverHandle languages_;
};

}  // namespace verbaloom
