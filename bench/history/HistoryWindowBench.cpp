// The History window opening on 100,000 translations: from the user's request to its
// first page of rows in the list, on the offscreen platform (no compositor in the figure).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "LargeHistory.h"
#include "app/HistoryModel.h"
#include "app/HistoryWindow.h"
#include "platform/qt/QtMainLoop.h"
#include "settings/MemoryDefaults.h"

namespace {

using namespace verbaloom;

void BM_OpenHistoryWindow(benchmark::State& state) {
  setStandardDefaults(std::make_shared<MemoryDefaults>());
  QtMainLoop loop;
  HistoryWriter writer(bench::largeHistory(), loop);
  std::size_t rows = 0;
  for (auto _ : state) {
    auto* window = new HistoryWindow(writer, {});
    window->show();
    auto* list = window->findChild<QTableView*>(QStringLiteral("historyList"));
    while (list->model()->rowCount() == 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();  // the first page painted
    rows = static_cast<std::size_t>(list->model()->rowCount());
    state.PauseTiming();
    window->close();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(rows) + " rows on the first page");
}
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  verbaloom::bench::largeHistory();  // made before the first measurement
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
