#include "window/FailureText.h"

#include <cmath>

#include "services/Http.h"

namespace verbaloom {

std::string waitText(double seconds) {
  const double s = std::ceil(std::max(seconds, 1.0));
  if (s < 90) return std::to_string(static_cast<long>(s)) + " s";
  if (s < 3600) return std::to_string(static_cast<long>(std::ceil(s / 60))) + " min";
  return std::to_string(static_cast<long>(std::ceil(s / 3600))) + " h";
}

std::string failureMessage(Service service, const TransResult& result, double retryIn) {
  const std::string name = serviceName(service);
  switch (result.kind) {
    case Outcome::ok:
      break;
    case Outcome::noConnection:
      return "Cannot reach " + name + ". Check the network connection.";
    case Outcome::timeout:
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
      return result.text;
    case Outcome::engineError: {
      // The engine's own sentence, continued: "Offline translation failed: the ..."
      std::string detail = result.text;
      if (!detail.empty() && detail[0] >= 'A' && detail[0] <= 'Z') detail[0] += 'a' - 'A';
      return name + " translation failed: " + detail + " Try again, or choose an online service.";
    }
  }
  return {};
}

}  // namespace verbaloom
