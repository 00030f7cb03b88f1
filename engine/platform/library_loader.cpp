/*
 * Tries file names in order through a LibraryLookup and words the failures, so callers get either
 * a handle or one line of error text.
 */
#include "engine/platform/library_loader.h"

#include <dlfcn.h>

#include "engine/platform/shared_library.h"

namespace bs {

LibraryLookup DynamicLibraryLookup() {
    return {OpenSharedLibrary, [](void* library, const char* name) { return dlsym(library, name); }, [] {
                return static_cast<const char*>(dlerror());
            }};
}

OpenedLibrary OpenFirstLibrary(std::initializer_list<const char*> sonames, const LibraryLookup& lookup,
                               std::string_view what) {
    OpenedLibrary library;
    const char* why = nullptr;
    for (const char* soname : sonames) {
        library.handle = lookup.open(soname);
        if (library.handle) {
            // Replaces the names gathered from failed tries, so later messages name only the
            // library that opened.
            library.soname = soname;
            return library;
        }
        // Asked after each failed open, so the message carries the reason for the last name tried.
        why = lookup.error();
        if (!library.soname.empty()) library.soname += " or ";
        library.soname += soname;
    }
    library.error = std::string(what) + library.soname + " can't be loaded (" + (why ? why : "not found") + ")";
    return library;
}

std::string LacksFunction(const OpenedLibrary& library, std::string_view what, const char* name) {
    return std::string(what) + library.soname + " lacks " + name;
}

}  // namespace bs
