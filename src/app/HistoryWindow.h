#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowPlacement.h"
#include "history/HistoryWriter.h"

namespace Ui {
class HistoryWindow;
}

namespace verbaloom {

class HistoryModel;

// The History window of HistoryWindow.ui: the kept translations, newest first, narrowed by
// the search field as the user types. Return or a double click hands the chosen entry to
// `show`; Delete removes the selected ones; Escape closes it. It keeps its place across
// runs; it deletes itself when closed.
class HistoryWindow final : public QWidget {
 public:
  HistoryWindow(HistoryWriter& writer, std::function<void(const HistoryEntry&)> show);
  ~HistoryWindow() override;
  HistoryWindow(const HistoryWindow&) = delete;
  HistoryWindow& operator=(const HistoryWindow&) = delete;

  // Asks for the list again, after the history changed elsewhere.
  void refresh();
  // One line saying why the history is off; hidden while it is on.
  void showOffReason(const std::string& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showChosen();
  void deleteSelected();
  void clearAll();
  void exportChosen();
  std::vector<std::int64_t> selectedIds() const;

  std::unique_ptr<Ui::HistoryWindow> ui_;
  HistoryWriter& writer_;
  HistoryModel* model_;
  std::function<void(const HistoryEntry&)> show_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<WindowPlacement> placement_;
};

}  // namespace verbaloom
