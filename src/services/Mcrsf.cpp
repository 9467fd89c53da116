// Microsoft Translator V2: the translation is wrapped in one element; the service's error
// page is recognised by what its markup leaves behind.
#include <string>

#include "services/ClientText.h"
#include "services/Shapers.h"

namespace verbaloom {

std::string shapeMcrsf(std::string reply) {
  stripTags(reply);
  if (reply.find("Argument ExceptionMethod:") != std::string::npos) {
    reply = kUnsupportedPair;
  }
  return reply;
}

}  // namespace verbaloom
