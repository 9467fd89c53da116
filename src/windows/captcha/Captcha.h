#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class Captcha;
}

namespace verbaloom {

// The Google translate web page in an embedded web view, for using the page itself (and
// answering what it asks) from inside the program. A page that does not load shows the
// web engine's own error page.
class Captcha final : public QWidget {
 public:
  Captcha();
  ~Captcha() override;
  Captcha(const Captcha&) = delete;
  Captcha& operator=(const Captcha&) = delete;

  static QUrl pageUrl();

 private:
  void viewDidLoad();

  std::unique_ptr<Ui::Captcha> ui_;
};

}  // namespace verbaloom
