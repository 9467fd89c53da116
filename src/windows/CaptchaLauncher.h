#pragma once

#include <QPointer>
#include <QProcess>

class QWidget;

namespace verbaloom {

// Shows the Google page through the verbaloom-captcha helper program, which alone links Qt
// WebEngine: the web engine (and the OpenGL context it needs) costs the translator nothing
// until the user opens the page. One helper at a time; asking again brings its window up.
// Without the helper the user is told so and nothing else changes.
class CaptchaLauncher {
 public:
  CaptchaLauncher() = default;
  ~CaptchaLauncher();
  CaptchaLauncher(const CaptchaLauncher&) = delete;
  CaptchaLauncher& operator=(const CaptchaLauncher&) = delete;

  void open(QWidget* messageParent);

 private:
  void tellFailure(const QString& detail);

  QWidget* messageParent_ = nullptr;
  QPointer<QProcess> helper_;
};

}  // namespace verbaloom
