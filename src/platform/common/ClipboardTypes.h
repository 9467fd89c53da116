#pragma once

#include <string_view>

namespace verbaloom {

// Offered beside the text of every copy the program makes itself, so that a watch that sees
// the clipboard through the compositor knows the content is ours without reading it back.
inline constexpr std::string_view ownCopyType = "application/x-verbaloom-copy";

// Password managers mark what they copy with this type holding "secret" (the convention of
// KDE's clipboard tools and wl-clipboard): such a copy is never read for translation.
inline constexpr std::string_view passwordHintType = "x-kde-passwordManagerHint";
inline constexpr std::string_view passwordHintSecret = "secret";

}  // namespace verbaloom
