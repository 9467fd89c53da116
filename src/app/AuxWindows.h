#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

#include "windows/CaptchaLauncher.h"

namespace verbaloom {

class DesktopSession;

// Opens the settings window, the Google page and the about pane, one of each at a time.
class AuxWindows {
 public:
  // `session` gives the desktop session once it is chosen; `languagesChanged` is told
  // when the settings window stores a new language pair; `clearHistory` forgets the kept
  // translations when the user asks to as the history is switched off.
  AuxWindows(QWidget* mainWindow, std::function<DesktopSession*()> session,
             std::function<void()> languagesChanged, std::function<void()> clearHistory = {})
      : mainWindow_(mainWindow),
        session_(std::move(session)),
        languagesChanged_(std::move(languagesChanged)),
        clearHistory_(std::move(clearHistory)) {}

  // An open settings window goes first: it is told of the session's changes.
  ~AuxWindows() { delete settings_; }
  AuxWindows(const AuxWindows&) = delete;
  AuxWindows& operator=(const AuxWindows&) = delete;

  void openSettings();
  void openGooglePage();
  void openAbout();

 private:
  QWidget* mainWindow_;
  std::function<DesktopSession*()> session_;
  std::function<void()> languagesChanged_;
  std::function<void()> clearHistory_;
  QPointer<QWidget> settings_;
  QPointer<QWidget> about_;
  CaptchaLauncher captcha_;
};

}  // namespace verbaloom
