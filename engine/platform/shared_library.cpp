#include "engine/platform/shared_library.h"

#include <dlfcn.h>

#include <mutex>

namespace bs {

void* OpenSharedLibrary(const char* soname) {
    // The process', not the run's: the dynamic loader is one for the process, and this lock
    // shows the thread sanitizer that libraries open one at a time.
    static std::mutex opening;
    std::lock_guard<std::mutex> lock(opening);
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace bs
