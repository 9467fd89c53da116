#pragma once

#include <string>
#include <string_view>

namespace verbaloom {

// Plain text into Apertium's stream format and back, as the engine's text deformatter and
// reformatter do (they cannot be kept running: they flush only at the end of input).
//
// Into the stream: the characters the stream gives a meaning are escaped with "\", every
// blank other than one space becomes a superblank "[...]" that the engine carries through
// untouched, and a period marked by an empty superblank ".[]" ends each paragraph and the
// text, so the engine's rules never reach across a paragraph. NUL bytes (the separator of
// requests) are dropped and bytes that are not UTF-8 become U+FFFD.
std::string toApertiumStream(std::string_view text);

// Back to text: escapes and superblanks undone, the marked periods removed.
std::string fromApertiumStream(std::string_view stream);

}  // namespace verbaloom
