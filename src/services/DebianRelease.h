#pragma once

#include <optional>
#include <string_view>

namespace verbaloom {

// The Debian releases whose package names the program knows.
enum class DebianRelease { bookworm, trixie };

// The release described by the text of an os-release file: Debian 12 or 13 by VERSION_ID,
// a Debian without one (testing, unstable) or newer than 13 as the newest known. Nothing
// for another system or text that does not say: its package names are not known here.
std::optional<DebianRelease> debianReleaseFromOsRelease(std::string_view text);

// The release of the running system, read once from /etc/os-release (else
// /usr/lib/os-release).
std::optional<DebianRelease> runningDebianRelease();

}  // namespace verbaloom
