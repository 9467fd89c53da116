#pragma once

#include <optional>
#include <string_view>

#include "services/HttpReply.h"
#include "services/TransResult.h"

namespace verbaloom {

// The failure an HTTP exchange stands for before any service's own format is looked at:
// the transfer failed, the service is limiting us, an error status, or a body that is not
// UTF-8. Nothing for a successful reply.
std::optional<TransResult> failureOf(const HttpReply& reply);

// Whether a non-empty body starts (after white space) with `opening`: the cheapest sign
// that it is the JSON or XML the service answers with rather than some other page.
bool opensWith(std::string_view body, char opening);

}  // namespace verbaloom
