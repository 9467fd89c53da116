/*
 * Reference shapers built from plain literal rewrites and one tag-stripping regex. Each text
 * shaper applies its rewrites with naiveReplaceAll, removes every `<...>` with regexStripTags, and
 * may then replace the whole text with a fixed message when it finds a known marker. Rewrites that
 * insert `<` or `>` run before the strip, so the text they bracket is removed with the tags.
 * regexPromt instead reads fields from the JSON reply.
 */
#include "RegexShapers.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace verbaloom::reference {
namespace {

// When a shaper finds a marker, the whole result becomes one of these texts.
constexpr std::string_view kUnsupportedPair = "This  language pair is not currently supported";
constexpr std::string_view kRefusal = "Server Not Responding ...";
constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

const std::regex& tagPattern() {
  // The pattern is compiled once, on first use, and shared by every call.
  static const std::regex pattern("<[^>]+>");
  return pattern;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string regexStripTags(const std::string& text) {
  return std::regex_replace(text, tagPattern(), "");
}

std::string naiveReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  // An empty `from` returns the text unchanged. Without this check, find would keep matching at
  // the same place and the loop would never end.
  if (from.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // The search resumes after each hit, so matches never overlap: replacing "aa" with "b" in "aaa"
  // gives "ba".
  for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, start)) {
    out.append(text, start, hit - start);
    out.append(to);
    start = hit + from.size();
  }
  out.append(text, start);
  return out;
}

// For example, `[[["Hallo","Hello",null]]` becomes `Hallo","Hello",null]]`, then
// `Hallo<Hello",null]]`; the appended `>` closes that last tag, and stripping leaves `Hallo`.
std::string regexGoogle(std::string reply, std::string_view addressPrefix) {
  reply = naiveReplaceAll(reply, "[[[\"", "");
  reply = naiveReplaceAll(reply, "\",\"", "<");
  reply = naiveReplaceAll(reply, ",[\"", ">");
  reply += '>';
  reply = regexStripTags(reply);
  reply = naiveReplaceAll(reply, "\\n", "\n");
  // Both markers are checked after stripping. The address check comes second, so its message wins
  // when both are found.
  if (contains(reply, "[null,")) reply = kUnsupportedPair;
  if (contains(reply, addressPrefix)) reply = kRefusal;
  return reply;
}

std::string regexYandexStr(std::string reply) {
  return regexStripTags(naiveReplaceAll(reply, kXmlDeclaration, ""));
}

std::string regexYandexDic(std::string reply) {
  reply = naiveReplaceAll(reply, kXmlDeclaration, "");
  // Line breaks go in before the tags are stripped, while the example and translation boundaries
  // can still be seen.
  reply = naiveReplaceAll(reply, "<ex>", "\n<ex>");
  reply = naiveReplaceAll(reply, "</text><tr><text>", " \u25CF ");
  reply = naiveReplaceAll(reply, "<tr ", "\n<tr ");
  reply = naiveReplaceAll(reply, "<mean>", "\u279C");
  reply = naiveReplaceAll(reply, "<text>", " ");
  reply = naiveReplaceAll(reply, "</text>", " ");
  return regexStripTags(reply);
}

std::string regexMcrsf(std::string reply) {
  reply = regexStripTags(reply);
  if (contains(reply, "Argument ExceptionMethod:")) reply = kUnsupportedPair;
  return reply;
}

std::optional<std::string> regexPromt(std::string_view reply) {
  // Parsing does not throw. Malformed input gives a non-object value, so the function returns
  // nullopt.
  const auto json = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto d = json.find("d");
  if (d == json.end() || !d->is_object()) return std::nullopt;
  const auto noTags = d->find("resultNoTags");
  if (noTags == d->end() || !noTags->is_string()) return std::nullopt;
  const auto& noTagsText = noTags->get_ref<const std::string&>();
  // When resultNoTags is empty, the text comes from `result`, with `<br/>` turned into newlines.
  // Otherwise the commas in the plain text become newlines.
  if (noTagsText.empty()) {
    const auto result = d->find("result");
    if (result == d->end() || !result->is_string()) return std::nullopt;
    return std::regex_replace(result->get<std::string>(), std::regex("<br/>"), "\n");
  }
  return std::regex_replace(noTagsText, std::regex(","), "\n");
}

}  // namespace verbaloom::reference
