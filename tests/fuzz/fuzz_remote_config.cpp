// The remote configuration: a fetch result (error text, body) handed to the loader, then key
// look-ups in what it kept. The input's first line is one more key to look up, the rest the body;
// a first byte of '!' makes the fetch a failure with the rest as its error text.
#include <string>

#include "services/config_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::SetUpOnce();
    std::string text(bs::fuzz::AsText(data, size));
    std::string error;
    if (!text.empty() && text[0] == '!') {
        error = text.substr(1);
        text.clear();
    }
    const size_t newline = text.find('\n');
    const std::string key = newline == std::string::npos ? text : text.substr(0, newline);
    const std::string body = newline == std::string::npos ? std::string() : text.substr(newline + 1);

    ConfigLoader::ResetForTests();
    // Nothing is fetched here: the result is handed over before any request, so every request
    // below is answered at once from it.
    ConfigLoader::Finish(error, body);
    std::string answer;
    for (const char* k : {"WEBSITE", "FEEDBACK_EMAIL", "ANDROID_MORE_GAMES", "IOS_MORE_GAMES", "MAC_MORE_GAMES"})
        ConfigLoader::GetValueForKeyAsync(k, "default", [&](const std::string& v) { answer = v; });
    std::string value, failure;
    ConfigLoader::TryParseValueOfKey(key, value, failure);
    ConfigLoader::ParseValueOfKey(key, "default");
    return 0;
}
