#pragma once

#include <optional>
#include <string>

namespace verbaloom {

// What one HTTP exchange ended with, kept apart from what a service's reply means.
struct HttpReply {
  enum class Failure {
    none,            // a reply arrived; `status` and `body` hold it
    noConnection,    // name not resolved, refused, unreachable, or the connection broke off
    timeout,         // no complete reply within the time-out
    unreadable,      // too large, or broken beyond what the transfer could take in
    requestTooLong,  // the request is longer than the HTTP library sends; nothing went out
  };

  Failure failure = Failure::none;
  long status = 0;
  std::string body;
  std::string contentType;  // as sent, or empty
  std::string finalUrl;     // after redirects
  // Seconds from the "Retry-After" header (either of its forms), when one was sent.
  std::optional<long> retryAfter;
};

}  // namespace verbaloom
