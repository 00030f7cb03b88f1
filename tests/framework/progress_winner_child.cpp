// A child process for the tests of several games on one data folder: it wins rounds of one
// minigame through the progress store, as a game does, and writes them out as it goes.
//
//   progress_winner_child DIR WINS SECONDS
//
// wins WINS rounds of SchulteTable (Normal), the first in SECONDS seconds and each later one a
// hundredth of a second faster, and flushes the store after each one so that its writes fall
// among the other games' writes. Exits with 0 when everything was written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/progress_store.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: progress_winner_child DIR WINS SECONDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int wins = std::atoi(argv[2]);
    const float first = static_cast<float>(std::atof(argv[3]));
    Progress::Open(dir + "/progress.json");
    bool ok = true;
    for (int i = 0; i < wins; ++i) {
        Progress::RecordWin(0, 1, first - 0.01f * static_cast<float>(i));
        // Every other round waits for the disk, the rest are coalesced by the writer.
        if (i % 2 == 0) ok = Progress::Flush() && ok;
    }
    ok = Progress::Flush() && ok;
    Progress::Close();
    return ok ? 0 : 1;
}
