/*
 * Runs a real Http client against a server on this machine and checks how each request turns out.
 * get() and getPicture() start the work, which goes on in the background, and the callbacks come
 * from deliver(), which settle() repeats until nothing is pending. Each request is tied to an
 * owner, and the test has to keep that pointer alive for as long as it wants the answer. The
 * server is made before the client, so it is still there while the client shuts down.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/http.h"
#include "platform/loopback_server.h"
#include "platform/settings.h"
#include "stage/image.h"
#include "stage/log.h"
#include "support/coded_pictures.h"
#include "support/pictures.h"

using platform::Http;
using platform::HttpLimits;
using platform::HttpReply;
using testing_http::LoopbackServer;
using testing_http::Response;

namespace {

// Short limits keep the failing cases quick; the outcome, not the time, is what is checked.
HttpLimits quickLimits() {
    // Limits not set here keep their defaults, and the cases on redirects rely on it: three are
    // followed and a fourth is not.
    HttpLimits l;
    l.connectSeconds = 2;
    l.requestSeconds = 1;
    return l;
}

// Delivers until every transfer has been handed back (each ends within its own time limit).
void settle(Http& http) {
    while (http.pending() > 0) {
        http.deliver();
        // Gives the transfers time to move on, instead of keeping a core busy with asking.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Each path stands for one way a server can behave, and any other path is a 404.
Response routes(const std::string& path) {
    if (path == "/feed.xml") return {200, "<games><game/></games>", "text/xml"};
    if (path == "/missing") return {404, "nope"};
    // 52428800 bytes, fifty times what the request allows, so the transfer has to be given up on
    // the way.
    if (path == "/big") return {200, std::string(50u << 20, 'x')};
    if (path == "/silent") return {.silent = true};
    if (path == "/cut") return {.body = std::string(4000, 'y'), .truncate = true};
    if (path == "/to-ftp") return {302, "", "text/plain", {"Location: ftp://127.0.0.1/x"}};
    if (path == "/to-file") return {302, "", "text/plain", {"Location: file:///etc/passwd"}};
    if (path.rfind("/hop/", 0) == 0) {
        // The number is how many redirects are still to come: "/hop/3" leads to 2, 1 and 0, which
        // makes three before "arrived".
        int n = std::stoi(path.substr(5));
        if (n == 0) return {200, "arrived"};
        return {302, "", "text/plain", {"Location: /hop/" + std::to_string(n - 1)}};
    }
    return {404, ""};
}

struct Case {
    const char* name;
    std::string path;
    bool ok;
    std::string body;
};

}  // namespace

TEST(Http, RepliesWithinTheLimitsArriveAndTheRestFailQuietly) {
    LoopbackServer server(routes);
    const std::vector<Case> cases = {
        {"a plain reply", "/feed.xml", true, "<games><game/></games>"},
        {"not found", "/missing", false, ""},
        {"50 MB where 1 MB is allowed", "/big", false, ""},
        {"a server that never answers", "/silent", false, ""},
        {"a reply cut short", "/cut", false, ""},
        {"redirected to ftp", "/to-ftp", false, ""},
        {"redirected to a file", "/to-file", false, ""},
        {"three redirects", "/hop/3", true, "arrived"},
        {"four redirects", "/hop/4", false, ""},
    };
    Http http(quickLimits());
    // Its value does not matter; only its lifetime does.
    auto owner = std::make_shared<char>(0);
    // Empty until the callback has run, which tells a request that was never answered from one
    // that failed.
    std::vector<std::optional<HttpReply>> replies(cases.size());
    // All requests are started before any is waited for. The index is captured by value, since
    // each callback runs after the loop has moved on.
    for (std::size_t i = 0; i < cases.size(); ++i)
        http.get(owner, server.base() + cases[i].path, 1u << 20, [&replies, i](HttpReply r) { replies[i] = r; });
    settle(http);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(replies[i].has_value());
        EXPECT_EQ(replies[i]->ok, cases[i].ok) << replies[i]->error;
        // A failed request hands over an empty body, even for "/cut", where part of the text had
        // come in.
        EXPECT_EQ(replies[i]->body, cases[i].body);
        if (!cases[i].ok) {
            EXPECT_FALSE(replies[i]->error.empty());
        }
    }
}

TEST(Http, AddressesThatAreNotHttpNeverLeaveTheGame) {
    LoopbackServer server(routes);
    const std::vector<std::string> refused = {
        "", "file:///etc/passwd", "ftp://127.0.0.1/feed.xml", "javascript:alert(1)", "http://",
        "http:///feed.xml", "http://user:pw@127.0.0.1/feed.xml", server.base() + "/a b",
        server.base() + "/\xc3\xa9", "//127.0.0.1/feed.xml", "feed.xml",
    };
    Http http(quickLimits());
    auto owner = std::make_shared<char>(0);
    int failed = 0;
    for (const auto& url : refused) {
        EXPECT_FALSE(platform::isFetchableUrl(url)) << url;
        // A refused address still gets its callback, with ok false, so a caller can wait for it as
        // for any other request.
        http.get(owner, url, 1024, [&failed](HttpReply r) { failed += r.ok ? 0 : 1; });
    }
    settle(http);
    EXPECT_EQ(failed, int(refused.size()));
    // Some of the refused addresses point at this very server, so an empty list shows that they
    // were turned down before a request was sent.
    EXPECT_TRUE(server.paths().empty());
    EXPECT_TRUE(platform::isFetchableUrl("HTTPS://example.org/a.png"));
    EXPECT_TRUE(platform::isFetchableUrl(server.base() + "/feed.xml?x=1"));
}

TEST(Http, ARepliesOwnerGoneBeforeDeliveryNeverHearsOfIt) {
    LoopbackServer server(routes);
    Http http(quickLimits());
    auto kept = std::make_shared<char>(0);
    auto dropped = std::make_shared<char>(0);
    int keptCalls = 0, droppedCalls = 0;
    http.get(kept, server.base() + "/feed.xml", 1024, [&](HttpReply) { ++keptCalls; });
    http.get(dropped, server.base() + "/feed.xml", 1024, [&](HttpReply) { ++droppedCalls; });
    // The last pointer to this owner goes after the request has started and before anything is
    // delivered, so the client must not keep the owner alive itself.
    dropped.reset();
    // The dropped request has to leave the pending count too, or this would not return.
    settle(http);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(droppedCalls, 0);
}

TEST(Http, StoppingWithTransfersStillRunningAbandonsThem) {
    LoopbackServer server(routes);
    int calls = 0;
    {
        HttpLimits l;  // the full 10 s: the destructor must not wait for it
        Http http(l);
        auto owner = std::make_shared<char>(0);
        http.get(owner, server.base() + "/silent", 1024, [&](HttpReply) { ++calls; });
        http.get(owner, server.base() + "/silent", 1024, [&](HttpReply) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

namespace {
// The sink may be called from the client's own threads while the test is running, so the list is
// guarded.
std::mutex logMu;
std::vector<std::string> logged;
void keepLog(stage::LogLevel, std::string_view msg) {
    std::lock_guard lock(logMu);
    // Copied into a string, because the view need not stay valid after the call.
    logged.emplace_back(msg);
}
}  // namespace

TEST(Http, StoppingDuringAPictureDecodeAbandonsTheDecode) {
    // Its last scan 30,000 times over, each decoded anew: minutes of work if let run, and with
    // the scan and time limits lifted nothing but stopping ends it.
    const std::string endless =
        test_pictures::jpegBytes(1024, 1024, {.progressive = true, .flat = true, .repeatLastScan = 30000});
    // Four megabytes is the default limit for a picture's bytes; a larger file would be refused
    // before its decoding began.
    ASSERT_LE(endless.size(), 4u << 20);
    LoopbackServer server([&](const std::string&) { return Response{200, endless, "image/jpeg"}; });
    HttpLimits l;
    // Far above the 30000 repeated scans, as the seconds below are far above any test's length, so
    // neither limit can end the decode first.
    l.pictureScans = 1 << 30;
    l.pictureSeconds = 1e9;
    int calls = 0;
    {
        logged.clear();
        // Set before the client is made and taken away after it is destroyed, so that the line
        // written while it stops is caught.
        stage::setLogSink(keepLog);
        Http http(l);
        auto owner = std::make_shared<char>(0);
        // The loop after this waits until the decode has really begun; without it the client might
        // be stopped while still downloading, and another path would be tested.
        http.getPicture(owner, server.base() + "/endless.jpg", 210, [&](HttpReply, stage::Image) { ++calls; });
        while (!http.decoding()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stage::setLogSink(nullptr);
    EXPECT_EQ(calls, 0);
    std::lock_guard lock(logMu);
    // Exactly one line: the abandoned decode is logged once and nothing else is.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("picture abandoned: the downloads are stopping"), std::string::npos) << logged[0];
}

TEST(Http, PicturesAreDecodedOffTheGameThreadWithinTheLimitsAndShrunkToFit) {
    const std::string small = test_pictures::pngBytes(60, 40), wide = test_pictures::pngBytes(500, 125), over = test_pictures::pngBytes(600, 10);
    LoopbackServer server([&](const std::string& path) -> Response {
        if (path == "/small.png") return {200, small, "image/png"};
        if (path == "/wide.png") return {200, wide, "image/png"};
        if (path == "/over.png") return {200, over, "image/png"};
        // Sent as image/png, so the refusal has to come from the bytes and not from the type the
        // server names.
        if (path == "/page.png") return {200, "<!doctype html><html><body>hi</body></html>", "image/png"};
        if (path == "/cut.png") return {.body = wide, .truncate = true};
        return {404, ""};
    });
    struct Case {
        const char* name;
        std::string path;
        int width, height;  // 0: refused
    } cases[] = {
        {"a small picture stays as it is", "/small.png", 60, 40},
        {"a wide one is shrunk to the square", "/wide.png", 100, 25},
        {"wider than the picture limit", "/over.png", 0, 0},
        {"an HTML page", "/page.png", 0, 0},
        {"a picture cut short", "/cut.png", 0, 0},
        {"not found", "/none.png", 0, 0},
    };
    HttpLimits limits = quickLimits();
    // Lets the 500 wide picture through and refuses the 600 wide one, though that is only 10 high:
    // each side counts, not the area.
    limits.pictureSide = 512;
    Http http(limits);
    auto owner = std::make_shared<char>(0);
    std::vector<std::optional<std::pair<HttpReply, stage::Image>>> got(std::size(cases));
    // Each picture has to fit a square of 100. 500 x 125 is scaled by 100 / 500 to 100 x 25, while
    // 60 x 40 fits already and is not enlarged.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        http.getPicture(owner, server.base() + cases[i].path, 100,
                        [&got, i](HttpReply r, stage::Image img) { got[i].emplace(std::move(r), std::move(img)); });
    settle(http);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(got[i].has_value());
        auto& [reply, img] = *got[i];
        // A refused picture is expected as 0 x 0, so the width also says whether the request
        // should succeed.
        EXPECT_EQ(reply.ok, cases[i].width > 0) << reply.error;
        EXPECT_TRUE(reply.body.empty()) << "only the picture is kept";
        EXPECT_EQ(img.width, cases[i].width);
        EXPECT_EQ(img.height, cases[i].height);
    }
}

TEST(Http, LimitsAreSettings) {
    platform::Settings s;
    std::vector<std::string> args = {"--set", "http_connect_seconds=2", "--set", "http_text_bytes=1000",
                                     "--set", "http_redirects=0", "--set", "http_picture_side=-5"};
    s.parseArgs(args);
    auto l = HttpLimits::fromSettings(s);
    EXPECT_EQ(l.connectSeconds, 2);
    // Not among the arguments, so the default stays.
    EXPECT_EQ(l.requestSeconds, 10);
    EXPECT_EQ(l.textBytes, 1000u);
    EXPECT_EQ(l.pictureBytes, 4u << 20);
    // Zero is a proper value here and means that no redirect is followed, unlike the negative side
    // length below, which is dropped for the default.
    EXPECT_EQ(l.redirects, 0);
    EXPECT_EQ(l.pictureSide, 4096);  // nonsense keeps the default
}
