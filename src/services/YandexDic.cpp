// The dictionary entry is laid out by rewriting its tags into line breaks, a bullet and
// an arrow before the remaining markup is stripped.
#include <cstring>
#include <string>
#include <string_view>

#include "services/ByteScan.h"
#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/ReplyFailure.h"
#include "services/ServiceRequests.h"
#include "services/Shapers.h"
#include "services/TransHTTP.h"

namespace verbaloom {
namespace {

constexpr std::string_view kKey =
    "xchr.5.2.35805720D469524T.5q0g3w8w8i7k3j4d.cbefed2313782737eaeefb1957962694affbdd64";

struct Rewrite {
  std::string_view tag;
  std::string_view becomes;
};

// Tried in this order at each "<": the joined example first, as it begins with the plain
// "</text>".
constexpr Rewrite kRewrites[] = {
    {"</text><tr><text>", " \u25CF "},  // example and its translation, joined by a bullet
    {"<ex>", "\n<ex>"},                 // every usage example starts a line
    {"<tr ", "\n<tr "},                 // so does every variant (a tr with attributes)
    {"<mean>", "\u279C"},               // meanings follow an arrow
    {"<text>", " "},
    {"</text>", " "},
};
constexpr const Rewrite* kJoinedExample = &kRewrites[0];
constexpr const Rewrite* kExample = &kRewrites[1];
constexpr const Rewrite* kVariant = &kRewrites[2];

bool startsWith(std::string_view text, std::string_view part) {
  // Equal to text.starts_with(part); spelled out so that it compiles to a few compares
  // for the constant patterns instead of a memcmp call at every "<".
  if (text.size() < part.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (text[i] != part[i]) return false;
  }
  return true;
}

// The rewrite that starts at the "<" that begins `rest`, if any: the table order, tried
// by the character after the "<". Only the joined example and "</text>" share that
// character and a beginning, and the longer one comes first.
[[gnu::always_inline]] inline const Rewrite* rewriteAt(std::string_view rest) {
  const auto is = [&](std::size_t i) { return startsWith(rest, kRewrites[i].tag); };
  if (rest.size() < 4) return nullptr;
  switch (rest[1]) {
    case '/':
      return is(0) ? &kRewrites[0] : is(5) ? &kRewrites[5] : nullptr;
    case 'e':
      return is(1) ? &kRewrites[1] : nullptr;
    case 't':
      return is(2) ? &kRewrites[2] : is(4) ? &kRewrites[4] : nullptr;
    case 'm':
      return is(3) ? &kRewrites[3] : nullptr;
    default:
      return nullptr;
  }
}

// The six rewrites in one pass, appended to `out`. This equals applying them one after
// another over the whole text: every tag starts with "<" and holds no other "<" except the
// joined example (whose inner tags that rule consumes first), no inserted line feed splits
// a tag, and only one replacement forms a tag that a later rewrite matches (handled below).
void appendRewritten(std::string_view in, std::string& out) {
  std::size_t r = 0;
  while (r < in.size()) {
    const std::size_t p = in.find('<', r);
    if (p == std::string_view::npos) break;
    out.append(in.substr(r, p - r));
    const Rewrite* rw = rewriteAt(in.substr(p));
    if (rw == nullptr) {
      out += '<';
      r = p + 1;
      continue;
    }
    // The bullet's leading blank completes a "<tr" just before it into a variant tag,
    // which then starts its line like any other.
    if (rw == kJoinedExample && std::string_view(out).ends_with("<tr")) {
      out.insert(out.size() - 3, 1, '\n');
    }
    out.append(rw->becomes);
    r = p + rw->tag.size();
  }
  out.append(in.substr(r));
}

// Moves d[r..p) down to d[w..) and advances w. The text between tags is mostly a word or
// two, too short to be worth a memmove call: once the output trails the input by 16 bytes
// or more, a fixed 16 bytes are copied (the excess lands on input already consumed and is
// overwritten later).
void moveText(char* d, std::size_t n, std::size_t& w, std::size_t r, std::size_t p) {
  if (w == r) {
    w = p;
  } else if (p - r <= 16 && r - w >= 16 && n - r >= 16) {
    std::memcpy(d + w, d + r, 16);
    w += p - r;
  } else {
    std::memmove(d + w, d + r, p - r);
    w += p - r;
  }
}

// The rewrites and the tag strip in one pass over text[from..], written from the start of
// `text` behind the read position. On tag-dense XML most of the rewritten text would only
// be deleted again, so a "<" that the rewrites leave in place (or the one a variant's line
// feed puts before its "tr ") is held back, and the tag it opens is skipped up to the first
// ">" that the rewrites would leave: a literal one, or the end of a usage example's tag.
void layOut(std::string& text, std::size_t from) {
  char* d = text.data();
  const std::size_t n = text.size();
  std::size_t r = from;
  std::size_t w = 0;
  NextByte lt(d, n, '<');
  const auto put = [&](std::string_view s) {
    std::memcpy(d + w, s.data(), s.size());
    w += s.size();
  };
  while (true) {
    const std::size_t p = lt.from(r);
    moveText(d, n, w, r, p);
    r = p;
    if (p == n) break;
    const Rewrite* rw = rewriteAt(std::string_view(d + p, n - p));
    // Where the output stands before this "<", should the tag it opens never close.
    const std::size_t unclosedOut = w;
    bool empty = true;  // nothing between the held "<" and the read position yet
    // A line feed due before the held "<". It is written once the tag closes: until then
    // the tag's bytes may still be needed as they were.
    bool lineFeed = false;
    if (rw == nullptr) {
      r = p + 1;
    } else {
      r = p + rw->tag.size();
      if (rw == kExample) {
        put("\n");  // "<ex>" is a whole tag: only the line feed before it stays
        continue;
      }
      if (rw != kVariant) {
        put(rw->becomes);
        continue;
      }
      lineFeed = true;
      empty = false;
    }
    bool closed = false;
    while (true) {
      // The first "<" or ">", in one scan: a tag may be long.
      const std::size_t q = findEither(d, r, n, '<', '>');
      if (q == n) break;
      if (d[q] == '>') {
        if (empty && q == r) {
          // "<>" is no tag: the "<" stays and the ">" is read as text.
          d[w++] = '<';
        } else {
          r = q + 1;
        }
        closed = true;
        break;
      }
      // A "<" inside the tag: rewrites still apply there, as they consume ">" or (a usage
      // example) bring the one that closes the tag.
      empty = false;
      const Rewrite* inner = rewriteAt(std::string_view(d + q, n - q));
      if (inner == nullptr) {
        r = q + 1;
        continue;
      }
      r = q + inner->tag.size();
      if (inner == kExample) {
        closed = true;
        break;
      }
      // The held "<" followed by "tr" and a bullet becomes a variant: its line feed goes
      // before the "<" and so stays.
      if (inner == kJoinedExample && q == p + 3 && d[p + 1] == 't' && d[p + 2] == 'r') {
        lineFeed = true;
      }
    }
    if (!closed) {
      // No ">" follows, so nothing after this "<" is stripped: the rest stays as the
      // rewrites leave it.
      std::string rest;
      appendRewritten(std::string_view(d + p, n - p), rest);
      text.resize(unclosedOut);
      text += rest;
      return;
    }
    if (lineFeed) d[w++] = '\n';
  }
  text.resize(w);
}

// Where the declaration next occurs at or after `from`. memmem rather than
// std::string::find, which would stop at every "<" of the entry.
std::size_t findDeclaration(const std::string& text, std::size_t from) {
  const void* hit = ::memmem(text.data() + from, text.size() - from, kXmlDeclaration.data(),
                             kXmlDeclaration.size());
  return hit == nullptr ? std::string::npos
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace

std::string shapeYandexDic(std::string reply) {
  // Removing the declaration can join text into a new tag, so the layout must see the
  // text without it. A reply normally has one, at its start, and is then read from after it.
  std::size_t from = 0;
  const std::size_t first = findDeclaration(reply, 0);
  if (first == 0 && findDeclaration(reply, kXmlDeclaration.size()) == std::string::npos) {
    from = kXmlDeclaration.size();
  } else if (first != std::string::npos) {
    replaceAll(reply, kXmlDeclaration, "");
  }
  layOut(reply, from);
  return reply;
}

namespace {

std::string yandexDicAddress(const std::string& str, const std::string& lft,
                             const std::string& rght) {
  // Unlike the other clients, blanks are left as they are.
  std::string url = endpointBase(Endpoint::yandexDictionary) + "/api/v1/dicservice/lookup?key=";
  url.append(kKey).append("&text=").append(str).append("&lang=");
  url.append(lft).append("-").append(rght).append("&[format=plain]");
  return url;
}

}  // namespace

ServiceWork yandexDicRequest(const std::string& str, const std::string& lft,
                             const std::string& rght) {
  return [url = yandexDicAddress(str, lft, rght),
          fallback = yandexStrRequest(str, lft, rght)](std::stop_token stop) {
    HttpReply reply = httpFetch(url, stop);
    if (!failureOf(reply) && opensWith(reply.body, '<')) {
      std::string entry = shapeYandexDic(std::move(reply.body));
      if (!entry.empty()) return TransResult::success(std::move(entry));
    }
    // No entry, or the lookup failed: the translate API answers instead, and only its
    // failure is shown.
    return fallback(std::move(stop));
  };
}

std::string yandex_dic(const std::string& str, const std::string& lft, const std::string& rght) {
  std::string entry;
  try {
    entry = shapeYandexDic(httpGetTextOrEmpty(yandexDicAddress(str, lft, rght)));
  } catch (...) {
    entry.clear();
  }
  // Only a result with no characters at all falls back; a lone blank is an entry.
  if (entry.empty()) return yandex_str(str, lft, rght);
  return entry;
}

}  // namespace verbaloom
