#pragma once

#include <filesystem>

namespace verbaloom::bench {

inline constexpr int kLargeHistoryRows = 100000;

// A history file of kLargeHistoryRows translations in a fresh temporary folder: sentences of
// a few hundred common words in several languages, some in Japanese, one in a thousand with
// the word "rareword". Made once per process; removed at exit.
const std::filesystem::path& largeHistory();

}  // namespace verbaloom::bench
