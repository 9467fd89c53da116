// The binding of the translator window's questions to the real clients.
#include "services/ServiceRequests.h"
#include "settings/DetectLanguage.h"

namespace verbaloom {

ServiceWork serviceRequest(const ServiceQuery& query) {
  const std::string& text = query.text;
  switch (query.service) {
    case Service::google:
      return googleRequest(text, query.source, query.target);
    case Service::yandex:
      // The dictionary looks a word up in a given pair; it has no detection.
      return query.singleWord && !isDetectLanguage(query.source)
                 ? yandexDicRequest(text, query.source, query.target)
                 : yandexStrRequest(text, query.source, query.target);
    case Service::microsoft:
      return mcrsfRequest(text, query.source, query.target);
    case Service::promt:
      return promtRequest(text, query.source, query.target);
    case Service::offline:
      return offlineRequest(text, query.source, query.target);
  }
  return {};
}

}  // namespace verbaloom
