#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "settings/Defaults.h"

namespace Ui {
class SettingsWindow;
}

namespace verbaloom {

class AutostartEntry;
class DesktopSession;
class HistorySettingsSection;
class QtSettingsView;
class Settings;

// The settings window of SettingsWindow.ui with its controller. Each window is made when
// the user opens it and shows the store as it is then; it deletes itself when closed.
// `session` is the desktop session once chosen (null just after start-up).
class SettingsWindow final : public QWidget {
 public:
  // `languagesChanged` is told each time the user stores a new language pair;
  // `clearHistory` forgets the kept translations.
  explicit SettingsWindow(DesktopSession* session = nullptr,
                          std::function<void()> languagesChanged = {},
                          std::function<void()> clearHistory = {});
  ~SettingsWindow() override;
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

 private:
  void showFnNote();
  void showDesktop();
  void showSpeechRate();
  void followAlwaysOnTop();
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  DesktopSession* session_;
  std::unique_ptr<Ui::SettingsWindow> ui_;
  std::unique_ptr<QtSettingsView> view_;
  std::unique_ptr<AutostartEntry> autostart_;
  std::unique_ptr<Settings> controller_;
  ObserverHandle storeObserver_;
  // The height before the window grew for the Fn note, while it shows.
  std::optional<int> heightBeforeNote_;
  std::unique_ptr<HistorySettingsSection> history_;
  // What the hotkey's button does, while the session offers one.
  std::function<void()> offer_;
};

}  // namespace verbaloom
