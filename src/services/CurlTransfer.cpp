#include "services/CurlTransfer.h"

#include <strings.h>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "services/CurlLibrary.h"
#include "services/HttpReply.h"

namespace verbaloom {
namespace {

struct Sink {
  std::string body;
  std::stop_token stop;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // Returning a short count makes libcurl end the transfer with a write error.
  if (n > kMaxReplyBytes - sink->body.size()) return 0;
  try {
    sink->body.append(data, n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

// libcurl calls this at least once a second, also while waiting for an answer, which is
// what lets a cancelled request end promptly.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Sink*>(user)->stop.stop_requested() ? 1 : 0;
}

struct EasyCleanup {
  void operator()(CURL* h) const { curlLibrary()->easy_cleanup(h); }
};
struct SlistCleanup {
  void operator()(curl_slist* l) const { curlLibrary()->slist_free_all(l); }
};

HttpReply failed(HttpReply::Failure failure) {
  HttpReply reply;
  reply.failure = failure;
  return reply;
}

// What the user can do about it decides the class: check the network, wait, or nothing.
HttpReply::Failure classify(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpReply::Failure::timeout;
    case CURLE_WRITE_ERROR:  // over kMaxReplyBytes, or no memory for it
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpReply::Failure::unreadable;
    default:
      // Resolving, connecting, TLS, a connection reset mid-body, a cancelled transfer.
      return HttpReply::Failure::noConnection;
  }
}

bool nothingSent(const CurlLibrary* curl, CURL* h) {
  long requestBytes = 0;
  return curl->easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK &&
         requestBytes == 0;
}

bool sameName(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

}  // namespace

HttpReply performTransfer(const std::string& url, const HttpHeaders& headers,
                          const std::string* postBody, std::stop_token stop) {
  HttpReply reply;
  try {
    const CurlLibrary* curl = curlLibrary();
    if (curl == nullptr) return failed(HttpReply::Failure::noConnection);
    std::unique_ptr<CURL, EasyCleanup> easy(curl->easy_init());
    if (!easy) return failed(HttpReply::Failure::noConnection);
    CURL* h = easy.get();
    Sink sink{{}, std::move(stop)};
    // Under the library's own name, so that curl.h's compile-time check of each option's
    // argument type still applies to the calls below.
    const auto curl_easy_setopt = curl->easy_setopt;

    // libcurl 7.88 (Debian 12) cannot send a request head over 1 MiB: easy_perform runs out
    // of memory before sending a byte. Later versions send it, and a server drops the
    // connection or answers 414. One bound for every version keeps the failure the same: an
    // address over it is refused here, and libcurl refuses one over its input limit below.
    constexpr std::size_t kMaxAddressBytes = std::size_t{1} << 20;
    if (url.size() > kMaxAddressBytes) return failed(HttpReply::Failure::requestTooLong);
    if (curl_easy_setopt(h, CURLOPT_URL, url.c_str()) != CURLE_OK)
      return failed(HttpReply::Failure::requestTooLong);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(httpTimeout().count()));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);

    std::unique_ptr<curl_slist, SlistCleanup> list;
    if (postBody != nullptr) {
      auto append = [&list, curl](const std::string& line) {
        curl_slist* grown = curl->slist_append(list.get(), line.c_str());
        if (grown == nullptr) throw std::bad_alloc();
        (void)list.release();
        list.reset(grown);
      };
      for (const auto& [name, value] : headers) {
        if (sameName(name, "Content-Length")) continue;  // libcurl writes the true one
        append(name + ": " + value);
      }
      // No "Expect: 100-continue" round trip for large bodies: the body goes at once.
      append("Expect:");
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->data());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }

    const CURLcode code = curl->easy_perform(h);
    if (code == CURLE_OUT_OF_MEMORY && nothingSent(curl, h))
      return failed(HttpReply::Failure::requestTooLong);
    if (code != CURLE_OK) return failed(classify(code));
    curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    char* text = nullptr;
    if (curl->easy_getinfo(h, CURLINFO_CONTENT_TYPE, &text) == CURLE_OK && text != nullptr)
      reply.contentType = text;
    text = nullptr;
    if (curl->easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &text) == CURLE_OK && text != nullptr)
      reply.finalUrl = text;
    curl_off_t retryAfter = 0;
    if (curl->easy_getinfo(h, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
      reply.retryAfter = static_cast<long>(retryAfter);
    reply.body = std::move(sink.body);
    return reply;
  } catch (...) {
    return failed(HttpReply::Failure::unreadable);
  }
}

std::optional<std::string> performRequest(const std::string& url, const HttpHeaders& headers,
                                          const std::string* postBody, std::stop_token stop) {
  HttpReply reply = performTransfer(url, headers, postBody, std::move(stop));
  if (reply.failure != HttpReply::Failure::none) return std::nullopt;
  return std::move(reply.body);
}

}  // namespace verbaloom
