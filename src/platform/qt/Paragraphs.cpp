#include "platform/qt/Paragraphs.h"

namespace verbaloom {

QString inParagraphs(const QString& text) {
  constexpr qsizetype kLongest = 4096;
  constexpr qsizetype kSearch = 512;  // how far past the limit a blank is looked for
  if (text.size() <= kLongest) return text;
  // Built anew rather than edited in place: an insertion moves the whole rest of a
  // megabyte each time.
  QString shown;
  shown.reserve(text.size() + text.size() / kLongest + 1);
  qsizetype runStart = 0;  // in `shown`
  for (const QChar c : text) {
    const qsizetype run = shown.size() - runStart;
    if (c == u'\n') {
      runStart = shown.size() + 1;
    } else if (run >= kLongest && c == u' ') {
      shown += u'\n';
      runStart = shown.size();
      continue;
    } else if (run >= kLongest + kSearch && !c.isLowSurrogate()) {
      shown += u'\n';
      runStart = shown.size();
    }
    shown += c;
  }
  return shown;
}

}  // namespace verbaloom
