#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "history/HistoryEntry.h"

namespace verbaloom {

// Writes `entries` to `target` in the format its name asks for (see exportFormatFor), whole
// or not at all. Returns an empty string on success, else what failed, in words for the user.
std::string writeExportFile(const std::filesystem::path& target,
                            const std::vector<HistoryEntry>& entries);

// `verbaloom --export-history FILE`: every entry of the history at `history`, newest first.
// Returns the exit status: 0 when written; 2 for a name of no known format and 1 for any
// other failure, each with one line on `errors`. A history not yet started exports as empty.
int exportHistoryCommand(const std::filesystem::path& history, const std::filesystem::path& target,
                         std::ostream& errors);

}  // namespace verbaloom
