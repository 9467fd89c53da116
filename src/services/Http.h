#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verbaloom {

// HTTP on libcurl. Redirects are followed, proxies come from the usual environment
// variables, and every request ends within the time-out (60 s unless changed).

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// False for an address libcurl's URL parser rejects or that is not http(s); such an
// address is never sent.
bool isWellFormedUrl(const std::string& url);

// Synchronous GET with no headers of our own. The body whatever the HTTP status, or
// nothing when the fetch failed.
std::optional<std::string> httpGetBytes(const std::string& url);
// As httpGetBytes, but a body that is not valid UTF-8 counts as a failed fetch.
std::optional<std::string> httpGetText(const std::string& url);

// Asynchronous POST: `done` runs once, on a worker thread, with the body or nothing.
void httpPostAsync(const std::string& url, const HttpHeaders& headers, std::string body,
                   std::function<void(std::optional<std::string>)> done);

// The total time-out of every request; tests shorten it.
void setHttpTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds httpTimeout();

}  // namespace verbaloom
