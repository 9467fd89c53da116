#pragma once

#include <QString>

namespace verbaloom {

// A text view lays out a paragraph only once it is scrolled into sight, but a paragraph in
// full: one text of a megabyte without a line break would be shaped on the interface
// thread in one go. The text to show, with a blank near every few thousand characters of
// such a run turned into a line break; the text itself when it has no such run.
QString inParagraphs(const QString& text);

}  // namespace verbaloom
