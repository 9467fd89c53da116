// The first launch's language pair and hotkey, from the variables that name the user's
// language.
#include "settings/FirstLaunch.h"

#include <gtest/gtest.h>

namespace verbaloom {
namespace {

TEST(FirstLaunchTest, LocaleNamesMapToTheCatalogue) {
  const std::pair<const char*, const char*> table[] = {
      {"de_DE.UTF-8", "German"},
      {"de", "German"},
      {"fr_CA.ISO-8859-1@euro", "French"},
      {"pt_BR", "Portuguese"},
      {"pt_BR.utf8", "Portuguese"},
      {"zh_TW", "Chinese(Traditional)"},
      {"zh_HK.UTF-8", "Chinese(Traditional)"},
      {"zh_CN.UTF-8", "Chinese(Simplified)"},
      {"zh", "Chinese(Simplified)"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"yi_US", "Yiddish"},
      {"fil_PH", "Tagalog"},
      {"en_GB.UTF-8", "English"},
      {"RU_ru", "Russian"},
      // No language here: C, POSIX, unknown or malformed names, and Hebrew, whose code
      // the catalogue gives to Yiddish.
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"he_IL.UTF-8", ""},
      {"eo", ""},
      {"x", ""},
      {"german", ""},
      {"de_1", ""},
      {"../../etc/passwd", ""},
      {"de-DE", ""},
      {"_DE", ""},
      {"\xff\xfe", ""},
  };
  for (const auto& [locale, name] : table) {
    SCOPED_TRACE(locale);
    const auto language = languageOfLocale(locale);
    EXPECT_EQ(language ? std::string(language->name) : "", name);
  }
}

TEST(FirstLaunchTest, FirstLaunchValuesFollowTheSystemLanguage) {
  struct Case {
    LocaleVariables locale;
    const char* targetName;
    const char* targetCode;
  };
  const Case cases[] = {
      {{"", "", "", "de_DE.UTF-8"}, "German", "de"},
      {{"", "", "", "pt_BR"}, "Portuguese", "pt"},
      {{"", "", "", "zh_TW"}, "Chinese(Traditional)", "zh"},
      // LC_ALL over LC_MESSAGES over LANG, the first that is set.
      {{"", "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8"}, "French", "fr"},
      {{"", "", "it_IT.UTF-8", "de_DE.UTF-8"}, "Italian", "it"},
      // LANGUAGE first, its first entry the catalogue knows.
      {{"eo:pl:de", "", "", "de_DE.UTF-8"}, "Polish", "pl"},
      {{"en_GB:de", "", "", "de_DE.UTF-8"}, "Spanish", "es"},
      {{"::sv", "", "", "en_US.UTF-8"}, "Swedish", "sv"},
      {{"eo", "", "", "de_DE.UTF-8"}, "German", "de"},
      // Under the C locale gettext ignores LANGUAGE.
      {{"de", "C", "", "fr_FR.UTF-8"}, "Spanish", "es"},
      {{"de", "", "", ""}, "Spanish", "es"},
      // English, nothing, or nothing the catalogue knows: English into Spanish.
      {{"", "", "", "en_GB"}, "Spanish", "es"},
      {{"", "", "", "C"}, "Spanish", "es"},
      {{"", "", "", "POSIX"}, "Spanish", "es"},
      {{"", "", "", ""}, "Spanish", "es"},
      {{"", "", "", "tlh_QO.UTF-8"}, "Spanish", "es"},
      {{"", "", "", "\x01garbage@@.."}, "Spanish", "es"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.language + "|" + c.locale.all + "|" + c.locale.messages + "|" +
                 c.locale.lang);
    std::map<std::string, Value> expected = {{launchedBeforeKey, true},
                                             {alwaysOnTopKey, false},
                                             {watchClipboardKey, true},
                                             {hotkeyKey, shiftTitle},
                                             {leftLanguageNameKey, std::string("Detect language")},
                                             {leftLanguageCodeKey, std::string("auto")},
                                             {rightLanguageNameKey, std::string(c.targetName)},
                                             {rightLanguageCodeKey, std::string(c.targetCode)}};
    for (const Service online : {Service::google, Service::yandex, Service::promt})
      EXPECT_EQ(firstLaunchValues(c.locale, online), expected);
    // The offline engine has no detection: the source is a language there.
    expected[leftLanguageNameKey] = std::string("English");
    expected[leftLanguageCodeKey] = std::string("en");
    EXPECT_EQ(firstLaunchValues(c.locale, Service::offline), expected);
  }
}

}  // namespace
}  // namespace verbaloom
