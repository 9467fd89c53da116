/*
 * Records the layout of top-level windows when an environment variable names a folder.
 * installFromEnvironment installs one application-wide event filter; a Show of any widget, or a
 * Resize of a window, queues a zero-delay report for that widget's window. The report saves a grab
 * of the window and appends its visible labels' and buttons' sizes to layout.txt.
 */
#include "app/LayoutReport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace verbaloom {

void LayoutReport::installFromEnvironment() {
  const QString folder = qEnvironmentVariable("VERBALOOM_LAYOUT_REPORT");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  // The filter's parent is qApp, set in the constructor, so it lives as long as the application
  // object.
  qApp->installEventFilter(new LayoutReport(folder));
}

LayoutReport::LayoutReport(QString folder) : QObject(qApp), folder_(std::move(folder)) {}

bool LayoutReport::eventFilter(QObject* watched, QEvent* event) {
  const bool shown = event->type() == QEvent::Show;
  const bool resized = event->type() == QEvent::Resize && watched->isWidgetType() &&
                       static_cast<QWidget*>(watched)->isWindow();
  if ((shown || resized) && watched->isWidgetType()) {
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const Qt::WindowType type = window->windowType();
    // Only plain windows and dialogs are reported; pending_ folds the many Show events of one
    // layout pass into a single queued report per window.
    if ((type == Qt::Window || type == Qt::Dialog) && !pending_.contains(window)) {
      pending_.insert(window);
      // Once the event loop has laid the window out; not at all if it is gone by then.
      QTimer::singleShot(0, window, [this, window] {
        pending_.remove(window);
        if (window->isVisible()) report(window);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void LayoutReport::report(QWidget* window) {
  const QString name = window->objectName().isEmpty()
                           ? QString::fromLatin1(window->metaObject()->className())
                           : window->objectName();
  // A window without an object name is saved under its class name.
  window->grab().save(QDir(folder_).filePath(name + QStringLiteral(".png")));

  QFile file(QDir(folder_).filePath(QStringLiteral("layout.txt")));
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream out(&file);
  out << "= " << name << '\n';
  const auto children = window->findChildren<QWidget*>();
  for (QWidget* widget : children) {
    // Windows of their own (an alert over this one) are reported on their own.
    if (!widget->isVisible() || widget->window() != window) continue;
    if (qobject_cast<QLabel*>(widget) == nullptr &&
        qobject_cast<QAbstractButton*>(widget) == nullptr)
      continue;
    const QSize least = widget->minimumSizeHint();
    // With height-for-width the height is taken at the current width: a wrapping label 200 pixels
    // wide reports the height its text needs at 200.
    const int height =
        widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : least.height();
    out << name << '\t' << widget->objectName() << '\t' << widget->metaObject()->className() << '\t'
        << widget->width() << '\t' << widget->height() << '\t' << least.width() << '\t' << height
        << '\n';
  }
}

}  // namespace verbaloom
