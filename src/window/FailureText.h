#pragma once

#include <string>

#include "services/TransResult.h"
#include "settings/Constants.h"

namespace verbaloom {

// The one line shown for a failed request: which service, what went wrong, what to do.
// `retryIn` is the time left (seconds) before a rate-limited service is asked again.
std::string failureMessage(Service service, const TransResult& result, double retryIn);

// Whether "Try again" can mend a failure of this kind: not a text over a limit, nor a pair
// not installed (installing it is what helps; the next request then works, nothing cached).
bool offersRetry(Outcome kind);

// "45 s", "3 min", "1 h": a wait as a person reads it, rounded up.
std::string waitText(double seconds);

}  // namespace verbaloom
