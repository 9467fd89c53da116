#include "settings/DefaultsFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace verbaloom {

std::optional<std::map<std::string, Value>> parseDefaults(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  std::map<std::string, Value> out;
  for (const auto& [key, v] : json.items()) {
    if (v.is_boolean()) {
      out.emplace(key, v.get<bool>());
    } else if (v.is_number_integer()) {
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX) {
        out.emplace(key, static_cast<double>(v.get<std::uint64_t>()));
      } else {
        out.emplace(key, v.get<std::int64_t>());
      }
    } else if (v.is_number_float()) {
      out.emplace(key, v.get<double>());
    } else if (v.is_string()) {
      out.emplace(key, v.get<std::string>());
    }
  }
  return out;
}

std::string serializeDefaults(const std::map<std::string, Value>& values) {
  nlohmann::json json = nlohmann::json::object();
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
