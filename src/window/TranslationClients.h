#pragma once

#include <functional>
#include <string>

#include "services/ServiceRequests.h"

namespace verbaloom {

// Which client a request goes to (Yandex has two). The offline client takes the user's
// text as it is; the others take it prepared for a URL query.
enum class ClientKind { google, yandex_str, yandex_dic, mcrsf, promt, offline };

// The seam through which the dispatch reaches the services: the program fills it with the
// real clients, tests with recorders. `request` runs on the interface thread and returns
// the work that a RequestRunner then performs on a worker.
struct TranslationClients {
  using Request = std::function<ServiceWork(ClientKind client, const std::string& str,
                                            const std::string& lft, const std::string& rght)>;

  Request request;

  // The HTTP clients and the offline translator.
  static TranslationClients real();
};

}  // namespace verbaloom
