#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/Defaults.h"

namespace verbaloom {

// The two entries of the version property list that the program uses.
struct VersionList {
  std::optional<std::string> currentVersion;  // "current version", when a string
  std::optional<bool> isReview;               // "isReview", when a boolean
};

// A property list in XML or binary form whose root is a dictionary; nothing otherwise.
std::optional<VersionList> parseVersionList(std::string_view bytes);

enum class GateOutcome { run, noConnection, unsupported };

// The start-up decision. A readable list always stores "isReview" first (false when the
// list has no boolean there), so the store's first change notification applies the
// settings to the window whatever follows. A list without a "current version" string
// cannot vouch for this build and counts as not supporting it.
GateOutcome versionGate(const std::optional<VersionList>& list, const std::string& realVers,
                        Defaults& defaults);

}  // namespace verbaloom
