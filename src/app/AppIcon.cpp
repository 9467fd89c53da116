#include "app/AppIcon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <array>

// The icons are compiled into this static library; registering them here keeps them from
// depending on what the final program links in. Outside any namespace, as Qt requires.
static void registerIconResources() {
  Q_INIT_RESOURCE(verbaloom);
}

namespace verbaloom {

QIcon appIcon() {
  static constexpr std::array kSizes{16, 24, 32, 48, 64, 128};
  static const bool registered = (registerIconResources(), true);
  (void)registered;
  QIcon icon;
  for (const int size : kSizes) {
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "PNG");
    // Detection would offer the file to every image-format plugin first, loading them all.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace verbaloom
