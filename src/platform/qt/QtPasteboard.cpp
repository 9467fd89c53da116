#include "platform/qt/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

#include "platform/common/ClipboardTypes.h"

namespace verbaloom {

QtPasteboard::QtPasteboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent),
      clipboard_(clipboard),
      // A Wayland compositor tells a program the clipboard only once it first has the
      // keyboard focus: that first word is where the count starts, not a copy; what was
      // copied before the start is not to be translated and sent.
      firstIsBaseline_(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
  connect(clipboard_, &QClipboard::dataChanged, this, [this] {
    stale_ = true;
    if (std::exchange(firstIsBaseline_, false)) return;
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
    if (data != nullptr && data->hasText() && !markedSecret(*data))
      cached_ = data->text().toStdString();
  }
  return cached_;
}

// A password manager's copy stays where the user put it: never translated, never sent.
bool QtPasteboard::markedSecret(const QMimeData& data) {
  const QString hint =
      QString::fromUtf8(passwordHintType.data(), static_cast<qsizetype>(passwordHintType.size()));
  if (!data.hasFormat(hint)) return false;
  return data.data(hint).trimmed() ==
         QByteArray(passwordHintSecret.data(), static_cast<qsizetype>(passwordHintSecret.size()));
}

std::uint64_t QtPasteboard::changeCount() const {
  return changes_;
}

void QtPasteboard::replaceWithText(const std::string& text) {
  firstIsBaseline_ = false;
  const std::uint64_t before = changes_;
  // Marked as ours, so that a watch that sees the clipboard through the compositor need
  // not read our own output back.
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  data->setData(QString::fromUtf8(ownCopyType.data(), static_cast<qsizetype>(ownCopyType.size())),
                QByteArray("1"));
  clipboard_->setMimeData(data, QClipboard::Clipboard);
  // Our own data: reading it back is local, but the value is known already.
  stale_ = false;
  cached_ = text;
  // Our own write is a new content too, whether or not the platform reported it.
  if (changes_ == before) changed();
}

}  // namespace verbaloom
