// Google's "single" endpoint answers with a JSON array, but the reply is cut apart as text:
// the translated segments are what survives four literal rewrites and the tag strip.
#include <string>
#include <string_view>

#include "services/ClientText.h"
#include "services/Shapers.h"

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

}  // namespace verbaloom
