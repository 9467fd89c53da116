#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "history/HistoryEntry.h"

namespace verbaloom {

enum class ExportFormat {
  table,  // CSV (RFC 4180), UTF-8, a header row: every field of every entry
  notes,  // tab-separated flash-card notes: front (the text), back (the result), the pair's tag
};

// The format a file name asks for: .csv a table, .tsv or .txt notes, anything else none.
std::optional<ExportFormat> exportFormatFor(const std::filesystem::path& file);

void writeExport(std::ostream& out, ExportFormat format, const std::vector<HistoryEntry>& entries);

}  // namespace verbaloom
