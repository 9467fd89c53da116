#include "platform/qt/QtTranslatorView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QWindow>
#include <cmath>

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

std::string QtTranslatorView::consoleText() const {
  return outlets_.consoleFld->text().toStdString();
}

std::string QtTranslatorView::resultText() const {
  return outlets_.txtVw->toPlainText().toStdString();
}

void QtTranslatorView::setResultText(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  outlets_.txtVw->setPlainText(shown);
  followTextDirection(outlets_.txtVw, shown.isRightToLeft());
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

void QtTranslatorView::makeKeyAndOrderFront() {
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
