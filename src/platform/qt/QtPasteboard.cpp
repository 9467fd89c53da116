#include "platform/qt/QtPasteboard.h"

#include <QClipboard>
#include <QMimeData>
#include <utility>

namespace verbaloom {

QtPasteboard::QtPasteboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent), clipboard_(clipboard) {
  connect(clipboard_, &QClipboard::dataChanged, this, [this] {
    stale_ = true;
    changed();
  });
}

void QtPasteboard::changed() {
  ++changes_;
  if (changed_) changed_();
}

void QtPasteboard::setChangeHandler(std::function<void()> changed) {
  changed_ = std::move(changed);
}

std::optional<std::string> QtPasteboard::text() const {
  if (stale_) {
    stale_ = false;
    cached_.reset();
    // Qt folds the X11 text targets (UTF8_STRING, text/plain;charset=utf-8, ...) into
    // text/plain and decodes them; an owner offering only images or files has no text.
    const QMimeData* data = clipboard_->mimeData(QClipboard::Clipboard);
    if (data != nullptr && data->hasText()) cached_ = data->text().toStdString();
  }
  return cached_;
}

std::uint64_t QtPasteboard::changeCount() const {
  return changes_;
}

void QtPasteboard::declareAndSetText(const std::string& text) {
  const std::uint64_t before = changes_;
  clipboard_->setText(QString::fromStdString(text), QClipboard::Clipboard);
  // Our own data: reading it back is local, but the value is known already.
  stale_ = false;
  cached_ = text;
  // Our own write is a new content too, whether or not the platform reported it.
  if (changes_ == before) changed();
}

}  // namespace verbaloom
