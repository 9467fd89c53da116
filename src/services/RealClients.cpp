// The program's binding of the dispatch to the real services.
#include "services/ServiceRequests.h"
#include "window/TranslationClients.h"

namespace verbaloom {

TranslationClients TranslationClients::real() {
  TranslationClients clients;
  clients.request = [](ClientKind client, const std::string& str, const std::string& lft,
                       const std::string& rght) -> ServiceWork {
    switch (client) {
      case ClientKind::google:
        return googleRequest(str, lft, rght);
      case ClientKind::yandex_str:
        return yandexStrRequest(str, lft, rght);
      case ClientKind::yandex_dic:
        return yandexDicRequest(str, lft, rght);
      case ClientKind::mcrsf:
        return mcrsfRequest(str, lft, rght);
      case ClientKind::promt:
        return promtRequest(str, lft, rght);
      case ClientKind::offline:
        return offlineRequest(str, lft, rght);
    }
    return {};
  };
  return clients;
}

}  // namespace verbaloom
