#include "services/CurlTransfer.h"

#include <strings.h>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "services/CurlLibrary.h"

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

bool sameName(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

}  // namespace

std::optional<std::string> performRequest(const std::string& url, const HttpHeaders& headers,
                                          const std::string* postBody, std::stop_token stop) {
  try {
    const CurlLibrary* curl = curlLibrary();
    if (curl == nullptr) return std::nullopt;
    std::unique_ptr<CURL, EasyCleanup> easy(curl->easy_init());
    if (!easy) return std::nullopt;
    CURL* h = easy.get();
    Sink sink{{}, std::move(stop)};
    // Under the library's own name, so that curl.h's compile-time check of each option's
    // argument type still applies to the calls below.
    const auto curl_easy_setopt = curl->easy_setopt;

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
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

    if (curl->easy_perform(h) != CURLE_OK) return std::nullopt;
    return std::move(sink.body);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace verbaloom
