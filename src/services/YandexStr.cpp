// Yandex Translate's XML reply: the translation is the character data of its elements.
#include <string>

#include "services/ClientText.h"
#include "services/Shapers.h"

namespace verbaloom {

std::string shapeYandexStr(std::string reply) {
  replaceAll(reply, kXmlDeclaration, "");
  stripTags(reply);
  return reply;
}

}  // namespace verbaloom
