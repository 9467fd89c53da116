#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace verbaloom {

// Every "&" becomes " and ", then the text is percent-encoded for a URL query component:
// ASCII letters, digits and - . _ ~ ! $ & ' ( ) * + , ; = : @ / ? stay, every other byte
// becomes "%" and two upper-case hex digits.
std::string preparedText(std::string_view text);
std::string percentEncodeQuery(std::string_view text);

// Length in user-perceived characters (extended grapheme clusters). Invalid UTF-8 bytes
// count one each.
std::size_t graphemeLength(std::string_view utf8);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace verbaloom
