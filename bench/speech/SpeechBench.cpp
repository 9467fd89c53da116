// The synthesis side of reading aloud: from the request to the first samples in the queue
// (what the audio output can take first), a whole sentence, and cutting a megabyte.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "speech/ReadAloud.h"
#include "speech/SampleQueue.h"
#include "speech/SpeechWorker.h"
#include "speech/Synthesizer.h"
#include "speech/TextPieces.h"

namespace verbaloom {
namespace {

const std::string kSentence = "Good morning, how are you today? The weather is fine.";

// One worker for the whole run, as in the program: the library started once.
SpeechWorker& worker() {
  static SpeechWorker instance;
  return instance;
}

// voices: the voices used in turn (one: the voice stays loaded; two: loaded every time).
void firstSamples(benchmark::State& state, std::vector<std::string> voices) {
  std::size_t turn = 0;
  for (auto _ : state) {
    auto samples = std::make_shared<SampleQueue>(ReadAloud::kQueuedSamples);
    const auto start = std::chrono::steady_clock::now();
    worker().speak(Utterance{kSentence, voices[turn++ % voices.size()], 175, samples});
    while (samples->available() == 0 && !samples->drained()) std::this_thread::yield();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    worker().stop();
  }
}
BENCHMARK_CAPTURE(firstSamples, same_voice, {"en"})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstSamples, voice_change, {"en", "de"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole sentence synthesised, taken out of the queue as fast as it comes.
void wholeSentence(benchmark::State& state) {
  std::array<std::int16_t, 4096> block{};
  std::size_t samples = 0;
  for (auto _ : state) {
    auto queue = std::make_shared<SampleQueue>(ReadAloud::kQueuedSamples);
    worker().speak(Utterance{kSentence, "en", 175, queue});
    samples = 0;
    while (!queue->drained()) samples += queue->pop(block);
  }
  state.counters["audio_s"] = static_cast<double>(samples) / Synthesizer::kSampleRate;
}
BENCHMARK(wholeSentence)->Unit(benchmark::kMillisecond);

void cutMegabyte(benchmark::State& state) {
  std::string text;
  while (text.size() < (1U << 20U)) text += kSentence + " ";
  for (auto _ : state) {
    std::size_t pieces = 0;
    for (std::size_t start = 0; start < text.size(); start = pieceEnd(text, start)) ++pieces;
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(cutMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace verbaloom

BENCHMARK_MAIN();
