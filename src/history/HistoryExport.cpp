#include "history/HistoryExport.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <string_view>

namespace verbaloom {
namespace {

// A field in quotes when it holds a comma, a quote or a line break (quotes doubled).
void writeCsvField(std::ostream& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out << field;
    return;
  }
  out << '"';
  for (const char c : field) {
    if (c == '"') out << '"';
    out << c;
  }
  out << '"';
}

std::string utcTime(std::int64_t milliseconds) {
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

void writeTable(std::ostream& out, const std::vector<HistoryEntry>& entries) {
  out << "time,text,result,service,source,target,way,count\r\n";
  for (const HistoryEntry& entry : entries) {
    out << utcTime(entry.time) << ',';
    for (const std::string* field :
         {&entry.text, &entry.result, &entry.service, &entry.source, &entry.target, &entry.way}) {
      writeCsvField(out, *field);
      out << ',';
    }
    out << entry.count << "\r\n";
  }
}

// Notes are read as HTML (the header says so), so a tab or a line break inside a text
// keeps its meaning without ending the field or the note.
void writeNoteField(std::ostream& out, std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    switch (const char c = field[i]) {
      case '&':
        out << "&amp;";
        break;
      case '<':
        out << "&lt;";
        break;
      case '>':
        out << "&gt;";
        break;
      case '"':
        out << "&quot;";
        break;
      case '\t':
        out << "&#9;";
        break;
      case '\r':
        if (i + 1 < field.size() && field[i + 1] == '\n') break;
        out << "<br>";
        break;
      case '\n':
        out << "<br>";
        break;
      default:
        out << c;
    }
  }
}

// A tag is one word: the pair as "en-de", anything but letters, digits and '-' made '_'.
std::string pairTag(const HistoryEntry& entry) {
  std::string tag = entry.source + '-' + entry.target;
  std::replace_if(
      tag.begin(), tag.end(),
      [](char c) {
        return !(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ||
                 static_cast<unsigned char>(c) >= 0x80);
      },
      '_');
  return tag;
}

void writeNotes(std::ostream& out, const std::vector<HistoryEntry>& entries) {
  out << "#separator:tab\n#html:true\n#tags column:3\n";
  for (const HistoryEntry& entry : entries) {
    writeNoteField(out, entry.text);
    out << '\t';
    writeNoteField(out, entry.result);
    out << '\t' << pairTag(entry) << '\n';
  }
}

}  // namespace

std::optional<ExportFormat> exportFormatFor(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".csv") return ExportFormat::table;
  if (extension == ".tsv" || extension == ".txt") return ExportFormat::notes;
  return std::nullopt;
}

void writeExport(std::ostream& out, ExportFormat format, const std::vector<HistoryEntry>& entries) {
  if (format == ExportFormat::table)
    writeTable(out, entries);
  else
    writeNotes(out, entries);
}

}  // namespace verbaloom
