// The remote configuration against a server that misbehaves in every way we know of, over the
// real transfer on loopback: each caller gets its default, no frame waits on the network, and
// quitting with requests in flight is quick.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/http.h"
#include "engine/runtime/engine.h"
#include "services/config_loader.h"
#include "services/web_links.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_http_server.h"

using namespace bs;
using bs::testing::LocalHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kConfigFile = "org.brainsprouts.game.txt";
const std::string kGoodText = "WEBSITE = \"https://bad.example\"\nFEEDBACK_EMAIL = \"bad@bad.example\"\n";

// Builds a whole response by hand. `headers` starts with the status and may carry further header
// lines, parted by \r\n but with none at the end, since that one is added here. Content-Length
// counts the body alone, so Raw("302 Found\r\nLocation: /x") announces a length of 0.
std::string Raw(const std::string& headers, const std::string& body = "") {
    return "HTTP/1.1 " + headers + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class NetworkFaultsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Http::SetService(nullptr);  // the real transfer
        ConfigLoader::ResetForTests();
    }
    void TearDown() override {
        ConfigLoader::ResetForTests();
        EngineTest::TearDown();
    }
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TEST_F(NetworkFaultsTest, EveryMisbehaviourLeavesEveryCallerItsDefaultAndNoFrameWaits) {
    LocalHttpServer server;
    const std::string bigHeader = "200 OK\r\nX-Padding: " + std::string(2 * 1024 * 1024, 'h');
    static const char kGarbage[] = "\x01\xfe garbage \x00 here\r\n\r\n";  // with a NUL inside
    struct Fault {
        const char* name;
        LocalHttpServer::Answer answer;
    };
    const Fault faults[] = {
        {"no answer", {200, kGoodText, 60}},
        {"one byte a second", {200, "", 0, Raw("200 OK", kGoodText), 1.0}},
        {"500", {500, kGoodText}},
        {"404", {404, kGoodText}},
        {"garbage", {200, "", 0, std::string(kGarbage, sizeof kGarbage - 1)}},
        {"invalid UTF-8", {200, "WEBSITE = \"https://bad.example/\xff\xfe\"\n"}},
        {"10 MB body", {200, kGoodText + std::string(10 * 1024 * 1024, ' ')}},
        {"redirect to file://", {200, "", 0, Raw("302 Found\r\nLocation: file:///etc/passwd")}},
        {"redirect to ftp://", {200, "", 0, Raw("302 Found\r\nLocation: ftp://127.0.0.1/config.txt")}},
        {"redirect loop", {200, "", 0, Raw("302 Found\r\nLocation: /loop/" + std::string(kConfigFile) + "?again")}},
        {"2 MB header", {200, "", 0, Raw(bigHeader, kGoodText)}},
    };
    for (size_t i = 0; i < std::size(faults); ++i) {
        const Fault& f = faults[i];
        SCOPED_TRACE(f.name);
        ConfigLoader::ResetForTests();
        ConfigLoader::SetRequestTimeoutSeconds(1.0);
        const std::string folder = f.name == std::string("redirect loop") ? "/loop/" : "/fault" + std::to_string(i) + "/";
        server.Serve(folder + kConfigFile, f.answer);
        ConfigLoader::SetConfigWebsite(server.BaseUrl() + folder);

        WebLinks::SetAddresses({.FEEDBACK_EMAIL = "kids@brainsprouts.example", .WEBSITE = "https://brainsprouts.example"});
        std::string asked;
        ConfigLoader::GetValueForKeyAsync("MAC_MORE_GAMES", "the default", [&](const std::string& v) { asked = v; });
        WebLinks::UpdateFromConfig();

        double longestFrame = 0;
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!ConfigLoader::HasLoaded() && Clock::now() < until) {
            const auto start = Clock::now();
            RunFrames(1);
            longestFrame = std::max(longestFrame, Milliseconds(Clock::now() - start));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(ConfigLoader::HasLoaded());
        EXPECT_EQ(asked, "the default");
        EXPECT_EQ(WebLinks::WEBSITE(), "https://brainsprouts.example");
        EXPECT_EQ(WebLinks::FEEDBACK_EMAIL(), "kids@brainsprouts.example");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Error .. "));
        // Frames take well under a millisecond here; this only catches a frame that waits on
        // the network, which would wait the whole second of the timeout (bench_faults prints
        // the measured figure). Half of that leaves room for a loaded machine under a sanitizer.
        EXPECT_LT(longestFrame, 500.0);
    }
}

TEST_F(NetworkFaultsTest, QuittingWithRequestsInFlightDoesNotWaitForTheNetwork) {
    LocalHttpServer server;
    server.Serve("/apps/" + std::string(kConfigFile), {200, kGoodText, 60});
    ConfigLoader::SetConfigWebsite(server.BaseUrl() + "/apps/");
    ConfigLoader::SetRequestTimeoutSeconds(60);
    ConfigLoader::Load();
    RunFrames(1);
    // More transfers, started apart, so that their waits are at different points when the
    // quit comes.
    std::vector<std::shared_ptr<HttpRequest>> more;
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        more.push_back(Http::Get(server.BaseUrl() + "/apps/" + kConfigFile, 0));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(Http::InFlight(), 4);

    const auto start = Clock::now();
    Engine::Shutdown();
    const double quitMs = Milliseconds(Clock::now() - start);
    EXPECT_EQ(Http::InFlight(), 0);
    for (const auto& r : more) EXPECT_TRUE(r->Done());
    EXPECT_LT(quitMs, 100.0 * 3);  // aimed at well under 100 ms; bench_faults prints it
    Engine::Init(null.Get());
}

}  // namespace
