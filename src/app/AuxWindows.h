#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

#include "windows/CaptchaLauncher.h"

namespace verbaloom {

// Opens the settings window, the Google page and the about pane, one of each at a time.
class AuxWindows {
 public:
  // `languagesChanged` is told when the settings window stores a new language pair.
  AuxWindows(QWidget* mainWindow, std::function<void()> languagesChanged)
      : mainWindow_(mainWindow), languagesChanged_(std::move(languagesChanged)) {}

  void openSettings();
  void openGooglePage();
  void openAbout();

 private:
  QWidget* mainWindow_;
  std::function<void()> languagesChanged_;
  QPointer<QWidget> settings_;
  QPointer<QWidget> about_;
  CaptchaLauncher captcha_;
};

}  // namespace verbaloom
