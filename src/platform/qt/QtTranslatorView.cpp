#include "platform/qt/QtTranslatorView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QWindow>
#include <cmath>

#include "platform/qt/ConsoleField.h"
#include "platform/qt/Paragraphs.h"
#include "platform/qt/QtAppControl.h"

namespace verbaloom {
namespace {

// A right-to-left translation reads from the right edge, as the console field shows such
// text; the view follows the direction of the text's first letters.
void followTextDirection(QPlainTextEdit* view, bool rightToLeft) {
  QTextDocument* document = view->document();
  QTextOption option = document->defaultTextOption();
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
  document->setDefaultTextOption(option);
  // The plain-text layout draws by the option; screen readers read the paragraphs' own.
  QTextBlockFormat paragraphs;
  paragraphs.setAlignment(option.alignment());
  paragraphs.setLayoutDirection(option.textDirection());
  QTextCursor all(document);
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(paragraphs);
}

}  // namespace

QtTranslatorView::QtTranslatorView(Outlets outlets, QObject* parent)
    : QObject(parent), outlets_(outlets) {
  if (outlets_.window != nullptr) outlets_.window->installEventFilter(this);
}

int QtTranslatorView::selectedSegment() const {
  if (outlets_.servSegm == nullptr || outlets_.servSegm->checkedButton() == nullptr) return -1;
  return outlets_.servSegm->checkedId();
}

void QtTranslatorView::selectSegment(int index) {
  if (outlets_.servSegm == nullptr) return;
  // setChecked() is no click: the controller already knows.
  if (QAbstractButton* segment = outlets_.servSegm->button(index)) segment->setChecked(true);
}

std::string QtTranslatorView::consoleText() const {
  return outlets_.consoleFld->text().toStdString();
}

void QtTranslatorView::setConsoleText(const std::string& text) {
  // setText() is no user edit: no textEdited, so it is not taken for typing.
  outlets_.consoleFld->setText(QString::fromStdString(text));
}

std::string QtTranslatorView::resultText() const {
  return shownText_;
}

void QtTranslatorView::setResultText(const std::string& text) {
  show(text, Style::result, QStringLiteral("Translation"));
}

void QtTranslatorView::showBusy(const std::string& text, bool cancellable) {
  show(text, Style::busy, QString::fromStdString(text));
  if (outlets_.busyBar != nullptr) outlets_.busyBar->setVisible(cancellable);
}

void QtTranslatorView::showCopied(bool copied) {
  if (outlets_.copyBtn == nullptr) return;
  const QString title = copied ? QStringLiteral("Copied") : QStringLiteral("Copy");
  // A new title would take the button's shortcut for the title's mnemonic.
  const QKeySequence shortcut = outlets_.copyBtn->shortcut();
  outlets_.copyBtn->setText(title);
  outlets_.copyBtn->setShortcut(shortcut);
  outlets_.copyBtn->setAccessibleDescription(
      copied ? title : QStringLiteral("Copy the translation to the clipboard"));
}

void QtTranslatorView::showFailure(const std::string& message, bool offerRetry,
                                   bool offerGooglePage) {
  if (outlets_.retryBtn != nullptr) outlets_.retryBtn->setVisible(offerRetry);
  if (outlets_.googlePageBtn != nullptr) outlets_.googlePageBtn->setVisible(offerGooglePage);
  show(message, Style::failure, QString::fromStdString(message));
}

void QtTranslatorView::show(const std::string& utf8, Style style, const QString& description) {
  QPlainTextEdit* view = outlets_.txtVw;
  if (style != style_) {
    // The busy text in the colour of placeholder text; a failure in the link-visited
    // colour, so it never reads as a translation. Only colours change: another face (an
    // italic one, say) would be looked up and loaded on the interface thread.
    QPalette palette =
        view->parentWidget() != nullptr ? view->parentWidget()->palette() : view->palette();
    if (style == Style::busy) {
      palette.setColor(QPalette::Text, palette.color(QPalette::PlaceholderText));
    } else if (style == Style::failure) {
      palette.setColor(QPalette::Text, palette.color(QPalette::LinkVisited));
    }
    view->setPalette(palette);
    if (outlets_.failureBar != nullptr) outlets_.failureBar->setVisible(style == Style::failure);
    if (outlets_.busyBar != nullptr && style != Style::busy) outlets_.busyBar->setVisible(false);
    style_ = style;
  }
  // Kept as given: converting a long reply back from the view's text would cost as much
  // again on the interface thread.
  // The detected language belongs to a result; the next result says it again.
  if (style != Style::result && outlets_.detectedLanguage != nullptr)
    outlets_.detectedLanguage->setVisible(false);
  shownText_ = utf8;
  const QString text = QString::fromStdString(utf8);
  view->setPlainText(inParagraphs(text));
  followTextDirection(view, text.isRightToLeft());
  // A changed description is what a screen reader announces of a state change.
  view->setAccessibleDescription(description);
}

void QtTranslatorView::showDetectedLanguage(const std::string& text) {
  if (outlets_.detectedLanguage == nullptr) return;
  outlets_.detectedLanguage->setText(QString::fromStdString(text));
  outlets_.detectedLanguage->setVisible(!text.empty());
}

void QtTranslatorView::setResultFont(const std::string& face, double pointSize) {
  if (!(pointSize > 0.0) || !std::isfinite(pointSize)) return;
  QFont font(QString::fromStdString(face));
  font.setPointSizeF(std::min(pointSize, 1000.0));
  outlets_.txtVw->setFont(font);
}

bool QtTranslatorView::hasWindow() const {
  return outlets_.window != nullptr;
}

void QtTranslatorView::setWindowDelegate(WindowDelegate* delegate) {
  delegate_ = delegate;
}

void QtTranslatorView::setTitle(const std::string& title) {
  if (outlets_.window != nullptr) outlets_.window->setWindowTitle(QString::fromStdString(title));
}

void QtTranslatorView::setFloating(bool floating) {
  QWidget* window = outlets_.window;
  if (window == nullptr) return;
  if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == floating) return;
  const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, floating);
  if (QWindow* handle = window->windowHandle()) {
    // setWindowFlags() would re-create and so unmap a shown window; change the hint on
    // the live window instead (X11: _NET_WM_STATE_ABOVE) and keep the widget in step.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    window->setWindowFlags(flags);
  }
}

void QtTranslatorView::bringToFront() {
  if (outlets_.window != nullptr) QtAppControl::activate(outlets_.window);
}

bool QtTranslatorView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == outlets_.window && event->type() == QEvent::Close) {
    if (delegate_ != nullptr) {
      // Closing hides the whole program (the delegate's job); the window lives on.
      event->ignore();
      delegate_->windowWillClose();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace verbaloom
