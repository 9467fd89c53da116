#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace verbaloom {

// espeak-ng in this process. The library keeps one global state: make one Synthesizer at
// a time and call it from one thread only (SpeechWorker does both).
class Synthesizer {
 public:
  static constexpr int kSampleRate = 22050;  // signed 16-bit mono

  // Returns true to go on, false to abandon the rest of the piece.
  using SampleConsumer = std::function<bool(std::span<const std::int16_t>)>;

  Synthesizer();
  ~Synthesizer();
  Synthesizer(const Synthesizer&) = delete;
  Synthesizer& operator=(const Synthesizer&) = delete;

  // Why the library could not start (no voice data, say); empty when it did.
  const std::string& startFailure() const { return startFailure_; }

  // Each returns the library's reason on failure. An unknown voice leaves the library on
  // its previous one, so the status is checked on every call.
  std::optional<std::string> selectVoice(std::string_view voiceName);
  std::optional<std::string> setWordsPerMinute(int wordsPerMinute);
  // Synthesises one piece of UTF-8 text, handing each block of samples to `consume` as
  // it is made (about 50 ms of audio each).
  std::optional<std::string> speak(std::string_view text, const SampleConsumer& consume);

 private:
  bool ownsLibrary_ = false;
  std::string startFailure_;
  std::string voice_;  // the voice last selected successfully
};

}  // namespace verbaloom
