// Yandex Translate's XML reply: the translation is the character data of its elements.
#include <string>
#include <string_view>

#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/Shapers.h"
#include "services/TransHTTP.h"

namespace verbaloom {
namespace {
constexpr std::string_view kKey =
    "ahwyd.4.0.08386570N369824Y.4o3i4h6s0o4m2h6x.0123456789abcdef0123456789abcdef01234567";
}  // namespace

std::string shapeYandexStr(std::string reply) {
  replaceAll(reply, kXmlDeclaration, "");
  stripTags(reply);
  return reply;
}

std::string yandex_str(const std::string& str, const std::string& lft, const std::string& rght) {
  try {
    std::string text = str;
    replaceAll(text, " ", "%20");
    std::string url = endpointBase(Endpoint::yandexTranslate) + "/api/v1.5/tr/translate?key=";
    url.append(kKey).append("&text=").append(text).append("&lang=");
    url.append(lft).append("-").append(rght);
    return shapeYandexStr(httpGetTextOrEmpty(url));
  } catch (...) {
    return std::string();
  }
}

}  // namespace verbaloom
