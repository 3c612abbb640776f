// The more-games carousel, the rating prompt and their buttons, through the real scenes and a real
// HTTP server on loopback.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "core/screen.h"
#include "core/services.h"
#include "game_fixture.h"
#include "platform/ads.h"
#include "platform/http.h"
#include "platform/loopback_server.h"
#include "promo/more_games.h"
#include "stage/image.h"
#include "support/pictures.h"

using glimmer::MoreGames;
using testing_http::LoopbackServer;
using testing_http::Response;

namespace {

using test_pictures::pngBytes;

// A small PNG whose header claims 100000 x 100000 pixels: decoded whole it would need 40 GB.
std::string bomb() { return test_pictures::pngBomb(100000); }

// A feed of `n` games whose pictures are /tile/<i>.png and whose links are pages of the server.
std::string feed(int n, const std::string& base) {
    // Numbers start at 0 and are the same in the picture's and the link's address, so a test can
    // tell from either one which game it belongs to. `base` is put into the picture addresses
    // alone.
    std::string x = "<?xml version=\"1.0\"?><games>";
    for (int i = 0; i < n; ++i)
        x += "<game><title>g</title><image>" + base + "/tile/" + std::to_string(i) + ".png</image><link>https://games.example/" +
             std::to_string(i) + "</link></game>";
    return x + "</games>";
}

// Serves the feed and the tile pictures; a tile listed in `pictures` gets that reply instead of
// a PNG of its own size (40 + 10 i by 30 + 5 i). Counts how many picture requests overlap.
struct PromoServer {
    // `feedBody` is the usual answer for the feed; with `customFeed` set, `feedReply` takes its
    // place, status and all. Tests fill these in before the game boots, because the server reads
    // them while it answers.
    std::string feedBody;
    std::map<int, Response> pictures;
    Response feedReply;
    bool customFeed = false;
    std::atomic<int> inFlight{0}, mostAtOnce{0};
    // Declared last and therefore destroyed first: the server's handler uses the fields above, so
    // they must outlive it.
    std::unique_ptr<LoopbackServer> server;

    PromoServer() {
        // The handler keeps a pointer to this object, which therefore must not be moved. The
        // fixture holds it in a unique_ptr, so replacing the server makes a new object.
        server = std::make_unique<LoopbackServer>([this](const std::string& path) { return route(path); });
    }
    Response route(const std::string& path) {
        if (path == "/feed.xml") return customFeed ? feedReply : Response{200, feedBody, "text/xml"};
        if (path.rfind("/tile/", 0) != 0) return {404, ""};
        // Skips the six characters of "/tile/" and reads up to the first non-digit: "/tile/10.png"
        // leaves "10.png", which gives 10.
        int n = std::stoi(path.substr(6));
        int now = ++inFlight;
        // Raises the maximum without a lock. If another request changed it meanwhile, the exchange
        // fails and loads the new value into `seen`; the loop then tries again only if `now` is
        // still larger.
        for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // room for a second request to overlap
        --inFlight;
        // The listed replies are looked up after the overlap has been counted, so a tile that is
        // meant to fail is counted like the rest.
        if (auto it = pictures.find(n); it != pictures.end()) return it->second;
        return {200, pngBytes(40 + 10 * n, 30 + 5 * n), "image/png"};
    }
    std::string base() const { return server->base(); }
    // The tile requests in the order in which the server lists its paths, without the feed's own
    // request. A picture asked for twice would appear twice.
    std::vector<std::string> tilePaths() const {
        std::vector<std::string> out;
        for (auto& p : server->paths())
            if (p.rfind("/tile/", 0) == 0) out.push_back(p);
        return out;
    }
};

std::string tilePath(int n) { return "/tile/" + std::to_string(n) + ".png"; }

}  // namespace

class MobileTest : public GameTest {
protected:
    void TearDown() override {
        // The server goes before the base class takes the game down, so no request is being
        // answered while that happens.
        server.reset();
        GameTest::TearDown();
    }
    /// Starts again with the feed at the test server (and quick limits so a silent server ends soon).
    void bootWithFeed() {
        // The addresses contain the server's own base, so a test that puts in a new PromoServer
        // has to do it before calling this. The feed's content must be set before, too. It does
        // not wait for the transfers; callers use settle() for that.
        settingsOverride = {{"more_games_feed_url", server->base() + "/feed.xml"},
                            {"rate_url", "https://store.example/glimmerpet"},
                            {"http_request_seconds", "1"},
                            {"http_connect_seconds", "1"}};
        boot();
        toTitle();
    }
    /// Starts again with a feed of eleven games and a rating address set, so their buttons show
    /// (the more-games button once the first tile is in).
    void bootWithAddresses() {
        // Replaces whatever feed a test had set. Unlike bootWithFeed it also waits for the tiles,
        // so the more-games button can be tapped straight away.
        server->feedBody = feed(11, server->base());
        settingsOverride = {{"more_games_feed_url", server->base() + "/feed.xml"},
                            {"rate_url", "https://store.example/glimmerpet"}};
        boot();
        toTitle();
        settle();
    }
    /// Ticks until every transfer has been handed over (each ends within its time limit); returns
    /// how many ticks ran meanwhile.
    int settle() {
        // Results are handed over during ticks, so the game has to keep ticking for the count of
        // pending transfers to fall. The short sleep gives the network time; the last tick lets
        // the game act on what came in last.
        int n = 0;
        while (glimmer::services().http->pending() > 0) {
            game->tick();
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ticks(1);
        return n;
    }
    MoreGames& mobile() { return *MoreGames::getInstance(outer()); }
    stage::Node* tile(int n) { return node("ad_mc2/buttons_mc/inside_" + std::to_string(n)); }
    // A tile has a child named "picture" only once its image has been loaded, so null here means
    // an empty tile. A missing tile gives null as well.
    stage::Node* picture(int n) { return tile(n) ? tile(n)->getChildByName("picture") : nullptr; }
    int picturesShown() {
        int k = 0;
        for (int n = 0; n < MoreGames::TOTAL_GAMES; ++n) k += picture(n) != nullptr;
        return k;
    }

    std::unique_ptr<PromoServer> server = std::make_unique<PromoServer>();
};

TEST_F(MobileTest, OneObjectForTheRunAndASecondDirectOneIsRefused) {
    toTitle();
    auto a = MoreGames::getInstance(outer());
    EXPECT_EQ(a, MoreGames::getInstance(outer()));
    // Making the object directly, past getInstance, must throw while the first one exists. The
    // checks after the catch make sure that the failed attempt has neither replaced the first
    // object nor opened one of its panels.
    try {
        MoreGames second(outer());
        FAIL() << "a second direct MoreGames was made";
    } catch (const glimmer::SingletonError& e) {
        EXPECT_STREQ(e.what(), "Singleton... use getInstance()");
    }
    ticks(5);
    EXPECT_EQ(a, MoreGames::getInstance(outer())) << "the first one carries on";
    EXPECT_FALSE(node("ad_mc2")->visible());
    EXPECT_FALSE(node("rate_mc")->visible());
    EXPECT_FALSE(a->rated);
}

TEST_F(MobileTest, AFeedOfTwelveGamesFillsTheElevenTilesOneAfterAnotherInOrder) {
    server->feedBody = feed(12, server->base());
    // 2000 by 1000 becomes 210 by 105: the picture is made smaller with its two-to-one shape kept.
    // The other pictures keep the size they were sent in.
    server->pictures[5] = {200, pngBytes(2000, 1000), "image/png"};  // comes shrunk to the tile
    bootWithFeed();
    settle();
    std::vector<std::string> expected;
    for (int n = 0; n < MoreGames::TOTAL_GAMES; ++n) expected.push_back(tilePath(n));
    EXPECT_EQ(server->tilePaths(), expected) << "the twelfth game is never asked for";
    EXPECT_EQ(server->mostAtOnce.load(), 1) << "one picture at a time";
    for (int n = 0; n < MoreGames::TOTAL_GAMES; ++n) {
        SCOPED_TRACE(n);
        auto* p = dynamic_cast<stage::Bitmap*>(picture(n));
        ASSERT_NE(p, nullptr);
        // The expected sizes follow the server's rule: tile 3 is 40 + 30 = 70 wide and 30 + 15 =
        // 45 high. Tile 5 alone has the shrunken size.
        int w = n == 5 ? 210 : 40 + 10 * n, h = n == 5 ? 105 : 30 + 5 * n;
        EXPECT_EQ(p->image()->width, w);
        EXPECT_EQ(p->image()->height, h);
        // The picture's own origin is its top left corner, so moving it by half its size to the
        // left and up puts its middle on the tile's origin.
        EXPECT_DOUBLE_EQ(p->x(), -w / 2.0) << "centred on its tile";
        EXPECT_DOUBLE_EQ(p->y(), -h / 2.0);
    }
    EXPECT_TRUE(mobile().adLoaded2);
    // One past the last tile, whose index is 10: the counter has gone through all eleven.
    EXPECT_EQ(mobile().currentImage, 11);
    EXPECT_EQ(mobile().linksArray[10], "https://games.example/10");
}

TEST_F(MobileTest, TheTilesStayFilledOnEveryScreenAfterTheTitle) {
    server->feedBody = feed(11, server->base());
    bootWithFeed();
    settle();
    // Makes sure the tiles are full before leaving the title, so that an empty one later on could
    // only have been lost on the way through the screens.
    ASSERT_EQ(picturesShown(), 11);
    tap(node("close_privacy"));
    tap(node("title/play_button"));  // through the house ad's frame to the stable
    ticks(5);
    ASSERT_EQ(outer().currentFrameLabel(), "view");
    ASSERT_TRUE(glimmer::openScreen("LS"));
    ticks(5);
    tap(node("more_games"));
    EXPECT_TRUE(node("ad_mc2")->visible());
    EXPECT_EQ(picturesShown(), 11);
    ticks(20);
    tap(tile(0));
    // The gate opening is enough to show that the tile is still wired. It is closed again without
    // an answer, so no page is opened.
    EXPECT_TRUE(node("grownUpGate")->visible()) << "the tiles still take taps";
    tap(node("grownUpGate/box/close"));
    tap(node("ad_mc2/close"));
    EXPECT_FALSE(node("ad_mc2")->visible());
}

TEST_F(MobileTest, TilePicturesThatFailOrAreNoPictureStopTheLaterTiles) {
    struct Case {
        const char* name;
        Response reply;
    } cases[] = {
        {"a missing picture", {404, "no"}},
        {"an HTML page", {200, "<!doctype html><html><body><script>alert(1)</script></body></html>", "image/png"}},
        {"a decompression bomb", {200, bomb(), "image/png"}},
        {"a picture cut short", {.body = pngBytes(90, 90), .truncate = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case gives an empty list of requests, so the count of four below
        // belongs to this case alone.
        server = std::make_unique<PromoServer>();
        server->feedBody = feed(11, server->base());
        server->pictures[3] = c.reply;
        bootWithFeed();
        settle();
        // Tiles 0, 1 and 2 are filled and the fourth request, for tile 3, fails. Since a tile is
        // asked for only after the one before it has succeeded, tiles 4 to 10 are never requested.
        EXPECT_EQ(picturesShown(), 3);
        for (int n = 0; n < 3; ++n) EXPECT_NE(picture(n), nullptr) << n;
        EXPECT_EQ(server->tilePaths().size(), 4u) << "nothing asked after the failing tile";
        EXPECT_FALSE(mobile().adLoaded2);
        // A tile without its picture takes no tap: nothing asks a grown-up.
        tap(node("more_games"));
        ticks(20);
        // Turns to the second page, so that tile 7 is tapped where a player would reach it. The
        // button to get here is shown because the first tile did load.
        tap(node("ad_mc2/left_arrow"));
        ticks(20);
        tap(tile(7));
        ticks(10);
        EXPECT_FALSE(node("grownUpGate")->visible());
    }
}

TEST_F(MobileTest, BadFeedsAndASilentServerLeaveTheTilesEmptyAndTheGameTicking) {
    struct Case {
        const char* name;
        Response reply;
        bool silent = false;
    } cases[] = {
        {"not XML", {200, "this is { not xml at all", "text/xml"}},
        {"a truncated feed", {.body = feed(11, "http://127.0.0.1:1"), .truncate = true}},
        {"50 MB where 1 MB is allowed", {200, std::string(50u << 20, '<'), "text/xml"}},
        {"a server that never answers", {.silent = true}, true},
        {"a feed without games", {200, "<games><news/></games>", "text/xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_unique<PromoServer>();
        // Makes the feed address give the case's reply instead of a feed body. Every case then
        // expects the same end: still on the title, no tile filled and no picture asked for.
        server->customFeed = true;
        server->feedReply = c.reply;
        bootWithFeed();
        int ticked = settle();
        // The silent server holds its transfer for the whole request limit (a second): had a
        // tick waited for the network, that transfer would have ended inside one tick.
        if (c.silent) {
            // settle sleeps about 2 milliseconds between ticks, so a transfer held for a second
            // leaves room for hundreds of them. Ten is a low bar that a slow machine still passes.
            EXPECT_GT(ticked, 10);
        }
        EXPECT_EQ(outer().currentFrameLabel(), "TS");
        EXPECT_EQ(picturesShown(), 0);
        // Empty addresses are not fetched from anywhere: at most the first tile's empty one fails.
        EXPECT_TRUE(server->tilePaths().empty());
        EXPECT_FALSE(node("more_games")->visible()) << "no tiles: no button to open empty cards";
        EXPECT_FALSE(node("ad_mc2")->visible());
    }
}

TEST_F(MobileTest, PagesMoveOnceFromTheirOwnPageOnly) {
    bootWithAddresses();
    tap(node("more_games"));
    ticks(20);  // the arrows are armed half a second after the start-up
    stage::Node* strip = node("ad_mc2/buttons_mc");
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->x(), MoreGames::kPageOne);
    EXPECT_EQ(frame("ad_mc2/dots"), 1);
    tap(node("ad_mc2/right_arrow"));
    ticks(20);
    EXPECT_DOUBLE_EQ(strip->x(), MoreGames::kPageOne) << "page one has nothing before it";

    tap(node("ad_mc2/left_arrow"));
    ticks(3);
    // Read three ticks into the move. It must already be left of page one's position, which proves
    // that the taps below arrive while the strip is on its way.
    double moving = strip->x();
    EXPECT_FALSE(mobile().tweenEnded);
    tap(node("ad_mc2/left_arrow"));  // again, while the strip moves
    tap(node("ad_mc2/right_arrow"));
    // The dots change when the move begins, not when it ends, and the right arrow tapped in
    // mid-move has not turned them back.
    EXPECT_EQ(frame("ad_mc2/dots"), 2);
    ticks(20);
    EXPECT_LT(moving, MoreGames::kPageOne);
    EXPECT_DOUBLE_EQ(strip->x(), MoreGames::kPageTwo) << "two quick taps move the strip once";
    EXPECT_TRUE(mobile().tweenEnded);

    tap(node("ad_mc2/left_arrow"));
    ticks(20);
    EXPECT_DOUBLE_EQ(strip->x(), MoreGames::kPageTwo) << "on page two the left arrow does nothing";
    EXPECT_EQ(frame("ad_mc2/dots"), 2);

    tap(node("ad_mc2/right_arrow"));
    ticks(20);
    EXPECT_DOUBLE_EQ(strip->x(), MoreGames::kPageOne);
    EXPECT_EQ(frame("ad_mc2/dots"), 1);
}

TEST_F(MobileTest, ATileOpensItsWebPageOnlyAfterTheGateAndNothingElseEver) {
    server->customFeed = true;
    std::string base = server->base();
    std::string x = "<games>";
    const char* targets[] = {"https://games.example/zero", "file:///etc/passwd", "javascript:alert(1)",
                           "mailto:someone@example.org", "HTTP://games.example/four"};
    for (int i = 0; i < 5; ++i)
        x += "<game><image>" + base + tilePath(i) + "</image><link>" + targets[i] + "</link></game>";
    server->feedReply = {200, x + "</games>", "text/xml"};
    bootWithFeed();
    settle();
    ASSERT_EQ(picturesShown(), 5);
    tap(node("more_games"));
    ticks(20);
    // The file, javascript and mailto links. Their tiles have pictures like the others, so it is
    // the kind of link alone that keeps the gate shut.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(targets[n]);
        tap(tile(n));
        ticks(12);
        EXPECT_FALSE(node("grownUpGate")->visible()) << "no gate for what is no web page";
    }
    tap(tile(0));
    ticks(3);
    EXPECT_TRUE(node("grownUpGate")->visible());
    // The gate being open must not have opened the page yet; the link is followed only after
    // passGate.
    EXPECT_TRUE(links->opened().empty());
    passGate();
    ticks(10);
    EXPECT_EQ(links->opened(), std::vector<std::string>{"https://games.example/zero"});
    tap(tile(4));
    passGate();
    ticks(10);
    EXPECT_EQ(links->opened().size(), 2u);
    // The scheme counts in capitals too, and the address is passed on exactly as the feed wrote
    // it.
    EXPECT_EQ(links->opened().back(), "HTTP://games.example/four");
}

TEST_F(MobileTest, RatingOpensTheStoreOncePerTapAfterTheGateAndThePromptComesBack) {
    settingsOverride = {{"rate_url", "https://store.example/glimmerpet"}};
    boot();
    toTitle();
    tap(node("rate_button"));
    EXPECT_TRUE(node("rate_mc")->visible());
    tap(node("rate_mc/later"));
    EXPECT_FALSE(node("rate_mc")->visible());
    ticks(10);
    EXPECT_TRUE(links->opened().empty()) << "later opens nothing";

    // The second round shows that neither the prompt nor the link is used up: the number of opened
    // links is 0 before and 1 after the gate in round 0, then 1 and 2 in round 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        mobile().showRate();
        ASSERT_TRUE(node("rate_mc")->visible()) << "a later showRate shows it again";
        tap(node("rate_mc/rate"));
        EXPECT_FALSE(node("rate_mc")->visible()) << "the prompt closes";
        EXPECT_EQ(links->opened().size(), std::size_t(round)) << "nothing before the gate";
        passGate();
        ticks(30);
        EXPECT_EQ(links->opened().size(), std::size_t(round + 1));
        EXPECT_EQ(links->opened().back(), "https://store.example/glimmerpet");
    }
    // Going to the store does not set the flag, which is why the prompt could be shown a second
    // time.
    EXPECT_FALSE(mobile().rated);
}

TEST_F(MobileTest, TheThreeMoreGamesButtonsAndTheRateButtonsKinds) {
    bootWithAddresses();
    struct Case {
        const char* symbol;
        bool blurShownAfter;
    } cases[] = {
        {"MoreGamesButton", true},
        {"MoreGamesBlurButton", false},
        {"MoreGamesAnyBlurButton", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        // The buttons are made from the library by symbol and placed by hand, so kinds that do not
        // stand on the current screen can be tried as well.
        auto b = game->library().create(c.symbol);
        ASSERT_NE(b, nullptr);
        b->setPos(640, 700);
        outer().addChild(b);
        EXPECT_TRUE(b->buttonMode()) << "the hand cursor";
        tap(b.get());
        EXPECT_TRUE(node("ad_mc2")->visible());
        EXPECT_TRUE(node("ad_mc2/shade")->visible());
        // Of the three kinds, the first leaves the blur as it is and the other two hide it.
        // Closing the carousel brings it back in every case, so the next one starts with it
        // visible.
        EXPECT_EQ(node("blur")->visible(), c.blurShownAfter);
        tap(node("ad_mc2/close"));
        EXPECT_FALSE(node("ad_mc2")->visible());
        EXPECT_TRUE(node("blur")->visible()) << "closing shows blur again";
        // All the buttons are placed at the same spot; one left behind would lie under or over the
        // next and could take its tap.
        outer().removeChild(b.get());
    }
    struct RateCase {
        const char* symbol;
        bool hand;
    } rates[] = {{"RateButton", true}, {"RatePlainButton", false}};
    for (const auto& c : rates) {
        SCOPED_TRACE(c.symbol);
        auto b = game->library().create(c.symbol);
        ASSERT_NE(b, nullptr);
        b->setPos(640, 700);
        outer().addChild(b);
        EXPECT_EQ(b->buttonMode(), c.hand);
        tap(b.get());
        EXPECT_TRUE(node("rate_mc")->visible());
        tap(node("rate_mc/later"));
        outer().removeChild(b.get());
    }
}

TEST_F(MobileTest, WithoutAddressesTheMoreGamesAndRateButtonsAndTheirGlowAreNotShown) {
    toTitle();
    // Checked on the title and then again on the map, as each screen has its own buttons. The
    // map's list has no blur, because that belongs to the title.
    for (const char* name : {"more_games", "rate_button", "blur"}) EXPECT_FALSE(node(name)->visible()) << name;
    tap(node("close_privacy"));
    tap(node("title/play_button"));
    ticks(5);
    ASSERT_TRUE(glimmer::openScreen("LS"));
    ticks(5);
    for (const char* name : {"more_games", "rate_button"}) EXPECT_FALSE(node(name)->visible()) << name;
}

TEST_F(MobileTest, ThePinkButtonShowsOnlyOnceTheFeedHasGivenATile) {
    struct Case {
        const char* name;
        // True sends `feed` as the answer and false sends the feed of eleven games, with
        // `pictures` replacing single tiles. The first tile decides: a failure at tile 0 keeps the
        // button hidden, one at tile 1 comes too late to do so.
        bool customFeed;
        Response feed;
        std::map<int, Response> pictures;
        bool shown;
    } cases[] = {
        {"a feed that is not there", true, {404, "no"}, {}, false},
        {"a feed without games", true, {200, "<games></games>", "text/xml"}, {}, false},
        {"a feed whose first picture fails", false, {}, {{0, {500, "no"}}}, false},
        {"a feed whose second picture fails", false, {}, {{1, {500, "no"}}}, true},
        {"a whole feed", false, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_unique<PromoServer>();
        server->customFeed = c.customFeed;
        server->feedReply = c.feed;
        // Set for every case, though the server uses it only where customFeed is false.
        server->feedBody = feed(11, server->base());
        server->pictures = c.pictures;
        settingsOverride = {{"more_games_feed_url", server->base() + "/feed.xml"}};
        boot();
        toTitle();
        settle();
        EXPECT_EQ(node("more_games")->visible(), c.shown) << "on the title";
        EXPECT_EQ(node("blur")->visible(), c.shown);
        tap(node("close_privacy"));
        tap(node("title/play_button"));
        ticks(5);
        ASSERT_TRUE(glimmer::openScreen("LS"));
        ticks(5);
        // The map is entered after the feed has settled, so its button has to take its state from
        // what was loaded earlier, not from a picture arriving now.
        EXPECT_EQ(node("more_games")->visible(), c.shown) << "on the map";
    }
    // An unreachable feed address: no button either.
    settingsOverride = {{"more_games_feed_url", "http://127.0.0.1:1/feed.xml"},
                        {"http_connect_seconds", "1"}};
    boot();
    toTitle();
    settle();
    EXPECT_FALSE(node("more_games")->visible()) << "a feed that cannot be reached";
}

TEST_F(MobileTest, TheButtonsStandOnTheTitleAndTheMapInReach) {
    bootWithAddresses();
    for (const char* name : {"more_games", "rate_button"}) {
        SCOPED_TRACE(name);
        auto b = node(name)->bounds();
        EXPECT_GE(b.w, 96);
        EXPECT_GE(b.h, 96);
        // The whole button has to lie on the 1280 by 800 stage, not just its centre.
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= 1280 && b.y + b.h <= 800);
    }
    tap(node("more_games"));
    EXPECT_FALSE(node("blur")->visible()) << "the title's button puts its cloud away";
    tap(node("ad_mc2/close"));
    EXPECT_TRUE(node("blur")->visible());

    tap(node("close_privacy"));
    tap(node("title/play_button"));
    ticks(5);
    ASSERT_EQ(outer().currentFrameLabel(), "view");
    ASSERT_TRUE(glimmer::openScreen("LS"));
    ticks(5);
    for (const char* name : {"more_games", "rate_button"}) {
        SCOPED_TRACE(name);
        auto b = node(name)->bounds();
        EXPECT_GE(b.w, 96);
        // On the map the top 175 units are kept free of these buttons as well, a stricter limit
        // than on the title.
        EXPECT_TRUE(b.x >= 0 && b.y >= 175 && b.x + b.w <= 1280 && b.y + b.h <= 800);
    }
    tap(node("more_games"));
    EXPECT_TRUE(node("ad_mc2")->visible()) << "the map has no blur; the carousel opens all the same";
    tap(node("ad_mc2/close"));
    tap(node("rate_button"));
    EXPECT_TRUE(node("rate_mc")->visible());
}

TEST_F(MobileTest, ThePromoPageIsTheCarouselAndBothWaysOutLeadToTheMap) {
    toTitle();
    for (const char* way : {"back", "ad_mc2/close"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(glimmer::openScreen("promo"));
        ticks(2);
        ASSERT_EQ(outer().currentFrameLabel(), "promo");
        EXPECT_TRUE(node("ad_mc2")->visible());
        EXPECT_FALSE(node("ad_mc2/shade")->visible()) << "back stays in reach";
        // The page's back button is a child of screen_16, while the carousel hangs directly on the
        // outer scene, so the two names need different paths.
        stage::Node* target = std::string(way) == "back" ? node("screen_16/back") : node(way);
        ASSERT_NE(target, nullptr);
        tap(target);
        ticks(2);
        // Closing the carousel on the promo page leaves the page too, as the page has nothing else
        // to show. The same button on the map, tapped at the end of the round, must not change the
        // frame.
        EXPECT_EQ(outer().currentFrameLabel(), "LS");
        EXPECT_FALSE(node("ad_mc2")->visible()) << "the carousel does not follow to the map";
        tap(node("more_games"));
        // The shade was hidden for the promo page. Opening the carousel from the map has to bring
        // it back, or the setting would stick to the shared panel.
        EXPECT_TRUE(node("ad_mc2/shade")->visible()) << "elsewhere the carousel dims the screen again";
        tap(node("ad_mc2/close"));
        EXPECT_EQ(outer().currentFrameLabel(), "LS") << "the map's carousel closes where it is";
    }
}
