#pragma once

#include <optional>
#include <string>

namespace verbaloom {

// Receives text that another program hands over (the desktop's "send to translator"
// request) and leaves it in the "service go" mailbox of standardDefaults(); the translator
// window takes it from there.
class ServiceProvider {
 public:
  // `plainText` is the hand-off's plain text, if it carried any. Returns the error to give
  // back to the sender, or nothing when the text was accepted.
  std::optional<std::string> service(const std::optional<std::string>& plainText) const;

  const std::string& errorMessage() const { return errorMessage_; }

 private:
  std::string errorMessage_ = "Could not find the text for parsing.";
};

}  // namespace verbaloom
