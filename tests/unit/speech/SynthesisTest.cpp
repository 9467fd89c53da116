// espeak-ng itself, synthesising into memory: the voices of the catalogue, a known sentence
// and the failures the library reports.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "settings/Constants.h"
#include "speech/SampleQueue.h"
#include "speech/SpeechRate.h"
#include "speech/SpeechWorker.h"
#include "speech/Synthesizer.h"
#include "speech/TextPieces.h"
#include "speech/VoiceCatalogue.h"

namespace verbaloom {
namespace {

struct Audio {
  std::vector<std::int16_t> samples;
  double seconds() const { return static_cast<double>(samples.size()) / Synthesizer::kSampleRate; }
  double rms() const {
    double sum = 0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  }
};

Audio synthesise(Synthesizer& synthesizer, const std::string& text) {
  Audio audio;
  const auto failure = synthesizer.speak(text, [&audio](std::span<const std::int16_t> block) {
    audio.samples.insert(audio.samples.end(), block.begin(), block.end());
    return true;
  });
  EXPECT_FALSE(failure.has_value()) << failure.value_or("");
  return audio;
}

// The library has one state per process: each test starts it and ends it again.
class Synthesis : public ::testing::Test {
 protected:
  Synthesizer synthesizer_;
  Synthesizer& synthesizer() { return synthesizer_; }
};

TEST_F(Synthesis, EveryCatalogueLanguageWithAVoiceLoadsItAndSpeaks) {
  ASSERT_EQ(synthesizer().startFailure(), "");
  const std::set<std::string_view> withoutVoice{"gl", "mg", "mn", "tg", "tl"};
  std::set<std::string_view> voiced;
  for (const Language& language : languageCatalogue) {
    SCOPED_TRACE(std::string(language.code));
    const auto voice = voiceForLanguage(language.code);
    if (withoutVoice.contains(language.code)) {
      EXPECT_FALSE(voice.has_value());
      EXPECT_EQ(missingVoiceReason(language.code),
                "No offline voice for " + std::string(language.name));
      continue;
    }
    ASSERT_TRUE(voice.has_value());
    voiced.insert(language.code);
    EXPECT_EQ(synthesizer().selectVoice(*voice), std::nullopt);
    // A digit is read in every language, whatever its script.
    EXPECT_GT(synthesise(synthesizer(), "7").samples.size(), 0U);
  }
  EXPECT_EQ(voiced.size(), 58U);
}

TEST_F(Synthesis, AKnownSentenceHasAPlausibleLengthAndIsNotSilent) {
  ASSERT_EQ(synthesizer().selectVoice("en"), std::nullopt);
  const std::string sentence = "The quick brown fox jumps over the lazy dog.";
  double previous = 1e9;
  // Nine words: about three seconds at the normal speed; the slower reading is longer.
  for (const auto& [rate, shortest, longest] :
       {std::tuple{SpeechRate::slower, 2.5, 6.0}, std::tuple{SpeechRate::normal, 2.0, 4.5},
        std::tuple{SpeechRate::faster, 1.2, 3.5}}) {
    SCOPED_TRACE(std::string(rawValue(rate)));
    ASSERT_EQ(synthesizer().setWordsPerMinute(wordsPerMinute(rate)), std::nullopt);
    const Audio audio = synthesise(synthesizer(), sentence);
    EXPECT_GT(audio.seconds(), shortest);
    EXPECT_LT(audio.seconds(), longest);
    EXPECT_LT(audio.seconds(), previous);
    EXPECT_GT(audio.rms(), 500.0);  // of 32767: speech, not silence or a click
    previous = audio.seconds();
  }
}

TEST_F(Synthesis, AnUnknownVoiceIsAnErrorAndLeavesNoVoiceBehind) {
  ASSERT_EQ(synthesizer().selectVoice("de"), std::nullopt);
  for (const std::string name : {"no-such-voice", "", "../../../etc/passwd", "zh", "no"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(synthesizer().selectVoice(name).has_value());
    // The library would read on in German; nothing is read in a voice not asked for.
    EXPECT_EQ(synthesizer().speak("Hallo", [](auto) { return true; }),
              std::optional<std::string>("no voice selected"));
  }
}

// Texts from other programs reach the library as they are: nothing in them may be taken as
// markup or phonemes, or break the library.
TEST_F(Synthesis, HostileTextsAreReadAsPlainText) {
  ASSERT_EQ(synthesizer().selectVoice("en"), std::nullopt);
  for (const std::string& text :
       {std::string("\xFF\xFE\x80 abc \xE3"), std::string("before\0after", 12),
        std::string("<audio src=\"file:///etc/passwd\"/><break time=\"99999s\"/>"),
        std::string("[[h@'loU]]"), std::string(kLongestPiece, 'w'),
        std::string("\x01\x02\x1B[31m\x7F"), std::string("\u202E\u200B\uFEFF")}) {
    SCOPED_TRACE(text);
    const Audio audio = synthesise(synthesizer(), text);
    // A break of hours would be minutes of silence; markup read as text lasts seconds.
    EXPECT_LT(audio.seconds(), 60.0);
  }
}

TEST(SynthesisLibrary, OnlyOneSynthesizerAtATime) {
  const Synthesizer first;
  const Synthesizer second;
  EXPECT_EQ(first.startFailure(), "");
  EXPECT_NE(second.startFailure(), "");
}

TEST_F(Synthesis, AbandoningAPieceStopsItsSynthesis) {
  ASSERT_EQ(synthesizer().selectVoice("en"), std::nullopt);
  int blocks = 0;
  const auto failure = synthesizer().speak(std::string(200, 'a') + " long text to read",
                                           [&blocks](auto) { return ++blocks < 2; });
  EXPECT_EQ(failure, std::nullopt);
  EXPECT_EQ(blocks, 2);
}

TEST(SpeechRateSetting, ReadsTheThreeStoredValuesAndNothingElse) {
  for (const auto& [raw, rate] :
       {std::pair{"slower", SpeechRate::slower}, std::pair{"normal", SpeechRate::normal},
        std::pair{"faster", SpeechRate::faster}}) {
    EXPECT_EQ(speechRateFromRaw(raw), rate);
    EXPECT_EQ(rawValue(rate), raw);
  }
  for (const std::string_view raw : {"", "Faster", "fast", "1"})
    EXPECT_EQ(speechRateFromRaw(raw), std::nullopt) << raw;
}

}  // namespace
}  // namespace verbaloom
