// Opens a shared library the game loads while it runs (libcurl, SDL_image, SDL_ttf,
// SDL_mixer). Several are opened on worker threads at the start, side by side.
#pragma once

namespace bs {

// dlopen(soname, RTLD_NOW | RTLD_LOCAL), one open at a time. The dynamic loader already opens
// one library at a time, constructors included, behind a lock of its own; two libraries' start
// code (GLib's, under SDL_ttf and SDL_mixer) then never overlaps. That lock is inside the loader,
// where the thread sanitizer does not see it: this one, taken around the same work, shows the
// order to it and costs nothing the loader did not cost already. The work after the open (the
// library's own start, its symbols) still runs side by side.
void* OpenSharedLibrary(const char* soname);

}  // namespace bs
