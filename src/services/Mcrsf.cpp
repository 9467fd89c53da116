// Microsoft Translator V2: the translation is wrapped in one element; the service's error
// page is recognised by what its markup leaves behind.
#include <string>
#include <string_view>
#include <utility>

#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/ReplyFailure.h"
#include "services/ServiceRequests.h"
#include "services/Shapers.h"
#include "services/TransHTTP.h"
#include "settings/DetectLanguage.h"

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

namespace {

std::string mcrsfAddress(const std::string& str, const std::string& lft, const std::string& rght) {
  std::string text = str;
  replaceAll(text, " ", "%20");
  std::string url = endpointBase(Endpoint::microsoft) + "/V2/Http.svc/Translate?appId=";
  url.append(key1).append("&text=").append(text);
  // Without "from" the service detects the source itself.
  if (!isDetectLanguage(lft)) url.append("&from=").append(lft);
  url.append("&to=").append(rght);
  return url;
}

}  // namespace

ServiceWork mcrsfRequest(const std::string& str, const std::string& lft, const std::string& rght) {
  return [url = mcrsfAddress(str, lft, rght)](std::stop_token stop) {
    HttpReply reply = httpFetch(url, std::move(stop));
    // The service answers a language pair it lacks with an exception page and an error
    // status; that is an answer to show, not a failure.
    if (reply.failure == HttpReply::Failure::none && reply.status >= 400 &&
        shapeMcrsf(reply.body) == kUnsupportedPair) {
      return TransResult::success(std::string(kUnsupportedPair));
    }
    if (auto failed = failureOf(reply)) return *failed;
    if (reply.body.empty()) return TransResult::success({});
    if (!opensWith(reply.body, '<')) return TransResult::failure(Outcome::unreadable);
    return TransResult::success(shapeMcrsf(std::move(reply.body)));
  };
}

std::string mcrsf(const std::string& str, const std::string& lft, const std::string& rght) {
  try {
    return shapeMcrsf(httpGetTextOrEmpty(mcrsfAddress(str, lft, rght)));
  } catch (...) {
    return std::string();
  }
}

}  // namespace verbaloom
