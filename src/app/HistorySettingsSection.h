#pragma once

#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace verbaloom {

// The settings window's history controls: "Keep a history" with the line saying where it
// is kept, and how long translations are remembered. Switching the history off asks once
// whether to forget what is kept.
class HistorySettingsSection final : public QObject {
 public:
  struct Controls {
    QWidget* window;
    QCheckBox* keep;
    QLabel* place;
    QComboBox* forgetAfter;  // in the order of historyRetentionChoices
  };
  HistorySettingsSection(Controls controls, std::function<void()> clearHistory);

 private:
  void keepToggled();

  Controls controls_;
  std::function<void()> clearHistory_;
};

}  // namespace verbaloom
