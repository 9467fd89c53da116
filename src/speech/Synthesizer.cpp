#include "speech/Synthesizer.h"

#include <espeak-ng/espeak_ng.h>

#include <array>
#include <atomic>

namespace verbaloom {
namespace {

// The library hands samples to one global callback; the consumer of the piece being
// synthesised is found here (every call happens on the one synthesis thread).
thread_local const Synthesizer::SampleConsumer* currentConsumer = nullptr;
thread_local bool currentAbandoned = false;

std::atomic<bool> libraryInUse{false};

constexpr int kBlockMilliseconds = 50;

int takeSamples(short* samples, int count, espeak_EVENT* /*events*/) {
  if (samples == nullptr || count <= 0 || currentConsumer == nullptr) return 0;
  if (!(*currentConsumer)(
          std::span<const std::int16_t>(samples, static_cast<std::size_t>(count)))) {
    currentAbandoned = true;
    return 1;  // the library stops the piece
  }
  return 0;
}

std::string statusText(espeak_ng_STATUS status, espeak_ng_ERROR_CONTEXT context = nullptr) {
  std::array<char, 512> message{};
  espeak_ng_GetStatusCodeMessage(status, message.data(), message.size());
  if (context != nullptr) espeak_ng_ClearErrorContext(&context);
  return message.data();
}

// Started once per process and never ended: espeak_ng_Terminate() followed by a new
// espeak_ng_Initialize() leaves the library's internal thread waiting forever on the next
// Terminate, so a second synthesis thread (after the first one ended) would hang at exit.
const std::string& startLibrary() {
  static const std::string failure = [] {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status != ENS_OK) return statusText(status, context);
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBlockMilliseconds, nullptr);
    if (status != ENS_OK) return statusText(status);
    espeak_SetSynthCallback(takeSamples);
    return std::string();
  }();
  return failure;
}

}  // namespace

Synthesizer::Synthesizer() {
  if (libraryInUse.exchange(true)) {
    startFailure_ = "the speech synthesiser is already in use";
    return;
  }
  ownsLibrary_ = true;
  startFailure_ = startLibrary();
}

Synthesizer::~Synthesizer() {
  if (ownsLibrary_) libraryInUse = false;
}

std::optional<std::string> Synthesizer::selectVoice(std::string_view voiceName) {
  if (!startFailure_.empty()) return startFailure_;
  // The library takes an empty name for its default voice, which is not what was asked for.
  if (voiceName.empty()) {
    voice_.clear();
    return "no voice named";
  }
  if (voiceName == voice_) return std::nullopt;
  const std::string name(voiceName);
  const espeak_ng_STATUS status = espeak_ng_SetVoiceByName(name.c_str());
  if (status != ENS_OK) {
    voice_.clear();  // the library may be left on a half-loaded voice: load again next time
    return "no voice \"" + name + "\": " + statusText(status);
  }
  voice_ = name;
  return std::nullopt;
}

std::optional<std::string> Synthesizer::setWordsPerMinute(int wordsPerMinute) {
  if (!startFailure_.empty()) return startFailure_;
  const espeak_ng_STATUS status = espeak_ng_SetParameter(espeakRATE, wordsPerMinute, 0);
  if (status != ENS_OK) return statusText(status);
  return std::nullopt;
}

std::optional<std::string> Synthesizer::speak(std::string_view text,
                                              const SampleConsumer& consume) {
  if (!startFailure_.empty()) return startFailure_;
  if (voice_.empty()) return "no voice selected";
  // The library reads up to a terminating zero.
  const std::string piece(text);
  currentConsumer = &consume;
  currentAbandoned = false;
  const espeak_ng_STATUS status = espeak_ng_Synthesize(
      piece.c_str(), piece.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  currentConsumer = nullptr;
  if (status != ENS_OK && !currentAbandoned) return statusText(status);
  return std::nullopt;
}

}  // namespace verbaloom
