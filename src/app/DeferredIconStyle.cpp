#include "app/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace verbaloom {

namespace {

// An icon that asks its maker for the real one the first time anything about it is needed.
class DeferredIconEngine final : public QIconEngine {
 public:
  explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  bool isNull() override { return icon().isNull(); }
  QString key() const override { return QStringLiteral("verbaloom-deferred"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (make_) icon_ = std::exchange(make_, nullptr)();
    return icon_;
  }

  std::function<QIcon()> make_;
  QIcon icon_;
};

}  // namespace

void DeferredIconStyle::install() {
  // QApplication::style() is the style chosen by the command line, the environment or the
  // desktop; the proxy gets its own instance of it.
  const QString name = QApplication::style()->name();
  QApplication::setStyle(new DeferredIconStyle(QStyleFactory::create(name)));
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
  const QPointer<QStyle> base(baseStyle());
  const QPointer<const QWidget> target(widget);
  // What the styles read of an option for an icon is in its common part (direction,
  // palette, state), which the copy keeps.
  std::optional<QStyleOption> options;
  if (option != nullptr) options.emplace(*option);
  return QIcon(new DeferredIconEngine(
      [base, target, standardIcon, options, hadWidget = widget != nullptr]() -> QIcon {
        QStyle* style = base.data();
        if (style == nullptr || (hadWidget && !target)) return {};
        return style->standardIcon(standardIcon, options ? &*options : nullptr, target.data());
      }));
}

}  // namespace verbaloom
