#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcesses.h"
#include "services/Offline.h"

namespace verbaloom {
namespace {

using Kind = OfflineResult::Kind;
constexpr const char* kSentence = "Good morning, how are you today?";

class OfflineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists("/usr/share/apertium/modes/eng-spa.mode"))
        << "the English-Spanish pair is missing: run scripts/setup";
  }
  void TearDown() override { setOfflineTimeout(std::chrono::seconds(60)); }

  static void expectSpanish(const OfflineResult& r) {
    EXPECT_EQ(r.kind, Kind::translated) << r.text;
    EXPECT_NE(r.text.find("Buenos d\u00edas"), std::string::npos) << r.text;
  }

  // The leaders of our running English-Spanish pipelines (each a shell whose children are
  // the stages), and whether any child of ours is left unreaped.
  static std::vector<pid_t> leaders() {
    std::vector<pid_t> pids;
    for (const auto& p : test::childrenOf(::getpid())) {
      if (p.state != 'Z' && p.cmdline.find("/eng-spa.mode") != std::string::npos) {
        pids.push_back(p.pid);
      }
    }
    return pids;
  }
  static bool running(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    return std::getline(in, stat) && stat.substr(stat.rfind(')') + 2, 1) != "Z";
  }
  static bool zombies() {
    const auto children = test::childrenOf(::getpid());
    return std::any_of(children.begin(), children.end(),
                       [](const test::ProcessInfo& p) { return p.state == 'Z'; });
  }
};

TEST_F(OfflineTest, TranslatesThroughTheInstalledPair) {
  expectSpanish(offline(kSentence, "en", "es"));
  const auto back = offline("Buenos d\u00edas, \u00bfc\u00f3mo est\u00e1s hoy?", "es", "en");
  EXPECT_EQ(back.kind, Kind::translated);
  EXPECT_NE(back.text.find("Good morning"), std::string::npos) << back.text;

  // Paragraphs, and characters the engine's stream format reserves, come through as text.
  const auto marked =
      offline("Good morning.\n\nThe [red] cat <b> sleeps @home on a/b ~tilde.", "en", "es");
  EXPECT_EQ(marked.text, "Buenos d\u00edas.\n\nEl [rojo] gato <b> duerme @casa en un/b ~tilde.");

  // Unknown words carry no marks.
  const auto unknown = offline("Verbaloom likes xyzzy", "en", "es");
  EXPECT_EQ(unknown.text.find('*'), std::string::npos) << unknown.text;
  EXPECT_NE(unknown.text.find("xyzzy"), std::string::npos) << unknown.text;

  const auto empty = offline("", "en", "es");
  EXPECT_EQ(empty.kind, Kind::translated);
  EXPECT_EQ(empty.text, "");
}

TEST_F(OfflineTest, APairNotInstalledGivesTheMessage) {
  const auto r = offline(kSentence, "en", "de");
  EXPECT_EQ(r.kind, Kind::notInstalled);
  EXPECT_EQ(r.text,
            "No offline translation from English to German is installed. Installed: "
            "English \u2192 Spanish, Spanish \u2192 English.");
  const auto children = test::childrenOf(::getpid()).size();
  EXPECT_EQ(offline(kSentence, "en", "de").kind, Kind::notInstalled);
  EXPECT_EQ(test::childrenOf(::getpid()).size(), children)
      << "nothing is started for a pair that is not installed";
}

TEST_F(OfflineTest, APipelineKilledBetweenRequestsIsRestarted) {
  struct Case {
    const char* what;
    bool wholeGroup;
  };
  for (const Case c : {Case{"the whole pipeline", true}, Case{"one stage", false}}) {
    SCOPED_TRACE(c.what);
    expectSpanish(offline(kSentence, "en", "es"));
    const auto before = leaders();
    ASSERT_EQ(before.size(), 1u);
    if (c.wholeGroup) {
      ASSERT_EQ(::kill(-before[0], SIGKILL), 0);
    } else {
      const auto stages = test::childrenOf(before[0]);
      const auto tagger = std::find_if(stages.begin(), stages.end(),
                                       [](const auto& p) { return p.name == "apertium-tagger"; });
      ASSERT_NE(tagger, stages.end());
      ASSERT_EQ(::kill(tagger->pid, SIGKILL), 0);
      // Between requests: the stage has ended before the next one comes, though the stages
      // after it may still be winding down.
      while (running(tagger->pid)) std::this_thread::yield();
    }
    expectSpanish(offline(kSentence, "en", "es"));
    const auto after = leaders();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_FALSE(zombies());
  }
}

TEST_F(OfflineTest, LongInputIsBoundedInTimeAndSize) {
  // A mebibyte is refused outright, without starting anything.
  const std::string mebibyte(std::size_t{1} << 20, 'a');
  const auto refused = offline(mebibyte, "en", "es");
  EXPECT_EQ(refused.kind, Kind::tooLong);
  EXPECT_EQ(refused.text, "The text is too long to translate offline (at most 64 KiB).");

  // The longest accepted text, given far less time than it needs: the request gives up,
  // the pipeline is killed, and the next request gets a fresh one.
  std::string longest;
  while (longest.size() + 40 <= kOfflineMaxBytes) longest += "The farmer reads a long newspaper. ";
  expectSpanish(offline(kSentence, "en", "es"));
  setOfflineTimeout(std::chrono::milliseconds(50));
  const auto late = offline(longest, "en", "es");
  EXPECT_EQ(late.kind, Kind::failed);
  EXPECT_EQ(late.text, "The offline translator did not answer in time.");
  EXPECT_TRUE(leaders().empty());
  EXPECT_FALSE(zombies());

  setOfflineTimeout(std::chrono::seconds(60));
  expectSpanish(offline(kSentence, "en", "es"));
}

// The program quitting stops its workers: neither the request the engine is working on nor
// one waiting for the engine may hold the quit up until the time-out.
TEST_F(OfflineTest, AStopEndsTheRunningAndTheWaitingRequest) {
  std::string longest;
  while (longest.size() + 40 <= kOfflineMaxBytes) longest += "The farmer reads a long newspaper. ";
  expectSpanish(offline(kSentence, "en", "es"));
  std::stop_source quit;
  OfflineResult running;
  OfflineResult waiting;
  // Both texts take the engine seconds, so whichever thread the scheduler lets in first,
  // the other is still waiting when the stop comes (a short one could finish first on a
  // loaded machine, and nothing would be left waiting).
  std::thread first([&] { running = offline(longest, "en", "es", quit.get_token()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::thread second([&] { waiting = offline(longest, "en", "es", quit.get_token()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  quit.request_stop();
  first.join();
  second.join();
  for (const OfflineResult* r : {&running, &waiting}) {
    EXPECT_EQ(r->kind, Kind::failed);
    EXPECT_EQ(r->text, "The offline translation was cancelled.");
  }
  EXPECT_TRUE(leaders().empty()) << "a pipeline stopped mid-request is out of step";
  EXPECT_FALSE(zombies());
  expectSpanish(offline(kSentence, "en", "es"));
}

TEST_F(OfflineTest, CallersOnManyThreadsEachGetTheirOwnTranslation) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Good morning", "Buenos d\u00edas"},
      {"The cat sleeps", "gato"},
      {"I like the table", "mesa"},
      {"The house is red", "casa"},
  };
  std::vector<std::string> failures(cases.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < cases.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        const auto r = offline(cases[t].first, "en", "es");
        if (r.kind != Kind::translated || r.text.find(cases[t].second) == std::string::npos) {
          failures[t] = cases[t].first + " -> " + r.text;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& f : failures) EXPECT_EQ(f, "");
  EXPECT_EQ(leaders().size(), 1u);
}

}  // namespace
}  // namespace verbaloom
