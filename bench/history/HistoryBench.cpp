// The history's two costs that a user can feel: what recording a shown result costs the
// interface thread (the write itself happens on the history's thread), and a search of
// 100,000 translations as the History window asks for its first page.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "LargeHistory.h"
#include "history/HistoryRecorder.h"
#include "settings/MemoryDefaults.h"

namespace {

using namespace verbaloom;

struct NoLoop final : MainLoop {
  void post(std::function<void()>) override {}
};

void BM_RecordShownResult(benchmark::State& state) {
  setStandardDefaults(std::make_shared<MemoryDefaults>());
  NoLoop loop;
  const auto file = bench::largeHistory().parent_path() / "recorded.sqlite3";
  HistoryWriter writer(file, loop);
  HistoryRecorder recorder(writer);
  ShownTranslation shown{"Good morning", "Guten Morgen", Service::google,
                         "en",           "de",           TextSource::copied};
  int n = 0;
  for (auto _ : state) {
    // A new text now and then, a repeat otherwise, as a user's day goes.
    if (++n % 4 == 0) shown.text = "Good morning " + std::to_string(n);
    recorder.resultShown(shown);
  }
  state.SetLabel("interface thread only; the writer catches up after");
}
BENCHMARK(BM_RecordShownResult)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// typed -> what it stands for
const std::pair<const char*, const char*> kSearches[] = {
    {"", "no search: the newest"},
    {"gar", "a prefix in a quarter of the rows"},
    {"gruße CAFE", "two words, case and diacritics ignored"},
    {"rareword", "a word in one row of a thousand"},
    {"nowhere", "no match"},
    {"駅はどこ", "a Japanese substring (trigrams)"},
    {"東京", "a two-character Japanese substring (scan)"},
    {"駅東", "a two-character substring found nowhere (the whole scan)"},
};

void BM_SearchLargeHistory(benchmark::State& state) {
  std::ostringstream warnings;
  HistoryStore store(bench::largeHistory(), warnings);
  const auto& [typed, meaning] = kSearches[state.range(0)];
  std::size_t found = 0;
  for (auto _ : state) {
    found = store.search(HistoryQuery(typed, std::nullopt, 100)).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(std::string(meaning) + ", " + std::to_string(found) + " rows of a first page");
}
BENCHMARK(BM_SearchLargeHistory)
    ->DenseRange(0, static_cast<int>(std::size(kSearches)) - 1)
    ->Unit(benchmark::kMillisecond);

// On the history's thread at start-up: open, check the schema and the file's soundness.
void BM_OpenLargeHistory(benchmark::State& state) {
  bench::largeHistory();
  for (auto _ : state) {
    std::ostringstream warnings;
    HistoryStore store(bench::largeHistory(), warnings);
    benchmark::DoNotOptimize(store.isOn());
  }
}
BENCHMARK(BM_OpenLargeHistory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
