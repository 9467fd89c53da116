#pragma once

#include <functional>
#include <optional>
#include <string>

namespace verbaloom {

// Receives text that another program hands over (the desktop's "send to translator"
// request) and gives it to the translator window.
class ServiceProvider {
 public:
  using Receiver = std::function<void(const std::string& text)>;

  // Where accepted texts go from now on. A text accepted before there was a receiver is
  // given to it now: the sender was told it was taken.
  void setReceiver(Receiver receiver);

  // `plainText` is the hand-off's plain text, if it carried any. Returns the error to give
  // back to the sender, or nothing when the text was accepted.
  std::optional<std::string> service(const std::optional<std::string>& plainText);

  const std::string& errorMessage() const { return errorMessage_; }

 private:
  std::string errorMessage_ = "Could not find the text for parsing.";
  Receiver receiver_;
  std::optional<std::string> waiting_;  // the latest text accepted before the receiver
};

}  // namespace verbaloom
