// The dictionary entry is laid out by rewriting its tags into line breaks, a bullet and
// an arrow before the remaining markup is stripped.
#include <string>

#include "services/ClientText.h"
#include "services/Shapers.h"

namespace verbaloom {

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

}  // namespace verbaloom
