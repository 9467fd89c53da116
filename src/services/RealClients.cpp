// The binding of the translator window's questions to the real clients.
#include "services/ServiceRequests.h"

namespace verbaloom {

ServiceWork serviceRequest(const ServiceQuery& query) {
  const std::string& text = query.text;
  switch (query.service) {
    case Trans::ggle:
      return googleRequest(text, query.source, query.target);
    case Trans::yandx:
      return query.singleWord ? yandexDicRequest(text, query.source, query.target)
                              : yandexStrRequest(text, query.source, query.target);
    case Trans::mcrsft:
      return mcrsfRequest(text, query.source, query.target);
    case Trans::prmt:
      return promtRequest(text, query.source, query.target);
    case Trans::offln:
      return offlineRequest(text, query.source, query.target);
  }
  return {};
}

}  // namespace verbaloom
