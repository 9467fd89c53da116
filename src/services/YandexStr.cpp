// Yandex Translate's XML reply: the translation is the character data of its elements.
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
constexpr std::string_view kKey =
    "ahwyd.4.0.08386570N369824Y.4o3i4h6s0o4m2h6x.0123456789abcdef0123456789abcdef01234567";
}  // namespace

// Drops the XML declaration first and then the tags, so only the character data the elements hold
// is left as the translation.
std::string shapeYandexStr(std::string reply) {
  replaceAll(reply, kXmlDeclaration, "");
  stripTags(reply);
  return reply;
}

std::string yandexDetectedSource(std::string_view reply) {
  // Only the root element's own attributes: the translated text may quote anything.
  const std::size_t start = reply.find("<Translation");
  // No root element means no detected language: the caller gets an empty string.
  if (start == std::string_view::npos) return {};
  // The view ends just before the root's closing '>'; with no '>' at all, the length wraps and
  // substr keeps the rest of the reply.
  const std::string_view root = reply.substr(start, reply.find('>', start) - start);
  const std::size_t attribute = root.find(" lang=\"");
  if (attribute == std::string_view::npos) return {};
  // Seven is the length of ` lang="`, so the value starts at the language pair, e.g. `en-ru"` in
  // `<Translation code="200" lang="en-ru">`.
  const std::string_view value = root.substr(attribute + 7);
  const std::size_t dash = value.find('-');
  const std::size_t quote = value.find('"');
  // With `en-ru"` the dash is at 2 and the quote at 5, giving "en"; a value without a dash before
  // its quote, such as `ru"`, gives "".
  if (dash == std::string_view::npos || quote == std::string_view::npos || dash > quote) return {};
  return std::string(value.substr(0, dash));
}

namespace {

std::string yandexStrAddress(const std::string& str, const std::string& lft,
                             const std::string& rght) {
  std::string text = str;
  // Only spaces are escaped, e.g. "good day" is sent as "good%20day".
  replaceAll(text, " ", "%20");
  std::string url = endpointBase(Endpoint::yandexTranslate) + "/api/v1.5/tr/translate?key=";
  url.append(kKey).append("&text=").append(text).append("&lang=");
  // The target alone asks the service to detect the source.
  if (!isDetectLanguage(lft)) url.append(lft).append("-");
  url.append(rght);
  return url;
}

}  // namespace

ServiceWork yandexStrRequest(const std::string& str, const std::string& lft,
                             const std::string& rght) {
  // Decided here, outside the deferred work, so the lambda needs only the flag and the finished
  // address.
  const bool detecting = isDetectLanguage(lft);
  return [url = yandexStrAddress(str, lft, rght), detecting](std::stop_token stop) {
    HttpReply reply = httpFetch(url, std::move(stop));
    if (auto failed = failureOf(reply)) return *failed;
    if (reply.body.empty()) return TransResult::success({});
    if (!opensWith(reply.body, '<')) return TransResult::failure(Outcome::unreadable);
    // Read before the next line moves the body into shapeYandexStr, which would leave nothing to
    // search.
    std::string detected = detecting ? yandexDetectedSource(reply.body) : std::string();
    TransResult result = TransResult::success(shapeYandexStr(std::move(reply.body)));
    result.detectedSource = std::move(detected);
    return result;
  };
}

// Blocking variant: any exception along the way yields an empty string, never a throw.
std::string yandex_str(const std::string& str, const std::string& lft, const std::string& rght) {
  try {
    return shapeYandexStr(httpGetTextOrEmpty(yandexStrAddress(str, lft, rght)));
  } catch (...) {
    return std::string();
  }
}

}  // namespace verbaloom
