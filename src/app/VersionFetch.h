#pragma once

#include <optional>
#include <string>

namespace verbaloom {

// Reads the version list at `url` through the verbaloom-fetch helper, waiting for it (the
// start-up check blocks until the server answers or the HTTP time-out ends it). Without the
// helper the list is read in this process. The body, or nothing when it could not be read.
std::optional<std::string> fetchVersionListBytes(const std::string& url);

}  // namespace verbaloom
