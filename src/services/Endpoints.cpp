// Built-in hosts of the services, each with a settings key as an escape hatch (a mirror,
// or a loopback server in tests).
#include "services/Endpoints.h"

#include <string>

#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom {
namespace {

struct EndpointEntry {
  const std::string* key;
  const char* builtIn;
};

EndpointEntry entryOf(Endpoint endpoint) {
  switch (endpoint) {
    case Endpoint::google:
      return {&googleEndpointKey, "https://translate.googleapis.com"};
    case Endpoint::yandexTranslate:
      return {&yandexTranslateEndpointKey, "https://translate.yandex.net"};
    case Endpoint::yandexDictionary:
      return {&yandexDictionaryEndpointKey, "https://dictionary.yandex.net"};
    case Endpoint::microsoft:
      return {&microsoftEndpointKey, "https://api.microsofttranslator.com"};
    case Endpoint::promt:
      return {&promtEndpointKey, "https://www.online-translator.com"};
    case Endpoint::versionList:
      break;
  }
  // No list is published unless the build names one.
  return {&versionListKey, VERBALOOM_VERSION_LIST_URL};
}

}  // namespace

std::string endpointBase(Endpoint endpoint) {
  const EndpointEntry entry = entryOf(endpoint);
  std::string base = standardDefaults().stringForKey(*entry.key).value_or("");
  if (base.empty()) return entry.builtIn;
  // A base written with a trailing slash would otherwise double the path's own slash.
  if (endpoint != Endpoint::versionList) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
  }
  return base;
}

}  // namespace verbaloom
