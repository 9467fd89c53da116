#include "app/AuxWindows.h"

#include "app/SettingsWindow.h"
#include "platform/qt/QtAppControl.h"
#include "platform/qt/ScreenFit.h"
#include "windows/Pref.h"

namespace verbaloom {

void AuxWindows::openSettings() {
  // A new window each time it is opened, so it shows the settings as they are now.
  if (!settings_) {
    settings_ = new SettingsWindow(session_(), languagesChanged_, clearHistory_);
    placeBeside(settings_, mainWindow_);
  }
  QtAppControl::activate(settings_);
}

void AuxWindows::openGooglePage() {
  captcha_.open(mainWindow_);
}

void AuxWindows::openAbout() {
  if (!about_) {
    auto* pref = new Pref();
    pref->setAttribute(Qt::WA_DeleteOnClose);
    about_ = pref;
  }
  QtAppControl::activate(about_);
}

}  // namespace verbaloom
