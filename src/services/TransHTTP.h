#pragma once

#include <string>

namespace verbaloom {

// The four GET clients. Each takes the prepared text (already percent-encoded) and the
// source and target codes, blocks until the reply or failure, never throws, and returns
// the string to display: the translation, a fixed message, or what is left of a failure.
std::string google(const std::string& str, const std::string& lft, const std::string& rght);
std::string yandex_str(const std::string& str, const std::string& lft, const std::string& rght);
std::string yandex_dic(const std::string& str, const std::string& lft, const std::string& rght);
std::string mcrsf(const std::string& str, const std::string& lft, const std::string& rght);

}  // namespace verbaloom
