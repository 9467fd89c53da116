#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "windows/CaptchaLauncher.h"

namespace verbaloom {

class DesktopSession;

// Opens the settings window, the Google page and the about pane, one of each at a time.
class AuxWindows {
 public:
  // `session` gives the desktop session once it is chosen.
  AuxWindows(QWidget* mainWindow, std::function<const DesktopSession*()> session)
      : mainWindow_(mainWindow), session_(std::move(session)) {}

  void openSettings();
  void openGooglePage();
  void openAbout();

 private:
  QWidget* mainWindow_;
  std::function<const DesktopSession*()> session_;
  QPointer<QWidget> settings_;
  QPointer<QWidget> about_;
  CaptchaLauncher captcha_;
};

}  // namespace verbaloom
