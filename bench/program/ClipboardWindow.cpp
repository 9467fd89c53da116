// Baseline for an idle clipboard watch: a 0.1 s timer compares a string that is refreshed only
// when the clipboard announces a change, so a tick costs no round trip to the X server or to
// the program that owns the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window;
  window.setWindowTitle(QStringLiteral("Clipboard baseline"));
  window.resize(320, 240);

  QClipboard* clipboard = QApplication::clipboard();
  QString cached = clipboard->text(QClipboard::Clipboard);
  QObject::connect(clipboard, &QClipboard::dataChanged,
                   [&] { cached = clipboard->text(QClipboard::Clipboard); });

  QString seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (cached != seen) {
      seen = cached;
      window.setText(seen);
    }
  });
  watch.start(100);

  window.show();
  return QApplication::exec();
}
