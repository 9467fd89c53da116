#pragma once

#include <cstdint>
#include <string>

namespace verbaloom {

// One translation the window showed. The same text, service and pair shown again is the
// same entry, with the later time and a higher count.
struct HistoryEntry {
  std::int64_t id = 0;    // given by the store
  std::int64_t time = 0;  // when last shown, milliseconds since the epoch
  std::int64_t count = 1;
  std::string text;
  std::string result;
  std::string service;  // its display name, "Google", ...
  std::string source;   // language codes
  std::string target;
  std::string way;  // how the text came: "typed", "copied", "hotkey", "hand-off"

  bool operator==(const HistoryEntry&) const = default;
};

}  // namespace verbaloom
