#pragma once

#include <QObject>
#include <QPointer>

#include "window/TranslatorView.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace verbaloom {

class ConsoleField;

// The translator window's outlets over Qt widgets. The service switch is an exclusive
// button group whose button ids are the segment indexes. Closing the window is turned
// into the delegate's windowWillClose; the window itself stays alive.
class QtTranslatorView final : public QObject, public TranslatorView {
 public:
  struct Outlets {
    QWidget* window = nullptr;
    QButtonGroup* servSegm = nullptr;
    ConsoleField* consoleFld = nullptr;
    QPlainTextEdit* txtVw = nullptr;
    QWidget* failureBar = nullptr;  // holds the failure's actions; shown with a failure
    QWidget* googlePageBtn = nullptr;
    QAbstractButton* copyBtn = nullptr;
    QWidget* busyBar = nullptr;  // holds the Cancel action; shown while a reply is awaited
    QWidget* retryBtn = nullptr;
    QLabel* detectedLanguage = nullptr;  // beside the result; hidden while it has no text
  };

  explicit QtTranslatorView(Outlets outlets, QObject* parent = nullptr);

  int selectedSegment() const override;
  void selectSegment(int index) override;
  std::string consoleText() const override;
  void setConsoleText(const std::string& text) override;
  std::string resultText() const override;
  void setResultText(const std::string& text) override;
  void showBusy(const std::string& text, bool cancellable) override;
  void showCopied(bool copied) override;
  void showFailure(const std::string& message, bool offerRetry, bool offerGooglePage) override;
  void showDetectedLanguage(const std::string& text) override;
  void setResultFont(const std::string& face, double pointSize) override;

  bool hasWindow() const override;
  void setWindowDelegate(WindowDelegate* delegate) override;
  void setTitle(const std::string& title) override;
  void setFloating(bool floating) override;
  void bringToFront() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Style { result, busy, failure };
  void show(const std::string& utf8, Style style, const QString& description);

  Outlets outlets_;
  Style style_ = Style::result;
  std::string shownText_;  // as given, before it was cut into paragraphs for the view
  WindowDelegate* delegate_ = nullptr;
};

}  // namespace verbaloom
