#include "engine/platform/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/platform/shared_library.h"

namespace bs::Http {

namespace {
// The soname the headers belong to: the ABI of libcurl 7 and 8.
constexpr const char* kSoname = "libcurl.so.4";

CurlLibrary Load() {
    CurlLibrary c;
    // Kept for the rest of the run: transfers and their callbacks may still be running at exit.
    void* lib = OpenSharedLibrary(kSoname);
    if (!lib) {
        const char* why = dlerror();
        c.error = std::string("the HTTP library ") + kSoname + " can't be loaded (" + (why ? why : "not found") + ")";
        return c;
    }
    bool complete = true;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn && complete) {
            complete = false;
            c.error = std::string("the HTTP library ") + kSoname + " lacks " + name;
        }
    };
    find(c.global_init, "curl_global_init");
    find(c.easy_init, "curl_easy_init");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_cleanup, "curl_easy_cleanup");
    find(c.easy_strerror, "curl_easy_strerror");
    find(c.multi_init, "curl_multi_init");
    find(c.multi_add_handle, "curl_multi_add_handle");
    find(c.multi_remove_handle, "curl_multi_remove_handle");
    find(c.multi_cleanup, "curl_multi_cleanup");
    find(c.multi_perform, "curl_multi_perform");
    find(c.multi_poll, "curl_multi_poll");
    find(c.multi_info_read, "curl_multi_info_read");
    find(c.multi_wakeup, "curl_multi_wakeup");
    if (complete && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "the HTTP library can't start";
    return c;
}
}  // namespace

const CurlLibrary& Curl() {
    static std::once_flag once;
    static CurlLibrary library;
    std::call_once(once, [] { library = Load(); });
    return library;
}

}  // namespace bs::Http
