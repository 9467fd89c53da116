// The program's binding of the dispatch to the real services.
#include <memory>

#include "services/JSONReq.h"
#include "services/TransHTTP.h"
#include "window/TranslationClients.h"

namespace verbaloom {

TranslationClients TranslationClients::real() {
  // Qualified: inside the class the bare names are its members.
  TranslationClients clients;
  clients.google = &verbaloom::google;
  clients.yandex_str = &verbaloom::yandex_str;
  clients.yandex_dic = &verbaloom::yandex_dic;
  clients.mcrsf = &verbaloom::mcrsf;
  // One client object serves every PROMT request, as the window keeps one for its life.
  auto re = std::make_shared<JSONReq>();
  clients.promt = [re](const std::string& text, const std::string& lft, const std::string& rght) {
    return re->promt(text, lft, rght);
  };
  return clients;
}

}  // namespace verbaloom
