#include "platform/qt/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace verbaloom {
namespace {

constexpr int kGap = 8;

QRect freeArea(const QWidget* widget) {
  const QScreen* screen = widget->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The window manager's frame is not known before a window is shown; the anchor's, when it
// has one, is the best guess.
QSize frameAround(const QWidget* window, const QWidget* anchor) {
  QSize decoration(0, 0);
  if (anchor != nullptr && anchor->isWindow())
    decoration = anchor->frameGeometry().size() - anchor->size();
  return window->size() + decoration.expandedTo(QSize(0, 0));
}

}  // namespace

void placeBeside(QWidget* window, const QWidget* anchor) {
  window->adjustSize();
  const QRect area = freeArea(anchor);
  if (area.isEmpty()) return;
  const QSize outer = frameAround(window, anchor).boundedTo(area.size());
  const QRect beside = anchor->frameGeometry();
  int x = beside.right() + 1 + kGap;
  if (x + outer.width() > area.right() + 1) x = beside.left() - kGap - outer.width();
  x = std::clamp(x, area.left(), area.right() + 1 - outer.width());
  const int y = std::clamp(beside.top(), area.top(), area.bottom() + 1 - outer.height());
  window->move(x, y);
}

void fitOnScreen(QWidget* window) {
  const QRect area = freeArea(window);
  if (area.isEmpty()) return;
  // Room for the window manager's frame around it.
  const QSize room = area.size() * 0.9;
  window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
  const QSize size = window->size();
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

}  // namespace verbaloom
