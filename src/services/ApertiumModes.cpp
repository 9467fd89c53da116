/*
 * Finds and describes installed Apertium translation directions. installedModes lists a folder's
 * mode files in sorted order, modeFor searches that list for a catalogue language pair using the
 * names from apertiumNames, and notInstalledMessage turns the same list into readable text with an
 * optional Debian package hint.
 */
#include "services/ApertiumModes.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "services/ApertiumCodes.h"
#include "settings/Constants.h"

namespace verbaloom {
namespace {

struct Direction {
  std::string_view src;
  std::string_view dst;
};

// "eng-spa_US" -> {"eng", "spa_US"}; nothing for names that are not one pair of languages.
std::optional<Direction> splitMode(std::string_view mode) {
  const std::size_t dash = mode.find('-');
  // A dash at either end, or no dash, is refused: "-spa", "eng-" and "engspa" give nothing.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == mode.size()) return std::nullopt;
  // A second dash, as in "eng-spa-x", is refused too.
  if (mode.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  return Direction{mode.substr(0, dash), mode.substr(dash + 1)};
}

std::string_view base(std::string_view name) {
  return name.substr(0, name.find('_'));
}

bool contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The catalogue name of a code; the first record wins where two share one ("zh").
std::string languageName(std::string_view code) {
  for (const Language& r : languageCatalogue) {
    if (r.code == code) return std::string(r.name);
  }
  // A code missing from the catalogue is shown as itself.
  return std::string(code);
}

// A direction as the user reads it: catalogue names where the catalogue has the language,
// Apertium's code where it has not.
std::string describe(const Direction& d) {
  auto side = [](std::string_view name) {
    const auto code = catalogueCode(name);
    // An unknown Apertium name is shown without its variant: "xyz_A" reads "xyz".
    return code ? languageName(*code) : std::string(base(name));
  };
  return side(d.src) + " \u2192 " + side(d.dst);
}

}  // namespace

std::filesystem::path apertiumDataDir() {
  const char* dir = std::getenv("APERTIUM_DATADIR");
  // An empty APERTIUM_DATADIR counts as unset.
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path("/usr/share/apertium");
}

std::vector<std::string> installedModes(const std::filesystem::path& modesDir) {
  std::vector<std::string> modes;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the loop just ends
  // early.
  for (std::filesystem::directory_iterator it(modesDir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.extension() == ".mode") modes.push_back(p.stem().string());
  }
  // Sorted so that modeFor can binary-search for the plain names.
  std::sort(modes.begin(), modes.end());
  return modes;
}

std::optional<std::string> modeFor(const std::vector<std::string>& modes, std::string_view lft,
                                   std::string_view rght) {
  const auto srcNames = apertiumNames(lft);
  const auto dstNames = apertiumNames(rght);
  // Preferred names come first: for "en" to "es" it tries eng-spa, eng-es, en-spa and en-es, in
  // that order.
  for (std::string_view src : srcNames) {
    for (std::string_view dst : dstNames) {
      std::string plain = std::string(src) + "-" + std::string(dst);
      if (std::binary_search(modes.begin(), modes.end(), plain)) return plain;
    }
  }
  // Reached only when no plain name is installed: the first variant in sorted order whose bases
  // match, such as "eng-spa_US", is used.
  for (const std::string& mode : modes) {
    const auto d = splitMode(mode);
    if (d && contains(srcNames, base(d->src)) && contains(dstNames, base(d->dst))) return mode;
  }
  return std::nullopt;
}

std::string notInstalledMessage(std::string_view lft, std::string_view rght,
                                const std::vector<std::string>& modes,
                                std::optional<DebianRelease> release) {
  std::vector<std::string> installed;
  for (const std::string& mode : modes) {
    const auto d = splitMode(mode);
    if (!d) continue;
    std::string text = describe(*d);
    // Variants of one direction describe alike, so each text is kept once.
    if (std::find(installed.begin(), installed.end(), text) == installed.end()) {
      installed.push_back(std::move(text));
    }
  }
  std::string msg = "No offline translation from " + languageName(lft) + " to " +
                    languageName(rght) + " is installed. Installed: ";
  if (installed.empty()) msg += "none";
  for (std::size_t i = 0; i < installed.size(); ++i) {
    if (i > 0) msg += ", ";
    msg += installed[i];
  }
  msg += ".";
  // Without a known release, no package is named.
  const auto package = release ? debianPairPackage(lft, rght, *release) : std::nullopt;
  if (package) {
    msg += " The Debian package " + std::string(*package) + " adds it.";
  }
  return msg;
}

}  // namespace verbaloom
