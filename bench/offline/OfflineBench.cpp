// One sentence from English to Spanish through the offline service: through the pipeline
// kept running (the service as the window uses it), through a pipeline started for the
// request (the first request of a direction), and through a fresh `apertium -u eng-spa`
// per request (what a client without a running pipeline would pay). The running case also
// reports the memory its pipeline holds, summed over all of its stages.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/ApertiumPipeline.h"
#include "services/ChildProcess.h"
#include "services/Offline.h"

namespace {

using namespace verbaloom;

constexpr const char* kSentence = "Good morning, how are you today?";

// Proportional memory (shared pages split among their users) of the descendants of
// `pid`, in KiB.
long descendantsPssKiB(pid_t pid) {
  long total = 0;
  std::error_code ec;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream children(task.path() / "children");
    for (pid_t child; children >> child;) {
      std::ifstream rollup("/proc/" + std::to_string(child) + "/smaps_rollup");
      for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Pss:", 0) == 0) total += std::stol(line.substr(4));
      }
      total += descendantsPssKiB(child);
    }
  }
  return total;
}

void BM_RunningPipeline(benchmark::State& state) {
  if (offline(kSentence, "en", "es").kind != OfflineResult::Kind::translated) {
    state.SkipWithError("the English-Spanish pair is not installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(offline(kSentence, "en", "es"));
  state.counters["pipeline_PSS_MiB"] = static_cast<double>(descendantsPssKiB(::getpid())) / 1024.0;
}
BENCHMARK(BM_RunningPipeline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PipelineStartedForTheRequest(benchmark::State& state) {
  for (auto _ : state) {
    ApertiumPipeline p("/usr/share/apertium/modes/eng-spa.mode");
    benchmark::DoNotOptimize(p.translate("Good morning, how are you today?.[]",
                                         std::chrono::steady_clock::now() + std::chrono::minutes(1),
                                         1 << 20));
  }
}
BENCHMARK(BM_PipelineStartedForTheRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FreshApertiumCall(benchmark::State& state) {
  // The engine's script opens its input by name, which a socket has not: the sentence is
  // read from a file, as a caller would hand over a text it had saved.
  const auto input = std::filesystem::temp_directory_path() /
                     ("verbaloom-bench-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(input) << kSentence << "\n";
  for (auto _ : state) {
    auto proc = ChildProcess::start({"/usr/bin/apertium", "-u", "eng-spa", input.string()}, {});
    if (!proc) {
      state.SkipWithError("apertium could not be started");
      break;
    }
    std::string out;
    char buf[4096];
    for (;;) {
      pollfd p{proc->output(), POLLIN, 0};
      ::poll(&p, 1, 60'000);
      const ssize_t r = ::read(proc->output(), buf, sizeof buf);
      if (r < 0 && errno == EAGAIN) continue;
      if (r <= 0) break;
      out.append(buf, static_cast<std::size_t>(r));
    }
    if (out.find("Buenos") == std::string::npos) {
      state.SkipWithError("no translation");
      break;
    }
  }
  std::filesystem::remove(input);
}
BENCHMARK(BM_FreshApertiumCall)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
