/*
 * Exercises the remote configuration loader from request to answer: a canned reply is placed in
 * the null backend's HTTP, requests are queued, frames run until the download ends, and the
 * recorded answers, log lines and request list are compared. The loader is used through static
 * calls, so its state is shared between tests and the fixture resets it before and after each one.
 * Single tests cover queueing, scene changes, nested requests, handlers, the key search and the
 * choice of address, while a parameterised suite puts one body through the failing downloads and
 * the empty file. One test uses the real transfer and therefore waits on the wall clock instead of
 * counting frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/scene.h"
#include "services/config_loader.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_http_server.h"
#include "tests/services/scene_content.h"

using namespace bs;
using bs::testing::LocalHttpServer;

namespace {

const char* const kSite = "http://config.test/apps/";
const std::string kAddress = std::string(kSite) + "org.brainsprouts.game.txt";
// Replies are registered under kAddress, without the query, but the request list holds this full
// form, so the two constants cannot stand in for each other.
const std::string kRequested = kAddress + "?attredirects=0&d=1";

// The download is answered by the null backend's HTTP on the virtual clock.
class ConfigLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConfigLoader::ResetForTests();
        ConfigLoader::SetConfigWebsite(kSite);
    }
    // Undoes SetUp in reverse, so the loader is reset while the engine fixture still stands.
    void TearDown() override {
        ConfigLoader::ResetForTests();
        EngineTest::TearDown();
    }

    // Runs frames until the download has ended or `seconds` of game time pass.
    bool RunUntilLoaded(double seconds = 10) {
        // The budget counts 60 frames to a second of game time, so the default 10 allows 600.
        // HasLoaded is tested before each frame, so a download that has already ended costs none.
        // It turns true after a failed download as well.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !ConfigLoader::HasLoaded(); ++frame) {
            RunFrames(1);
            ++framesWhileLoading;
        }
        return ConfigLoader::HasLoaded();
    }

    // Asks for `key` and records every answer.
    void Ask(const std::string& key, const std::string& def) {
        // The callback may run frames later, when the caller's string is gone, so the key is
        // captured by copy. Storing key and value in one list lets a single comparison check
        // values, order and number of answers.
        ConfigLoader::GetValueForKeyAsync(key, def, [this, key](const std::string& v) { answers.push_back(key + "=" + v); });
    }

    void ServeConfig(const std::string& text, double delaySeconds = 0) {
        // The fields are status, body, delay in seconds and transport error; the refused case
        // below uses status 0 with an error text.
        null.http.Serve(kAddress, {200, text, delaySeconds, ""});
    }

    std::vector<std::string> answers;
    int framesWhileLoading = 0;
};

// MAC_MORE_GAMES is left out of the file on purpose: its request must get its own default d3
// without disturbing the two that are found.
TEST_F(ConfigLoaderTest, QueuedRequestsShareOneDownloadAndAreAnsweredInOrder) {
    ServeConfig("FEEDBACK_EMAIL = \"kids@brainsprouts.example\"\nWEBSITE = \"https://brainsprouts.example\"\n");
    int loaded = 0, failed = 0;
    ConfigLoader::AddOnConfigLoaded([&] { ++loaded; });
    ConfigLoader::AddOnConfigLoadFailed([&] { ++failed; });

    Ask("WEBSITE", "d1");
    // Nobody has called Load: the first request starts the download by itself.
    EXPECT_TRUE(ConfigLoader::IsLoading());
    Ask("FEEDBACK_EMAIL", "d2");
    Ask("MAC_MORE_GAMES", "d3");
    // Even with a delay of 0 nothing is answered inside the calls; the answers need frames to run.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(RunUntilLoaded());

    EXPECT_EQ(answers, (std::vector<std::string>{"WEBSITE=https://brainsprouts.example",
                                                 "FEEDBACK_EMAIL=kids@brainsprouts.example", "MAC_MORE_GAMES=d3"}));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(null.http.requests, std::vector<std::string>{kRequested});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading config from " + kRequested));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Config file contents:\n==>\nFEEDBACK_EMAIL = "));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Key \"WEBSITE\", Value \"https://brainsprouts.example\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key MAC_MORE_GAMES not found in config"));

    // After the end: answered before the call returns, no second download, states stay.
    Ask("WEBSITE", "d4");
    EXPECT_EQ(answers.back(), "WEBSITE=https://brainsprouts.example");
    EXPECT_EQ(answers.size(), 4u);
    ConfigLoader::Load();
    RunFrames(5);
    EXPECT_EQ(null.http.requests.size(), 1u);
    // IsLoading stays true after the end, so it tells that a load was started, not that one is
    // still running. HasLoaded marks the end.
    EXPECT_TRUE(ConfigLoader::IsLoading());
    EXPECT_TRUE(ConfigLoader::HasLoaded());
    EXPECT_EQ(loaded, 1);
}

TEST_F(ConfigLoaderTest, TheDownloadOutlivesASceneChange) {
    bs::testing::UseContentWithEmptyScenes(TempDir(), {"First", "Second"});
    ASSERT_TRUE(LoadScene("First"));
    // At 60 frames a second 0.3 s is about 18 frames, which keeps the request waiting while the
    // scene is changed.
    ServeConfig("WEBSITE = \"w\"", 0.3);
    Ask("WEBSITE", "d");
    ASSERT_TRUE(LoadScene("Second"));  // the screen that asked is gone
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(answers, std::vector<std::string>{"WEBSITE=w"});
}

// The inner request is made while the loader is handing out answers. The outer answer is recorded
// before it, so the expected order holds whether the inner one is answered at once or later. The
// three extra frames give a repeated answer time to show up.
TEST_F(ConfigLoaderTest, RequestFromInsideACallbackIsAnsweredOnce) {
    ServeConfig("WEBSITE = \"w\" IOS_MORE_GAMES = \"i\"");
    ConfigLoader::GetValueForKeyAsync("WEBSITE", "d", [&](const std::string& v) {
        answers.push_back("WEBSITE=" + v);
        Ask("IOS_MORE_GAMES", "d");
    });
    ASSERT_TRUE(RunUntilLoaded());
    RunFrames(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"WEBSITE=w", "IOS_MORE_GAMES=i"}));
}

// Adding the same handler twice makes two registrations and so two calls. Removal goes by the id
// that the addition returned, not by comparing functions.
TEST_F(ConfigLoaderTest, HandlersRunPerAdditionAndCanBeRemoved) {
    ServeConfig("X = \"1\"");
    int a = 0, b = 0;
    const ConfigLoader::Handler countA = [&] { ++a; };
    ConfigLoader::AddOnConfigLoaded(countA);
    ConfigLoader::AddOnConfigLoaded(countA);
    const auto idB = ConfigLoader::AddOnConfigLoaded([&] { ++b; });
    ConfigLoader::RemoveOnConfigLoaded(idB);
    ConfigLoader::Load();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

// Every way the download can go wrong: exactly one callback per queued request with its
// default, one error line naming the cause, the failure notification once; later requests get
// their default with the warning; a slow answer arrives only after its time on the clock.
struct FailureCase {
    const char* name;
    // Runs at the start of the test body, before the first request starts the download, so it may
    // also change loader settings, as the timeout case does.
    std::function<void(NullHttp&)> arrange;
    const char* errorFragment;  // nullptr: no error line (an empty file is a success)
    double secondsToAnswer = 0;
};

class ConfigLoaderFailureTest : public ConfigLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConfigLoaderFailureTest, QueuedAndLaterRequestsGetTheirDefaults) {
    const FailureCase& c = GetParam();
    c.arrange(null.http);
    int loaded = 0, failed = 0;
    ConfigLoader::AddOnConfigLoaded([&] { ++loaded; });
    ConfigLoader::AddOnConfigLoadFailed([&] { ++failed; });
    Ask("WEBSITE", "def-web");
    Ask("FEEDBACK_EMAIL", "def-mail");
    ASSERT_TRUE(RunUntilLoaded(15));
    // A few frames more, so that a second callback or notification would be counted below.
    RunFrames(3);

    EXPECT_EQ(answers, (std::vector<std::string>{"WEBSITE=def-web", "FEEDBACK_EMAIL=def-mail"}));
    EXPECT_EQ(ConfigLoader::ConfigText(), "");
    const auto errors = log.Errors();
    if (c.errorFragment) {
        // The assertion has to be fatal because the next lines index errors[0]. The conditional
        // keeps the message itself from indexing an empty list.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(errors[0].rfind("Error .. ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.errorFragment), std::string::npos) << errors[0];
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(loaded, 0);
        EXPECT_TRUE(log.Warnings().empty());  // queued requests of a failed download: no warning
    } else {
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(failed, 0);
    }
    // A lower bound only: 0.1 s asks for at least 6 frames and the 1 s timeout for 60, while cases
    // with 0 pass with any count.
    EXPECT_GE(framesWhileLoading, static_cast<int>(c.secondsToAnswer * 60)) << "answered before its time";

    // Cleared so that the warning found below can come only from the later request.
    log.Clear();
    Ask("WEBSITE", "later");
    EXPECT_EQ(answers.back(), "WEBSITE=later");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Using default value for key 'WEBSITE': 'later' because config file is empty or failed to load"));
}

// The last argument names each case. GoogleTest needs these names to be unique and free of spaces
// and punctuation, which a new entry's name must respect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLoaderFailureTest,
    ::testing::Values(
        FailureCase{"refused",
                    [](NullHttp& http) { http.Serve(kAddress, {0, "", 0.1, "Failed to connect to config.test port 80: Connection refused"}); },
                    "Connection refused", 0.1},
        FailureCase{"timeout",
                    [](NullHttp& http) {
                        // The limit of 1 s cuts off a reply due after 5, so the expected time in
                        // this case is the limit and not the reply's delay.
                        ConfigLoader::SetRequestTimeoutSeconds(1);
                        http.Serve(kAddress, {200, "WEBSITE = \"late\"", 5, ""});
                    },
                    "timed out", 1},
        FailureCase{"http404", [](NullHttp&) {}, "HTTP 404"},
        FailureCase{"http500", [](NullHttp& http) { http.Serve(kAddress, {500, "WEBSITE = \"x\"", 0, ""}); }, "HTTP 500"},
        FailureCase{"notText",
                    [](NullHttp& http) {
                        // The length is given because the literal contains NUL bytes, and a string
                        // built from the bare pointer would stop at the first. It must be
                        // recounted if the text changes: 8 + 4 + 4 + 14 = 30.
                        http.Serve(kAddress, {200, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR WEBSITE = \"x\"", 30), 0, ""});
                    },
                    "not UTF-8 text"},
        FailureCase{"invalidUtf8", [](NullHttp& http) { http.Serve(kAddress, {200, "WEBSITE = \"\xC3\x28\"", 0, ""}); },
                    "not UTF-8 text"},
        FailureCase{"tenMegabytes",
                    [](NullHttp& http) { http.Serve(kAddress, {200, "WEBSITE = \"x\"" + std::string(10u << 20, ' '), 0, ""}); },
                    "larger than"},
        FailureCase{"emptyBody", [](NullHttp& http) { http.Serve(kAddress, {200, "", 0, ""}); }, nullptr}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Here the queued request does get the warning, unlike the queued requests of a failed download,
// for which the suite above expects none.
TEST_F(ConfigLoaderTest, QueuedRequestsOfAnEmptyFileGetTheWarning) {
    ServeConfig("");
    Ask("WEBSITE", "d");
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(answers, std::vector<std::string>{"WEBSITE=d"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Using default value for key 'WEBSITE': 'd' because config file is empty"));
}

// The key search, case by case, over a download of each file.
TEST_F(ConfigLoaderTest, KeySearch) {
    struct Row {
        const char* file;
        const char* key;
        const char* answer;
        const char* errorLine;  // nullptr: none
    };
    // The rows fix the search rules. The key matches by case and at its first occurrence, even
    // inside a longer word, so OLD_WEBSITE answers for WEBSITE with x. The value is what stands
    // between the next two double quotes, and whatever comes before them is skipped. No opening
    // quote means missing, no closing quote means corrupt.
    const Row rows[] = {
        {"WEBSITE = \"abc\"", "WEBSITE", "abc", nullptr},
        {"WEBSITE: \"abc\"\nFEEDBACK_EMAIL = \"m@x\"", "FEEDBACK_EMAIL", "m@x", nullptr},
        {"WEBSITE = \"abc", "WEBSITE", "def", "Value is corrupt for key WEBSITE in config"},
        {"WEBSITE = abc", "WEBSITE", "def", "Value is missing for key WEBSITE in config"},
        {"OTHER = \"1\"", "WEBSITE", "def", "Key WEBSITE not found in config"},
        {"website = \"lower\"", "WEBSITE", "def", "Key WEBSITE not found in config"},
        {"WEBSITE = \"\"", "WEBSITE", "def", "Value is empty for key WEBSITE in config"},
        {"OLD_WEBSITE = \"x\"\nWEBSITE = \"y\"", "WEBSITE", "x", nullptr},
        {"WEBSITE := 'skipped' \"y\"", "WEBSITE", "y", nullptr},
        {"WEBSITE = \"two\nlines\"", "WEBSITE", "two\nlines", nullptr},
        {"WEBSITE=\"\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\"", "WEBSITE", "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // A finished loader does not download again, so without a reset each later row would be
        // searched in the first row's file.
        ConfigLoader::ResetForTests();
        ConfigLoader::SetConfigWebsite(kSite);
        ServeConfig(row.file);
        ConfigLoader::Load();
        ASSERT_TRUE(RunUntilLoaded());
        log.Clear();
        answers.clear();
        // No frame runs before the comparison, since a request after the end is answered within
        // the call.
        Ask(row.key, "def");
        EXPECT_EQ(answers, std::vector<std::string>{std::string(row.key) + "=" + row.answer});
        if (row.errorLine) {
            EXPECT_EQ(log.Errors(), std::vector<std::string>{row.errorLine});
        } else {
            EXPECT_TRUE(log.Errors().empty());
            EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Key \"") + row.key + "\", Value \"" + row.answer + "\""));
        }
        std::string value, failure;
        // The direct call must agree with the request: false exactly when an error line is
        // expected, with the same words as its failure text.
        EXPECT_EQ(ConfigLoader::TryParseValueOfKey(row.key, value, failure), row.errorLine == nullptr);
        if (row.errorLine) {
            EXPECT_EQ(failure, row.errorLine);
        }
    }
}

// The same download over the real transfer, from a server on this machine.
TEST_F(ConfigLoaderTest, LoadsOverTheRealTransferFromALoopbackServer) {
    Http::SetService(nullptr);
    LocalHttpServer server;
    server.Serve("/apps/org.brainsprouts.game.txt", {200, "WEBSITE = \"https://brainsprouts.example\"", 0.2});
    ConfigLoader::SetConfigWebsite(server.BaseUrl() + "/apps/");
    Ask("WEBSITE", "d");
    // Frames advance the virtual clock and could all be spent before the server's real 0.2 s have
    // passed, so RunUntilLoaded is no use here and a real deadline of 10 s ends the loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ConfigLoader::HasLoaded() && std::chrono::steady_clock::now() < until) RunFrames(1);
    ASSERT_TRUE(ConfigLoader::HasLoaded());
    EXPECT_EQ(answers, std::vector<std::string>{"WEBSITE=https://brainsprouts.example"});
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/apps/org.brainsprouts.game.txt?attredirects=0&d=1"});
}

TEST_F(ConfigLoaderTest, AddressComesFromFlagThenEnvironmentThenBuild) {
    ConfigLoader::SetConfigWebsite("");
    // Removes what the calling shell may have set, which would otherwise hide the built-in
    // address.
    unsetenv("BRAINSPROUTS_CONFIG_URL");
    EXPECT_EQ(ConfigLoader::ConfigWebsite(), ConfigLoader::CONFIG_WEBSITE);
    EXPECT_EQ(std::string(ConfigLoader::CONFIG_WEBSITE).rfind("https://", 0), 0u);
    setenv("BRAINSPROUTS_CONFIG_URL", "http://127.0.0.1:1/env/", 1);
    EXPECT_EQ(ConfigLoader::ConfigWebsite(), "http://127.0.0.1:1/env/");
    // The variable is still set at this point, which is what proves that the flag wins over it.
    ConfigLoader::SetConfigWebsite("http://127.0.0.1:2/flag/");
    EXPECT_EQ(ConfigLoader::ConfigAddress(), "http://127.0.0.1:2/flag/org.brainsprouts.game.txt?attredirects=0&d=1");
    // The environment belongs to the whole process, so the variable would stay for the tests that
    // follow.
    unsetenv("BRAINSPROUTS_CONFIG_URL");
}

}  // namespace
