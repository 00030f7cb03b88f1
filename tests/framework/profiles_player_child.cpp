// A child process for the tests of several games on one data folder with several children: it
// adds a child of its own, wins rounds as that child and as the first child, and writes them out
// as it goes.
//
//   profiles_player_child DIR NAME WINS
//
// adds the child NAME, wins WINS rounds of SchulteTable (Normal) as NAME and WINS as the first
// child, taking turns, flushing after each, so that its writes of the list and of both progress
// files fall among the other games' writes. Exits with 0 when everything was written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/profiles.h"
#include "framework/progress_store.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: profiles_player_child DIR NAME WINS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int wins = std::atoi(argv[3]);
    Profiles::Open(dir + "/progress.json");
    const int own = Profiles::Add("", argv[2]);
    if (own == 0) return 1;
    bool ok = true;
    for (int i = 0; i < wins; ++i)
        for (int child : {own, Profiles::FIRST_ID}) {
            // Another game may have changed the list since: the choice is made on a fresh one.
            Profiles::Reload();
            ok = Profiles::Select(child) && ok;
            Progress::RecordWin(0, 1, -1);
            ok = Progress::Flush() && ok;
        }
    Progress::Close();
    return ok ? 0 : 1;
}
