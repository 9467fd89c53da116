#include "services/Http.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stop_token>

#include "services/CurlLibrary.h"
#include "services/CurlTransfer.h"
#include "services/TextPrep.h"

namespace verbaloom {
namespace {
// A minute: long enough for a slow service on a poor connection, short enough that a dead
// one is reported while the user still waits for it. Tests shorten it.
std::atomic<std::int64_t> gTimeoutMs{60'000};
}  // namespace

void setHttpTimeout(std::chrono::milliseconds timeout) {
  gTimeoutMs.store(timeout.count() > 0 ? timeout.count() : 1);
}

std::chrono::milliseconds httpTimeout() {
  return std::chrono::milliseconds(gTimeoutMs.load());
}

bool isWellFormedUrl(const std::string& url) {
  // libcurl's parser lets raw bytes above ASCII through and would send them as they are;
  // an address is ASCII, so those are rejected here along with what the parser refuses.
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) return false;
  }
  const CurlLibrary* curl = curlLibrary();
  if (curl == nullptr) return false;
  CURLU* handle = curl->url();
  if (handle == nullptr) return false;
  bool ok = curl->url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  if (ok) {
    char* scheme = nullptr;
    ok = curl->url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr &&
         (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0);
    curl->free(scheme);
  }
  curl->url_cleanup(handle);
  return ok;
}

std::optional<std::string> httpGetBytes(const std::string& url) {
  if (!isWellFormedUrl(url)) return std::nullopt;
  return performRequest(url, {}, nullptr, std::stop_token());
}

HttpReply httpFetch(const std::string& url, std::stop_token stop) {
  if (!isWellFormedUrl(url)) {
    HttpReply reply;
    reply.failure = HttpReply::Failure::noConnection;
    return reply;
  }
  return performTransfer(url, {}, nullptr, std::move(stop));
}

HttpReply httpPostFetch(const std::string& url, const HttpHeaders& headers, const std::string& body,
                        std::stop_token stop) {
  if (!isWellFormedUrl(url)) {
    HttpReply reply;
    reply.failure = HttpReply::Failure::noConnection;
    return reply;
  }
  return performTransfer(url, headers, &body, std::move(stop));
}

std::optional<std::string> httpGetText(const std::string& url) {
  auto body = httpGetBytes(url);
  if (body && !isValidUtf8(*body)) return std::nullopt;
  return body;
}

std::string httpGetTextOrEmpty(const std::string& url) {
  try {
    return httpGetText(url).value_or(std::string());
  } catch (...) {
    return std::string();
  }
}

}  // namespace verbaloom
