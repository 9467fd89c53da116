/*
 * Checks that DeferredIconStyle, wrapping Fusion, renders standard icons exactly as a plain Fusion
 * style does, both with and without option and widget. It also checks that an icon whose widget is
 * destroyed before rendering comes out null, and that appIcon carries each embedded square size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "app/AppIcon.h"
#include "app/DeferredIconStyle.h"

namespace verbaloom {
namespace {

TEST(DeferredIconStyle, IconsDrawAsTheWrappedStyleDrawsThem) {
  DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
  QLineEdit widget;
  QStyleOption option;
  option.initFrom(&widget);
  const struct {
    QStyle::StandardPixmap icon;
    const QStyleOption* option;
    const QWidget* widget;
  } cases[] = {
      {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr},
      {QStyle::SP_LineEditClearButton, &option, &widget},
      {QStyle::SP_MessageBoxWarning, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // Each icon is rendered at 32 pixels and compared as images, with and without option and
    // widget.
    const QIcon late = deferred.standardIcon(c.icon, c.option, c.widget);
    const QIcon now = plain->standardIcon(c.icon, c.option, c.widget);
    // Asserted on the plain style, so an icon Fusion lacks fails here rather than being counted
    // against the wrapper.
    ASSERT_FALSE(now.isNull()) << c.icon;
    EXPECT_FALSE(late.isNull()) << c.icon;
    EXPECT_EQ(late.pixmap(32).toImage(), now.pixmap(32).toImage()) << c.icon;
  }
}

TEST(DeferredIconStyle, IconOfAWidgetGoneMeanwhileIsEmpty) {
  DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
  auto widget = std::make_unique<QLineEdit>();
  // The icon is taken while the widget lives and only inspected after the widget is destroyed.
  const QIcon icon = deferred.standardIcon(QStyle::SP_LineEditClearButton, nullptr, widget.get());
  widget.reset();
  EXPECT_TRUE(icon.isNull());
  EXPECT_TRUE(icon.pixmap(16).isNull());
}

TEST(AppIcon, HasEveryEmbeddedSize) {
  const QIcon icon = appIcon();
  const QList<QSize> sizes = icon.availableSizes();
  // Each listed size must be offered as an exact square size of its own.
  for (const int size : {16, 24, 32, 48, 64, 128})
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

}  // namespace
}  // namespace verbaloom
