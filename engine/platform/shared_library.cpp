#include "engine/platform/shared_library.h"

#include <dlfcn.h>

#include <mutex>

namespace bs {

void* OpenSharedLibrary(const char* soname) {
    static std::mutex opening;
    std::lock_guard<std::mutex> lock(opening);
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace bs
