#include "settings/DefaultsFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace verbaloom {

std::optional<DefaultsDocument> parseDefaultsDocument(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  DefaultsDocument out;
  for (const auto& [key, v] : json.items()) {
    if (v.is_boolean()) {
      out.values.emplace(key, v.get<bool>());
    } else if (v.is_number_integer()) {
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX) {
        out.values.emplace(key, static_cast<double>(v.get<std::uint64_t>()));
      } else {
        out.values.emplace(key, v.get<std::int64_t>());
      }
    } else if (v.is_number_float()) {
      out.values.emplace(key, v.get<double>());
    } else if (v.is_string()) {
      out.values.emplace(key, v.get<std::string>());
    } else {
      out.kept.emplace(key, v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
  return out;
}

std::optional<std::map<std::string, Value>> parseDefaults(std::string_view text) {
  auto document = parseDefaultsDocument(text);
  if (!document) return std::nullopt;
  return std::move(document->values);
}

std::string serializeDefaults(const std::map<std::string, Value>& values,
                              const std::map<std::string, std::string>& kept) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, text] : kept) {
    // Kept text came from the parser, so it parses; anything else is dropped, not fatal.
    auto member = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!member.is_discarded()) json[key] = std::move(member);
  }
  for (const auto& entry : values) {
    auto& slot = json[entry.first];
    std::visit(
        [&slot](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, double>) {
            // JSON has no NaN or infinity; keep the file readable rather than writing null.
            slot = std::isfinite(x) ? x : 0.0;
          } else {
            slot = x;
          }
        },
        entry.second);
  }
  // Invalid UTF-8 in a stored string is replaced rather than failing the whole write.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace verbaloom
