#pragma once

#include <string>
#include <string_view>

namespace verbaloom {

// What the History window's search field asks of the full-text indexes. Whatever is typed
// becomes quoted terms, so no input is read as query syntax.
struct SearchTerms {
  // Every whitespace-separated word as a prefix ("gru" finds "Grüße"); empty: all rows.
  std::string words;
  // The whole text as one substring, for scripts written without spaces ("東京"); empty
  // when the text has none of them. At least three characters go to the trigram index,
  // shorter ones to a plain scan for `plain` (`substringShort`).
  std::string substring;
  bool substringShort = false;
  std::string plain;  // the text without the spaces around it
};

SearchTerms searchTerms(std::string_view typed);

}  // namespace verbaloom
