#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "services/Http.h"

namespace verbaloom {

// One request on its own easy handle: a GET when `postBody` is null, else a POST of it
// with `headers`. Nothing when the transfer failed, timed out, outgrew kMaxReplyBytes or
// was cancelled through `stop`. Never throws.
std::optional<std::string> performRequest(const std::string& url, const HttpHeaders& headers,
                                          const std::string* postBody, std::stop_token stop);

}  // namespace verbaloom
