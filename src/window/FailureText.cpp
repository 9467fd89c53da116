/*
 * Builds the text shown for a failed request. waitText turns seconds into a rounded-up wait,
 * offersRetry sorts outcome kinds into retryable and final ones, and failureMessage picks one
 * sentence per outcome using the service's name.
 */
#include "window/FailureText.h"

#include <cmath>

#include "services/Http.h"

namespace verbaloom {

std::string waitText(double seconds) {
  // Clamped to at least 1 second, then rounded up. For example, 0.2 gives "1 s", 89.5 gives 90 and
  // so "2 min" (ceil of 1.5), and 3601 gives "2 h".
  const double s = std::ceil(std::max(seconds, 1.0));
  if (s < 90) return std::to_string(static_cast<long>(s)) + " s";
  if (s < 3600) return std::to_string(static_cast<long>(std::ceil(s / 60))) + " min";
  return std::to_string(static_cast<long>(std::ceil(s / 3600))) + " h";
}

bool offersRetry(Outcome kind) {
  switch (kind) {
    case Outcome::ok:
    case Outcome::unavailable:
    case Outcome::tooLong:
      return false;
    case Outcome::noConnection:
    case Outcome::timeout:
    case Outcome::rateLimited:
    case Outcome::httpError:
    case Outcome::unreadable:
    case Outcome::engineError:
      return true;
  }
  // Reached only for a value outside the listed outcomes.
  return false;
}

std::string failureMessage(Service service, const TransResult& result, double retryIn) {
  const std::string name = serviceName(service);
  switch (result.kind) {
    case Outcome::ok:
      break;
    case Outcome::noConnection:
      return "Cannot reach " + name + ". Check the network connection.";
    case Outcome::timeout:
      // The HTTP timeout count is divided by 1000 before being formatted.
      return name + " did not answer within " +
             waitText(static_cast<double>(httpTimeout().count()) / 1000.0) + ".";
    case Outcome::rateLimited:
      return name + " is limiting requests from this computer. Trying again in " +
             waitText(retryIn) + ".";
    case Outcome::httpError:
      return name + " answered with an error (HTTP " + std::to_string(result.status) + ").";
    case Outcome::unreadable:
      return name + " sent a reply that could not be read.";
    case Outcome::unavailable:
      // The result's own text is shown as it is.
      return result.text;
    case Outcome::engineError: {
      // The engine's own sentence, continued: "Offline translation failed: the ..."
      std::string detail = result.text;
      // An ASCII capital at the start is lowered, so "The model…" reads on as "the model…" after
      // the colon.
      if (!detail.empty() && detail[0] >= 'A' && detail[0] <= 'Z') detail[0] += 'a' - 'A';
      return name + " translation failed: " + detail + " Try again, or choose an online service.";
    }
    case Outcome::tooLong: {
      // A text in the result takes precedence over the built sentence.
      if (!result.text.empty()) return result.text;
      const std::string opening = "The text is too long for " + name + ": ";
      const std::string closing = " Translate a shorter part.";
      // Only statuses 414 and 413 get their own wording, and any other status falls through to the
      // last sentence.
      if (result.status == 414)
        return opening + "the service refuses a request address this long (HTTP 414)." + closing;
      if (result.status == 413)
        return opening + "the service refuses a request this large (HTTP 413)." + closing;
      return opening + "its request address is longer than the HTTP library sends." + closing;
    }
  }
  // An ok outcome yields an empty string.
  return {};
}

}  // namespace verbaloom
