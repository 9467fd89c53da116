/*
 * Loads libcurl by its SONAME on first use, fills one static table with the functions the
 * transfers call, and runs libcurl's global initialisation once. curlLibrary() runs load() under
 * call_once, so the first caller from any thread does the work and every caller gets the same
 * pointer, or null when any step failed.
 */
#include "services/CurlLibrary.h"

#include <dlfcn.h>

#include <iostream>
#include <mutex>

namespace verbaloom {
namespace {

// The exact library the program was built against, named by its SONAME (see CMakeLists).
constexpr const char* kSoname = VERBALOOM_CURL_SONAME;

// Casts the dlsym result to the member's own function-pointer type; false when the symbol is
// absent.
template <typename Fn>
bool resolve(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return fn != nullptr;
}

const CurlLibrary* load() {
  // Static so the returned pointer stays valid for the program's life.
  static CurlLibrary lib{};
  // Never closed: libcurl's TLS libraries do not support being unloaded.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::cerr << "verbaloom: cannot load " << kSoname << " (" << dlerror()
              << "): no request can be sent" << std::endl;
    return nullptr;
  }
  // Local rather than in the table, since only this function calls it.
  decltype(&curl_global_init) global_init = nullptr;
  // The && chain stops at the first missing symbol; the half-filled table is then never returned.
  const bool complete = resolve(handle, "curl_global_init", global_init) &&
                        resolve(handle, "curl_easy_init", lib.easy_init) &&
                        resolve(handle, "curl_easy_setopt", lib.easy_setopt) &&
                        resolve(handle, "curl_easy_perform", lib.easy_perform) &&
                        resolve(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                        resolve(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                        resolve(handle, "curl_slist_append", lib.slist_append) &&
                        resolve(handle, "curl_slist_free_all", lib.slist_free_all) &&
                        resolve(handle, "curl_url", lib.url) &&
                        resolve(handle, "curl_url_set", lib.url_set) &&
                        resolve(handle, "curl_url_get", lib.url_get) &&
                        resolve(handle, "curl_url_cleanup", lib.url_cleanup) &&
                        resolve(handle, "curl_free", lib.free);
  if (!complete) {
    std::cerr << "verbaloom: " << kSoname << " lacks a function the program uses"
              << ": no request can be sent" << std::endl;
    return nullptr;
  }
  // Before any handle exists and before a second thread can use the library.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::cerr << "verbaloom: libcurl failed to initialise: no request can be sent" << std::endl;
    return nullptr;
  }
  return &lib;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  static std::once_flag once;
  static const CurlLibrary* lib = nullptr;
  // A null result is kept as well, so a failed load is not retried.
  std::call_once(once, [] { lib = load(); });
  return lib;
}

}  // namespace verbaloom
