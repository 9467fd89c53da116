#pragma once

#include <QProxyStyle>

namespace verbaloom {

// The application style with its standard icons made when first drawn instead of when a
// widget asks for them. Qt reads its own icon files with image-format detection, which
// loads every image plugin installed; the icons asked for while the window is built (the
// menu bar's overflow arrow, among others) are mostly never shown.
class DeferredIconStyle final : public QProxyStyle {
 public:
  // Wraps the style the application would otherwise use, honouring -style and
  // QT_STYLE_OVERRIDE.
  static void install();

  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                     const QWidget* widget) const override;
};

}  // namespace verbaloom
