#include "app/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom {
namespace {

// Moving or resizing by hand sends a stream of events; the store is written once it ends.
constexpr int kSettleMs = 500;
// Enough of the window's top to take hold of it again.
constexpr int kGraspable = 40;

std::optional<QRect> parseFrame(const std::string& stored) {
  const QStringList parts =
      QString::fromStdString(stored).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 4) return std::nullopt;
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return QRect(values[0], values[1], values[2], values[3]);
}

bool onSomeScreen(const QRect& frame) {
  const QRect top(frame.x(), frame.y(), frame.width(), kGraspable);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shared = screen->availableGeometry().intersected(top);
    if (shared.width() >= kGraspable && shared.height() >= kGraspable / 2) return true;
  }
  return false;
}

}  // namespace

WindowPlacement::WindowPlacement(QWidget* window, std::string key)
    : window_(window), key_(std::move(key)) {
  pause_.setSingleShot(true);
  pause_.setInterval(kSettleMs);
  connect(&pause_, &QTimer::timeout, this, [this] { save(); });
  restore();
  window_->installEventFilter(this);
}

WindowPlacement::~WindowPlacement() {
  if (pause_.isActive()) save();
}

void WindowPlacement::restore() {
  const std::optional<std::string> stored = standardDefaults().stringForKey(key_);
  if (!stored) return;
  const std::optional<QRect> frame = parseFrame(*stored);
  if (!frame || !onSomeScreen(*frame)) return;
  window_->resize(frame->size().expandedTo(window_->minimumSize()));
  window_->move(frame->topLeft());
}

void WindowPlacement::save() {
  pause_.stop();
  const QPoint corner = window_->pos();
  const QSize size = window_->size();
  const std::string frame = QStringLiteral("%1 %2 %3 %4")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(size.width())
                                .arg(size.height())
                                .toStdString();
  Defaults& defaults = standardDefaults();
  // Every write is a settings change the translator window reacts to; only a new place is.
  if (defaults.stringForKey(key_) != frame) defaults.setString(key_, frame);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        if (window_->isVisible()) pause_.start();
        break;
      case QEvent::Hide:
        save();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace verbaloom
