#pragma once

#include <functional>
#include <optional>
#include <string>

namespace verbaloom {

// The seam through which the dispatch reaches the services: the program fills it with the
// real clients, tests with recorders.
struct TranslationClients {
  using Client =
      std::function<std::string(const std::string&, const std::string&, const std::string&)>;
  using OptionalClient = std::function<std::optional<std::string>(
      const std::string&, const std::string&, const std::string&)>;

  Client google;
  Client yandex_str;
  Client yandex_dic;
  Client mcrsf;
  OptionalClient promt;

  // The HTTP clients and one shared PROMT client object.
  static TranslationClients real();
};

}  // namespace verbaloom
