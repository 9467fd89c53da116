// Sorting HTTP replies into the failures a user can act on.
#include "services/ReplyFailure.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "services/TextPrep.h"

namespace verbaloom {
namespace {

bool containsNoCase(std::string_view text, std::string_view word) {
  const auto it =
      std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      });
  return it != text.end();
}

// Google sends a client it distrusts to its "sorry" page, which asks for a captcha. Only
// an HTML page is looked at: a translation of the word "captcha" comes as JSON or XML.
bool isRobotCheck(const HttpReply& reply) {
  if (reply.finalUrl.find("/sorry/") != std::string::npos) return true;
  if (!containsNoCase(reply.contentType, "html")) return false;
  return containsNoCase(reply.body, "captcha") || containsNoCase(reply.body, "not a robot") ||
         containsNoCase(reply.body, "unusual traffic");
}

}  // namespace

bool opensWith(std::string_view body, char opening) {
  const auto first = body.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  return first != std::string_view::npos && body[first] == opening;
}

std::optional<TransResult> failureOf(const HttpReply& reply) {
  switch (reply.failure) {
    case HttpReply::Failure::none:
      break;
    case HttpReply::Failure::noConnection:
      return TransResult::failure(Outcome::noConnection);
    case HttpReply::Failure::timeout:
      return TransResult::failure(Outcome::timeout);
    case HttpReply::Failure::unreadable:
      return TransResult::failure(Outcome::unreadable);
    case HttpReply::Failure::requestTooLong:
      return TransResult::failure(Outcome::tooLong);
  }
  // The server's own word that the address (414) or the request (413) is over its limit.
  if (reply.status == 414 || reply.status == 413)
    return TransResult::failure(Outcome::tooLong, reply.status);
  if (reply.status == 429 || isRobotCheck(reply)) {
    TransResult limited = TransResult::failure(Outcome::rateLimited, reply.status);
    limited.retryAfter = reply.retryAfter;
    return limited;
  }
  if (reply.status < 200 || reply.status >= 300) {
    return TransResult::failure(Outcome::httpError, reply.status);
  }
  if (!isValidUtf8(reply.body)) return TransResult::failure(Outcome::unreadable);
  return std::nullopt;
}

}  // namespace verbaloom
