#pragma once

#include <functional>

#include "services/ServiceRequests.h"

namespace verbaloom {

// The seam through which the dispatch reaches the services: the program fills it with the
// real clients, tests with recorders. `request` runs on the interface thread and returns
// the work that a RequestRunner then performs on a worker.
struct TranslationClients {
  using Request = std::function<ServiceWork(const ServiceQuery& query)>;

  Request request;

  // The HTTP clients and the offline translator.
  static TranslationClients real() { return {serviceRequest}; }
};

}  // namespace verbaloom
