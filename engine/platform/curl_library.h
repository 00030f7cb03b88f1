// libcurl, opened at the first web request instead of at the start of every run: the library
// and the two dozen it brings (TLS, Kerberos, LDAP, SSH) took about 10 ms of each start in the
// dynamic loader, for a request or two that come later on a worker thread anyway.
#pragma once

#include <curl/curl.h>

#include <string>

namespace bs::Http {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    // Empty when the library is loaded and initialised; else what went wrong.
    std::string error;
};

// Loads and initialises the library once, from any thread; later calls return the same.
const CurlLibrary& Curl();

}  // namespace bs::Http
