#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace verbaloom::dbus {

// A hand-off's pasteboard: MIME type (or X selection target) to bytes.
using PasteboardData = std::map<std::string, std::string>;

struct PlainTextPick {
  enum class Kind { text, none, tooLarge };
  Kind kind = Kind::none;
  std::string text;  // UTF-8, when kind is text
};

// The pasteboard's plain text as UTF-8: the first of "text/plain;charset=utf-8",
// "UTF8_STRING", "text/plain" (each only when it is valid UTF-8) and "STRING" (Latin-1)
// that holds a non-empty text. Type names are compared without case and blanks.
PlainTextPick pickPlainText(const PasteboardData& pasteboard, std::size_t limit);

bool isValidUtf8(const std::string& bytes);

}  // namespace verbaloom::dbus
