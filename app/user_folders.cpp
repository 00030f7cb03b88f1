#include "app/user_folders.h"

#include <cstdlib>

namespace bs {

namespace {
// Only an absolute path names a folder: a relative one would land wherever the game happens to
// be started.
bool IsAbsolute(const char* path) { return path && path[0] == '/'; }
}  // namespace

UserFolders FindUserFolders(const char* xdgDataHome, const char* xdgCacheHome, const char* home) {
    UserFolders f;
    if (IsAbsolute(xdgDataHome)) f.data = std::string(xdgDataHome) + "/brainsprouts";
    else if (IsAbsolute(home)) f.data = std::string(home) + "/.local/share/brainsprouts";
    // Rasterised pictures are a cache in the XDG sense: worth keeping, safe to delete.
    if (IsAbsolute(xdgCacheHome)) f.cache = std::string(xdgCacheHome) + "/brainsprouts/pictures";
    else if (IsAbsolute(home)) f.cache = std::string(home) + "/.cache/brainsprouts/pictures";
    if (f.data.empty())
        f.note = "neither XDG_DATA_HOME nor HOME names a folder: the preferences and progress of this run are not kept "
                 "(--data-dir DIR keeps them there)";
    return f;
}

UserFolders FindUserFolders() {
    return FindUserFolders(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

}  // namespace bs
