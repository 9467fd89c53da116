#pragma once

#include <QDialog>
#include <QUrl>
#include <memory>

namespace Ui {
class Pref;
}

namespace verbaloom {

// The about pane: a mail to support and the product's web page, both handed to the
// desktop's own programs. When the desktop has no program for one, the address is shown.
class Pref final : public QDialog {
 public:
  explicit Pref(QWidget* parent = nullptr);
  ~Pref() override;
  Pref(const Pref&) = delete;
  Pref& operator=(const Pref&) = delete;

  static QUrl mailUrl();
  static QUrl webpageUrl();

  void mail();
  void webpage();

 private:
  void tellAddress(const QString& what, const QString& address);

  std::unique_ptr<Ui::Pref> ui_;
};

}  // namespace verbaloom
