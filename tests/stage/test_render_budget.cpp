// The raster budget: what stays cached when pictures do not all fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/content.h"
#include "stage/render.h"
#include "stage/stage.h"

using namespace stage;

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

/// A landscape strip `w` wide and a screen high, with something in every column.
ArtPtr strip(int w, const std::string& key) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='800'>" +
                      "<rect width='" + std::to_string(w) + "' height='800' fill='#8ED46B'/>";
    for (int x = 100; x < w; x += 400)
        svg += "<circle cx='" + std::to_string(x) + "' cy='400' r='150' fill='#C98B55'/>";
    return loadSvgText(svg + "</svg>", key);
}

/// A picture standing for a screen (760 x 760: 2.2 MB, below the size that is cut into tiles).
ArtPtr backdrop(const std::string& key, const std::string& colour) {
    return loadSvgText("<svg xmlns='http://www.w3.org/2000/svg' width='760' height='760'><rect width='760' "
                       "height='760' fill='" + colour + "'/><circle cx='380' cy='380' r='300' fill='#FFC933'/></svg>",
                       key);
}

/// The same art placed at x, not on any stage: whether the renderer has all of it that would
/// show there ready is what warm() with no time left tells.
bool readyAt(Renderer& r, const ArtPtr& art, double x) {
    auto n = std::make_shared<Art>(art);
    n->setX(x);
    return r.warm(*n, 0);
}

class RenderBudget : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = rasterBudget();
        savedSpare_ = rasterSpare();
        Renderer(1, 1).clearCaches();
    }
    void TearDown() override {
        setRasterBudget(saved_);
        setRasterSpare(savedSpare_);
        Renderer(1, 1).clearCaches();
    }
    std::size_t saved_ = 0, savedSpare_ = 0;
};

TEST_F(RenderBudget, AStripGlidingEndToEndKeepsWhatIsOnScreenAndNearItAndDropsWhatIsFarBehind) {
    setRasterBudget(14 * MB);  // about three screens of a 1280 x 800 strip
    ArtPtr art = strip(9600, "budget-strip");
    Stage st;
    auto map = std::make_shared<Art>(art);
    st.root().addChild(map);
    Renderer r(1280, 800);
    for (double x = 0; x >= -8320; x -= 160) {  // a glide to the far end
        map->setX(x);
        r.render(st);
        EXPECT_LE(r.cacheBytes(), 14 * MB) << "at x " << x;
        EXPECT_TRUE(readyAt(r, art, x)) << "what is on screen is kept, at x " << x;
    }
    EXPECT_TRUE(readyAt(r, art, -8320 + 1280)) << "the screen just passed is still there";
    EXPECT_FALSE(readyAt(r, art, 0)) << "the far start was dropped";
    EXPECT_FALSE(readyAt(r, art, -1280));

    // And back: the start comes back as it shows, the far end goes.
    for (double x = -8320; x <= 0; x += 160) {
        map->setX(x);
        r.render(st);
        EXPECT_LE(r.cacheBytes(), 14 * MB) << "at x " << x;
    }
    EXPECT_TRUE(readyAt(r, art, 0));
    EXPECT_FALSE(readyAt(r, art, -8320));
}

TEST_F(RenderBudget, WarmingFillsOnlyTheRoomBesideTheScreenAndKeepsWhatItPrepared) {
    setRasterBudget(8 * MB);  // the screen and two prepared screens, not three
    Stage st;
    ArtPtr shown = backdrop("budget-shown", "#8FD3FF");
    st.root().addChild(std::make_shared<Art>(shown));
    Renderer r(1280, 800);
    r.render(st);

    ArtPtr next[3] = {backdrop("budget-next-1", "#FF8A3D"), backdrop("budget-next-2", "#4CC26A"),
                      backdrop("budget-next-3", "#FF6F91")};
    for (auto& a : next) {
        auto n = std::make_shared<Art>(a);
        EXPECT_TRUE(r.warm(*n, 10000)) << "warming always ends";
    }
    EXPECT_LE(r.cacheBytes(), 8 * MB);
    EXPECT_TRUE(readyAt(r, shown, 0)) << "warming never pushes out the screen";
    EXPECT_TRUE(readyAt(r, next[0], 0));
    EXPECT_TRUE(readyAt(r, next[1], 0));
    EXPECT_FALSE(readyAt(r, next[2], 0)) << "no room for the third: it is drawn when it shows";

    // The next screen opens: the old one goes before the prepared pictures do.
    auto shownNode = st.root().childAt(0);
    ArtPtr other = backdrop("budget-other", "#C98B55");
    st.root().addChild(std::make_shared<Art>(other));
    shownNode->removeFromParent();
    r.render(st);
    EXPECT_TRUE(readyAt(r, other, 0));
    EXPECT_LE(r.cacheBytes(), 8 * MB);
    EXPECT_TRUE(readyAt(r, next[0], 0));
    EXPECT_TRUE(readyAt(r, next[1], 0));
    EXPECT_FALSE(readyAt(r, shown, 0));
}

TEST_F(RenderBudget, PicturesOffScreenHoldOnlyTheSpareRoomBesideWhatTheScreenShows) {
    setRasterBudget(64 * MB);  // far more than any of this needs
    setRasterSpare(5 * MB);    // two prepared screens, not three
    Stage st;
    // A busy screen of four pictures, then a plain one of one.
    ArtPtr busy[4] = {backdrop("spare-busy-1", "#8FD3FF"), backdrop("spare-busy-2", "#FFC0CB"),
                      backdrop("spare-busy-3", "#B0E57C"), backdrop("spare-busy-4", "#FFE08A")};
    for (int i = 0; i < 4; ++i) {
        auto n = std::make_shared<Art>(busy[i]);
        n->setX(i * 130.0);
        st.root().addChild(n);
    }
    Renderer r(1280, 800);
    r.render(st);
    const std::size_t busyBytes = r.cacheBytes();
    ASSERT_GT(busyBytes, 8 * MB);

    ArtPtr next[3] = {backdrop("spare-next-1", "#FF8A3D"), backdrop("spare-next-2", "#4CC26A"),
                      backdrop("spare-next-3", "#FF6F91")};
    for (auto& a : next) {
        auto n = std::make_shared<Art>(a);
        EXPECT_TRUE(r.warm(*n, 10000)) << "warming always ends";
    }
    EXPECT_TRUE(readyAt(r, next[0], 0)) << "the room beside a busy screen is the same";
    EXPECT_TRUE(readyAt(r, next[1], 0));
    EXPECT_FALSE(readyAt(r, next[2], 0)) << "no room for the third: it is drawn when it shows";
    for (auto& a : busy) EXPECT_TRUE(readyAt(r, a, 0)) << "warming never pushes out the screen";

    // The plain screen opens: what left the screen and what was prepared share the spare room.
    st.root().removeChildren();
    ArtPtr plain = backdrop("spare-plain", "#C98B55");
    st.root().addChild(std::make_shared<Art>(plain));
    r.render(st);
    r.render(st);  // a whole frame of it only
    EXPECT_TRUE(readyAt(r, plain, 0));
    EXPECT_LE(r.cacheBytes(), busyBytes / 4 + 5 * MB) << "the screen's one picture and the spare room";
    EXPECT_TRUE(readyAt(r, next[0], 0)) << "prepared pictures stay before what left the screen";
    EXPECT_TRUE(readyAt(r, next[1], 0));
}

TEST_F(RenderBudget, WarmingWithNoRoomLeftDoesNotReadTheNextScreensFiles) {
    const std::string dir = ::testing::TempDir() + "warm_no_room";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/next.svg";
    std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='800'><!-- "
                        << std::string(50 * 1024, 'x') << " --><rect id='r' width='600' height='400' fill='#4CC26A'/></svg>";
    ArtPtr first = backdrop("no-room-first", "#FF8A3D");
    const std::size_t firstBytes = 760 * 4 * 760;
    setRasterSpare(firstBytes + 1000);  // the first prepared picture fills the room
    Stage st;
    Renderer r(1280, 800);
    r.render(st);
    auto a = std::make_shared<Art>(first);
    ASSERT_TRUE(r.warm(*a, 10000));
    ASSERT_TRUE(readyAt(r, first, 0));

    auto next = std::make_shared<Art>(deferSvg(path, "r"));
    const std::size_t parsed = parsedArtTextBytes();
    EXPECT_TRUE(r.warm(*next, 10000)) << "nothing to do: done";
    EXPECT_EQ(parsedArtTextBytes(), parsed) << "its file was not read";

    setRasterSpare(firstBytes + 2 * MB);  // room for it
    EXPECT_TRUE(r.warm(*next, 10000));
    EXPECT_TRUE(r.warm(*next, 0)) << "prepared now";
    std::filesystem::remove_all(dir);
}

TEST_F(RenderBudget, FilesReadForTheScreenOnShowPushOutThePicturesOfScreensLeftBehind) {
    const std::string dir = ::testing::TempDir() + "parsed_share_room";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/screen.svg";
    std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='800'><!-- "
                        << std::string(100 * 1024, 'x') << " --><rect id='r' width='200' height='100' fill='#4CC26A'/></svg>";
    setRasterBudget(64 * MB);
    setRasterSpare(6 * MB);  // room for the two pictures left behind, not for them and a file
    Stage st;
    ArtPtr left[2] = {backdrop("share-left-1", "#8FD3FF"), backdrop("share-left-2", "#FFC0CB")};
    for (auto& a : left) st.root().addChild(std::make_shared<Art>(a));
    Renderer r(1280, 800);
    r.setPartial(false);  // every frame whole: what it draws is what is on screen
    r.render(st);
    st.root().removeChildren();
    ArtPtr small = backdrop("share-small", "#C98B55");
    st.root().addChild(std::make_shared<Art>(small));
    r.render(st);
    const std::size_t picture = 760 * 4 * 760;
    ASSERT_GE(r.cacheBytes(), 3 * picture) << "the pictures left behind are kept while they fit";

    // The screen's next piece is art of a file not read yet: reading it takes room.
    st.root().addChild(std::make_shared<Art>(deferSvg(path, "r")));
    r.render(st);
    EXPECT_FALSE(readyAt(r, left[0], 0) && readyAt(r, left[1], 0)) << "a picture left behind went";
    EXPECT_TRUE(readyAt(r, small, 0)) << "what is on screen stays";
    std::filesystem::remove_all(dir);
}

TEST_F(RenderBudget, ArtGrowingAndTurningFrameByFrameDoesNotFillTheCache) {
    struct Case {
        const char* name;
        std::string svg;
    };
    const Case cases[] = {
        {"rays", "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='600'>"
                 "<path d='M300 0 L340 300 L600 300 L340 340 L300 600 L260 340 L0 300 L260 300Z' "
                 "fill='#FFC933'/></svg>"},
        // Wider than the size big art is cut into tiles at, as a title across the screen is.
        {"banner", "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='260'>"
                   "<rect x='10' y='10' width='980' height='240' rx='120' fill='#FF6F91'/>"
                   "<circle cx='500' cy='130' r='100' fill='#FFC933'/></svg>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer(1, 1).clearCaches();
        Stage st;
        auto art = std::make_shared<Art>(loadSvgText(c.svg, std::string("budget-") + c.name));
        art->setPos(640, 400);
        st.root().addChild(art);
        Renderer r(1280, 800);
        r.render(st);
        std::size_t still = r.cacheBytes();
        for (int f = 1; f <= 120; ++f) {
            art->setRotation(f * 0.5);
            art->setScale(0.5 + f / 240.0);
            r.render(st);
        }
        EXPECT_LT(r.cacheBytes(), still * 6) << "a few rasters for the whole tween, not one per frame";
        // At rest it is sharp again: the same pixels as a one-off render at that pose.
        for (int f = 0; f < 12; ++f) r.render(st);
        Image rest = r.render(st, 0xFF000000);
        Image exact = renderToImage(st.root(), 1280, 800, Matrix{}, 0xFF000000);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < rest.pixels.size(); ++i) differ += rest.pixels[i] != exact.pixels[i];
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace

namespace {
/// A panel as the game has them: a text and a shape, flattened (cacheAsBitmap), over a moving
/// dot that keeps every frame partly redrawn.
struct PanelScene {
    Stage st;
    std::shared_ptr<Node> panel = std::make_shared<Node>();
    std::shared_ptr<Shape> dot = make<Shape>();
    PanelScene() {
        auto box = make<Shape>();
        box->beginFill(0xFFF6E3);
        box->drawRect(0, 0, 700, 500);
        box->endFill();
        panel->addChild(box);
        auto text = std::make_shared<TextField>();
        text->setText("1234");
        panel->addChild(text);
        panel->setCacheAsBitmap(true);
        panel->setX(300);
        panel->setY(150);
        st.root().addChild(panel);
        dot->beginFill(0xFF6F91);
        dot->drawRect(0, 0, 20, 20);
        dot->endFill();
        st.root().addChild(dot);
    }
    void frames(Renderer& r, int n) {
        for (int i = 0; i < n; ++i) {
            dot->setX(double((i * 7) % 200));
            r.render(st);
        }
    }
};
}  // namespace

TEST_F(RenderBudget, APanelHiddenForAWhileLetsItsPicturesGoAndShowsTheSameWhenItComesBack) {
    PanelScene s;
    Renderer r(1280, 800);
    s.frames(r, 5);
    Image shown = r.render(s.st);
    std::size_t withPanel = r.cacheBytes();
    s.panel->setVisible(false);
    s.frames(r, 30);
    EXPECT_GE(r.cacheBytes() + MB, withPanel) << "a panel just closed may come back at once: kept";
    s.frames(r, 150);
    EXPECT_LT(r.cacheBytes() + MB, withPanel) << "closed for seconds: its flattened picture is let go";
    s.panel->setVisible(true);
    s.dot->setX(28);  // where it was for the first picture
    EXPECT_EQ(r.render(s.st).pixels, shown.pixels) << "drawn again as it was";
}

// Parsed art files stay within their budget however many screens are shown one after another,
// and a file let go is read again, the same, when its art must be drawn anew.
TEST(ArtFiles, ParsedFilesStayWithinTheirBudgetAndAreReadAgainWhenNeeded) {
    const std::string dir = ::testing::TempDir() + "parsed_art_budget";
    std::filesystem::create_directories(dir);
    const std::string padding(100 * 1024, 'x');  // a screen's worth of SVG text
    const char* colours[] = {"#102030", "#204060", "#306090", "#4080C0", "#50A0F0", "#60C020", "#70E050", "#802080"};
    std::vector<ArtPtr> screens;
    for (int i = 0; i < 8; ++i) {
        std::string path = dir + "/screen" + std::to_string(i) + ".svg";
        std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='1280' height='800'><!-- " << padding
                            << " --><rect id='r' x='100' y='100' width='600' height='400' fill='" << colours[i]
                            << "'/></svg>";
        screens.push_back(deferSvg(path, "r"));  // read when first drawn, as the game does
        ASSERT_TRUE(screens.back());
    }
    Stage stage;
    Renderer r(1280, 800);
    auto show = [&](int i) {
        stage.root().removeChildren();
        stage.root().addChild(make<Art>(screens[i]));
        const Image* fb = nullptr;
        for (int f = 0; f < 5; ++f) fb = &r.render(stage);  // all within the time files idle out
        return fb->at(400, 300);
    };
    for (int i = 0; i < 8; ++i) show(i);
    EXPECT_LE(parsedArtTextBytes(), std::size_t(512 + 101) * 1024) << "the budget and the file being read";
    r.clearCaches();
    EXPECT_EQ(show(0), 0xFF102030u) << "the first screen's file, read again";
    std::filesystem::remove_all(dir);
}
