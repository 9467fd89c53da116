#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/DebianRelease.h"

namespace verbaloom {

// Where Apertium keeps its data: APERTIUM_DATADIR, as the engine's own tools read it, else
// the Debian location. Its "modes" folder holds one "<pair>.mode" file per installed
// direction, so a newly installed pair package is seen at the next request.
std::filesystem::path apertiumDataDir();

// The installed directions ("eng-spa", "spa-eng_US", ...), sorted; empty when the folder
// is missing.
std::vector<std::string> installedModes(const std::filesystem::path& modesDir);

// The installed direction that translates from `lft` to `rght` (catalogue codes): a plain
// "src-dst" before a regional variant of it.
std::optional<std::string> modeFor(const std::vector<std::string>& modes, std::string_view lft,
                                   std::string_view rght);

// What the user reads when no direction is installed for the pair, e.g. "No offline
// translation from English to German is installed. Installed: English → Spanish, Spanish →
// English.", followed by the package that would add it when the given Debian release has
// one (none named on another system).
std::string notInstalledMessage(std::string_view lft, std::string_view rght,
                                const std::vector<std::string>& modes,
                                std::optional<DebianRelease> release);

}  // namespace verbaloom
