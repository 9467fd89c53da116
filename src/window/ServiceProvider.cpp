#include "window/ServiceProvider.h"

#include <utility>

#include "settings/Diagnostics.h"

namespace verbaloom {

void ServiceProvider::setReceiver(Receiver receiver) {
  receiver_ = std::move(receiver);
  if (receiver_ && waiting_) receiver_(*std::exchange(waiting_, std::nullopt));
}

std::optional<std::string> ServiceProvider::service(const std::optional<std::string>& plainText) {
  // An empty text has nothing to translate, and with "copy trans" on it would only wipe
  // the user's clipboard; it is refused like a hand-off without text.
  if (!plainText || plainText->empty()) {
    diagnostic("service error");
    return errorMessage_;
  }
  if (receiver_)
    receiver_(*plainText);
  else
    waiting_ = *plainText;
  return std::nullopt;
}

}  // namespace verbaloom
