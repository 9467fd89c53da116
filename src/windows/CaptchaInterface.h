#pragma once

#include <QtPlugin>

class QWidget;

namespace verbaloom {

// What the captcha plugin offers the program. The plugin alone links Qt WebEngine, so the
// program pays for the web engine only when the user opens the Google page.
class CaptchaInterface {
 public:
  virtual ~CaptchaInterface() = default;
  // A new top-level window showing the Google translate page; the caller owns it.
  virtual QWidget* createCaptchaWindow() = 0;
};

}  // namespace verbaloom

#define VerbaloomCaptchaInterface_iid "app.verbaloom.Verbaloom.CaptchaInterface/1"
Q_DECLARE_INTERFACE(verbaloom::CaptchaInterface, VerbaloomCaptchaInterface_iid)
