// Where a run keeps its files: the data folder (preferences, progress) and the picture cache,
// from the XDG variables or the home folder. A relative XDG path is ignored, as the XDG base
// directory rules say; without any absolute folder to use, nothing is written to the working
// folder: the data lives for the run only, and the picture cache is off.
#pragma once

#include <string>

namespace bs {

struct UserFolders {
    std::string data;   // "" : kept in memory for this run
    std::string cache;  // "" : no picture cache
    // One line to log when the data can't be kept ("" when it can).
    std::string note;
};

// From the values of XDG_DATA_HOME, XDG_CACHE_HOME and HOME (each may be null).
UserFolders FindUserFolders(const char* xdgDataHome, const char* xdgCacheHome, const char* home);
// The same from this process's environment.
UserFolders FindUserFolders();

}  // namespace bs
