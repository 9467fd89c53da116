/*
 * Checks how installed Apertium modes are matched to a language pair and how catalogue codes map
 * to the engine's three-letter names and back. It also checks the message shown when no mode
 * serves a pair, and how installed modes are read from a folder of mode files. Mode names are
 * source-target pairs of engine names, with an optional regional suffix after an underscore. The
 * message cases depend on the Debian release, because the package names offered differ between
 * releases.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "services/ApertiumCodes.h"
#include "services/ApertiumModes.h"
#include "settings/Constants.h"

namespace verbaloom {
namespace {

// Two directions plus a regional variant, used as the installed list in the message cases. The
// expected messages do not list the variant separately.
const std::vector<std::string> kEngSpa = {"eng-spa", "spa-eng", "spa-eng_US"};

TEST(ApertiumModes, DirectionForAPair) {
  // The list mixes two- and three-letter names, a regional variant, a three-part name and a pair
  // with only a variant installed, so each case exercises one matching rule.
  const std::vector<std::string> modes = {"es-gl",     "eng-hbs_BS",      "eng-spa", "gl-es",
                                          "hbs-eng",   "nno-nob",         "spa-eng", "spa-eng_US",
                                          "eng-spa-x", "cat_valencia-spa"};
  struct Case {
    const char* lft;
    const char* rght;
    std::optional<std::string> mode;
  };
  // Identical, unknown and empty codes give no mode at all rather than the nearest match.
  const Case cases[] = {
      {"en", "es", "eng-spa"},
      {"es", "en", "spa-eng"},  // the plain direction before its regional variant
      {"es", "gl", "es-gl"},    // older pairs are named with two letters
      {"sr", "en", "hbs-eng"},  // Serbian, Croatian and Bosnian share one pair
      {"hr", "en", "hbs-eng"},
      {"en", "bs", "eng-hbs_BS"},
      {"ca", "es", "cat_valencia-spa"},  // only a variant installed: it serves
      {"en", "de", std::nullopt},
      {"en", "en", std::nullopt},
      {"xx", "es", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modeFor(modes, c.lft, c.rght), c.mode) << c.lft << "-" << c.rght;
  }
}

TEST(ApertiumModes, EveryCatalogueLanguageHasApertiumNames) {
  // For every catalogue language, the first engine name has three letters and maps back to the
  // same catalogue code, so the two tables stay inverse on their first names.
  for (const Language& r : languageCatalogue) {
    const auto names = apertiumNames(r.code);
    ASSERT_FALSE(names.empty()) << r.name;
    EXPECT_EQ(names.front().size(), 3u) << r.name;
    EXPECT_EQ(catalogueCode(names.front()), std::string(r.code)) << r.name;
  }
  // A regional suffix is dropped before the lookup, and an engine name with no catalogue language
  // gives nullopt.
  EXPECT_EQ(catalogueCode("spa_US"), "es");
  EXPECT_EQ(catalogueCode("nno"), "no");
  EXPECT_EQ(catalogueCode("oci"), std::nullopt);
}

TEST(ApertiumModes, NotInstalledMessage) {
  // A package hint is added only when the release is known and that release packages the pair. The
  // installed list names languages from the catalogue and falls back to the engine name, as with
  // oci.
  const std::optional<DebianRelease> bookworm = DebianRelease::bookworm;
  const std::optional<DebianRelease> trixie = DebianRelease::trixie;
  struct Case {
    const char* lft;
    const char* rght;
    std::vector<std::string> modes;
    std::optional<DebianRelease> release;
    std::string message;
  };
  const Case cases[] = {
      {"en", "de", kEngSpa, bookworm,
       "No offline translation from English to German is installed. Installed: "
       "English \u2192 Spanish, Spanish \u2192 English."},
      {"en", "ca", kEngSpa, trixie,
       "No offline translation from English to Catalan is installed. Installed: "
       "English \u2192 Spanish, Spanish \u2192 English. The Debian package apertium-eng-cat "
       "adds it."},
      {"ca",
       "es",
       {},
       bookworm,
       "No offline translation from Catalan to Spanish is installed. Installed: none. The "
       "Debian package apertium-spa-cat adds it."},
      // A one-way package is not offered for the other way.
      {"en",
       "eu",
       {"oci-fra"},
       bookworm,
       "No offline translation from English to Basque is installed. Installed: oci \u2192 "
       "French."},
      {"eu",
       "en",
       {},
       bookworm,
       "No offline translation from Basque to English is installed. Installed: none. The "
       "Debian package apertium-eu-en adds it."},
      // Debian 13 dropped these pairs: naming them would send the user to a package apt
      // cannot find.
      {"eu",
       "en",
       {},
       trixie,
       "No offline translation from Basque to English is installed. Installed: none."},
      {"ro",
       "es",
       {},
       trixie,
       "No offline translation from Romanian to Spanish is installed. Installed: none."},
      {"en",
       "gl",
       {},
       trixie,
       "No offline translation from English to Galician is installed. Installed: none."},
      {"is",
       "en",
       {},
       trixie,
       "No offline translation from Icelandic to English is installed. Installed: none."},
      {"ro",
       "es",
       {},
       bookworm,
       "No offline translation from Romanian to Spanish is installed. Installed: none. The "
       "Debian package apertium-es-ro adds it."},
      // Another system's packages are not known here.
      {"ca",
       "es",
       {},
       std::nullopt,
       "No offline translation from Catalan to Spanish is installed. Installed: none."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(notInstalledMessage(c.lft, c.rght, c.modes, c.release), c.message);
  }
}

TEST(ApertiumModes, InstalledModesAreTheModeFilesOfTheFolder) {
  // The process id keeps this folder apart from other test runs that share the temporary
  // directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("verbaloom-modes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Only names ending exactly in .mode count, so README and the backup ending in a tilde are
  // skipped. The result comes back sorted and without the extension.
  for (const char* name : {"spa-eng.mode", "eng-spa.mode", "README", "eng-cat.mode~"}) {
    std::ofstream(dir / name) << "lt-proc\n";
  }
  EXPECT_EQ(installedModes(dir), (std::vector<std::string>{"eng-spa", "spa-eng"}));
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(installedModes(dir / "missing").empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace verbaloom
