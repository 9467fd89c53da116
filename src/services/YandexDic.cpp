// The dictionary entry is laid out by rewriting its tags into line breaks, a bullet and
// an arrow before the remaining markup is stripped.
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
}  // namespace

std::string shapeYandexDic(std::string reply) {
  replaceAll(reply, kXmlDeclaration, "");
  replaceAll(reply, "<ex>", "\n<ex>");
  // Must run before the <text> rewrites below, which would break its pattern.
  replaceAll(reply, "</text><tr><text>", " \u25CF ");
  // Only variants carry attributes, so the bare <tr> inside examples starts no line.
  replaceAll(reply, "<tr ", "\n<tr ");
  replaceAll(reply, "<mean>", "\u279C");
  replaceAll(reply, "<text>", " ");
  replaceAll(reply, "</text>", " ");
  stripTags(reply);
  return reply;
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
