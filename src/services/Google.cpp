// Google's "single" endpoint answers with a JSON array, but the reply is cut apart as text:
// the translated segments are what survives four literal rewrites and the tag strip.
#include <string>
#include <string_view>

#include "services/ClientText.h"
#include "services/Endpoints.h"
#include "services/Http.h"
#include "services/Shapers.h"
#include "services/TransHTTP.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {
constexpr std::string_view kRefused = "Server Not Responding ...";
}  // namespace

std::string shapeGoogle(std::string reply, std::string_view addressPrefix) {
  replaceAll(reply, "[[[\"", "");
  // The end of each translated segment opens a run that the strip below deletes, and the
  // start of each later record closes it again.
  replaceAll(reply, "\",\"", "<");
  replaceAll(reply, ",[\"", ">");
  reply += '>';
  stripTags(reply);
  replaceAll(reply, "\\n", "\n");
  if (reply.find("[null,") != std::string::npos) reply = kUnsupportedPair;
  // A page quoting our own request address is a refusal, not a translation.
  if (!addressPrefix.empty() && reply.find(addressPrefix) != std::string::npos) {
    reply = kRefused;
  }
  return reply;
}

std::string google(const std::string& str, const std::string& lft, const std::string& rght) {
  try {
    const std::string prefix = endpointBase(Endpoint::google) + "/translate_a/single?client=";
    std::string url = prefix + "gtx&sl=" + lft + "&tl=" + rght + "&dt=t&q=" + str;
    replaceAll(url, " ", "%20");
    url += "&ie=UTF-8&oe=UTF-8";
    diagnostic("link " + url);
    return shapeGoogle(httpGetTextOrEmpty(url), prefix);
  } catch (...) {
    return ">";  // what an empty reply shapes to
  }
}

}  // namespace verbaloom
