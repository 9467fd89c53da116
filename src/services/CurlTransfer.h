#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "services/Http.h"
#include "services/HttpReply.h"

namespace verbaloom {

// One request on its own easy handle: a GET when `postBody` is null, else a POST of it
// with `headers`. The reply with its status whatever the status, or how the transfer
// failed (a reply over kMaxReplyBytes counts as unreadable, a cancelled one as no
// connection). Never throws.
HttpReply performTransfer(const std::string& url, const HttpHeaders& headers,
                          const std::string* postBody, std::stop_token stop);

// The body of performTransfer's reply whatever its status, or nothing when it failed.
std::optional<std::string> performRequest(const std::string& url, const HttpHeaders& headers,
                                          const std::string* postBody, std::stop_token stop);

}  // namespace verbaloom
