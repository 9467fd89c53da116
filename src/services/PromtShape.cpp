// PROMT answers {"d": {"result": ..., "resultNoTags": ...}}; the plain variant is used
// unless it is empty. simdjson rather than nlohmann-json here: the reply can be as long as
// the text, and this parser reads it at memory speed instead of a character at a time.
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "services/Shapers.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {

// The last member of that name, as a parser that keeps the last duplicate would see it.
std::optional<simdjson::dom::element> lastMember(simdjson::dom::object object,
                                                 std::string_view name) {
  std::optional<simdjson::dom::element> found;
  for (auto field : object) {
    if (field.key == name) found = field.value;
  }
  return found;
}

std::optional<std::string> stringOf(const std::optional<simdjson::dom::element>& element) {
  std::string_view text;
  if (!element || element->get(text) != simdjson::SUCCESS) return std::nullopt;
  return std::string(text);
}

}  // namespace

std::optional<std::string> shapePromt(std::string_view reply) {
  try {
    // Kept per thread so that repeated shaping reuses the parser's buffers.
    thread_local simdjson::dom::parser parser;
    const simdjson::padded_string padded(reply.data(), reply.size());
    simdjson::dom::element doc;
    if (const auto error = parser.parse(padded).get(doc); error != simdjson::SUCCESS) {
      diagnostic(std::string("error-") + simdjson::error_message(error));
      return std::nullopt;
    }
    simdjson::dom::object top;
    if (doc.get(top) != simdjson::SUCCESS) return std::nullopt;
    const auto member = lastMember(top, "d");
    simdjson::dom::object d;
    if (!member || member->get(d) != simdjson::SUCCESS) return std::nullopt;

    auto noTags = stringOf(lastMember(d, "resultNoTags"));
    if (noTags && noTags->empty()) {
      auto result = stringOf(lastMember(d, "result"));
      if (result) replaceAll(*result, "<br/>", "\n");
      return result;
    }
    if (noTags) replaceAll(*noTags, ",", "\n");
    return noTags;
  } catch (...) {
    // Out of memory on a huge reply: no translation rather than an escaping exception.
    return std::nullopt;
  }
}

}  // namespace verbaloom
