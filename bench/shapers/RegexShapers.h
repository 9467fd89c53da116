#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verbaloom::reference {

// The reply shapers written the obvious way: std::regex_replace for "<[^>]+>" and plain
// find-and-append loops for the literal rewrites. They are the yardstick the benchmarks
// measure the real shapers against and the oracle the fuzzers compare them with on short
// inputs. std::regex recurses once per character of a match, so keep inputs with long
// tags away from these (a tag of a few hundred KiB overflows the stack).
std::string regexStripTags(const std::string& text);
std::string naiveReplaceAll(const std::string& text, std::string_view from, std::string_view to);

std::string regexGoogle(std::string reply, std::string_view addressPrefix);
std::string regexYandexStr(std::string reply);
std::string regexYandexDic(std::string reply);
std::string regexMcrsf(std::string reply);
std::optional<std::string> regexPromt(std::string_view reply);

}  // namespace verbaloom::reference
