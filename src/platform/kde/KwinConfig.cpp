/*
 * Reads and edits the text of a KConfig-style file line by line, keeping every line it does not
 * touch unchanged. Lines are split on line feeds, and small helpers recognise group headers and
 * key lines. configEntry and withConfigEntry track which group each line falls in. kwinModifier
 * and tapEntry build the key names and values the KWin hotkey writes.
 */
#include "platform/kde/KwinConfig.h"

#include <vector>

namespace verbaloom::kde {
namespace {

// A last line without a line feed is still returned, and a text ending in a line feed gives no
// empty last line. For example, "a\n\n" gives "a" and "".
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// "[Group]" (or "[Group][$i]") gives "Group"; nothing for a line that opens no group.
std::optional<std::string_view> groupOf(std::string_view line) {
  line = trimmed(line);
  // The name runs up to the first ']', so "[]" gives an empty group name.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(1, close - 1);
}

// "Key=value" or "Key[$e]=value" with blanks around the key: whether it is `key`.
std::optional<std::string_view> valueIf(std::string_view line, std::string_view key) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = trimmed(line.substr(0, equals));
  // A suffix in brackets, such as "[$e]", is dropped, so "Key[$e]=v" matches key. A line without
  // '=' is never a key.
  if (const std::size_t bracket = name.find('['); bracket != std::string_view::npos)
    name = trimmed(name.substr(0, bracket));
  if (name != key) return std::nullopt;
  return trimmed(line.substr(equals + 1));
}

}  // namespace

std::optional<std::string> configEntry(std::string_view text, std::string_view group,
                                       std::string_view key) {
  bool inGroup = false;
  // Lines before the first header belong to no group. A group that appears twice is searched in
  // both places, and the first match wins.
  for (const std::string_view line : splitLines(text)) {
    if (const auto opened = groupOf(line)) {
      inGroup = *opened == group;
      continue;
    }
    if (!inGroup) continue;
    if (const auto value = valueIf(line, key)) return std::string(*value);
  }
  return std::nullopt;
}

std::string withConfigEntry(std::string_view text, std::string_view group, std::string_view key,
                            const std::optional<std::string>& value) {
  const std::vector<std::string_view> lines = splitLines(text);
  const std::string entry = value ? std::string(key) + "=" + *value : std::string();
  std::string out;
  out.reserve(text.size() + entry.size() + group.size() + 4);
  bool inGroup = false;
  bool foundGroup = false;
  bool done = false;
  // The entry goes after the group's last key, before its trailing blank lines.
  std::size_t insertAt = std::string::npos;
  for (const std::string_view line : lines) {
    if (const auto opened = groupOf(line)) {
      // Leaving the group without the key: insertAt sits after its last non-blank line. Example:
      // setting Control=b in "[M]\nShift=a\n\n[X]\n" gives "[M]\nShift=a\nControl=b\n\n[X]\n".
      if (inGroup && !done && value) {
        out.insert(insertAt, entry + "\n");
        done = true;
      }
      inGroup = *opened == group;
      if (inGroup) foundGroup = true;
      out.append(line).push_back('\n');
      insertAt = out.size();
      continue;
    }
    // Every line with the key in the group is dropped; only the first is replaced by the entry,
    // and for no value none is.
    if (inGroup && valueIf(line, key)) {
      if (value && !done) out.append(entry).push_back('\n');
      done = true;
      insertAt = out.size();
      continue;
    }
    out.append(line).push_back('\n');
    if (inGroup && !trimmed(line).empty()) insertAt = out.size();
  }
  if (!done && value) {
    // If the group was found and then left, the entry was already inserted on leaving it, so only
    // a group that is still open or missing remains here.
    if (inGroup) {
      out.insert(insertAt, entry + "\n");
    } else if (!foundGroup) {
      // A blank line separates the new group unless the text already ends in one.
      if (!out.empty() && !out.ends_with("\n\n")) out += "\n";
      out.append("[").append(group).append("]\n").append(entry).push_back('\n');
    }
  }
  return out;
}

// Left and right keys give the same KWin name, so the side is lost. Any other key, Alt included,
// gives empty.
std::string_view kwinModifier(std::string_view keyName) {
  if (keyName == "Shift_L" || keyName == "Shift_R") return "Shift";
  if (keyName == "Control_L" || keyName == "Control_R") return "Control";
  if (keyName == "Super_L" || keyName == "Super_R") return "Meta";
  return {};
}

std::string tapEntry(std::string_view keyName) {
  // With an empty name the result is the bare prefix every such entry starts with, which is how
  // entries written here are recognised.
  return "app.verbaloom.Verbaloom,/app/verbaloom/Verbaloom,app.verbaloom.Hotkey,Tap," +
         std::string(keyName);
}

}  // namespace verbaloom::kde
