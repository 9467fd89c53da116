/*
 * Updates one side's speaker button (enabled state, title, tooltip and description) and shows or
 * hides the problem line. A null outlet makes the matching call return without effect.
 */
#include "platform/qt/QtSpeakerView.h"

#include <QAbstractButton>
#include <QLabel>

namespace verbaloom {

QtSpeakerView::QtSpeakerView(Outlets outlets) : outlets_(outlets) {}

void QtSpeakerView::setSpeaker(SpeechSide side, bool available, bool speaking,
                               const std::string& reason) {
  // Any side other than text selects the translation button.
  const bool text = side == SpeechSide::text;
  QAbstractButton* button = text ? outlets_.textSpeaker : outlets_.translationSpeaker;
  if (button == nullptr) return;
  QString tip;
  // The tip follows a priority: the given reason when unavailable, then the stop prompt while
  // speaking, then the side's own read prompt.
  if (!available) {
    tip = QString::fromStdString(reason);
  } else if (speaking) {
    tip = QStringLiteral("Stop reading aloud");
  } else {
    tip =
        text ? QStringLiteral("Read the text aloud") : QStringLiteral("Read the translation aloud");
  }
  button->setEnabled(available);
  button->setText(speaking ? QStringLiteral("Stop") : QStringLiteral("Listen"));
  button->setToolTip(tip);
  button->setAccessibleDescription(tip);
}

void QtSpeakerView::showSpeechProblem(const std::string& line) {
  if (outlets_.problemLine == nullptr) return;
  outlets_.problemLine->setText(QString::fromStdString(line));
  // An empty line hides the label rather than leaving it shown blank.
  outlets_.problemLine->setVisible(!line.empty());
}

}  // namespace verbaloom
