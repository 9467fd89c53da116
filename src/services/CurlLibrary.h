#pragma once

#include <curl/curl.h>

namespace verbaloom {

// The libcurl functions the transfers use. libcurl and the forty-odd libraries it pulls in
// (TLS, Kerberos, LDAP, SSH, ...) cost a program that has not sent a request yet a large
// part of its start-up, so it is loaded with its first use rather than with the program.
struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_free) free;
};

// libcurl, loaded and globally initialised by the first call from any thread; null when it
// cannot be loaded (the reason is written to stderr once), and every request then fails.
const CurlLibrary* curlLibrary();

}  // namespace verbaloom
