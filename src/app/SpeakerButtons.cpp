/*
 * Builds reading aloud for the translator window: a speech worker and audio output owned here, a
 * speaker view over the two buttons and problem label, and a ReadAloud controller over them and
 * the defaults store. Each button toggles reading of its side; any change to the result view stops
 * it.
 */
#include "app/SpeakerButtons.h"

#include "app/TranslatorWindow.h"
#include "platform/qt/QtAudioOutput.h"
#include "platform/qt/QtSpeakerView.h"
#include "settings/Defaults.h"
#include "speech/ReadAloud.h"
#include "speech/SpeechWorker.h"
#include "ui_TranslatorWindow.h"

namespace verbaloom {

SpeakerButtons::SpeakerButtons(TranslatorWindow& window, std::function<std::string()> resultText)
    : worker_(std::make_unique<SpeechWorker>()), output_(std::make_unique<QtAudioOutput>()) {
  const Ui::TranslatorWindow& ui = window.ui();
  view_ = std::make_unique<QtSpeakerView>(
      QtSpeakerView::Outlets{ui.textSpeakBtn, ui.resultSpeakBtn, ui.speechProblemLbl});
  readAloud_ = std::make_unique<ReadAloud>(*view_, *output_, *worker_, standardDefaults());
  ReadAloud& readAloud = *readAloud_;
  connect(ui.textSpeakBtn, &QPushButton::clicked, this, [&readAloud, field = ui.consoleFld] {
    readAloud.toggle(SpeechSide::text, field->text().toStdString());
  });
  connect(ui.resultSpeakBtn, &QPushButton::clicked, this,
          [&readAloud, resultText = std::move(resultText)] {
            readAloud.toggle(SpeechSide::translation, resultText());
          });
  connect(ui.txtVw, &QPlainTextEdit::textChanged, this, [&readAloud] { readAloud.stop(); });
}

// The controller stops the output and the worker before either goes.
SpeakerButtons::~SpeakerButtons() {
  readAloud_.reset();
}

}  // namespace verbaloom
