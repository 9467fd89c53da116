#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace verbaloom {

// Reads the version list at `url` through the verbaloom-fetch helper without blocking the
// event loop; `done` runs once on the interface thread with the body, or nothing when it
// could not be read (within the HTTP time-out and a grace for the helper). Without the
// helper the list is read in this process, on a thread of its own. Nothing runs once
// `context` is gone.
void fetchVersionListBytes(const std::string& url, QObject* context,
                           std::function<void(std::optional<std::string>)> done);

}  // namespace verbaloom
