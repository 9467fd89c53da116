// The offline service as a request the dispatch hands to a worker, like the online ones.
#include <utility>

#include "services/Offline.h"
#include "services/ServiceRequests.h"
#include "settings/DetectLanguage.h"

namespace verbaloom {

ServiceWork offlineRequest(const std::string& text, const std::string& lft,
                           const std::string& rght) {
  if (isDetectLanguage(lft)) {
    // Apertium translates from a known language only; the user has to name it.
    return [](const std::stop_token&) {
      TransResult r = TransResult::failure(Outcome::unavailable);
      r.text =
          "Offline translation cannot detect the language: choose the language of the "
          "text in place of \u201CDetect language\u201D.";
      return r;
    };
  }
  return [text, lft, rght](const std::stop_token& stop) {
    OfflineResult reply = offline(text, lft, rght, stop);
    switch (reply.kind) {
      case OfflineResult::Kind::translated:
        return TransResult::success(std::move(reply.text));
      case OfflineResult::Kind::notInstalled: {
        // A message, not a translation: never cached, so installing the pair works at once.
        TransResult r = TransResult::failure(Outcome::unavailable);
        r.text = std::move(reply.text);
        return r;
      }
      case OfflineResult::Kind::tooLong: {
        TransResult r = TransResult::failure(Outcome::tooLong);
        r.text = std::move(reply.text);
        return r;
      }
      case OfflineResult::Kind::failed:
        break;
    }
    TransResult r = TransResult::failure(Outcome::engineError);
    r.text = std::move(reply.text);
    return r;
  };
}

}  // namespace verbaloom
