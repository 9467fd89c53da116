#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <utility>

namespace verbaloom {

// What one translation request came to: the display text of a reply, or the kind of
// failure, which is never shown or kept as if it were a translation.
enum class Outcome {
  ok,
  noConnection,  // name not resolved, refused, unreachable, broken off
  timeout,       // no answer within the request time-out
  rateLimited,   // HTTP 429, the "sorry" page, or a page asking to prove a human is there
  httpError,     // any other HTTP error status
  unreadable,    // a reply that is not in the service's format
  unavailable,   // the service cannot translate this pair; `text` says why and what would help
  engineError,   // the translator on this machine failed; `text` says how
  tooLong,       // the text is over a limit that asking again cannot change: the server's
                 // (`status` 414 or 413), the HTTP library's (0), or the engine's (`text`)
};

struct TransResult {
  Outcome kind = Outcome::ok;
  std::string text;                // ok: what to show (may be empty); else the service's own word
  long status = 0;                 // httpError, tooLong: the HTTP status
  std::optional<long> retryAfter;  // rateLimited: seconds the service asked for, if it did
  // ok: the source language the service detected, as its reply names it ("de", "zh-CN"),
  // when it was asked to detect and said; empty otherwise.
  std::string detectedSource;

  bool ok() const { return kind == Outcome::ok; }
  static TransResult success(std::string text) {
    TransResult r;
    r.text = std::move(text);
    return r;
  }
  static TransResult failure(Outcome kind, long status = 0) {
    TransResult r;
    r.kind = kind;
    r.status = status;
    return r;
  }
};

}  // namespace verbaloom
