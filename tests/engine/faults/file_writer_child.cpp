// A child process for the kill and two-instance tests: it writes the preferences (through the
// store's writer thread, as the game does) and a save file (atomically, as save files are)
// as fast as it can.
//
//   file_writer_child DIR FIRST SECONDS NAME
//
// counts from FIRST upwards, storing the count as "counter" (and its parity as "sound") in
// DIR/preferences.json and as <save n="COUNT"/> in DIR/save_Test.xml, for SECONDS seconds (0:
// until killed). NAME is stored as "writer".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/preferences.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: file_writer_child DIR FIRST SECONDS NAME\n");
        return 2;
    }
    const std::string dir = argv[1];
    long long count = std::atoll(argv[2]);
    const double seconds = std::atof(argv[3]);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bs::Prefs::Open(dir + "/preferences.json");
    bs::Prefs::SetString("writer", argv[4]);
    while (seconds <= 0 || std::chrono::steady_clock::now() < end) {
        ++count;
        bs::Prefs::SetInt("counter", static_cast<int>(count));
        bs::Prefs::SetInt("sound", static_cast<int>(count % 2));
        bs::Prefs::SaveIfDirty();
        std::string error;
        if (!bs::WriteFileAtomically(dir + "/save_Test.xml", "<save n=\"" + std::to_string(count) + "\"/>", error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
    }
    return bs::Prefs::Flush() ? 0 : 1;
}
