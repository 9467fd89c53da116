/*
 * Writes history entries to an export file: the target's extension picks the format, the whole
 * text is built in an ostringstream, and replaceAtomically puts it in place, with any non-empty
 * result being the failure. exportHistoryCommand wraps this for the command line.
 */
#include "history/ExportFile.h"

#include <optional>
#include <sstream>

#include "history/HistoryExport.h"
#include "history/HistoryStore.h"
#include "settings/AtomicFile.h"

namespace verbaloom {
namespace {

const std::string kKnownFormats = "name it .csv for a table, or .tsv or .txt for flash-card notes";

}  // namespace

std::string writeExportFile(const std::filesystem::path& target,
                            const std::vector<HistoryEntry>& entries) {
  const std::optional<ExportFormat> format = exportFormatFor(target);
  if (!format) return target.string() + ": unknown export format (" + kKnownFormats + ")";
  std::ostringstream text;
  writeExport(text, *format, entries);
  if (std::string failure = replaceAtomically(target, text.str()); !failure.empty())
    return target.string() + ": " + failure;
  return {};
}

int exportHistoryCommand(const std::filesystem::path& history, const std::filesystem::path& target,
                         std::ostream& errors) {
  // Checked before the store is opened, so a name of no known format exits with 2 without opening
  // or creating the history.
  if (!exportFormatFor(target)) {
    errors << "verbaloom: " << target.string() << ": unknown export format (" << kKnownFormats
           << ")" << std::endl;
    return 2;
  }
  std::vector<HistoryEntry> entries;
  std::error_code ignored;
  // HistoryStore creates a missing file when it opens, so an absent history is exported as an
  // empty list instead.
  if (std::filesystem::exists(history, ignored)) {
    HistoryStore store(history, errors);  // says itself why it cannot serve
    if (!store.isOn()) return 1;
    entries = store.entries();
  }
  if (const std::string failure = writeExportFile(target, entries); !failure.empty()) {
    errors << "verbaloom: " << failure << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace verbaloom
