/*
 * Maps catalogue language codes to the names Apertium uses and back, and finds the Debian package
 * for a translation pair. Three constant tables drive it: kNames gives each catalogue code up to
 * three Apertium names, kAliases adds extra names that resolve to one code, and kPackages lists
 * pair packages with their direction and the releases that ship them. Each lookup is a linear scan
 * that returns the first match.
 */
#include "services/ApertiumCodes.h"

#include <array>

namespace verbaloom {
namespace {

struct LangNames {
  std::string_view code;
  // Slots fill from the front, so the first empty slot ends the list.
  std::array<std::string_view, 3> names;  // unused slots stay empty
};

// Every catalogue language: ISO 639-3 first (what Apertium's pairs are named with), then a
// macrolanguage or Apertium's own grouping, then the two letters. "he" is listed under
// Hebrew, as the online services read it.
constexpr auto kNames = std::to_array<LangNames>({
    {"en", {"eng", "en"}},        {"ru", {"rus", "ru"}},        {"es", {"spa", "es"}},
    {"sq", {"sqi", "sq"}},        {"ar", {"ara", "ar"}},        {"hy", {"hye", "hy"}},
    {"az", {"aze", "az"}},        {"af", {"afr", "af"}},        {"eu", {"eus", "eu"}},
    {"be", {"bel", "be"}},        {"bg", {"bul", "bg"}},        {"bs", {"bos", "hbs", "bs"}},
    {"cy", {"cym", "cy"}},        {"vi", {"vie", "vi"}},        {"hu", {"hun", "hu"}},
    {"ht", {"hat", "ht"}},        {"gl", {"glg", "gl"}},        {"nl", {"nld", "nl"}},
    {"el", {"ell", "el"}},        {"ka", {"kat", "ka"}},        {"da", {"dan", "da"}},
    {"he", {"heb", "he"}},        {"id", {"ind", "id"}},        {"ga", {"gle", "ga"}},
    {"it", {"ita", "it"}},        {"is", {"isl", "is"}},        {"kk", {"kaz", "kk"}},
    {"ca", {"cat", "ca"}},        {"ky", {"kir", "ky"}},        {"zh", {"zho", "cmn", "zh"}},
    {"ko", {"kor", "ko"}},        {"la", {"lat", "la"}},        {"lv", {"lav", "lv"}},
    {"lt", {"lit", "lt"}},        {"mg", {"mlg", "mg"}},        {"ms", {"zlm", "msa", "ms"}},
    {"mt", {"mlt", "mt"}},        {"mk", {"mkd", "mk"}},        {"mn", {"mon", "khk", "mn"}},
    {"de", {"deu", "de"}},        {"no", {"nob", "nor", "no"}}, {"fa", {"fas", "pes", "fa"}},
    {"pl", {"pol", "pl"}},        {"pt", {"por", "pt"}},        {"ro", {"ron", "ro"}},
    {"sr", {"srp", "hbs", "sr"}}, {"sk", {"slk", "sk"}},        {"sl", {"slv", "sl"}},
    {"sw", {"swa", "sw"}},        {"tg", {"tgk", "tg"}},        {"th", {"tha", "th"}},
    {"tl", {"tgl", "tl"}},        {"tt", {"tat", "tt"}},        {"tr", {"tur", "tr"}},
    {"uz", {"uzb", "uz"}},        {"uk", {"ukr", "uk"}},        {"fi", {"fin", "fi"}},
    {"fr", {"fra", "fr"}},        {"hr", {"hrv", "hbs", "hr"}}, {"cs", {"ces", "cs"}},
    {"sv", {"swe", "sv"}},        {"et", {"est", "et"}},        {"ja", {"jpn", "ja"}},
});

// Apertium names that are not a catalogue language's first name but still stand for one.
struct Alias {
  std::string_view name;
  std::string_view code;
};
// Searched before kNames; without the alias, "hbs" would resolve to "bs", the first entry that
// lists it.
constexpr auto kAliases = std::to_array<Alias>({
    {"nno", "no"},  // Nynorsk: the catalogue has one Norwegian
    {"hbs", "sr"},
    {"msa", "ms"},
    {"cmn", "zh"},
});

// The pair packages between catalogue languages, with the releases that have them. Most
// translate both ways; the ones marked one-way translate only from the first language to
// the second.
enum Releases : unsigned { kBookworm = 1U << 0U, kTrixie = 1U << 1U, kBoth = kBookworm | kTrixie };
// There is one row per language pair, so a package that covers several catalogue languages, such
// as apertium-hbs-eng, appears once for each language.
struct PairPackage {
  std::string_view a;
  std::string_view b;
  std::string_view package;
  bool bothWays = true;
  // A bit set of Releases, kBoth unless one release lacks the package.
  unsigned releases = kBoth;
};
constexpr auto kPackages = std::to_array<PairPackage>({
    {"af", "nl", "apertium-afr-nld"},
    {"be", "ru", "apertium-bel-rus"},
    {"ca", "it", "apertium-cat-ita"},
    {"da", "no", "apertium-dan-nor"},
    {"en", "gl", "apertium-en-gl", true, kBookworm},
    {"en", "ca", "apertium-eng-cat"},
    {"en", "es", "apertium-eng-spa"},
    {"es", "gl", "apertium-es-gl"},
    {"es", "pt", "apertium-es-pt"},
    {"es", "ro", "apertium-es-ro", true, kBookworm},
    {"eu", "en", "apertium-eu-en", false, kBookworm},
    {"eu", "es", "apertium-eu-es", false},
    {"fr", "es", "apertium-fr-es"},
    {"fr", "ca", "apertium-fra-cat"},
    {"sr", "en", "apertium-hbs-eng"},
    {"hr", "en", "apertium-hbs-eng"},
    {"bs", "en", "apertium-hbs-eng"},
    {"sr", "mk", "apertium-hbs-mkd"},
    {"hr", "mk", "apertium-hbs-mkd"},
    {"bs", "mk", "apertium-hbs-mkd"},
    {"sr", "sl", "apertium-hbs-slv"},
    {"hr", "sl", "apertium-hbs-slv"},
    {"bs", "sl", "apertium-hbs-slv"},
    {"id", "ms", "apertium-ind-zlm"},
    {"is", "en", "apertium-isl-eng", false, kBookworm},
    {"is", "sv", "apertium-isl-swe"},
    {"mk", "bg", "apertium-mkd-bul"},
    {"mk", "en", "apertium-mkd-eng"},
    {"pt", "ca", "apertium-por-cat"},
    {"pt", "gl", "apertium-pt-gl"},
    {"ru", "uk", "apertium-rus-ukr"},
    {"es", "ca", "apertium-spa-cat"},
    {"es", "it", "apertium-spa-ita"},
    {"sv", "da", "apertium-swe-dan"},
    {"sv", "no", "apertium-swe-nor"},
});

// Turns the release into its bit in PairPackage::releases.
unsigned releaseBit(DebianRelease release) {
  switch (release) {
    case DebianRelease::bookworm:
      return kBookworm;
    case DebianRelease::trixie:
      return kTrixie;
  }
  // A value outside the enum gets 0, which matches no package.
  return 0;
}

// Counts the leading non-empty slots: {"bos","hbs","bs"} gives 3, and {"eng","en",""} gives 2.
std::span<const std::string_view> trimmed(const std::array<std::string_view, 3>& names) {
  std::size_t n = 0;
  while (n < names.size() && !names[n].empty()) ++n;
  return {names.data(), n};
}

}  // namespace

// The span points into the constant table, so it stays valid for the whole program.
std::span<const std::string_view> apertiumNames(std::string_view code) {
  for (const LangNames& l : kNames) {
    if (l.code == code) return trimmed(l.names);
  }
  return {};
}

std::optional<std::string> catalogueCode(std::string_view apertiumName) {
  // "eng_US" becomes "eng", and a name with no underscore is kept whole.
  const std::string_view base = apertiumName.substr(0, apertiumName.find('_'));
  // A name that is empty or starts with "_" has no base and gives nothing.
  if (base.empty()) return std::nullopt;
  for (const Alias& a : kAliases) {
    if (a.name == base) return std::string(a.code);
  }
  // Every name counts, not only the first: "spa" and "es" both give "es".
  for (const LangNames& l : kNames) {
    for (std::string_view name : trimmed(l.names)) {
      if (name == base) return std::string(l.code);
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> debianPairPackage(std::string_view lft, std::string_view rght,
                                                  DebianRelease release) {
  for (const PairPackage& p : kPackages) {
    // Packages the requested release lacks are skipped before the languages are compared.
    if ((p.releases & releaseBit(release)) == 0) continue;
    // For a one-way package only a-to-b matches: ("eu", "en") under bookworm finds apertium-eu-en,
    // while ("en", "eu") finds nothing.
    if ((p.a == lft && p.b == rght) || (p.bothWays && p.a == rght && p.b == lft)) {
      // The first listed package that fits wins.
      return p.package;
    }
  }
  return std::nullopt;
}

}  // namespace verbaloom
