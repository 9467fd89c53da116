#include "windows/captcha/CaptchaPlugin.h"

#include <unistd.h>

#include <QtGlobal>

#include "windows/captcha/Captcha.h"

namespace verbaloom {

QWidget* CaptchaPlugin::createCaptchaWindow() {
  // The web engine refuses to start its sandbox as root (containers, live systems); it
  // reads this before its first page, which is the one made below.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return new Captcha();
}

}  // namespace verbaloom
