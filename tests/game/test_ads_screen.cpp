// Our house ad on outer frame 25, between the title's play and the stable view, against a real
// portal on loopback: what each answer does, the 8 s picture and its click-through behind the
// grown-up's gate, one showing per run, and a portal that answers late or never.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game_fixture.h"
#include "core/screen.h"
#include "core/services.h"
#include "platform/http.h"
#include "platform/loopback_server.h"
#include "stage/content.h"
#include "stage/image.h"
#include "support/pictures.h"

using glimmer::Data;
using glimmer::Session;
using testing_http::LoopbackServer;
using testing_http::Response;

namespace {

// The whole path is compared, so this also pins the encoding: the space in the host_name set in
// SetUp must arrive as %20.
const char* kQuery = "/data/returneaza-date.php?game=glimmerpet&domain=pony%20farm.example";

std::string pngBytes(int w, int h) { return test_pictures::pngBytes(w, h, stage::argb(255, 111, 145)); }

// A portal whose query answer is set per case. Its pictures are PNGs whatever their names say:
// the game tells a picture by its bytes.
class Portal {
public:
    // The handler runs on the server's threads and reads the other members, so they must be built
    // before server_ starts; the declaration order sees to that.
    Portal()
        : server_([this](const std::string& path) { return answer(path); }) {}
    std::string base() const { return server_.base(); }
    std::vector<std::string> paths() const { return server_.paths(); }
    // Locked because answer() reads reply_ on a server thread. A query already held gets the
    // newest reply, as reply_ is read only after its wait ends.
    void setReply(Response r) {
        std::lock_guard lock(mu_);
        reply_ = std::move(r);
    }
    /// Queries wait until released (a portal too slow for the game).
    void hold() {
        // Only the data query waits on this flag; picture and unknown paths return before the lock
        // is taken.
        std::lock_guard lock(mu_);
        held_ = true;
    }
    // The flag changes under the lock, so a query cannot check it, miss the change and then sleep
    // through the notification. notify_all wakes however many queries are held.
    void release() {
        {
            std::lock_guard lock(mu_);
            held_ = false;
        }
        cv_.notify_all();
    }
    // A test that stops early may leave a query waiting. This body runs before the members are
    // destroyed, so that handler can return and server_ can stop its threads.
    ~Portal() { release(); }

private:
    Response answer(const std::string& path) {
        if (path == "/img/a.jpg" || path == "/img/big.png")
            return {200, path == "/img/a.jpg" ? small_ : big_, "image/jpeg"};
        // Both the name and the declared type claim a PNG, so nothing but the bytes can give this
        // one away.
        if (path == "/img/page.png") return {200, "<html><body>not a picture</body></html>", "image/png"};
        // rfind with position 0 matches only at the start, so any query string reaches the reply
        // below and the tests check its exact text themselves.
        if (path.rfind("/data/returneaza-date.php", 0) != 0) return {404, ""};
        std::unique_lock lock(mu_);
        cv_.wait(lock, [this] { return !held_; });
        return reply_;
    }

    std::string small_ = pngBytes(200, 120), big_ = pngBytes(1600, 1000);
    std::mutex mu_;
    std::condition_variable cv_;
    bool held_ = false;
    Response reply_{200, "a=1&b=no&c=img/a.jpg"};
    LoopbackServer server_;  // last: its threads stop before the rest goes
};

class AdsScreenTest : public GameTest {
protected:
    // This stands in for the base SetUp instead of calling it, because the settings must be in
    // place before boot(), and the portal's address is known only at run time. mkdtemp writes the
    // directory's name into tpl, hence an array and not a literal.
    void SetUp() override {
        char tpl[] = "/tmp/glimmer-game-XXXXXX";
        dir = mkdtemp(tpl);
        // The portal's entry stays first: the test without a portal overwrites
        // settingsOverride.front().
        settingsOverride = {{"house_ad_portal", portal.base()},
                            {"house_ad_promotion", "https://promo.glimmerpet.example"},
                            {"host_name", "pony farm.example"}};
        boot();
    }
    std::string label() { return outer().currentFrameLabel(); }
    stage::Node* place() { return node("screen_25/adsPlace"); }
    // Null both when the advertisement's frame is gone and when no picture has been added, so
    // tests can poll it at any moment.
    stage::Node* picture() { return place() ? place()->getChildByName("picture") : nullptr; }
    platform::Http& http() { return *glimmer::services().http; }

    /// From the title through play (the privacy bar accepted first).
    void play() {
        toTitle();
        tap(node("close_privacy"));
        tap(node("title/play_button"));
    }
    /// Hands the portal's replies over as they come, without moving the game's clock, until
    /// `done` holds (at most 20 s of real time): what a reply does is then tied to game time
    /// alone, however slow the machine.
    template <class Done>
    bool waitFor(Done done) {
        // The limit is real time, since game time stands still here. The condition is checked
        // before each delivery, so one that already holds hands nothing over.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            http().deliver();
        }
        return true;
    }
    // True at once when nothing was ever sent, so tests that need a query to have gone out also
    // check the portal's own list.
    bool delivered() { return waitFor([this] { return http().pending() == 0; }); }
    // Counts since the portal was made, not since the last boot(): the portal outlives each run,
    // so loops compare with the count taken before.
    int queries() {
        int n = 0;
        for (auto& p : portal.paths()) n += p.rfind("/data/", 0) == 0;
        return n;
    }
    bool asked(const std::string& path) {
        for (auto& p : portal.paths())
            if (p == path) return true;
        return false;
    }

    Portal portal;
};

}  // namespace

TEST_F(AdsScreenTest, AnswersWithoutAPictureOfOursGoOnToTheStableViewAsSoonAsTheyArrive) {
    // The answer must be a lowercase yes, followed by a third field with a path inside the portal,
    // in a successful reply. The last case gives its length, 9, because a string built from the
    // literal alone would end at its leading zero byte.
    struct Case {
        const char* name;
        Response reply;
    } cases[] = {
        {"no", {200, "a=1&b=no&c=img/a.jpg"}},
        {"YES in capitals", {200, "a=1&b=YES&c=img/a.jpg"}},
        {"yes in only two fields", {200, "a=1&b=yes"}},
        {"a path to another host", {200, "a=1&b=yes&c=//evil.example/a.png"}},
        {"a path out of the portal", {200, "a=1&b=yes&c=../a.png"}},
        {"a path with a scheme", {200, "a=1&b=yes&c=http://evil.example/a.png"}},
        {"a failed query", {500, "a=1&b=yes&c=img/a.jpg"}},
        {"not text at all", {200, std::string("\0\xff\x01yes&&&", 9)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        portal.setReply(c.reply);
        // The list keeps the earlier cases' requests, so each case may add exactly one: the query,
        // with no picture after it.
        int before = int(portal.paths().size());
        // One run asks only once, so each case needs a fresh one.
        boot();
        play();
        EXPECT_EQ(label(), "ad") << "the pony waits while the portal is asked";
        EXPECT_TRUE(Session::adsDisplayed);
        EXPECT_FALSE(place()->visible());
        ASSERT_TRUE(delivered());
        EXPECT_EQ(label(), "view") << "on as soon as the answer is in";
        EXPECT_FALSE(Session::firstTime) << "the title's routing ran";
        auto paths = portal.paths();
        ASSERT_EQ(int(paths.size()), before + 1) << "no picture is asked for";
        EXPECT_EQ(paths.back(), kQuery);
    }
}

TEST_F(AdsScreenTest, YesShowsThePictureFromThePortalAtItsCornerForEightSecondsThenGoesOn) {
    // The names differ from the other tests' and one is repeated: the fields are read by position,
    // the second for the yes and the third for the path.
    portal.setReply({200, "x=1&x=yes&y=img/a.jpg"});
    play();
    ASSERT_TRUE(waitFor([this] { return place()->visible(); })) << "the answer came";
    ASSERT_TRUE(waitFor([this] { return picture() != nullptr; })) << "the picture arrived";
    EXPECT_TRUE(asked("/img/a.jpg"));
    EXPECT_EQ(picture()->x(), 260);
    EXPECT_EQ(picture()->y(), 160);
    auto b = picture()->bounds();
    EXPECT_EQ(b.x, 260);
    EXPECT_EQ(b.y, 160);
    EXPECT_EQ(b.w, 200) << "a picture that fits is shown at its own size";
    EXPECT_EQ(label(), "ad");
    // The timer started with the answer: 8 s of game time are 240 ticks.
    ticks(238);
    // 238 ticks is two short of the 240 and the next four end two past it, so the change is pinned
    // to within a few ticks without resting on the exact one.
    EXPECT_EQ(label(), "ad");
    EXPECT_NE(picture(), nullptr);
    ticks(4);
    EXPECT_EQ(label(), "view");
    EXPECT_FALSE(Session::firstTime);
}

TEST_F(AdsScreenTest, AReplyEndingInALineBreakShowsThePictureAsOneWithout) {
    for (const char* ending : {"\n", "\r\n"}) {
        SCOPED_TRACE(ending[0] == '\r' ? "CR LF" : "LF");
        // The path is the last field, so a line break left on it would ask for another name, and
        // asked() compares exactly.
        portal.setReply({200, std::string("x=1&x=yes&y=img/a.jpg") + ending});
        boot();
        play();
        // If the game wrongly went on, the frame's node may be gone. Accepting that ends the wait
        // at once, and the label check below then names the failure.
        ASSERT_TRUE(waitFor([this] { return !place() || place()->visible(); })) << "the answer came";
        ASSERT_EQ(label(), "ad") << "the answer says yes: the pony waits for the picture";
        ASSERT_TRUE(waitFor([this] { return picture() != nullptr; })) << "the picture arrived";
        EXPECT_TRUE(asked("/img/a.jpg"));
        EXPECT_EQ(label(), "ad");
    }
}

TEST_F(AdsScreenTest, APictureTooBigIsShownSmallerInsideTheStageAndOneThatIsNoPictureLeavesTheFrameEmpty) {
    portal.setReply({200, "a=1&b=yes&c=img/big.png"});
    play();
    // From the corner at (260, 160), with the same margins opposite, 760 by 480 is left. For 1600
    // by 1000 the width is the tighter limit: 760 / 1600 = 0.475 against 480 / 1000 = 0.48.
    ASSERT_TRUE(waitFor([this] { return picture() != nullptr; }));
    auto b = picture()->bounds();
    EXPECT_EQ(b.x, 260);
    EXPECT_EQ(b.y, 160);
    EXPECT_LE(b.x + b.w, 1280 - 260 + 0.01);
    EXPECT_LE(b.y + b.h, 800 - 160 + 0.01);
    EXPECT_DOUBLE_EQ(picture()->scaleX(), 1) << "shrunk where it was decoded: only what shows is kept";

    portal.setReply({200, "a=1&b=yes&c=img/page.png"});
    boot();
    play();
    // Both parts are needed: the portal lists the request before its reply has been handed to the
    // game, and pending() alone does not show that the page was asked for.
    ASSERT_TRUE(waitFor([this] { return asked("/img/page.png") && http().pending() == 0; }));
    EXPECT_TRUE(place()->visible()) << "the frame shows for the 8 s";
    EXPECT_EQ(picture(), nullptr) << "a page is not shown as a picture";
    ticks(238);
    EXPECT_EQ(label(), "ad");
    ticks(4);
    EXPECT_EQ(label(), "view");
}

TEST_F(AdsScreenTest, ASecondShowingInTheSameRunAsksNothingAndGoesOnAtOnce) {
    portal.setReply({200, "a=1&b=no&c=img/a.jpg"});
    play();
    ASSERT_TRUE(delivered());
    ASSERT_EQ(label(), "view");
    ASSERT_EQ(queries(), 1);
    // The end screen's button leads back to the title.
    glimmer::openScreen("TS");
    tap(node("title/play_button"));
    EXPECT_EQ(label(), "view");
    EXPECT_EQ(http().pending(), 0u);
    // A further second, to catch a query sent late.
    ticks(30);
    EXPECT_EQ(queries(), 1);

    // A new run asks again.
    boot();
    play();
    ASSERT_TRUE(delivered());
    EXPECT_EQ(queries(), 2);
}

TEST_F(AdsScreenTest, ATapOnThePictureOpensThePageOnceBehindTheGateAndTheScreenStillGoesOnInTime) {
    portal.setReply({200, "a=1&b=yes&c=img/a.jpg"});
    play();
    // Waiting for replies moves no ticks, so this is also the tick on which the 8 s begin. If the
    // taps and the gate use 60 ticks, the later wait is 240 - 2 - 60 = 178 and ends at tick 238.
    const auto opened = game->stage().tickCount();
    ASSERT_TRUE(waitFor([this] { return picture() != nullptr; }));
    tap(picture());
    EXPECT_TRUE(node("grownUpGate")->visible()) << "the gate comes first";
    EXPECT_TRUE(links->opened().empty());
    passGate();
    EXPECT_EQ(links->opened(), std::vector<std::string>{
                                   "https://promo.glimmerpet.example/?source=pony%20farm.example&type=ad&campaign=glimmerpet"});
    EXPECT_EQ(label(), "ad") << "a tap does not end the advertisement";
    // A tap on the frame round the picture opens it too; closing the gate opens nothing.
    links->clear();
    tap(node("screen_25/adsPlace/frame"));
    // The gate needs these ticks to grow in before its close button is tapped.
    ticks(10);
    tap(node("grownUpGate/box/close"));
    EXPECT_TRUE(links->opened().empty());
    // Looking at the screen before the first tap, passing the gate and waiting for it to grow in
    // again took some of the 240 ticks.
    ticks(240 - 2 - int(game->stage().tickCount() - opened));
    EXPECT_EQ(label(), "ad");
    ticks(4);
    EXPECT_EQ(label(), "view") << "the timer ended it as usual";
    EXPECT_TRUE(links->opened().empty());
}

TEST_F(AdsScreenTest, WhenTheTimeIsUpWhileAGrownUpReadsTheGateTheGameGoesOnOnceTheGateCloses) {
    portal.setReply({200, "a=1&b=yes&c=img/a.jpg"});
    play();
    ASSERT_TRUE(waitFor([this] { return picture() != nullptr; }));
    tap(picture());
    // 270 ticks, 30 past the picture's time. The picture goes on schedule, but the change of
    // screen waits for the gate, and passing it still opens the page.
    ticks(9 * 30);
    EXPECT_EQ(label(), "ad");
    EXPECT_FALSE(place()->visible()) << "the advertisement itself is over";
    EXPECT_TRUE(node("grownUpGate")->visible());
    passGate();
    EXPECT_EQ(links->opened().size(), 1u);
    ticks(2);
    EXPECT_EQ(label(), "view");
}

TEST_F(AdsScreenTest, APortalThatDoesNotAnswerInTimeIsLeftBehindAndItsLateAnswerIgnored) {
    portal.setReply({200, "a=1&b=yes&c=img/a.jpg"});
    // Held before play, so the answer cannot slip in before the wait is measured.
    portal.hold();
    play();
    ASSERT_TRUE(waitFor([this] { return queries() == 1; }));
    // 5 s are 150 ticks: still waiting at 148, gone on by 152.
    ticks(148);
    EXPECT_EQ(label(), "ad") << "the pony waits up to 5 s";
    ticks(4);
    EXPECT_EQ(label(), "view");
    EXPECT_FALSE(Session::firstTime);
    portal.release();
    // The late answer really is handed to the game here; without this the checks below would pass
    // merely because it had not arrived.
    ASSERT_TRUE(delivered());
    ticks(30);
    EXPECT_EQ(label(), "view");
    EXPECT_FALSE(asked("/img/a.jpg")) << "the late yes shows nothing";
    EXPECT_EQ(queries(), 1);
}

TEST_F(AdsScreenTest, AWaitSetBeyondItsRangeWaitsTheBuiltInFiveSeconds) {
    // Too large, too small, negative and not a number: each must give the same 150 ticks.
    for (const char* wait : {"1e300", "1e-9", "-5", "many"}) {
        SCOPED_TRACE(wait);
        settingsOverride.emplace_back("house_ad_wait_seconds", wait);
        boot();
        // boot() has used the setting by now. Taking it out keeps each round to one value for the
        // name.
        settingsOverride.pop_back();
        portal.setReply({200, "a=1&b=yes&c=img/a.jpg"});
        portal.hold();
        int before = queries();
        play();
        ASSERT_TRUE(waitFor([&] { return queries() == before + 1; }));
        ticks(148);
        EXPECT_EQ(label(), "ad") << "the pony waits 5 s";
        ticks(4);
        EXPECT_EQ(label(), "view") << "and not a moment past them";
        // Lets this round's query finish before the next round boots and holds the portal again.
        portal.release();
        ASSERT_TRUE(delivered());
    }
}

TEST_F(AdsScreenTest, WithoutAPortalNothingIsAskedAndPlayGoesStraightToTheStableView) {
    settingsOverride.front() = {"house_ad_portal", ""};
    boot();
    play();
    // No ticks and no waiting for replies: the view must be there straight after the tap.
    EXPECT_EQ(label(), "view");
    EXPECT_TRUE(Session::adsDisplayed);
    EXPECT_EQ(http().pending(), 0u);
    EXPECT_TRUE(portal.paths().empty());
}

TEST_F(GameTest, TheDownloadLimitsAreBuiltInSettingsWithTheLimitsTheTransfersUse) {
    // Only declared is read from the settings; built keeps the struct's own defaults. The names
    // are checked too, since equal numbers alone would not show that each setting exists.
    platform::HttpLimits built, declared = platform::HttpLimits::fromSettings(*settings);
    for (const char* name : {"http_connect_seconds", "http_request_seconds", "http_text_bytes",
                             "http_picture_bytes", "http_picture_side", "http_redirects"})
        EXPECT_TRUE(settings->has(name)) << name;
    EXPECT_EQ(declared.connectSeconds, built.connectSeconds);
    EXPECT_EQ(declared.requestSeconds, built.requestSeconds);
    EXPECT_EQ(declared.textBytes, built.textBytes);
    EXPECT_EQ(declared.pictureBytes, built.pictureBytes);
    EXPECT_EQ(declared.pictureSide, built.pictureSide);
    EXPECT_EQ(declared.redirects, built.redirects);
}
