// The dictionary entry is laid out by rewriting its tags into line breaks, a bullet and
// an arrow before the remaining markup is stripped.
#include <cstring>
#include <string>
#include <string_view>

#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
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

// The six rewrites in one pass. This equals applying them one after another over the
// whole text: every tag starts with "<" and holds no other "<" except the joined example
// (whose inner tags that rule consumes first), no inserted line feed splits a tag, and
// only one replacement forms a tag that a later rewrite matches (handled below).
std::string rewriteTags(const std::string& in) {
  std::string out;
  out.reserve(in.size() + in.size() / 8);
  const char* d = in.data();
  const std::size_t n = in.size();
  std::size_t r = 0;
  while (r < n) {
    const void* lt = std::memchr(d + r, '<', n - r);
    if (lt == nullptr) break;
    const auto p = static_cast<std::size_t>(static_cast<const char*>(lt) - d);
    out.append(d + r, p - r);
    const std::string_view rest(d + p, n - p);
    r = p + 1;
    bool rewritten = false;
    for (const auto& rw : kRewrites) {
      if (rest.starts_with(rw.tag)) {
        // The bullet's leading blank completes a "<tr" just before it into a variant tag,
        // which then starts its line like any other.
        if (&rw == &kRewrites[0] && std::string_view(out).ends_with("<tr")) {
          out.insert(out.size() - 3, 1, '\n');
        }
        out.append(rw.becomes);
        r = p + rw.tag.size();
        rewritten = true;
        break;
      }
    }
    if (!rewritten) out += '<';
  }
  out.append(d + r, n - r);
  return out;
}

}  // namespace

std::string shapeYandexDic(std::string reply) {
  // Separately first: removing the declaration can join text into a new tag.
  replaceAll(reply, kXmlDeclaration, "");
  std::string entry = rewriteTags(reply);
  stripTags(entry);
  return entry;
}

std::string yandex_dic(const std::string& str, const std::string& lft, const std::string& rght) {
  std::string entry;
  try {
    // Unlike the other clients, blanks are left as they are.
    std::string url = endpointBase(Endpoint::yandexDictionary) + "/api/v1/dicservice/lookup?key=";
    url.append(kKey).append("&text=").append(str).append("&lang=");
    url.append(lft).append("-").append(rght).append("&[format=plain]");
    entry = shapeYandexDic(httpGetTextOrEmpty(url));
  } catch (...) {
    entry.clear();
  }
  // Only a result with no characters at all falls back; a lone blank is an entry.
  if (entry.empty()) return yandex_str(str, lft, rght);
  return entry;
}

}  // namespace verbaloom
