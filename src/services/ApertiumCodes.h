#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/DebianRelease.h"

namespace verbaloom {

// The names Apertium may give a catalogue language in its mode names, preferred first:
// the three-letter code current pairs use, then older or wider ones ("hbs" for the
// Serbo-Croatian languages), then the catalogue's own two letters, which older pairs use.
// Empty for a code the catalogue does not have.
std::span<const std::string_view> apertiumNames(std::string_view code);

// The catalogue code of an Apertium language name ("spa" -> "es"); a variant suffix
// ("eng_US") is ignored. Nothing for a language outside the catalogue.
std::optional<std::string> catalogueCode(std::string_view apertiumName);

// The package of the given Debian release that translates from `lft` to `rght` (catalogue
// codes), if that release has one.
std::optional<std::string_view> debianPairPackage(std::string_view lft, std::string_view rght,
                                                  DebianRelease release);

}  // namespace verbaloom
