#pragma once

#include <cstddef>
#include <string>

namespace verbaloom::bench {

// Service replies of a chosen size, shaped like the real ones: many segment records for
// Google, text elements for Yandex, dictionary entries, one Microsoft string element, one
// PROMT JSON object, and the degenerate reply made of a single tag. The same size and kind
// always give the same bytes, so runs compare.
enum class ReplyKind { google, yandexStr, yandexDic, mcrsf, promt, oneTag };

// About `bytes` long: whole records are added until the size is reached.
std::string makeReply(ReplyKind kind, std::size_t bytes);

}  // namespace verbaloom::bench
