/*
 * Turns the bytes of a property list into its two entries, then into the start-up decision.
 * parseVersionList hands the bytes to libplist and holds the root in a PlistPtr, so the tree is
 * freed on every return. The two helpers yield nothing for a key that is missing or holds another
 * type. versionGate stores the review flag before it looks at the version.
 */
#include "app/VersionList.h"

#include <plist/plist.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>

#include "settings/Constants.h"

namespace verbaloom {

namespace {

// Deleter for PlistPtr: frees the whole tree from its root.
struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

std::optional<std::string> stringEntry(plist_t dict, const std::string& key) {
  plist_t node = plist_dict_get_item(dict, key.c_str());
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  std::uint64_t length = 0;
  const char* text = plist_get_string_ptr(node, &length);
  if (text == nullptr) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(length));
}

std::optional<bool> boolEntry(plist_t dict, const std::string& key) {
  plist_t node = plist_dict_get_item(dict, key.c_str());
  if (node == nullptr || plist_get_node_type(node) != PLIST_BOOLEAN) return std::nullopt;
  std::uint8_t value = 0;
  plist_get_bool_val(node, &value);
  return value != 0;
}

}  // namespace

std::optional<VersionList> parseVersionList(std::string_view bytes) {
  // plist_from_memory takes a 32-bit length, so a larger buffer is refused here rather than cut
  // short by the cast below.
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  plist_t raw = nullptr;
#ifdef VERBALOOM_PLIST_FROM_MEMORY_FORMAT
  plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw, nullptr);
#else
  plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
#endif
  const PlistPtr root(raw);
  // Bytes that do not parse leave raw null; a root that is an array or a string does not count as
  // a list either.
  if (!root || plist_get_node_type(raw) != PLIST_DICT) return std::nullopt;
  return VersionList{stringEntry(raw, currentVersionField), boolEntry(raw, reviewKey)};
}

GateOutcome versionGate(const std::optional<VersionList>& list, const std::string& realVers,
                        Defaults& defaults) {
  if (!list) return GateOutcome::noConnection;
  if (!list->isReview) std::cerr << "version list: no boolean \"" << reviewKey << "\"\n";
  defaults.setBool(reviewKey, list->isReview.value_or(false));
  if (!list->currentVersion) {
    std::cerr << "version list: no string \"" << currentVersionField << "\"\n";
    return GateOutcome::unsupported;
  }
  // Compared as plain strings, so a list saying "1.2" gives unsupported for a build of "1.2.0".
  return *list->currentVersion == realVers ? GateOutcome::run : GateOutcome::unsupported;
}

}  // namespace verbaloom
