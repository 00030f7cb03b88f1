/*
 * Runs the command line parser on the config address option: http and https addresses are taken,
 * anything else fails with an error text, and a failed or absent option leaves the address empty.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

bool Parse(std::vector<std::string> args, bs::Options& o, std::string& error) {
    // The program name comes first, as in main. It goes in before the pointers are collected,
    // because inserting moves the strings.
    args.insert(args.begin(), "brainsprouts");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return bs::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(CommandLineConfigUrl, TakesOnlyWebAddresses) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        std::string url;
    } rows[] = {
        {{"--config-url", "https://brainsprouts.example/apps/"}, true, "https://brainsprouts.example/apps/"},
        {{"--config-url", "http://127.0.0.1:8080/apps/"}, true, "http://127.0.0.1:8080/apps/"},
        {{"--config-url", "file:///etc/"}, false, ""},
        {{"--config-url", "brainsprouts.example"}, false, ""},
        {{"--config-url"}, false, ""},
        {{}, true, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.empty() ? "(none)" : r.args.back());
        bs::Options o;
        std::string error;
        EXPECT_EQ(Parse(r.args, o, error), r.ok) << error;
        EXPECT_EQ(o.configUrl, r.url);
        EXPECT_EQ(error.empty(), r.ok);
    }
}

}  // namespace
