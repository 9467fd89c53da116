#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "services/HttpReply.h"

namespace verbaloom {

// HTTP on libcurl. Redirects are followed, proxies come from the usual environment
// variables, and every request ends within the time-out (60 s unless changed). A GET
// carries no headers of our own: the server sees only "Host" and libcurl's "Accept: */*"
// (no User-Agent, no Accept-Encoding, so bodies arrive as sent).

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// False for an address libcurl's URL parser rejects or that is not http(s); such an
// address is never sent.
bool isWellFormedUrl(const std::string& url);

// Synchronous GET with no headers of our own. The body whatever the HTTP status, or
// nothing when the fetch failed.
std::optional<std::string> httpGetBytes(const std::string& url);
// As httpGetBytes, but a body that is not valid UTF-8 counts as a failed fetch.
std::optional<std::string> httpGetText(const std::string& url);
// What the GET clients read: the text of a well-formed address, or the empty string when
// the address is malformed (nothing is sent) or the fetch failed.
std::string httpGetTextOrEmpty(const std::string& url);

// The GET and the POST of the clients' worker side: the whole exchange, status and failure
// included. A malformed address sends nothing and fails as no connection.
HttpReply httpFetch(const std::string& url, std::stop_token stop);
HttpReply httpPostFetch(const std::string& url, const HttpHeaders& headers, const std::string& body,
                        std::stop_token stop);

// A reply larger than this counts as a failed fetch, so a runaway server cannot exhaust
// memory.
inline constexpr std::size_t kMaxReplyBytes = std::size_t{64} << 20;

// Asynchronous POST: `done` runs exactly once, on a worker thread, with the body or
// nothing (it runs on the calling thread only when no thread could be started). The body
// goes with its own Content-Length, written by libcurl: a caller's Content-Length header
// is not passed on, so it can never disagree with the body or outlive it on a redirect
// that turns the POST into a GET. Requests still running when the process exits are
// cancelled and joined, and their `done` gets nothing.
void httpPostAsync(const std::string& url, const HttpHeaders& headers, std::string body,
                   std::function<void(std::optional<std::string>)> done);

// The total time-out of every request; tests shorten it.
void setHttpTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds httpTimeout();

}  // namespace verbaloom
