#pragma once

#include <string_view>

namespace verbaloom {

// Texts shared by more than one client.
inline constexpr std::string_view kUnsupportedPair =
    "This  language pair is not currently supported";
// The declaration line both Yandex services put before their XML, line feed included.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

}  // namespace verbaloom
