#include "platform/qt/ConsoleField.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/Paragraphs.h"

namespace verbaloom {

ConsoleField::ConsoleField(QWidget* parent) : QPlainTextEdit(parent) {
  // Tab leaves the field as it leaves a line edit; a tab in the text comes by paste.
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (settingText_) return;
    given_.reset();
    emit textEdited();
    showClearButton();
  });
  // The layout asks again for the height whenever wrapping or the text changes the lines.
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { updateGeometry(); });
}

void ConsoleField::setText(const QString& text) {
  QString shown = inParagraphs(text);
  given_.reset();
  if (shown != text) given_ = text;
  settingText_ = true;
  setPlainText(shown);
  settingText_ = false;
  showClearButton();
  // At the end, as a line edit leaves its cursor after setText().
  moveCursor(QTextCursor::End);
}

void ConsoleField::keyPressEvent(QKeyEvent* event) {
  const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (returnKey && modifiers == Qt::NoModifier) {
    emit returnPressed();
    event->accept();
    return;
  }
  if (returnKey && modifiers == Qt::ShiftModifier) {
    // A new paragraph, not the line separator a text edit puts for Shift+Return: the text
    // handed on reads it as an ordinary line break.
    textCursor().insertBlock();
    ensureCursorVisible();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

int ConsoleField::heightFor(int lines) const {
  const QMargins margins = contentsMargins();
  const double documentMargins = 2 * document()->documentMargin();
  return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() +
         static_cast<int>(std::ceil(documentMargins));
}

QSize ConsoleField::sizeHint() const {
  // The plain-text layout measures its height in lines, wrapped lines included.
  const double lines = document()->documentLayout()->documentSize().height();
  const int shown = std::clamp(static_cast<int>(std::ceil(lines)), 1, kMostLines);
  return {QPlainTextEdit::sizeHint().width(), heightFor(shown)};
}

QSize ConsoleField::minimumSizeHint() const {
  return {QPlainTextEdit::minimumSizeHint().width(), heightFor(1)};
}

void ConsoleField::setClearButtonEnabled(bool enabled) {
  if (enabled == isClearButtonEnabled()) return;
  if (!enabled) {
    delete clearButton_;
    clearButton_ = nullptr;
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  clearButton_ = new QToolButton(this);
  clearButton_->setObjectName(QStringLiteral("clearButton"));
  clearButton_->setAccessibleName(QStringLiteral("Clear text"));
  clearButton_->setToolTip(QStringLiteral("Clear text"));
  clearButton_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, this));
  clearButton_->setAutoRaise(true);
  clearButton_->setCursor(Qt::ArrowCursor);
  clearButton_->setFocusPolicy(Qt::NoFocus);
  connect(clearButton_, &QToolButton::clicked, this, [this] {
    // The user's edit, as a line edit's clear button is: undoable, and told.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    setFocus(Qt::OtherFocusReason);
  });
  const int side = fontMetrics().height() + 4;
  clearButton_->setFixedSize(side, side);
  setViewportMargins(0, 0, side, 0);
  showClearButton();
  placeClearButton();
}

void ConsoleField::showClearButton() {
  if (clearButton_ != nullptr) clearButton_->setVisible(!document()->isEmpty());
}

void ConsoleField::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  placeClearButton();
}

void ConsoleField::placeClearButton() {
  if (clearButton_ == nullptr) return;
  // At the top right, beside the first line, clear of the scroll bar.
  const QRect inside = contentsRect();
  const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
  clearButton_->move(inside.right() - scrollBar - clearButton_->width() + 1,
                     inside.top() + std::max(0, (heightFor(1) - clearButton_->height()) / 2 -
                                                    contentsMargins().top()));
}

}  // namespace verbaloom
