// Opening SDL_image, SDL_ttf and SDL_mixer while the game runs: dlopen on the desktop, so a
// missing package costs pictures, text or sound rather than the start. The browser has no
// dynamic loader; there the libraries are linked in and a table answers the same look-ups.
#pragma once

#include "engine/platform/library_loader.h"

#ifdef __EMSCRIPTEN__
namespace bs {
void* OpenSdlLibrary(const char* soname);  // nullptr for a library that isn't linked in
void* FindSdlSymbol(void* library, const char* name);
const char* SdlLibraryError();
}  // namespace bs
#else
#include <dlfcn.h>

#include "engine/platform/shared_library.h"
namespace bs {
inline void* OpenSdlLibrary(const char* soname) { return OpenSharedLibrary(soname); }
inline void* FindSdlSymbol(void* library, const char* name) { return dlsym(library, name); }
inline const char* SdlLibraryError() { return dlerror(); }
}  // namespace bs
#endif

namespace bs {
// The look-ups above as the table-driven loader takes them.
inline LibraryLookup SdlLibraryLookup() { return {OpenSdlLibrary, FindSdlSymbol, SdlLibraryError}; }
}  // namespace bs
