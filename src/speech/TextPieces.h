#pragma once

#include <cstddef>
#include <string_view>

namespace verbaloom {

// Long texts are read piece by piece, so the first words sound as soon as their piece is
// synthesised and only a few pieces' audio is ever held. A piece ends after a sentence's
// closing mark (. ! ? … and their full-width forms, or a line break) or, in a run of text
// without one, near kLongestPiece bytes at a blank, else at a character boundary.
inline constexpr std::size_t kLongestPiece = 1000;

// The end of the piece that starts at `start` (start < text.size()): always past `start`,
// at most kLongestPiece + 2 bytes on (a closing mark may end there), and never inside a
// UTF-8 sequence of a well-formed text.
std::size_t pieceEnd(std::string_view text, std::size_t start);

}  // namespace verbaloom
