#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "services/TransResult.h"
#include "settings/Constants.h"

namespace verbaloom {

// The clients as two steps. The first, on the interface thread, reads the endpoint
// settings, builds the address and writes the trace line; the work it returns sends the
// request and shapes the reply on a worker thread, touching nothing shared. The work may
// be stopped through its token: an online request then ends as a failed connection, an
// offline one as a failure of the engine. Arguments as for the blocking clients of
// TransHTTP.h.
using ServiceWork = std::function<TransResult(std::stop_token)>;

// One question for one service, as the translator window asks it.
struct ServiceQuery {
  Service service;
  std::string text;  // prepared for a URL query; the offline service takes the user's text
  std::string source;
  std::string target;
  // The text as the user gave it has no blank: Yandex looks it up in its dictionary.
  bool singleWord = false;
};

// The request of the query's service: the one place that knows which client serves it.
ServiceWork serviceRequest(const ServiceQuery& query);

ServiceWork googleRequest(const std::string& str, const std::string& lft, const std::string& rght);
ServiceWork yandexStrRequest(const std::string& str, const std::string& lft,
                             const std::string& rght);
// Falls back to the translate API when the entry is empty or the lookup failed.
ServiceWork yandexDicRequest(const std::string& str, const std::string& lft,
                             const std::string& rght);
ServiceWork mcrsfRequest(const std::string& str, const std::string& lft, const std::string& rght);
ServiceWork promtRequest(const std::string& text, const std::string& lftLang,
                         const std::string& rhtLang);
// The offline service: `text` is the user's plain UTF-8 text, not a prepared URL query; the
// work runs Apertium on this machine and ends at its own time-out if not stopped before.
ServiceWork offlineRequest(const std::string& text, const std::string& lft,
                           const std::string& rght);

}  // namespace verbaloom
