/*
 * Keeps a window's frame under a settings key as "x y width height" in device pixels. The
 * constructor restores the frame, then watches the window's Move, Resize and Hide events. A move
 * or resize restarts a single-shot timer, and save runs when it fires, on Hide, or in the
 * destructor while the timer is still pending. restored_ holds the frame just applied, so a window
 * left where it was restored never rewrites its stored value. The screen helpers convert around
 * each screen's top-left corner, using its devicePixelRatio.
 */
#include "app/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

#include "platform/qt/ScreenFit.h"
#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom {
namespace {

// Moving or resizing by hand sends a stream of events; the store is written once it ends.
constexpr int kSettleMs = 500;
// Enough of the window's top to take hold of it again.
constexpr int kGraspable = 40;

// Needs exactly four integers with a positive width and height: "10 20 800 600" gives QRect(10,
// 20, 800, 600), while "10 20 0 600" or "10 20 800" give nothing.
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

// Qt keeps a screen's top left corner in device pixels and scales what lies beyond it.
QRect toDevicePixels(const QRect& frame, const QScreen* screen) {
  const qreal ratio = screen->devicePixelRatio();
  const QPoint origin = screen->geometry().topLeft();
  // Example: screen at (1920, 0) with ratio 2 and a frame at (2020, 100), 800x600: the offset
  // (100, 100) doubles, giving (2120, 200), 1600x1200.
  const QPointF corner = QPointF(origin) + QPointF(frame.topLeft() - origin) * ratio;
  return QRect(corner.toPoint(), (QSizeF(frame.size()) * ratio).toSize());
}

QRect fromDevicePixels(const QRect& frame, const QScreen* screen) {
  const qreal ratio = screen->devicePixelRatio();
  const QPoint origin = screen->geometry().topLeft();
  // Reverse of toDevicePixels: (2120, 200) on that screen gives (2020, 100) again. An odd offset
  // halves to x.5, which toPoint rounds.
  const QPointF corner = QPointF(origin) + QPointF(frame.topLeft() - origin) / ratio;
  return QRect(corner.toPoint(), (QSizeF(frame.size()) / ratio).toSize());
}

// The screen that shows a corner given in device pixels (or in the window's own units,
// with `devicePixels` false).
const QScreen* screenAt(const QPoint& corner, bool devicePixels) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    // A screen's own geometry converted this way keeps its origin and doubles its extent at ratio
    // 2, the same space the stored corner was written in.
    const QRect area =
        devicePixels ? toDevicePixels(screen->geometry(), screen) : screen->geometry();
    if (area.contains(corner)) return screen;
  }
  return nullptr;
}

bool onSomeScreen(const QRect& frame) {
  // Only a strip 40 high along the frame's top counts. It must share at least 40 by 20 with some
  // screen's available area, which leaves out panels.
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
  std::optional<QRect> frame = parseFrame(*stored);
  // The screen is chosen by the stored corner; when no screen contains it, or the frame is
  // unreadable, the window is fitted on screen instead.
  const QScreen* screen = frame ? screenAt(frame->topLeft(), true) : nullptr;
  if (screen != nullptr) frame = fromDevicePixels(*frame, screen);
  if (!frame || screen == nullptr || !onSomeScreen(*frame)) {
    fitOnScreen(window_);
    return;
  }
  // A stored size below the window's minimum is grown to it.
  window_->resize(frame->size().expandedTo(window_->minimumSize()));
  window_->move(frame->topLeft());
  // Read back from the window, because it may not take the requested place or size exactly.
  restored_ = QRect(window_->pos(), window_->size());
}

void WindowPlacement::save() {
  pause_.stop();
  QRect place(window_->pos(), window_->size());
  // Once the window differs from the restored place, restored_ is dropped, so a later return to
  // that place is saved like any other.
  if (place == restored_) return;
  restored_.reset();
  const QScreen* screen = screenAt(place.topLeft(), false);
  // A corner off every screen falls back to the window's own screen; with neither, the place is
  // stored unconverted.
  if (screen == nullptr) screen = window_->screen();
  if (screen != nullptr) place = toDevicePixels(place, screen);
  const QPoint corner = place.topLeft();
  const QSize size = place.size();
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
        // A hidden window's moves start no timer.
        if (window_->isVisible()) pause_.start();
        break;
      case QEvent::Hide:
        // Hiding writes at once; save also stops any pending timer.
        save();
        break;
      default:
        break;
    }
  }
  // The event always goes on unchanged; the filter only watches.
  return QObject::eventFilter(watched, event);
}

}  // namespace verbaloom
