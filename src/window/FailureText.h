#pragma once

#include <string>

#include "services/TransResult.h"
#include "settings/Constants.h"

namespace verbaloom {

// The one line shown for a failed request: which service, what went wrong, what to do.
// `retryIn` is the time left (seconds) before a rate-limited service is asked again.
std::string failureMessage(Service service, const TransResult& result, double retryIn);

// "45 s", "3 min", "1 h": a wait as a person reads it, rounded up.
std::string waitText(double seconds);

}  // namespace verbaloom
