/*
 * Runs the HTTP client against a small local server whose answers, sizes and delays each test
 * sets. Http::Get hands back a request at once, and the tests poll it until it is done before they
 * read its error, status and body. The count of transfers in flight and AbortAll belong to Http as
 * a whole and not to one request, so a test that left a transfer running could upset the count in
 * a later one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/http.h"
#include "tests/support/local_http_server.h"

using namespace bs;
using bs::testing::LocalHttpServer;

namespace {

// Waits on the test's own thread; the engine never does this.
bool WaitDone(const HttpRequest& r, double seconds = 10) {
    // The steady clock keeps the deadline right even if the system time is changed during the
    // wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.Done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asks once more, so a request that finished during the last sleep still counts. False means
    // that the wait ran out, and callers assert on it before they read the result.
    return r.Done();
}

TEST(Http, FetchesBodyAndStatus) {
    LocalHttpServer server;
    // The body has a two-byte UTF-8 character and a line break, to show that bytes arrive
    // unaltered.
    server.Serve("/a.txt", {200, "hello \xC3\xBC\nworld", 0});
    auto r = Http::Get(server.BaseUrl() + "/a.txt?x=1", 5);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Body(), "hello \xC3\xBC\nworld");
    // The answer is registered without the query, yet the query must still reach the server.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/a.txt?x=1"});
}

TEST(Http, ReturnsAtOnceWhileTheServerIsSlow) {
    LocalHttpServer server;
    server.Serve("/slow", {200, "late", 1.0});
    const auto t0 = std::chrono::steady_clock::now();
    auto r = Http::Get(server.BaseUrl() + "/slow", 5);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(took, 0.1);
    // The answer is held back for a second, so a request that is done here did not really run in
    // the background.
    EXPECT_FALSE(r->Done());
    EXPECT_EQ(Http::InFlight(), 1);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_EQ(r->Body(), "late");
}

// One failing exchange: what the server sends and how late, how long the client waits, and a piece
// of the error it must report.
struct BadCase {
    const char* name;
    int status;
    size_t bodyBytes;
    double delay;
    double timeout;
    // Only a fragment is compared; "imed out" matches with either a capital or a small first
    // letter.
    const char* errorFragment;
};

TEST(Http, BadAnswersFillTheErrorAndDropTheBody) {
    const BadCase cases[] = {
        {"404", 404, 9, 0, 5, "HTTP 404"},
        {"500", 500, 9, 0, 5, "HTTP 500"},
        {"10 MB", 200, 10u << 20, 0, 10, "larger than 1048576 bytes"},
        {"time-out", 200, 4, 3.0, 0.5, "imed out"},
    };
    LocalHttpServer server;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own path, "/case0" to "/case3", so no case can be given another's
        // answer.
        const std::string path = "/case" + std::to_string(n++);
        server.Serve(path, {c.status, std::string(c.bodyBytes, 'x'), c.delay});
        const auto t0 = std::chrono::steady_clock::now();
        auto r = Http::Get(server.BaseUrl() + path, c.timeout);
        ASSERT_TRUE(WaitDone(*r));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_NE(r->Error().find(c.errorFragment), std::string::npos) << r->Error();
        EXPECT_EQ(r->Body(), "");
        if (c.delay > 0) {
            EXPECT_LT(took, c.delay);  // the time-out, not the server, ended it
        }
    }
}

TEST(Http, BodyOfExactlyTheCapIsAccepted) {
    LocalHttpServer server;
    // The limit is inclusive: 1048576 bytes pass, while the 10 MB case above is refused.
    server.Serve("/cap", {200, std::string(Http::MAX_BODY_BYTES, 'y'), 0});
    auto r = Http::Get(server.BaseUrl() + "/cap", 10);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->Body().size(), Http::MAX_BODY_BYTES);
}

TEST(Http, RefusedConnectionIsAnError) {
    auto r = Http::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/x", 5);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(r->Error().empty());
    // No answer came, so there is no HTTP status to report.
    EXPECT_EQ(r->Status(), 0);
}

TEST(Http, OnlyWebSchemesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "gopher://x", "127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        auto r = Http::Get(url, 1);
        EXPECT_TRUE(r->Done());  // refused before any thread starts
        EXPECT_NE(r->Error().find("only http and https"), std::string::npos);
    }
}

TEST(Http, AbortAllEndsTransfersInFlight) {
    LocalHttpServer server;
    server.Serve("/slow", {200, "late", 5.0});
    auto r = Http::Get(server.BaseUrl() + "/slow", 0);
    // Gives the transfer time to get under way, so that the abort meets a running one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto t0 = std::chrono::steady_clock::now();
    Http::AbortAll();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // There is no wait before this check: AbortAll must have finished the requests by the time it
    // returns, well before the server's five seconds are over.
    EXPECT_TRUE(r->Done());
    EXPECT_NE(r->Error().find("aborted"), std::string::npos) << r->Error();
    EXPECT_LT(took, 2.5);
    EXPECT_EQ(Http::InFlight(), 0);
    // Later requests still work.
    server.Serve("/now", {200, "ok", 0});
    auto again = Http::Get(server.BaseUrl() + "/now", 5);
    ASSERT_TRUE(WaitDone(*again));
    EXPECT_EQ(again->Body(), "ok");
}

}  // namespace
