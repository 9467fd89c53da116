// Microsoft Translator V2: the translation is wrapped in one element; the service's error
// page is recognised by what its markup leaves behind.
#include <string>
#include <string_view>

#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/Shapers.h"
#include "services/TransHTTP.h"

namespace verbaloom {
namespace {
// The application identifier sent with every request.
constexpr std::string_view key1 = "0123456789ABCDEF0123456789ABCDEF01234567";
}  // namespace

std::string shapeMcrsf(std::string reply) {
  stripTags(reply);
  if (reply.find("Argument ExceptionMethod:") != std::string::npos) {
    reply = kUnsupportedPair;
  }
  return reply;
}

std::string mcrsf(const std::string& str, const std::string& lft, const std::string& rght) {
  try {
    std::string text = str;
    replaceAll(text, " ", "%20");
    std::string url = endpointBase(Endpoint::microsoft) + "/V2/Http.svc/Translate?appId=";
    url.append(key1).append("&text=").append(text);
    url.append("&from=").append(lft).append("&to=").append(rght);
    return shapeMcrsf(httpGetTextOrEmpty(url));
  } catch (...) {
    return std::string();
  }
}

}  // namespace verbaloom
