/*
 * Pins down shipped constants and small lookups. These are: the service names and their exact
 * spellings, the 64-entry language catalogue with its names and codes as stored, the "Detect
 * language" record and how codes reported by a service map to catalogue names, the two stored
 * language codes read from the standard defaults, and the hotkey titles with their key codes.
 * Lookups by name are exact: any other case, spacing or spelling finds nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "settings/Constants.h"
#include "settings/DetectLanguage.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {

// Counts UTF-16 code units from the leading byte of each sequence: below 0x80 is one byte, below
// 0xE0 two, below 0xF0 three, otherwise four. Only four-byte sequences need two units. Nothing is
// validated; input is assumed well formed.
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
  // Each raw name maps back to the same service. Capitalisation is part of the name: "PROMT" is
  // all capitals, "Offline" is not.
  const std::pair<Service, const char*> table[] = {{Service::google, "Google"},
                                                   {Service::yandex, "Yandex"},
                                                   {Service::microsoft, "Microsoft"},
                                                   {Service::promt, "PROMT"},
                                                   {Service::offline, "Offline"}};
  for (const auto& [t, raw] : table) {
    EXPECT_EQ(serviceName(t), raw);
    EXPECT_EQ(serviceNamed(raw), t);
  }
  // Other capitalisations, a trailing space and the empty string all give no service.
  for (const char* other : {"google", "GOOGLE", "Promt", "promt", "", "Google ", "offline"}) {
    EXPECT_FALSE(serviceNamed(other).has_value()) << other;
  }
}

TEST(LanguageCatalogueTest, OrderNamesAndCodesHoldAsShipped) {
  // Exactly 64 entries, with English first, Russian second and Japanese last.
  ASSERT_EQ(languageCatalogue.size(), 64u);
  EXPECT_EQ(languageCatalogue.front().name, "English");
  EXPECT_EQ(languageCatalogue.front().code, "en");
  EXPECT_EQ(languageCatalogue[1].name, "Russian");
  EXPECT_EQ(languageCatalogue.back().name, "Japanese");
  EXPECT_EQ(languageCatalogue.back().code, "ja");

  std::set<std::string_view> names;
  // Names must be unique, and every code is exactly two characters.
  for (const auto& rec : languageCatalogue) {
    EXPECT_TRUE(names.insert(rec.name).second) << "duplicate name " << rec.name;
    EXPECT_EQ(rec.code.size(), 2u) << rec.name;
  }

  // Entries checked as stored: "Yiddish" carries "he", and both Chinese entries share "zh".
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
    EXPECT_EQ(rec->code, code) << name;
  }
  // Lookup uses the exact stored name, so "Finnish" and a spaced "Chinese (Simplified)" find
  // nothing.
  for (const char* missing : {"english", "ENGLISH", "Finnish", "Chinese (Simplified)", ""}) {
    EXPECT_FALSE(languageNamed(missing)) << missing;
  }
}

// The stored code of "Detect language" is one no settings file from before it holds.
TEST(DetectLanguageTest, ItsCodeIsNoLanguagesAndReportedCodesNameCatalogueLanguages) {
  // Neither the code nor the name of detectLanguage belongs to any catalogue entry.
  for (const Language& record : languageCatalogue) {
    EXPECT_NE(record.code, detectLanguage.code);
    EXPECT_NE(record.name, detectLanguage.name);
  }
  struct Case {
    std::string code;  // as a service reported it
    std::string name;  // "" for none
  };
  // Case is ignored and a region after '-' or '_' is dropped, so "DE" and "de-" are German and
  // "pt-BR" is Portuguese. For Chinese the region picks the entry: "zh" and "zh-CN" give
  // Simplified, "zh-TW" and "zh_HK" Traditional. "yi" gives Yiddish, although that entry's stored
  // code is "he". Spaces, control bytes, NUL, non-ASCII or an overlong code give nothing.
  const Case cases[] = {
      {"de", "German"},
      {"DE", "German"},
      {"pt-BR", "Portuguese"},
      {"zh-CN", "Chinese(Simplified)"},
      {"zh", "Chinese(Simplified)"},
      {"zh-TW", "Chinese(Traditional)"},
      {"zh_HK", "Chinese(Traditional)"},
      {"yi", "Yiddish"},
      {"nb", "Norwegian"},
      {"fil", "Tagalog"},
      {"iw", ""},  // Hebrew, which the catalogue lacks (its "he" is Yiddish)
      {"he", ""},
      {"auto", ""},
      {"xx", ""},
      {"", ""},
      {"e", ""},
      {"de-", "German"},
      {"de DE", ""},
      {"de\n", ""},
      {std::string("de\0", 3), ""},
      {"<script>", ""},
      {std::string(4096, 'a'), ""},
      {"\xC3\xA9n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // value_or("") lets an empty expected name stand for "no language".
    EXPECT_EQ(detectedLanguageName(c.code).value_or(""), c.name);
  }
}

TEST(LangKeyTest, ReadsTheStoredCodeOfEachSide) {
  auto store = std::make_shared<MemoryDefaults>();
  // Installs the store that leftLanguageCode and rightLanguageCode read from. The reset to nullptr
  // at the end keeps later tests from seeing it.
  setStandardDefaults(store);
  EXPECT_EQ(leftLanguageCode(), "");  // absent
  store->setString(leftLanguageCodeKey, "de");
  store->setString(rightLanguageCodeKey, "he");
  EXPECT_EQ(leftLanguageCode(), "de");
  EXPECT_EQ(rightLanguageCode(), "he");
  store->setInteger(rightLanguageCodeKey, 7);  // not a string
  // A value of another type reads as empty, the same as a missing one.
  EXPECT_EQ(rightLanguageCode(), "");
  setStandardDefaults(nullptr);
}

TEST(HotkeyTitlesTest, TitlesAreExactAndMapToKeyCodes) {
  ASSERT_EQ(hotkeyTitles.size(), 5u);
  EXPECT_EQ(hotkeyTitles[0], "Short hotkeys");
  // The first title is the same string as hotkeyKey.
  EXPECT_EQ(hotkeyTitles[0], hotkeyKey);
  EXPECT_EQ(hotkeyTitles[1], "Fn");
  EXPECT_EQ(hotkeyTitles[2], "\xE2\x87\xA7 ( Double press )");
  EXPECT_EQ(hotkeyTitles[3], "\xE2\x8C\x98 ( Double press )");
  EXPECT_EQ(hotkeyTitles[4], "CTRL ( Double press )");
  // Each symbol is one three-byte sequence, one UTF-16 unit, and " ( Double press )" adds 17 more.
  // That gives 18 units against 20 bytes.
  EXPECT_EQ(utf16Length(shiftTitle), 18u);
  EXPECT_EQ(utf16Length(superTitle), 18u);

  EXPECT_EQ(hotkeyCode(fnTitle), 63);
  EXPECT_EQ(hotkeyCode(shiftTitle), 56);
  EXPECT_EQ(hotkeyCode(superTitle), 55);
  EXPECT_EQ(hotkeyCode(controlTitle), 59);
  // Only the four titles after the first map to key codes. The first title, other spellings, a
  // bare symbol and empty text all give 0.
  for (const char* other : {"Short hotkeys", "fn", "CTRL", "", "\xE2\x87\xA7"}) {
    EXPECT_EQ(hotkeyCode(other), 0) << other;
  }
}

}  // namespace
}  // namespace verbaloom
