// The history store on a real SQLite file: what it keeps, finds and forgets.
#include <gtest/gtest.h>

#include "HistoryFixture.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::TempDir;
using namespace testing_history;

// Each test gets a fresh folder, with the file in a subfolder that doesn't exist yet, so the store
// must create it. Members are built in declaration order, so the folder and path exist before the
// store opens.
struct Store {
  TempDir dir;
  fs::path file = dir.path() / "Verbaloom" / "history.sqlite3";
  std::ostringstream warnings;
  HistoryStore store{file, warnings};
};

TEST(HistoryStoreTest, KeepsEachTranslationOnceAndARepeatUpdatesItsTimeCountAndResult) {
  Store s;
  ASSERT_TRUE(s.store.isOn()) << s.store.offReason();
  s.store.keep(entry("Hello", "Hallo", 1000));
  s.store.keep(entry("Good morning", "Guten Morgen", 2000, "Google", "en", "de", "copied"));
  // Same text, service and pair as the first keep, so this replaces result, time and way and
  // raises the count to 2 instead of adding an entry.
  s.store.keep(entry("Hello", "Hallo!", 3000, "Google", "en", "de", "hotkey"));
  // Another service or pair is another entry.
  s.store.keep(entry("Hello", "Hola", 4000, "Google", "en", "es"));
  s.store.keep(entry("Hello", "Hallo", 5000, "Microsoft"));

  const auto all = s.store.entries();
  ASSERT_EQ(all.size(), 4u);
  // Newest first: 5000, 4000, then the repeat at 3000, which moved the first Hello up, and Good
  // morning at 2000 last.
  EXPECT_EQ(texts(all), (std::vector<std::string>{"Hello", "Hello", "Hello", "Good morning"}));
  EXPECT_EQ(all[0].service, "Microsoft");
  EXPECT_EQ(all[1].target, "es");
  const HistoryEntry& repeated = all[2];
  EXPECT_EQ(repeated.result, "Hallo!");
  EXPECT_EQ(repeated.time, 3000);
  EXPECT_EQ(repeated.count, 2);
  EXPECT_EQ(repeated.way, "hotkey");
  EXPECT_EQ(all[3].way, "copied");
  EXPECT_EQ(all[3].count, 1);
  EXPECT_EQ(s.warnings.str(), "");
}

TEST(HistoryStoreTest, TheFileAndItsLogAreTheUsersAlone) {
  Store s;
  s.store.keep(entry("secret plans", "geheime Pläne", 1));
  // After a keep, the write-ahead log and shared-memory files exist beside the database, and each
  // must be readable and writable by its owner alone.
  for (const char* name : {"history.sqlite3", "history.sqlite3-wal", "history.sqlite3-shm"}) {
    const fs::path path = s.file.parent_path() / name;
    ASSERT_TRUE(fs::exists(path)) << name;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
}

TEST(HistoryStoreTest, SearchFindsWordPrefixesInTextAndResultWhateverTheCaseOrDiacritics) {
  Store s;
  s.store.keep(entry("Grüße aus Köln", "Greetings from Cologne", 1, "Google", "de", "en"));
  s.store.keep(entry("Crème brûlée", "burnt cream", 2, "Google", "fr", "en"));
  s.store.keep(entry("東京タワーに行きました", "I went to Tokyo Tower", 3, "Google", "ja", "en"));
  s.store.keep(entry("Hello world", "Hallo Welt", 4));
  s.store.keep(entry("Здравствуйте", "Hello", 5, "Google", "ru", "en"));
  s.store.keep(entry("50% off_now", "50 % Rabatt", 6));

  // typed -> texts found, newest first
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"",
       {"50% off_now", "Здравствуйте", "Hello world", "東京タワーに行きました", "Crème brûlée",
        "Grüße aus Köln"}},
      {"hel", {"Здравствуйте", "Hello world"}},  // the result counts too
      {"HELLO WOR", {"Hello world"}},            // every word, each a prefix
      {"gruss", {}},                             // ß is not "ss" to the tokenizer
      {"grü", {"Grüße aus Köln"}},
      {"koln", {"Grüße aus Köln"}},
      {"CREME brulee", {"Crème brûlée"}},
      {"здрав", {"Здравствуйте"}},
      {"タワー", {"東京タワーに行きました"}},  // inside a run of characters: a substring
      {"京タ", {"東京タワーに行きました"}},    // shorter than a trigram
      {"行き", {"東京タワーに行きました"}},
      {"tokyo", {"東京タワーに行きました"}},
      {"orld", {}},  // a word's middle, in a script with spaces, is not searched
      {"  hello\t", {"Здравствуйте", "Hello world"}},
      {"50%", {"50% off_now"}},
      {"Welt Hallo", {"Hello world"}},
  };
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE("typed: " + typed);
    EXPECT_EQ(texts(s.store.search({typed})), expected);
  }
  EXPECT_TRUE(s.store.isOn());
}

TEST(HistoryStoreTest, WhateverIsTypedIsSearchedAsTextNeverAsQuerySyntax) {
  Store s;
  s.store.keep(entry("say \"hi\" (now)", "sag \"hallo\"", 1));
  s.store.keep(entry("東京\"タワー", "tower", 2));
  // Quotes, parentheses, operators, column filters, LIKE wildcards, an SQL statement, an embedded
  // NUL, invalid and cut-off UTF-8 and a very long string; each must be searched as text without
  // turning the store off.
  const std::vector<std::string> hostile = {
      "\"",
      "\"\"",
      "\"hi",
      "(",
      ")",
      "*",
      "say AND",
      "OR",
      "NOT say",
      "NEAR(say hi)",
      "text:say",
      "-say",
      "^say",
      "{text}: say",
      "say +",
      "\\",
      "%",
      "_",
      "東京\"",
      "\"タワ",
      "'; DROP TABLE translations; --",
      std::string("say\0hi", 6),
      "\xff\xfe",
      "\xe6\x9d",
      std::string(5000, 'a'),
  };
  for (const std::string& typed : hostile) {
    SCOPED_TRACE("typed: " + typed);
    s.store.search({typed});
    ASSERT_TRUE(s.store.isOn()) << s.store.offReason();
  }
  // The lone quote matches as part of the text, just before hi.
  EXPECT_EQ(texts(s.store.search({"\"hi"})), std::vector<std::string>{"say \"hi\" (now)"});
  EXPECT_EQ(texts(s.store.search({"東京\""})), std::vector<std::string>{"東京\"タワー"});
  EXPECT_EQ(s.store.entries().size(), 2u);
}

TEST(HistoryStoreTest, PagesFollowEachOtherWithoutGapsOrRepeats) {
  Store s;
  // Equal times too: the id breaks the tie.
  for (int i = 0; i < 25; ++i)
    s.store.keep(entry("word " + std::to_string(i), "Wort", 1000 + i / 2));
  for (const std::string& typed : {std::string(), std::string("wor")}) {
    std::vector<std::string> seen;
    std::optional<HistoryCursor> after;
    for (;;) {
      // Asks for ten entries after the cursor. A shorter page ends the loop, so 25 entries come as
      // pages of 10, 10 and 5.
      const auto page = s.store.search({typed, after, 10});
      for (const auto& e : page) seen.push_back(e.text);
      if (page.size() < 10) break;
      // The cursor holds only the last entry's id, so the store must find that entry's place in
      // the time order from the id alone.
      after = HistoryCursor{page.back().id};
    }
    ASSERT_EQ(seen.size(), 25u) << typed;
    // Entry 24 has the highest time, 1000 + 24/2 = 1012, and the higher id of its pair; entry 0
    // has time 1000 and the lowest id.
    EXPECT_EQ(seen.front(), "word 24");
    EXPECT_EQ(seen.back(), "word 0");
    std::sort(seen.begin(), seen.end());
    // After sorting, unique finds no adjacent duplicates, so no entry came twice.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  }
}

TEST(HistoryStoreTest, DeleteClearAndRetentionForgetFromTheIndexToo) {
  Store s;
  const std::int64_t day = 24LL * 3600 * 1000;
  s.store.keep(entry("old apple", "alter Apfel", 1 * day));
  s.store.keep(entry("older apple", "älterer Apfel", 0));
  s.store.keep(entry("new apple", "neuer Apfel", 100 * day));
  s.store.keep(entry("newer apple", "neuerer Apfel", 101 * day));

  // Retention, on a clock the test sets: what was last shown before the limit goes.
  s.store.forgetBefore(10 * day);
  // Old apple (day 1) and older apple (day 0) fell before day 10, and the search no longer finds
  // them, so they are gone from the index too.
  EXPECT_EQ(texts(s.store.search({"apple"})),
            (std::vector<std::string>{"newer apple", "new apple"}));
  // Shown again, an old entry is new again.
  s.store.keep(entry("newer apple", "neuerer Apfel", 200 * day));
  // Newer apple was kept again at day 200, so only new apple, at day 100, falls before day 150.
  s.store.forgetBefore(150 * day);
  EXPECT_EQ(texts(s.store.search({"apfel"})), std::vector<std::string>{"newer apple"});

  s.store.keep(entry("pear", "Birne", 300 * day));
  const auto ids = s.store.entries();
  // ids[0] is the newest entry, pear at day 300; the id 999999 matches no entry and is passed in
  // the same call.
  s.store.remove({ids[0].id, 999999});
  EXPECT_EQ(texts(s.store.search({""})), std::vector<std::string>{"newer apple"});
  EXPECT_EQ(texts(s.store.search({"birne"})), std::vector<std::string>{});

  // After clear, neither the file nor its log may hold any of the removed texts, as the raw reads
  // below check.
  s.store.clear();
  EXPECT_EQ(s.store.entries(), std::vector<HistoryEntry>{});
  EXPECT_EQ(texts(s.store.search({"apple"})), std::vector<std::string>{});
  EXPECT_EQ(integrityCheck(s.file), "ok");
  // Nothing of what was cleared is left in the file or its log.
  for (const char* name : {"history.sqlite3", "history.sqlite3-wal"}) {
    const std::string bytes = testing_files::readFile(s.file.parent_path() / name);
    EXPECT_EQ(bytes.find("Birne"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("neuerer Apfel"), std::string::npos) << name;
  }
}

TEST(HistoryStoreTest, ChosenEntriesComeNewestFirstWhateverTheOrderAsked) {
  Store s;
  for (int i = 0; i < 5; ++i) s.store.keep(entry("t" + std::to_string(i), "r", i));
  const auto all = s.store.entries();
  std::vector<std::int64_t> chosen;
  // The list is newest first, so index 1 is t3 and index 3 is t1; the 1200 ids alternate between
  // those two, and each comes back once.
  for (int i = 0; i < 1200; ++i) chosen.push_back(all[static_cast<std::size_t>(i % 2 ? 3 : 1)].id);
  EXPECT_EQ(texts(s.store.entries(chosen)), (std::vector<std::string>{"t3", "t1"}));
}

}  // namespace
}  // namespace verbaloom
