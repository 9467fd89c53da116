#include "window/ServiceProvider.h"

#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "settings/Diagnostics.h"

namespace verbaloom {

std::optional<std::string> ServiceProvider::service(
    const std::optional<std::string>& plainText) const {
  // An empty text has nothing to translate, and with "copy trans" on it would only wipe
  // the user's clipboard; it is refused like a hand-off without text.
  if (!plainText || plainText->empty()) {
    diagnostic("service error");
    return errorMessage_;
  }
  standardDefaults().setString(service_go, *plainText);
  return std::nullopt;
}

}  // namespace verbaloom
