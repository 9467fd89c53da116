#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verbaloom {

// Reply shaping of each client: pure functions from the reply text to the display string,
// so they can be tested, fuzzed and benchmarked without a network. All run in linear time.

// `addressPrefix` is the base the request actually used: scheme, host and path, followed
// by "?client=" (a reply quoting it is a refusal page).
std::string shapeGoogle(std::string reply, std::string_view addressPrefix);
// Whether a Google reply is in the compact form shapeGoogle cuts apart: no white space
// between tokens, only at the ends. A spaced-out reply (a mirror's, say) hides the segment
// ends and record starts the shaper looks for, and would show as raw fragments.
bool isCompactGoogleReply(std::string_view reply);
// The source language Google detected: the third member of the reply's array, when it is
// a string; empty otherwise.
std::string googleDetectedSource(std::string_view reply);
std::string shapeYandexStr(std::string reply);
// The source of the direction in the reply's root element (lang="de-en" gives "de"), as
// Yandex says it when it was given only the target; empty when it has none.
std::string yandexDetectedSource(std::string_view reply);
// Empty when the entry has no characters (the caller then falls back to yandex_str).
std::string shapeYandexDic(std::string reply);
std::string shapeMcrsf(std::string reply);
// Nothing when the reply is not a JSON object or lacks the members; parse errors are logged.
std::optional<std::string> shapePromt(std::string_view reply);

// Building blocks shared by the shapers.
// Deletes every "<" + one or more non-">" characters + ">", leftmost first, in one pass.
void stripTags(std::string& text);
// Replaces every non-overlapping occurrence of `from`, scanning from the left.
void replaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace verbaloom
