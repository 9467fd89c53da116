#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Defaults.h"

namespace verbaloom {

// The on-disk form of the store, kept apart from the file handling so it can be fuzzed.
// The file is one JSON object. Its members of the store's value types become values; every
// other member (null, arrays, objects) is kept as its JSON text, so that a write by this
// program gives back what another version or the user put there.
struct DefaultsDocument {
  std::map<std::string, Value> values;
  std::map<std::string, std::string> kept;
};

// Nothing unless the text is a JSON object.
std::optional<DefaultsDocument> parseDefaultsDocument(std::string_view text);
std::optional<std::map<std::string, Value>> parseDefaults(std::string_view text);
// A value and a kept member under one key: the value wins.
std::string serializeDefaults(const std::map<std::string, Value>& values,
                              const std::map<std::string, std::string>& kept = {});

}  // namespace verbaloom
