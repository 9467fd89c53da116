// The translator window's hot paths on the fake desktop: a copy of the text it has already
// translated with the watch tick that follows it, and one whole dispatch of a new text to a
// client that answers at once, after the typing pause. Each goes in through the ports, so
// the figures include the fake pasteboard, notification centre and virtual clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "settings/MemoryDefaults.h"
#include "support/FakePorts.h"
#include "support/VirtualScheduler.h"
#include "window/ViewController.h"

namespace {

using namespace verbaloom;
using namespace verbaloom::test;

// A loaded translator window on a store as an earlier launch left it.
struct Window {
  explicit Window(bool copyTrans) {
    store->setBool(launchedBeforeKey, true);
    store->setBool(watchClipboardKey, copyTrans);
    store->setString(leftLanguageCodeKey, "en");
    store->setString(rightLanguageCodeKey, "de");
    setStandardDefaults(store);
    // Answers at once and keeps nothing, so iterations cost the same.
    TranslationClients instant;
    instant.request = [](const ServiceQuery&) -> ServiceWork {
      return [](std::stop_token) { return TransResult::success("translated"); };
    };
    vc = std::make_unique<ViewController>(ViewControllerPorts{
        clock, pasteboard, keys, view, app, center, monitor, instant, runner, selection});
    vc->viewDidLoad();
  }

  std::shared_ptr<MemoryDefaults> store = std::make_shared<MemoryDefaults>();
  VirtualScheduler clock;
  FakePasteboard pasteboard;
  FakeKeyInjector keys;
  FakeTranslatorView view;
  FakeNotificationCenter center;
  FakeAppControl app{center};
  FakeFlagsMonitor monitor;
  FakeSelectionSource selection;
  FakeRunner runner;
  std::unique_ptr<ViewController> vc;
};

void BM_ClipboardTickUnchanged(benchmark::State& state) {
  Window w(true);
  const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
  w.pasteboard.copy(text);
  w.clock.advance(clipboardWatchDelay);  // translated once; every copy below brings the same text
  const auto requests = w.view.resultWrites;
  for (auto _ : state) {
    w.pasteboard.copy(text);
    w.clock.advance(clipboardWatchDelay);
    benchmark::ClobberMemory();
  }
  if (w.view.resultWrites != requests) state.SkipWithError("the tick translated again");
}
BENCHMARK(BM_ClipboardTickUnchanged)->Arg(11)->Arg(200)->Arg(5000);

// Microsoft: no back-off, and the length limit is checked. Each iteration brings a new text
// (the cache is emptied) exactly as a typing pause does.
void BM_DispatchInstantClient(benchmark::State& state) {
  Window w(false);
  w.view.segment = 1;
  w.vc->serviceChosen();
  const std::string texts[] = {
      "hello world",
      std::string(995, 'a') + " & ok",  // prepared text grows
      [] {
        std::string s;
        for (int i = 0; i < 1200; ++i) s += "e\u0301";  // clusters counted, "too many words"
        return s;
      }(),
  };
  w.view.console = texts[state.range(0)];
  for (auto _ : state) {
    w.center.post(AppNotification::controlTextDidChange);
    w.clock.advance(0.5);  // the typing pause
    benchmark::DoNotOptimize(w.view.result);
  }
  state.SetLabel(std::to_string(w.view.console.size()) + " bytes");
}
BENCHMARK(BM_DispatchInstantClient)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
