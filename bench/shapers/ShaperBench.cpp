// Each reply shaper beside the same steps done with std::regex_replace, on replies of
// 1 KiB, 1 MiB and 8 MiB. Bytes/s counts reply bytes. The shapers other than PROMT take the
// reply by value and work in place, as the clients hand over the body they fetched; so
// every iteration is given a copy of the reply made outside the timed region, and its
// result is freed outside it too. The regex versions are measured the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RegexShapers.h"
#include "Replies.h"
#include "services/Shapers.h"

namespace {

using verbaloom::bench::ReplyKind;
using Shape = std::function<std::string(std::string)>;

constexpr std::string_view kPrefix = "https://translate.example.test/translate_a/single?client=";
constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;
// What one batch of reply copies adds up to (see run).
constexpr std::size_t kCopiesBytes = 64 * kMiB;

struct Case {
  std::string name;
  ReplyKind kind;
  Shape fast;
  Shape regex;
  // std::regex recurses once per character inside a tag and overflows an 8 MiB stack on a
  // tag of 64 KiB, so the single-tag reply gets its baseline at 1 KiB only.
  std::size_t regexUpTo;
};

std::vector<Case> cases() {
  using namespace verbaloom;
  const Shape google = [](std::string r) { return shapeGoogle(std::move(r), kPrefix); };
  const Shape googleRx = [](std::string r) {
    return reference::regexGoogle(std::move(r), kPrefix);
  };
  const Shape str = [](std::string r) { return shapeYandexStr(std::move(r)); };
  const Shape strRx = [](std::string r) { return reference::regexYandexStr(std::move(r)); };
  const Shape dic = [](std::string r) { return shapeYandexDic(std::move(r)); };
  const Shape dicRx = [](std::string r) { return reference::regexYandexDic(std::move(r)); };
  const Shape ms = [](std::string r) { return shapeMcrsf(std::move(r)); };
  const Shape msRx = [](std::string r) { return reference::regexMcrsf(std::move(r)); };
  // PROMT reads the reply in place and builds a new string; both versions get a view.
  const Shape promt = [](std::string r) { return shapePromt(r).value_or(std::string()); };
  const Shape promtRx = [](std::string r) {
    return reference::regexPromt(r).value_or(std::string());
  };
  return {
      {"google", ReplyKind::google, google, googleRx, 8 * kMiB},
      {"yandex_str", ReplyKind::yandexStr, str, strRx, 8 * kMiB},
      {"yandex_dic", ReplyKind::yandexDic, dic, dicRx, 8 * kMiB},
      {"mcrsf", ReplyKind::mcrsf, ms, msRx, 8 * kMiB},
      {"promt", ReplyKind::promt, promt, promtRx, 8 * kMiB},
      {"google_one_tag", ReplyKind::oneTag, google, googleRx, kKiB},
      {"yandex_str_one_tag", ReplyKind::oneTag, str, strRx, kKiB},
      {"yandex_dic_one_tag", ReplyKind::oneTag, dic, dicRx, kKiB},
      {"mcrsf_one_tag", ReplyKind::oneTag, ms, msRx, kKiB},
  };
}

// Replies are built once per kind and size; Google Benchmark calls a benchmark several
// times while it settles the iteration count.
const std::string& reply(ReplyKind kind, std::size_t bytes) {
  static std::map<std::pair<ReplyKind, std::size_t>, std::string> cache;
  auto [it, added] = cache.try_emplace({kind, bytes});
  if (added) it->second = verbaloom::bench::makeReply(kind, bytes);
  return it->second;
}

// The copy alone, timed: what passing a reply by value would cost inside the loop.
void runCopy(benchmark::State& state, std::size_t bytes) {
  const std::string& input = reply(ReplyKind::mcrsf, bytes);
  for (auto _ : state) {
    std::string copy = input;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.size()));
}

void run(benchmark::State& state, const Shape& shape, ReplyKind kind, std::size_t bytes) {
  const std::string& input = reply(kind, bytes);
  // Enough copies to fill more than the last-level cache, so that at every size the shaper
  // reads a reply that is no longer in any cache. Otherwise a 1 MiB reply would be read
  // from the per-core cache and an 8 MiB one from memory, and the sizes would compare the
  // caches rather than the shaper.
  const std::size_t batch = std::max<std::size_t>(1, kCopiesBytes / input.size());
  std::vector<std::string> replies;
  std::vector<std::string> results;
  const auto refill = [&] {
    // Swapping with fresh vectors frees the strings; clear() would keep their buffers.
    std::vector<std::string>(batch, input).swap(replies);
    std::vector<std::string>(batch).swap(results);
  };
  refill();  // before the loop, so not timed
  while (state.KeepRunningBatch(static_cast<benchmark::IterationCount>(batch))) {
    for (std::size_t i = 0; i < batch; ++i) results[i] = shape(std::move(replies[i]));
    state.PauseTiming();
    benchmark::DoNotOptimize(results.data());
    refill();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.size()));
}

std::string label(std::size_t bytes) {
  return bytes >= kMiB ? std::to_string(bytes / kMiB) + "MiB"
                       : std::to_string(bytes / kKiB) + "KiB";
}

}  // namespace

int main(int argc, char** argv) {
  // The copy alone, to show what the copies made outside the timed region would cost: at
  // 8 MiB it leaves the per-core cache on every iteration.
  for (const std::size_t bytes : {kKiB, kMiB, 8 * kMiB}) {
    benchmark::RegisterBenchmark(("shapers/copy/" + label(bytes)).c_str(),
                                 [bytes](benchmark::State& s) { runCopy(s, bytes); })
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Case& c : cases()) {
    for (const std::size_t bytes : {kKiB, kMiB, 8 * kMiB}) {
      benchmark::RegisterBenchmark(
          ("shapers/" + c.name + "/" + label(bytes)).c_str(),
          [c, bytes](benchmark::State& s) { run(s, c.fast, c.kind, bytes); })
          ->Unit(benchmark::kMicrosecond);
      if (bytes > c.regexUpTo) continue;
      benchmark::RegisterBenchmark(
          ("shapers/" + c.name + "_regex/" + label(bytes)).c_str(),
          [c, bytes](benchmark::State& s) { run(s, c.regex, c.kind, bytes); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
