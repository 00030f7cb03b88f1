#include "engine/platform/curl_library.h"

#include "engine/platform/library_loader.h"

namespace bs::Http {

namespace {
using C = CurlLibrary;
constexpr FunctionSlot<C> kFunctions[] = {
    Slot<&C::global_init>("curl_global_init"),
    Slot<&C::easy_init>("curl_easy_init"),
    Slot<&C::easy_setopt>("curl_easy_setopt"),
    Slot<&C::easy_getinfo>("curl_easy_getinfo"),
    Slot<&C::easy_cleanup>("curl_easy_cleanup"),
    Slot<&C::easy_strerror>("curl_easy_strerror"),
    Slot<&C::multi_init>("curl_multi_init"),
    Slot<&C::multi_add_handle>("curl_multi_add_handle"),
    Slot<&C::multi_remove_handle>("curl_multi_remove_handle"),
    Slot<&C::multi_cleanup>("curl_multi_cleanup"),
    Slot<&C::multi_perform>("curl_multi_perform"),
    Slot<&C::multi_poll>("curl_multi_poll"),
    Slot<&C::multi_info_read>("curl_multi_info_read"),
    Slot<&C::multi_wakeup>("curl_multi_wakeup"),
};

CurlLibrary Load() {
    CurlLibrary c;
    // The soname the headers belong to: the ABI of libcurl 7 and 8.
    c.error = OpenLibraryTable({"libcurl.so.4"}, kFunctions, c, DynamicLibraryLookup(), "the HTTP library ").error;
    if (c.error.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "the HTTP library can't start";
    return c;
}
}  // namespace

const CurlLibrary& Curl() {
    // Opened at the first request and only read after; a static's first use is thread-safe.
    static const CurlLibrary library = Load();
    return library;
}

}  // namespace bs::Http
