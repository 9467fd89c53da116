/*
 * About dialog whose two buttons hand a mail address with a preset subject, and the product page,
 * to the desktop through QDesktopServices. When openUrl reports failure, an information box shows
 * the address instead.
 */
#include "windows/Pref.h"

#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QUrlQuery>

#include "ui_Pref.h"

namespace verbaloom {

namespace {
const char* const kSupportAddress = "support@verbaloom.app";
const char* const kProductPage = "https://verbaloom.app";
}  // namespace

Pref::Pref(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Pref>()) {
  ui_->setupUi(this);
  // The themed icon is used when the theme has one; otherwise the dialog's own window icon, drawn
  // at 64 by 64 pixels.
  ui_->iconLbl->setPixmap(
      QIcon::fromTheme(QStringLiteral("app.verbaloom.Verbaloom"), windowIcon()).pixmap(64, 64));
  ui_->nameLbl->setText(QStringLiteral("<b>Verbaloom</b> %1").arg(VERBALOOM_VERSION));
  connect(ui_->mailBtn, &QPushButton::clicked, this, &Pref::mail);
  connect(ui_->webpageBtn, &QPushButton::clicked, this, &Pref::webpage);
}

Pref::~Pref() = default;

// The subject goes in as a query item, so QUrlQuery handles its encoding in the mailto URL.
QUrl Pref::mailUrl() {
  QUrl url(QStringLiteral("mailto:") + kSupportAddress);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Verbaloom"));
  url.setQuery(query);
  return url;
}

QUrl Pref::webpageUrl() {
  return QUrl(QString::fromLatin1(kProductPage));
}

void Pref::mail() {
  if (!QDesktopServices::openUrl(mailUrl()))
    tellAddress(QStringLiteral("No mail program is set up on this desktop."),
                QString::fromLatin1(kSupportAddress));
}

void Pref::webpage() {
  if (!QDesktopServices::openUrl(webpageUrl()))
    tellAddress(QStringLiteral("No web browser is set up on this desktop."),
                QString::fromLatin1(kProductPage));
}

void Pref::tellAddress(const QString& what, const QString& address) {
  QMessageBox box(QMessageBox::Information, windowTitle(), what, QMessageBox::Ok, this);
  box.setInformativeText(address);
  // Mouse selection lets the user copy the address out of the box by hand.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

}  // namespace verbaloom
