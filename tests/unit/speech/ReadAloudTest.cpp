// The speaker buttons' behaviour over the real synthesis thread, with the window and the
// audio device replaced by recorders (no display or sound server here).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <thread>

#include "settings/Constants.h"
#include "settings/MemoryDefaults.h"
#include "speech/ReadAloud.h"
#include "speech/SampleQueue.h"
#include "speech/SpeechRate.h"
#include "speech/SpeechWorker.h"

namespace verbaloom {
namespace {

// The last state the view was given for one speaker button; a side never set reads as a default
// Speaker, neither available nor speaking.
struct Speaker {
  bool available = false;
  bool speaking = false;
  std::string reason;
};

class RecordingView final : public SpeakerView {
 public:
  void setSpeaker(SpeechSide side, bool available, bool speaking,
                  const std::string& reason) override {
    // Each call replaces that side's whole entry, so a test sees only the latest state, not the
    // sequence that led to it.
    speakers[side] = {available, speaking, reason};
  }
  // Only the latest problem line is kept, so an empty `problem` means none was shown since the
  // test began.
  void showSpeechProblem(const std::string& line) override { problem = line; }

  std::map<SpeechSide, Speaker> speakers;
  std::string problem;
};

// Takes every sample at once, as a sink with an endless buffer would.
class RecordingOutput final : public AudioOutput {
 public:
  std::function<void()> waker() override {
    // A no-op is enough, because `playToTheEnd` polls the queue itself instead of waiting to be
    // woken.
    return [] {};
  }
  std::optional<std::string> play(std::shared_ptr<SampleQueue> queue,
                                  std::function<void()> whenEnded) override {
    // With a problem set, the queue and end callback are not kept, so `samples` stays null after a
    // refused play.
    if (problem) return problem;
    samples = std::move(queue);
    ended = std::move(whenEnded);
    return std::nullopt;
  }
  void stop() override {
    ++stops;
    // Dropping the callback means a later `playToTheEnd` on a stopped reading reports no end.
    ended = nullptr;
  }
  // Plays the utterance to its end; how many samples it had.
  std::size_t playToTheEnd() {
    // Needs a queue from a successful `play`. It pops until the queue is drained, yields while the
    // worker has produced nothing yet, and calls the end callback only after the last sample.
    std::size_t count = 0;
    std::array<std::int16_t, 2048> block{};
    while (!samples->drained()) {
      const std::size_t popped = samples->pop(block);
      count += popped;
      if (popped == 0) std::this_thread::yield();
    }
    if (ended) ended();
    return count;
  }

  std::optional<std::string> problem;
  std::shared_ptr<SampleQueue> samples;
  std::function<void()> ended;
  int stops = 0;
};

class ReadAloudTest : public ::testing::Test {
 protected:
  // Both sides start on languages that have voices, per the first case below, so reading tests
  // need no setup of their own.
  ReadAloudTest() {
    store.setString(leftLanguageCodeKey, "en");
    store.setString(rightLanguageCodeKey, "de");
  }

  MemoryDefaults store;
  RecordingView view;
  RecordingOutput output;
  SpeechWorker worker;
};

TEST_F(ReadAloudTest, EachSpeakerFollowsItsSidesLanguage) {
  const ReadAloud readAloud(view, output, worker, store);
  // (text side, translation side) -> whether each has a voice, and the reason if not
  const std::array cases{
      std::tuple{"en", "de", "", ""},
      std::tuple{"tl", "zh", "No offline voice for Tagalog", ""},
      std::tuple{"no", "gl", "", "No offline voice for Galician"},
      std::tuple{"", "xx", "No offline voice for ", "No offline voice for xx"},
      // "Detect language": the language is the service's to find, not known here.
      std::tuple{"auto", "de", "Choose the language of the text to hear it read", ""},
  };
  // The view is checked right after each `setString` with no call on `readAloud`, so the speakers
  // follow changes in the store. An empty code leaves the reason ending in "for ", and an unknown
  // code is named by the code itself.
  for (const auto& [left, right, leftReason, rightReason] : cases) {
    SCOPED_TRACE(std::string(left) + " " + right);
    store.setString(leftLanguageCodeKey, left);
    store.setString(rightLanguageCodeKey, right);
    EXPECT_EQ(view.speakers[SpeechSide::text].available, std::string(leftReason).empty());
    EXPECT_EQ(view.speakers[SpeechSide::text].reason, leftReason);
    EXPECT_EQ(view.speakers[SpeechSide::translation].available, std::string(rightReason).empty());
    EXPECT_EQ(view.speakers[SpeechSide::translation].reason, rightReason);
  }
}

TEST_F(ReadAloudTest, APressReadsTheTextUntilItsEnd) {
  ReadAloud readAloud(view, output, worker, store);
  readAloud.toggle(SpeechSide::translation, "Guten Tag.");
  EXPECT_TRUE(view.speakers[SpeechSide::translation].speaking);
  EXPECT_FALSE(view.speakers[SpeechSide::text].speaking);
  // 22050 / 4 = 5512 samples: the greeting must yield more than that.
  EXPECT_GT(output.playToTheEnd(), 22050U / 4);
  EXPECT_EQ(output.samples->failure(), std::nullopt);
  // The speaker stops showing speech only once the end callback from `play` has run.
  EXPECT_FALSE(view.speakers[SpeechSide::translation].speaking);
  EXPECT_EQ(view.problem, "");
}

TEST_F(ReadAloudTest, ASecondPressOrANewTextStops) {
  ReadAloud readAloud(view, output, worker, store);
  // With `byNewText` set the reading ends through `stop()`, otherwise through a second press on
  // the same side. Either way the queue first handed to the output must be cancelled,
  // `output.stop()` must have been called again, and the speaker cleared.
  for (const bool byNewText : {false, true}) {
    SCOPED_TRACE(byNewText);
    readAloud.toggle(SpeechSide::text, "A text long enough to be still read when it is stopped.");
    // A copy of the pointer keeps the first queue alive after a later `play` replaces
    // `output.samples`.
    const std::shared_ptr<SampleQueue> first = output.samples;
    const int stops = output.stops;
    if (byNewText) {
      readAloud.stop();
    } else {
      readAloud.toggle(SpeechSide::text, "A text long enough to be still read when it is stopped.");
    }
    EXPECT_TRUE(first->cancelled());
    EXPECT_GT(output.stops, stops);
    EXPECT_FALSE(view.speakers[SpeechSide::text].speaking);
  }
  // Pressing the other side's speaker moves the reading there.
  readAloud.toggle(SpeechSide::text, "One.");
  const std::shared_ptr<SampleQueue> first = output.samples;
  // Nothing was played in between, so the first reading is still live when the other side is
  // pressed.
  readAloud.toggle(SpeechSide::translation, "Zwei.");
  EXPECT_TRUE(first->cancelled());
  EXPECT_FALSE(view.speakers[SpeechSide::text].speaking);
  EXPECT_TRUE(view.speakers[SpeechSide::translation].speaking);
}

TEST_F(ReadAloudTest, WithoutAnAudioDeviceOneLineSaysSoAndNothingIsRead) {
  // Set before construction, so the very first `play` is refused.
  output.problem = "No audio output device: cannot read aloud.";
  ReadAloud readAloud(view, output, worker, store);
  readAloud.toggle(SpeechSide::translation, "Guten Tag.");
  EXPECT_EQ(view.problem, "No audio output device: cannot read aloud.");
  EXPECT_FALSE(view.speakers[SpeechSide::translation].speaking);
  EXPECT_EQ(output.samples, nullptr);
  // A language without a voice is said the same way when its shortcut is pressed anyway.
  store.setString(leftLanguageCodeKey, "tl");
  // The missing voice is reported through the same problem line, replacing the device message.
  readAloud.toggle(SpeechSide::text, "Magandang umaga");
  EXPECT_EQ(view.problem, "No offline voice for Tagalog");
}

TEST_F(ReadAloudTest, TheStoredSpeedReachesTheVoice) {
  ReadAloud readAloud(view, output, worker, store);
  std::map<SpeechRate, std::size_t> lengths;
  for (const SpeechRate rate : {SpeechRate::slower, SpeechRate::normal, SpeechRate::faster}) {
    // The rate is stored as its raw string; each press reads the store at that moment.
    store.setString(speechRateKey, std::string(rawValue(rate)));
    readAloud.toggle(SpeechSide::text, "The quick brown fox jumps over the lazy dog.");
    // The sample count stands for the length: a slower reading yields more samples.
    lengths[rate] = output.playToTheEnd();
  }
  EXPECT_GT(lengths[SpeechRate::slower], lengths[SpeechRate::normal]);
  EXPECT_GT(lengths[SpeechRate::normal], lengths[SpeechRate::faster]);
}

TEST(SpeechWorker, AMegabyteIsReadThroughTheBoundedQueueAndANewTextCancelsIt) {
  SpeechWorker worker;
  std::string megabyte;
  while (megabyte.size() < (1U << 20U)) megabyte += "This sentence is read again and again. ";
  auto first = std::make_shared<SampleQueue>(ReadAloud::kQueuedSamples);
  worker.speak(Utterance{megabyte, "en", 175, first});
  std::array<std::int16_t, 4096> block{};
  std::size_t taken = 0;
  // The worker fills the queue and waits: the first seconds are there, never the minutes.
  while (taken < 3 * 22050) {
    // While samples are being taken, the queue never holds more than its capacity, however long
    // the text.
    EXPECT_LE(first->available(), ReadAloud::kQueuedSamples);
    const std::size_t count = first->pop(block);
    taken += count;
    if (count == 0) std::this_thread::yield();
  }
  auto second = std::make_shared<SampleQueue>(ReadAloud::kQueuedSamples);
  worker.speak(Utterance{"Next.", "en", 175, second});
  // The new utterance cancels the old queue, which also releases a worker waiting to push into it.
  EXPECT_TRUE(first->cancelled());
  std::size_t next = 0;
  while (!second->drained()) next += second->pop(block);
  EXPECT_GT(next, 0U);
  EXPECT_EQ(second->failure(), std::nullopt);
}

TEST(SpeechWorker, AVoiceTheLibraryRefusesFailsTheUtterance) {
  SpeechWorker worker;
  auto samples = std::make_shared<SampleQueue>(1024);
  worker.speak(Utterance{"Hello.", "no-such-voice", 175, samples});
  while (!samples->drained()) std::this_thread::yield();
  ASSERT_TRUE(samples->failure().has_value());
  // The failure names the voice that was asked for.
  EXPECT_NE(samples->failure()->find("no-such-voice"), std::string::npos);
}

}  // namespace
}  // namespace verbaloom
