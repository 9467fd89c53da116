// PROMT answers {"d": {"result": ..., "resultNoTags": ...}}; the plain variant is used
// unless it is empty.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/Shapers.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {

std::optional<std::string> stringMember(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<std::string> shapePromt(std::string_view reply) {
  try {
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(reply);
    } catch (const nlohmann::json::exception& e) {
      diagnostic(std::string("error-") + e.what());
      return std::nullopt;
    }
    if (!doc.is_object()) return std::nullopt;
    auto d = doc.find("d");
    if (d == doc.end() || !d->is_object()) return std::nullopt;

    auto noTags = stringMember(*d, "resultNoTags");
    if (noTags && noTags->empty()) {
      auto result = stringMember(*d, "result");
      if (result) replaceAll(*result, "<br/>", "\n");
      return result;
    }
    if (noTags) replaceAll(*noTags, ",", "\n");
    return noTags;
  } catch (const std::exception&) {
    // Out of memory on a huge reply: no translation rather than an escaping exception.
    return std::nullopt;
  }
}

}  // namespace verbaloom
