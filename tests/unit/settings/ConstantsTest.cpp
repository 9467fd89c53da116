#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "settings/Constants.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {

std::size_t utf16Length(const std::string& utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    units += len == 4 ? 2 : 1;
    i += len;
  }
  return units;
}

TEST(TransTest, RawValuesRoundTripAndOtherSpellingsFail) {
  const std::pair<Trans, const char*> table[] = {{Trans::ggle, "Google"},
                                                 {Trans::yandx, "Yandex"},
                                                 {Trans::mcrsft, "Microsoft"},
                                                 {Trans::prmt, "PROMT"},
                                                 {Trans::offln, "Offline"}};
  for (const auto& [t, raw] : table) {
    EXPECT_EQ(rawValue(t), raw);
    EXPECT_EQ(transFromRaw(raw), t);
  }
  for (const char* other : {"google", "GOOGLE", "Promt", "promt", "", "Google ", "offline"}) {
    EXPECT_FALSE(transFromRaw(other).has_value()) << other;
  }
}

TEST(LanguageCatalogueTest, OrderNamesAndCodesHoldAsShipped) {
  ASSERT_EQ(langsDic.size(), 64u);
  EXPECT_EQ(langsDic.front().realName, "English");
  EXPECT_EQ(langsDic.front().langCod, "en");
  EXPECT_EQ(langsDic[1].realName, "Russian");
  EXPECT_EQ(langsDic.back().realName, "Japanese");
  EXPECT_EQ(langsDic.back().langCod, "ja");

  std::set<std::string_view> names;
  for (const auto& rec : langsDic) {
    EXPECT_TRUE(names.insert(rec.realName).second) << "duplicate name " << rec.realName;
    EXPECT_EQ(rec.langCod.size(), 2u) << rec.realName;
  }

  const std::pair<const char*, const char*> quirks[] = {{"Yiddish", "he"},
                                                        {"Chinese(Simplified)", "zh"},
                                                        {"Chinese(Traditional)", "zh"},
                                                        {"Finish", "fi"},
                                                        {"Azerbaijan", "az"},
                                                        {"Slovakian", "sk"},
                                                        {"Haitian", "ht"},
                                                        {"German", "de"}};
  for (const auto& [name, code] : quirks) {
    auto rec = languageNamed(name);
    ASSERT_TRUE(rec) << name;
    EXPECT_EQ(rec->langCod, code) << name;
  }
  for (const char* missing : {"english", "ENGLISH", "Finnish", "Chinese (Simplified)", ""}) {
    EXPECT_FALSE(languageNamed(missing)) << missing;
  }
}

TEST(LangKeyTest, ReadsTheStoredCodeOfEachSide) {
  auto store = std::make_shared<MemoryDefaults>();
  setStandardDefaults(store);
  EXPECT_EQ(lang_key(true), "");  // absent
  store->setString(left_lang_cod, "de");
  store->setString(right_lang_cod, "he");
  EXPECT_EQ(lang_key(true), "de");
  EXPECT_EQ(lang_key(false), "he");
  store->setInteger(right_lang_cod, 7);  // not a string
  EXPECT_EQ(lang_key(false), "");
  setStandardDefaults(nullptr);
}

TEST(HotkeyTitlesTest, TitlesAreExactAndMapToKeyCodes) {
  ASSERT_EQ(arFlags.size(), 5u);
  EXPECT_EQ(arFlags[0], "Short hotkeys");
  EXPECT_EQ(arFlags[0], ShortHotkeys);
  EXPECT_EQ(arFlags[1], "Fn");
  EXPECT_EQ(arFlags[2], "\xE2\x87\xA7 ( Double press )");
  EXPECT_EQ(arFlags[3], "\xE2\x8C\x98 ( Double press )");
  EXPECT_EQ(arFlags[4], "CTRL ( Double press )");
  EXPECT_EQ(utf16Length(shift), 18u);
  EXPECT_EQ(utf16Length(cmd), 18u);

  EXPECT_EQ(hotkeyCode(FN), 63);
  EXPECT_EQ(hotkeyCode(shift), 56);
  EXPECT_EQ(hotkeyCode(cmd), 55);
  EXPECT_EQ(hotkeyCode(ctrl), 59);
  for (const char* other : {"Short hotkeys", "fn", "CTRL", "", "\xE2\x87\xA7"}) {
    EXPECT_EQ(hotkeyCode(other), 0) << other;
  }
}

}  // namespace
}  // namespace verbaloom
