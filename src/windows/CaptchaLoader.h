#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace verbaloom {

class CaptchaInterface;

// Opens the Google page window from the captcha plugin, loading the plugin on first use.
// Without the plugin (or without Qt WebEngine) the user is told so and nothing else
// changes.
class CaptchaLoader {
 public:
  // Where the plugin is looked for, first match wins: beside the program (build tree), and
  // the library folder of the installation the program runs from.
  static QStringList candidatePaths();

  // Shows the window (one at a time), or a message when it cannot be made.
  void open(QWidget* messageParent);

 private:
  CaptchaInterface* load(QString& error);

  CaptchaInterface* plugin_ = nullptr;
  QPointer<QWidget> window_;
};

}  // namespace verbaloom
