// The PROMT client: the request runs on a worker thread and its completion hands the
// result back through a semaphore to the caller, which blocks like the other clients.
#include "services/JSONReq.h"

#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <utility>

#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/ReplyFailure.h"
#include "services/ServiceRequests.h"
#include "services/Shapers.h"
#include "settings/DetectLanguage.h"

namespace verbaloom {
namespace {

// Shared by the caller and the completion; held by both, so neither can see it vanish
// (the completion may still be inside release() when the caller wakes and returns).
struct PromtCall {
  std::binary_semaphore ready{0};
  std::optional<std::string> result;
};

std::string requestBody(const std::string& text, const std::string& lftLang,
                        const std::string& rhtLang) {
  // The service's own notation: unquoted keys, single-quoted strings. The apostrophe is
  // the one character of the prepared text that could end the string early.
  std::string prepared = text;
  replaceAll(prepared, "'", "\u2019");
  // Detection is the service's own switch, with "a" for the unknown source.
  const bool detecting = isDetectLanguage(lftLang);
  std::string body = "{dirCode:'";
  body.append(detecting ? std::string("a") : lftLang).append("-").append(rhtLang);
  body.append("',template:'General',text:'").append(prepared);
  body.append("',lang:'").append(rhtLang);
  body.append("',limit:3000,useAutoDetect:").append(detecting ? "true" : "false");
  body.append(",key:'',ts:'MainSite',tid:'',IsMobile:true}");
  return body;
}

const char* const kPromtPath = "/services/TranslationService.asmx/GetTranslateNew";

}  // namespace

ServiceWork promtRequest(const std::string& text, const std::string& lftLang,
                         const std::string& rhtLang) {
  return [url = endpointBase(Endpoint::promt) + kPromtPath,
          body = requestBody(text, lftLang, rhtLang)](std::stop_token stop) {
    // libcurl writes the Content-Length itself.
    const HttpHeaders headers = {{"Content-Type", "application/json"}};
    HttpReply reply = httpPostFetch(url, headers, body, std::move(stop));
    if (auto failed = failureOf(reply)) return *failed;
    if (reply.body.empty()) return TransResult::success({});
    std::optional<std::string> shaped = shapePromt(reply.body);
    if (!shaped) return TransResult::failure(Outcome::unreadable);
    return TransResult::success(std::move(*shaped));
  };
}

std::optional<std::string> JSONReq::promt(const std::string& text, const std::string& lftLang,
                                          const std::string& rhtLang) {
  std::shared_ptr<PromtCall> call;
  try {
    call = std::make_shared<PromtCall>();
    std::string body = requestBody(text, lftLang, rhtLang);
    const HttpHeaders headers = {{"Content-Type", "application/json"},
                                 {"Content-Length", std::to_string(body.size())}};
    const std::string url = endpointBase(Endpoint::promt) + kPromtPath;
    httpPostAsync(url, headers, std::move(body), [call](std::optional<std::string> reply) {
      try {
        if (reply) call->result = shapePromt(*reply);
      } catch (...) {
        call->result.reset();
      }
      call->ready.release();  // on every path, or the caller would wait for ever
    });
  } catch (...) {
    return std::nullopt;  // nothing was started
  }
  // The HTTP time-out bounds this wait: the completion always comes.
  call->ready.acquire();
  return std::move(call->result);
}

}  // namespace verbaloom
