// PROMT answers {"d": {"result": ..., "resultNoTags": ...}}; the plain variant is used
// unless it is empty.
//
// Two JSON readers: simdjson reads an ordinary reply at memory speed (the reply can be as
// long as the text), and nlohmann-json settles whatever simdjson refuses. simdjson turns
// down some valid JSON (integers beyond 64 bits, nesting deeper than 1024), so its "no"
// is only taken as a hint; the parse error that is logged is nlohmann-json's.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "services/Shapers.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {

// What a reader made of the reply: whether it was JSON at all, and the member the
// translation comes from ("resultNoTags", or "result" when that is empty) if it has one.
struct Reading {
  bool parsed = false;
  std::optional<std::string> text;
  bool marked = false;  // taken from "result", whose line breaks are "<br/>"
};

// The last member of that name, as nlohmann-json keeps the last of duplicate keys.
std::optional<simdjson::dom::element> lastMember(simdjson::dom::object object,
                                                 std::string_view name) {
  std::optional<simdjson::dom::element> found;
  for (auto field : object) {
    if (field.key == name) found = field.value;
  }
  return found;
}

std::optional<std::string_view> stringOf(const std::optional<simdjson::dom::element>& element) {
  std::string_view text;
  if (!element || element->get(text) != simdjson::SUCCESS) return std::nullopt;
  return text;
}

Reading readFast(std::string_view reply) {
  // nlohmann-json skips a leading byte-order mark; simdjson leaves that to the caller.
  if (reply.starts_with("\xEF\xBB\xBF")) reply.remove_prefix(3);
  // Kept per thread so that repeated shaping reuses the parser's buffers.
  thread_local simdjson::dom::parser parser;
  const simdjson::padded_string padded(reply.data(), reply.size());
  simdjson::dom::element doc;
  Reading reading;
  if (parser.parse(padded).get(doc) != simdjson::SUCCESS) return reading;
  reading.parsed = true;
  simdjson::dom::object top;
  simdjson::dom::object d;
  if (doc.get(top) != simdjson::SUCCESS) return reading;
  const auto member = lastMember(top, "d");
  if (!member || member->get(d) != simdjson::SUCCESS) return reading;
  auto text = stringOf(lastMember(d, "resultNoTags"));
  if (text && text->empty()) {
    text = stringOf(lastMember(d, "result"));
    reading.marked = true;
  }
  if (text) reading.text = std::string(*text);
  return reading;
}

const std::string* stringOf(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

// The careful reading; logs the parse error when the reply is not JSON.
Reading readCarefully(std::string_view reply) {
  Reading reading;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(reply);
  } catch (const nlohmann::json::exception& e) {
    diagnostic(std::string("error-") + e.what());
    return reading;
  }
  reading.parsed = true;
  if (!doc.is_object()) return reading;
  const auto d = doc.find("d");
  if (d == doc.end() || !d->is_object()) return reading;
  const std::string* text = stringOf(*d, "resultNoTags");
  if (text != nullptr && text->empty()) {
    text = stringOf(*d, "result");
    reading.marked = true;
  }
  if (text != nullptr) reading.text = *text;
  return reading;
}

}  // namespace

std::optional<std::string> shapePromt(std::string_view reply) {
  try {
    Reading reading = readFast(reply);
    if (!reading.parsed) reading = readCarefully(reply);
    if (reading.text) {
      if (reading.marked) {
        replaceAll(*reading.text, "<br/>", "\n");
      } else {
        replaceAll(*reading.text, ",", "\n");
      }
    }
    return std::move(reading.text);
  } catch (...) {
    // Out of memory on a huge reply: no translation rather than an escaping exception.
    return std::nullopt;
  }
}

}  // namespace verbaloom
