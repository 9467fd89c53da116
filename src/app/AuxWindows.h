#pragma once

#include <QPointer>
#include <QWidget>

#include "windows/CaptchaLauncher.h"

namespace verbaloom {

// Opens the settings window, the Google page and the about pane, one of each at a time.
class AuxWindows {
 public:
  explicit AuxWindows(QWidget* mainWindow) : mainWindow_(mainWindow) {}

  void openSettings();
  void openGooglePage();
  void openAbout();

 private:
  QWidget* mainWindow_;
  QPointer<QWidget> settings_;
  QPointer<QWidget> about_;
  CaptchaLauncher captcha_;
};

}  // namespace verbaloom
