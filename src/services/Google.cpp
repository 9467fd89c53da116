// Google's "single" endpoint answers with a JSON array, but the reply is cut apart as text:
// the translated segments are what survives four literal rewrites and the tag strip.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "services/ByteScan.h"
#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/ReplyFailure.h"
#include "services/ServiceRequests.h"
#include "services/Shapers.h"
#include "services/TransHTTP.h"
#include "settings/DetectLanguage.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {
constexpr std::string_view kRefused = "Server Not Responding ...";
constexpr std::string_view kSegmentEnd = "\",\"";
constexpr std::string_view kRecordStart = ",[\"";

// Both patterns are three characters; comparing them in line spares a memcmp call at every
// quote and comma.
bool startsAt(const char* d, std::size_t n, std::size_t i, std::string_view lit) {
  return n - i >= 3 && d[i] == lit[0] && d[i + 1] == lit[1] && d[i + 2] == lit[2];
}

// Where a record start becomes ">": its quote may instead open a segment end, and the
// segment ends are rewritten first. Neither rewrite can start inside the other's "," or
// "[", so this holds wherever the scan happens to be.
bool closesAt(const char* d, std::size_t n, std::size_t i) {
  return startsAt(d, n, i, kRecordStart) && !startsAt(d, n, i + 2, kSegmentEnd);
}

// Replaces the segment ends with "<" and the record starts with ">", appends ">" and strips
// the tags, in one pass that writes behind its read position. Doing it in turn would copy
// every record's tail twice only to delete it: here a "<" instead looks straight for the
// first thing that would have become ">" after it.
void cutSegments(std::string& text) {
  char* d = text.data();
  const std::size_t n = text.size();
  std::size_t r = 0;
  std::size_t w = 0;
  NextByte quote(d, n, '"');
  NextByte comma(d, n, ',');
  NextByte lt(d, n, '<');
  NextByte gt(d, n, '>');
  NextByte bracket(d, n, '[');
  const auto keep = [&](std::size_t to) {
    if (w != r) std::memmove(d + w, d + r, to - r);
    w += to - r;
    r = to;
  };
  // Whether the ">" appended after the text closed a tag and went with it.
  bool tailTaken = false;
  while (r < n) {
    const std::size_t p = std::min({quote.from(r), comma.from(r), lt.from(r)});
    keep(p);
    if (p == n) break;
    std::size_t open;  // where the tag's content starts
    if (d[p] == '<') {
      open = p + 1;
    } else if (d[p] == '"' && startsAt(d, n, p, kSegmentEnd)) {
      open = p + 3;
    } else if (d[p] == ',' && closesAt(d, n, p)) {
      d[w++] = '>';
      r = p + 3;
      continue;
    } else {
      d[w++] = d[p];
      r = p + 1;
      continue;
    }
    // The first ">" after the "<": a literal one, a record start, or the appended one.
    const std::size_t literal = gt.from(open);
    std::size_t close = literal;
    std::size_t after = literal == n ? n : literal + 1;
    for (std::size_t b = open;;) {
      const std::size_t k = bracket.from(b);
      if (k >= literal) break;
      // At k == open the character before is the "<" or the quote of a segment end, never
      // a ",", so no record start is taken from before the tag.
      if (d[k - 1] == ',' && closesAt(d, n, k - 1)) {
        close = k - 1;
        after = k + 2;
        break;
      }
      b = k + 1;
    }
    if (close == open) {
      // "<>" is no tag: the "<" stays and the ">" is read as text.
      d[w++] = '<';
      r = open;
      continue;
    }
    if (close == n) tailTaken = true;
    r = after;
  }
  text.resize(w);
  if (!tailTaken) text += '>';
}

// The address prefix starts with a letter that is common in text, where std::string::find
// would stop at every occurrence; memmem does not.
bool containsPrefix(std::string_view text, std::string_view prefix) {
  return ::memmem(text.data(), text.size(), prefix.data(), prefix.size()) != nullptr;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool isCompactGoogleReply(std::string_view reply) {
  std::size_t begin = 0;
  std::size_t end = reply.size();
  while (begin < end && isBlank(reply[begin])) ++begin;
  while (end > begin && isBlank(reply[end - 1])) --end;
  bool inString = false;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = reply[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character, a quote included
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (isBlank(c)) {
      return false;
    }
  }
  return true;
}

std::string shapeGoogle(std::string reply, std::string_view addressPrefix) {
  replaceAll(reply, "[[[\"", "");
  // The end of each translated segment opens a run that the strip deletes, and the start
  // of each later record closes it again.
  cutSegments(reply);
  replaceAll(reply, "\\n", "\n");
  if (reply.find("[null,") != std::string::npos) reply = kUnsupportedPair;
  // A page quoting our own request address is a refusal, not a translation.
  if (!addressPrefix.empty() && containsPrefix(reply, addressPrefix)) reply = kRefused;
  return reply;
}

namespace {

// The address with its trace line, and the prefix a refusal page would quote.
std::pair<std::string, std::string> googleAddress(const std::string& str, const std::string& lft,
                                                  const std::string& rght) {
  std::string prefix = endpointBase(Endpoint::google) + "/translate_a/single?client=";
  std::string url = prefix + "gtx&sl=" + lft + "&tl=" + rght + "&dt=t&q=" + str;
  replaceAll(url, " ", "%20");
  url += "&ie=UTF-8&oe=UTF-8";
  verboseDiagnostic("link " + url);
  return {std::move(url), std::move(prefix)};
}

}  // namespace

ServiceWork googleRequest(const std::string& str, const std::string& lft, const std::string& rght) {
  auto [address, replyPrefix] = googleAddress(str, lft, rght);
  const bool detecting = isDetectLanguage(lft);
  return
      [url = std::move(address), prefix = std::move(replyPrefix), detecting](std::stop_token stop) {
        HttpReply reply = httpFetch(url, std::move(stop));
        if (auto failed = failureOf(reply)) return *failed;
        if (reply.body.empty()) return TransResult::success({});
        if (!opensWith(reply.body, '[') || !isCompactGoogleReply(reply.body))
          return TransResult::failure(Outcome::unreadable);
        // Read before the shaping takes the reply apart.
        std::string detected = detecting ? googleDetectedSource(reply.body) : std::string();
        std::string text = shapeGoogle(std::move(reply.body), prefix);
        if (text == kRefused) return TransResult::failure(Outcome::rateLimited, reply.status);
        TransResult result = TransResult::success(std::move(text));
        result.detectedSource = std::move(detected);
        return result;
      };
}

std::string google(const std::string& str, const std::string& lft, const std::string& rght) {
  try {
    auto [url, prefix] = googleAddress(str, lft, rght);
    return shapeGoogle(httpGetTextOrEmpty(url), prefix);
  } catch (...) {
    return ">";  // what an empty reply shapes to
  }
}

}  // namespace verbaloom
