// Each reply shaper beside the same steps done with std::regex_replace, on replies of
// 1 KiB, 1 MiB and 8 MiB. Bytes/s counts reply bytes. The shapers other than PROMT take the
// reply by value and work in place, so their iterations include one copy of it; the regex
// versions take it the same way and pay the same copy.
#include <benchmark/benchmark.h>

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
using Shape = std::function<std::size_t(const std::string&)>;

constexpr std::string_view kPrefix = "https://translate.example.test/translate_a/single?client=";
constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

struct Case {
  std::string name;
  ReplyKind kind;
  Shape fast;
  Shape regex;
  // std::regex recurses once per character inside a tag and overflows an 8 MiB stack on a
  // tag of 64 KiB, so the single-tag reply gets its baseline at 1 KiB only.
  std::size_t regexUpTo;
};

std::size_t size(const std::optional<std::string>& text) {
  return text ? text->size() : 0;
}

std::vector<Case> cases() {
  using namespace verbaloom;
  const Shape google = [](const std::string& r) { return shapeGoogle(r, kPrefix).size(); };
  const Shape googleRx = [](const std::string& r) {
    return reference::regexGoogle(r, kPrefix).size();
  };
  const Shape str = [](const std::string& r) { return shapeYandexStr(r).size(); };
  const Shape strRx = [](const std::string& r) { return reference::regexYandexStr(r).size(); };
  const Shape dic = [](const std::string& r) { return shapeYandexDic(r).size(); };
  const Shape dicRx = [](const std::string& r) { return reference::regexYandexDic(r).size(); };
  const Shape ms = [](const std::string& r) { return shapeMcrsf(r).size(); };
  const Shape msRx = [](const std::string& r) { return reference::regexMcrsf(r).size(); };
  const Shape promt = [](const std::string& r) { return size(shapePromt(r)); };
  const Shape promtRx = [](const std::string& r) { return size(reference::regexPromt(r)); };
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

void run(benchmark::State& state, const Shape& shape, ReplyKind kind, std::size_t bytes) {
  const std::string& input = reply(kind, bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(shape(input));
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
  // The copy alone, to tell how much of a by-value shaper's time is the copy: at 8 MiB it
  // leaves the caches and faults in fresh pages on every iteration.
  for (const std::size_t bytes : {kKiB, kMiB, 8 * kMiB}) {
    benchmark::RegisterBenchmark(("shapers/copy/" + label(bytes)).c_str(), [bytes](benchmark::State&
                                                                                       s) {
      run(
          s, [](std::string r) { return r.size(); }, ReplyKind::mcrsf, bytes);
    })->Unit(benchmark::kMicrosecond);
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
