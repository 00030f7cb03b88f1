// Script files, with the coordinates of every step read as the runner reads them.
#include "engine/runtime/script_runner.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    const bs::ScriptParseResult parsed = bs::ParseScript(std::string(bs::fuzz::AsText(data, size)), "fuzz.txt");
    for (const bs::ScriptStep& step : parsed.steps)
        for (const std::string& arg : step.args)
            if (!arg.empty()) bs::ScriptRunner::ToPixels(arg, 480, 1.5f);
    return 0;
}
