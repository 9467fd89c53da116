#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace verbaloom {

class QtAudioOutput;
class QtSpeakerView;
class ReadAloud;
class SpeechWorker;
class TranslatorWindow;

// Reading aloud in the translator window: the two speaker buttons (and their shortcuts)
// read the text field and the result; a newly shown result stops the reading. The
// synthesis thread starts with this object, so the first press finds the voices loaded.
class SpeakerButtons final : public QObject {
 public:
  SpeakerButtons(TranslatorWindow& window, std::function<std::string()> resultText);
  ~SpeakerButtons() override;
  SpeakerButtons(const SpeakerButtons&) = delete;
  SpeakerButtons& operator=(const SpeakerButtons&) = delete;

 private:
  std::unique_ptr<SpeechWorker> worker_;
  std::unique_ptr<QtAudioOutput> output_;
  std::unique_ptr<QtSpeakerView> view_;
  std::unique_ptr<ReadAloud> readAloud_;
};

}  // namespace verbaloom
