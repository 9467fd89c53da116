// Google names the language it detected in its reply's third member:
// [[["Hallo","Hello",null,null,10]],null,"en",...]. The display text is cut from the reply
// as text elsewhere; this reads the reply as the JSON it is.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "services/Shapers.h"

namespace verbaloom {

std::string googleDetectedSource(std::string_view reply) {
  try {
    const nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
    if (!doc.is_array() || doc.size() < 3 || !doc[2].is_string()) return {};
    return doc[2].get<std::string>();
  } catch (...) {
    // Out of memory on a huge reply: the translation still shows, without the language.
    return {};
  }
}

}  // namespace verbaloom
