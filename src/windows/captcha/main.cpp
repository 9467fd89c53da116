// verbaloom-captcha: the Google translate page in a window of its own, started by Verbaloom
// when the user opens it. Each line "raise" on standard input brings the window up again;
// the end of standard input (Verbaloom has quit) ends it.

#include <unistd.h>

#include <QApplication>
#include <QShortcut>
#include <QSocketNotifier>

#include "app/AppIcon.h"
#include "platform/qt/QtAppControl.h"
#include "platform/qt/ScreenFit.h"
#include "windows/captcha/Captcha.h"

using namespace verbaloom;

int main(int argc, char** argv) {
  // The web engine renders through a context shared with the application's; that must be
  // asked for before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Its sandbox refuses to start as root (containers, live systems).
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Verbaloom"));
  QGuiApplication::setDesktopFileName(QStringLiteral("app.verbaloom.Verbaloom"));

  QApplication::setWindowIcon(appIcon());

  Captcha window;
  fitOnScreen(&window);
  // Escape closes the page like the program's other windows; the helper ends with it.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                   &window, &QWidget::close);
  QtAppControl::activate(&window);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &window, [&window, &input] {
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      input.setEnabled(false);
      QCoreApplication::quit();
      return;
    }
    QtAppControl::activate(&window);
  });
  return QApplication::exec();
}
