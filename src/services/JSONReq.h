#pragma once

#include <optional>
#include <string>

namespace verbaloom {

// The PROMT client: a POST on a worker thread whose completion hands the result back to
// the blocked caller. Nothing when the reply had no usable translation.
class JSONReq {
 public:
  std::optional<std::string> promt(const std::string& text, const std::string& lftLang,
                                   const std::string& rhtLang);
};

}  // namespace verbaloom
