/*
 * Widget built from the Captcha form whose web view starts loading one fixed Google translate page
 * as soon as the constructor has set up the form.
 */
#include "windows/captcha/Captcha.h"

#include <QUrl>

#include "ui_Captcha.h"

namespace verbaloom {

Captcha::Captcha() : ui_(std::make_unique<Ui::Captcha>()) {
  ui_->setupUi(this);
  viewDidLoad();
}

Captcha::~Captcha() = default;

QUrl Captcha::pageUrl() {
  return QUrl(QStringLiteral(
      "https://translate.google.com/?tl=sr#view=home&tl=ru&q=hello&op=translate&sl=en&text=go"));
}

void Captcha::viewDidLoad() {
  ui_->webView->load(pageUrl());
}

}  // namespace verbaloom
