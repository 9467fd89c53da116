#pragma once

#include <QString>

#include "speech/ReadAloud.h"

class QAbstractButton;
class QLabel;

namespace verbaloom {

// The speaker buttons beside the text field and the result, and the line under the result
// that says why nothing is read. A button keeps its accessible name; its tooltip and
// description say what a press does now, or why it cannot.
class QtSpeakerView final : public SpeakerView {
 public:
  struct Outlets {
    QAbstractButton* textSpeaker = nullptr;
    QAbstractButton* translationSpeaker = nullptr;
    QLabel* problemLine = nullptr;
  };

  explicit QtSpeakerView(Outlets outlets);

  void setSpeaker(SpeechSide side, bool available, bool speaking,
                  const std::string& reason) override;
  void showSpeechProblem(const std::string& line) override;

 private:
  Outlets outlets_;
};

}  // namespace verbaloom
