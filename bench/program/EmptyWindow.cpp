// Baseline for start-up time and memory: the least a Qt Widgets program can show.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Empty baseline"));
  window.resize(320, 240);
  window.show();
  return QApplication::exec();
}
