#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Defaults.h"

namespace verbaloom {

// The on-disk form of the store, kept apart from the file handling so it can be fuzzed.
// parseDefaults gives nothing unless the text is a JSON object; members of other JSON types
// (null, arrays, objects) are skipped.
std::optional<std::map<std::string, Value>> parseDefaults(std::string_view text);
std::string serializeDefaults(const std::map<std::string, Value>& values);

}  // namespace verbaloom
