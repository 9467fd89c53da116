// Cutting a text into the pieces read one after another. The text comes from other programs
// (the selection, the clipboard) and from the services, so hostile shapes are in the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/TextPieces.h"

namespace verbaloom {
namespace {

std::vector<std::string> pieces(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = pieceEnd(text, start);
    EXPECT_GT(end, start);
    EXPECT_LE(end, text.size());
    EXPECT_LE(end - start, kLongestPiece + 2);
    if (end <= start || end > text.size()) break;
    out.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return out;
}

TEST(TextPieces, SentencesArePiecesOfTheirOwn) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"Hello. World!", {"Hello.", " World!"}},
      {"Really?! Yes...", {"Really?!", " Yes..."}},
      {"He said \"no.\" Then left.", {"He said \"no.\"", " Then left."}},
      {"Pi is 3.14 here. e.g.x stays", {"Pi is 3.14 here.", " e.g.x stays"}},
      {"line one\nline two", {"line one\n", "line two"}},
      {"\u4F60\u597D\u3002\u518D\u89C1\uFF01", {"\u4F60\u597D\u3002", "\u518D\u89C1\uFF01"}},
      {"no mark at all", {"no mark at all"}},
      {".", {"."}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(pieces(text), expected) << text;
}

TEST(TextPieces, HostileTextsAreCutIntoBoundedPiecesThatCoverThemWhole) {
  std::string noBlanks(3 * kLongestPiece + 7, 'x');
  std::string multibyte;  // three-byte letters with no blank: cut between letters only
  while (multibyte.size() < 3 * kLongestPiece) multibyte += "\u65E5";
  std::string invalid(2 * kLongestPiece, '\x80');  // continuation bytes only
  std::string nulls(kLongestPiece + 5, '\0');
  std::string dots(5 * kLongestPiece, '.');
  std::string spaced;
  while (spaced.size() < 4 * kLongestPiece) spaced += "word ";
  for (const std::string& text : {noBlanks, multibyte, invalid, nulls, dots, spaced,
                                  std::string("\xE3\x80"), std::string("a\xEF\xBC")}) {
    std::string joined;
    for (const std::string& piece : pieces(text)) joined += piece;
    EXPECT_EQ(joined, text);
  }
  for (const std::string& piece : pieces(multibyte)) EXPECT_EQ(piece.size() % 3, 0U);
  // A text without sentence marks is cut at a blank near the limit.
  for (const std::string& piece : pieces(spaced)) EXPECT_EQ(piece.back(), ' ');
}

TEST(TextPieces, AMegabyteOfMarksWithoutBlanksIsCut) {
  // Each mark of such a run once started a scan of its own: minutes for a megabyte.
  std::string text;
  while (text.size() < (1U << 20U)) text += "a.b.c?d!e";
  EXPECT_GT(pieces(text).size(), text.size() / (kLongestPiece + 2));
}

}  // namespace
}  // namespace verbaloom
