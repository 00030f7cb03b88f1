// The game's command line: the input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    std::vector<std::string> args{"brainsprouts"};
    std::string current;
    for (const char c : bs::fuzz::AsText(data, size)) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last argument needs no closing NUL. Two NULs in a row give an empty argument, but an
    // empty rest at the end adds none.
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not grow from here on.
    for (std::string& a : args) argv.push_back(a.data());
    // Not counted in the size passed on, as with main's argv.
    argv.push_back(nullptr);
    bs::Options options;
    std::string error;
    bs::ParseCommandLine(static_cast<int>(args.size()), argv.data(), options, error);
    return 0;
}
