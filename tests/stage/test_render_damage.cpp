#include <gtest/gtest.h>

#include "stage/content.h"
#include "stage/render.h"
#include "stage/stage.h"

using namespace stage;

namespace {

// A round blob takes its diameter from w alone but is centred at h / 2, so with w larger than h it
// sticks out above 0 and below h.
std::shared_ptr<Shape> blob(std::uint32_t rgb, double w, double h, bool round) {
    auto s = std::make_shared<Shape>();
    s->beginFill(rgb, 1);
    if (round) s->drawCircle(w / 2, h / 2, w / 2);
    else s->drawRoundRect(0, 0, w, h, 12);
    s->endFill();
    return s;
}

/// Frame after frame of random changes: the partly redrawn frame must equal a full redraw.
TEST(RenderDamage, PartialRedrawsMatchFullRedrawsThroughRandomChanges) {
    Stage st;
    // The fixed seed repeats the same sequence of changes on each run, so a failing frame number
    // can be reproduced.
    Random r(99);
    auto backdrop = blob(0x8FD3FF, 1280, 800, false);
    st.root().addChild(backdrop);
    // These references keep a node alive while it is off the stage, so that it can be added back
    // later.
    std::vector<std::shared_ptr<Node>> things;
    for (int i = 0; i < 14; ++i) {
        std::shared_ptr<Node> n;
        if (i % 4 == 3) {
            auto t = std::make_shared<TextField>();
            t->setBox(220, 60);
            t->setText("pony " + std::to_string(i));
            n = t;
        } else {
            // The shift moves the FF byte to red, green or blue in turn, and the OR lifts the
            // other channels: for i = 1 it gives 0x20FF20. Odd values of i that are not text
            // become circles.
            n = blob(0xFF0000 >> (i % 3 * 8) | 0x202020, 60 + i * 9, 50 + i * 5, i % 2);
        }
        n->setPos(r.next() * 1100, r.next() * 700);
        st.root().addChild(n);
        things.push_back(n);
    }
    // A masked group and an erase layer, whose looks depend on more than one node.
    auto group = std::make_shared<Node>();
    group->addChild(blob(0x4CC26A, 300, 200, false));
    auto hole = blob(0x000000, 80, 80, true);
    hole->setBlend(Blend::Erase);
    group->addChild(hole);
    // As a layer the group is flattened by itself, so the hole cuts through the green but not the
    // backdrop. Moving the hole must therefore refresh the group's picture too.
    group->setBlend(Blend::Layer);
    group->setPos(500, 300);
    auto mask = blob(0x000000, 150, 150, true);
    auto masked = blob(0xFF8A3D, 400, 300, false);
    masked->setPos(100, 420);
    mask->setPos(150, 450);
    masked->setMask(mask.get());
    st.root().addChild(group);
    st.root().addChild(masked);
    st.root().addChild(mask);

    Renderer partial(1280, 800), full(1280, 800);
    full.setPartial(false);
    for (int frame = 0; frame < 300; ++frame) {
        // The index stays in range only as long as next() returns less than 1.
        auto& n = things[std::size_t(r.next() * things.size())];
        int kind = int(r.next() * 9);
        SCOPED_TRACE("change " + std::to_string(kind));
        switch (kind) {
            case 0: n->setPos(n->x() + r.next() * 40 - 20, n->y() + r.next() * 40 - 20); break;
            case 1: n->setAlpha(r.next()); break;
            case 2: n->setVisible(!n->visible()); break;
            case 3: n->setScale(0.5 + r.next()); break;
            // Indexes start at 1 so that the backdrop, at 0, stays at the bottom.
            case 4: st.root().setChildIndex(n.get(), 1 + int(r.next() * 10)); break;
            case 5:
                if (auto* t = dynamic_cast<TextField*>(n.get())) t->setText("trot " + std::to_string(frame));
                else n->setRotation(r.next() * 360);
                break;
            case 6: hole->setPos(r.next() * 250, r.next() * 150); break;
            case 7: mask->setPos(100 + r.next() * 200, 420 + r.next() * 100); break;
            case 8:
                if (n->parent()) n->removeFromParent();
                else st.root().addChild(n);
                break;
        }
        const Image& a = partial.render(st);
        const Image& b = full.render(st);
        std::size_t differ = 0;
        // The corners start out reversed, so the first differing pixel sets them all.
        int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i]) {
                ++differ;
                int x = int(i % 1280), y = int(i / 1280);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        // The details are reported before the assertion below ends the test at the first bad
        // frame.
        if (differ) {
            std::string where;
            for (auto& c : partial.changed()) where += " [" + std::to_string(int(c.x)) + "," + std::to_string(int(c.y)) + " " + std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)) + "]";
            auto bb = n->bounds();
            ADD_FAILURE() << "differ in " << x0 << "," << y0 << "-" << x1 << "," << y1 << "; redrawn" << where << " node " << bb.x << "," << bb.y << " " << bb.w << "x" << bb.h << " alpha " << n->alpha() << " kind " << int(n->kind());
        }
        ASSERT_EQ(differ, 0u) << "frame " << frame;
    }
}

TEST(RenderDamage, AStillFrameRedrawsNothingAndASmallMoveLittle) {
    Stage st;
    auto backdrop = blob(0xFFF6E3, 1280, 800, false);
    auto sprite = blob(0xFF6F91, 100, 100, true);
    sprite->setPos(300, 300);
    st.root().addChild(backdrop);
    st.root().addChild(sprite);
    Renderer r(1280, 800);
    r.render(st);
    EXPECT_TRUE(r.changedAll()) << "the first frame is drawn whole";
    r.render(st);
    EXPECT_FALSE(r.changedAll());
    EXPECT_TRUE(r.changed().empty());
    sprite->setX(310);
    r.render(st);
    ASSERT_FALSE(r.changedAll());
    double area = 0;
    for (auto& c : r.changed()) area += c.w * c.h;
    EXPECT_GT(area, 0);
    // Both the old and the new place need redrawing. Together they span 110x100, or 20000 pixels
    // if listed as two squares, which still fits under 22500.
    EXPECT_LT(area, 150.0 * 150);
}

// A title screen's way: a dozen small things moving at once, spread over the whole screen. Only
// their places are drawn again, not the box that holds them all (most of the screen).
TEST(RenderDamage, ThingsMovingFarApartAreRedrawnInTheirOwnPlaces) {
    Stage st;
    st.root().addChild(blob(0xFFF6E3, 1280, 800, false));
    std::vector<std::shared_ptr<Shape>> things;
    for (int i = 0; i < 12; ++i) {
        auto s = blob(0xFF6F91, 60, 60, i % 2);
        s->setPos(40 + (i % 4) * 380, 60 + (i / 4) * 300);
        st.root().addChild(s);
        things.push_back(s);
    }
    Renderer r(1280, 800), full(1280, 800);
    full.setPartial(false);
    r.render(st);
    for (int frame = 1; frame <= 5; ++frame) {
        for (auto& s : things) s->setY(s->y() + 3);
        const Image& a = r.render(st);
        ASSERT_FALSE(r.changedAll()) << "frame " << frame;
        double area = 0;
        for (auto& c : r.changed()) area += c.w * c.h;
        EXPECT_LT(area, 0.15 * 1280 * 800) << "frame " << frame;
        EXPECT_EQ(a.pixels, full.render(st).pixels) << "frame " << frame;
    }
}

// A panel's page changing over a title that changes half the screen: well over half of it is
// drawn again, and still only those parts (drawing the whole costs more).
TEST(RenderDamage, ChangesOverMoreThanHalfTheScreenAreStillDrawnInPart) {
    Stage st;
    st.root().addChild(blob(0xFFF6E3, 1280, 800, false));
    auto left = blob(0xFF6F91, 600, 700, false), right = blob(0x8FD3FF, 320, 700, true);
    left->setPos(20, 40);
    right->setPos(900, 40);
    st.root().addChild(left);
    st.root().addChild(right);
    Renderer r(1280, 800), full(1280, 800);
    full.setPartial(false);
    r.render(st);
    left->setY(44);
    right->setY(44);
    const Image& a = r.render(st);
    double area = 0;
    for (auto& c : r.changed()) area += c.w * c.h;
    EXPECT_FALSE(r.changedAll());
    EXPECT_GT(area, 0.5 * 1280 * 800);
    EXPECT_EQ(a.pixels, full.render(st).pixels);
}

// Pages on a long strip seen through a rectangular window (the help panel's way): a small thing
// moving on the page in view redraws its own place only, pages outside the window are never
// drawn, and it all looks as the strip masked through any other shape of the same area does.
TEST(RenderDamage, PagesSeenThroughARectangleRedrawOnlyWhatMovesOnThem) {
    struct Scene {
        Stage st;
        std::shared_ptr<Shape> mover;
        std::shared_ptr<Node> strip;
        explicit Scene(bool plainRectangle) {
            st.root().addChild(blob(0xFFF6E3, 1280, 800, false));
            strip = std::make_shared<Node>();
            strip->setPos(250, 215);
            for (int i = 0; i < 14; ++i) {
                auto page = blob(0x8FD3FF - i * 0x000800, 740, 350, false);
                page->setX(i * 749.0);
                strip->addChild(page);
                auto spot = blob(0xFF6F91, 70, 70, true);
                spot->setAlpha(0.7);
                spot->setPos(i * 749.0 + 100, 120);
                strip->addChild(spot);
                if (i == 0) mover = spot;
            }
            auto window = std::make_shared<Shape>();
            window->beginFill(0xFFFFFF, 1);
            window->drawRect(0, 0, 749, 355);
            // A second piece far from everything makes the same window no plain rectangle.
            if (!plainRectangle) window->drawRect(-5000, -5000, 1, 1);
            window->endFill();
            window->setPos(250, 215);
            st.root().addChild(strip);
            st.root().addChild(window);
            strip->setMask(window.get());
        }
    };
    Scene clipped(true), masked(false);
    Renderer r(1280, 800), reference(1280, 800);
    r.render(clipped.st);
    for (int frame = 1; frame <= 6; ++frame) {
        clipped.mover->setX(clipped.mover->x() + 5);
        masked.mover->setX(masked.mover->x() + 5);
        const Image& a = r.render(clipped.st);
        ASSERT_FALSE(r.changedAll()) << "frame " << frame;
        double area = 0;
        for (auto& c : r.changed()) area += c.w * c.h;
        EXPECT_LT(area, 2.0 * 90 * 90) << "frame " << frame;
        EXPECT_EQ(a.pixels, reference.render(masked.st).pixels) << "frame " << frame;
    }
    // A glide of the whole strip is drawn inside the window only.
    clipped.strip->setX(clipped.strip->x() - 300);
    masked.strip->setX(masked.strip->x() - 300);
    const Image& a = r.render(clipped.st);
    double area = 0;
    for (auto& c : r.changed()) area += c.w * c.h;
    EXPECT_LT(area, 760.0 * 370);
    EXPECT_EQ(a.pixels, reference.render(masked.st).pixels);
}

TEST(RenderDamage, OutputScaleDrawsTheStageSmallerAndStillTracksChanges) {
    Stage st;
    auto sprite = std::make_shared<Shape>();
    sprite->beginFill(0x000000, 1);
    sprite->drawRect(0, 0, 200, 200);
    sprite->endFill();
    st.root().addChild(sprite);
    Renderer r(1280, 800);
    // At a scale of 0.5 the 200x200 square covers 100x100 output pixels, and a move of 100 on the
    // stage becomes 50 in the image. The square then starts at 50, so pixel 20,20 must be
    // background.
    r.setOutput(640, 400, 0.5);
    const Image& img = r.render(st, 0xFFFFFFFF);
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.count(0xFF000000), 100u * 100u);
    sprite->setX(100);
    const Image& moved = r.render(st, 0xFFFFFFFF);
    EXPECT_EQ(moved.count(0xFF000000), 100u * 100u);
    EXPECT_EQ(moved.at(20, 20), 0xFFFFFFFFu) << "the old place was cleared";
}

// A picture copied in as it is (an opaque backdrop) and then a group growing through a matrix,
// at output scales where the group is drawn from a picture of a nearby scale: the growing group
// composites over what is under it, in the partial redraws after the first frame too.
TEST(RenderDamage, AGroupGrowingOverAnOpaqueBackdropAtAnyOutputScaleKeepsTheBackdrop) {
    for (double scale : {1.0, 0.92, 1.25, 1.5}) {
        SCOPED_TRACE(scale);
        Stage st;
        const int w = int(1280 * scale + 0.5), h = int(800 * scale + 0.5);
        // A picture of the output's own size, shown at one output pixel per pixel: copied in.
        auto backdrop = std::make_shared<Bitmap>(std::make_shared<Image>(w, h, 0xFF8FD3FF));
        backdrop->setScale(1 / scale);
        st.root().addChild(backdrop);
        auto group = std::make_shared<Node>();
        group->addChild(blob(0xFF6F91, 80, 60, true));
        auto wing = blob(0xFFC933, 60, 80, true);
        wing->setPos(40, 10);
        group->addChild(wing);
        group->setPos(400, 300);
        st.root().addChild(group);
        Renderer r(1280, 800);
        r.setOutput(w, h, scale);
        for (int frame = 0; frame < 8; ++frame) {
            group->setScale(1 + 0.07 * frame);  // grows every frame, as a panel opening does
            group->setX(400 + 9 * frame);
            // The frame's background is black; the backdrop covers every pixel of it.
            const Image& img = r.render(st, 0xFF000000);
            EXPECT_EQ(img.count(0xFF000000) + img.count(0), 0u) << "frame " << frame << ": the backdrop was wiped";
        }
    }
}

}  // namespace

TEST(RenderWarm, ArtOfAScreenNotYetShownIsPreparedWithinABudget) {
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
        "<circle cx='200' cy='150' r='120' fill='#D9925B' stroke='#8A5A34' stroke-width='4'/></svg>";
    auto screen = std::make_shared<Node>();
    for (int i = 0; i < 3; ++i) {
        // Each copy gets a key of its own; loading the same text under the same key would return
        // one shared art object.
        auto a = std::make_shared<Art>(loadSvgText(svg, "warm-" + std::to_string(i)));
        a->setPos(100 + i * 300, 200);
        a->setScale(1 + i * 0.25);  // each at a scale of its own
        screen->addChild(a);
    }
    Renderer r(1280, 800);
    // With no time allowed, warm() only answers whether everything is already prepared, so the
    // same call gives true once the second one has done the work.
    EXPECT_FALSE(r.warm(*screen, 0)) << "no time: nothing can be prepared";
    EXPECT_TRUE(r.warm(*screen, 10000));
    EXPECT_TRUE(r.warm(*screen, 0)) << "all of it is ready now";
}

// A hidden panel inside its screen (a runner's continue panel, waiting for a hit) is prepared
// where it sits and as it will show: opening it then draws from pictures already made.
TEST(RenderWarm, AHiddenPanelIsPreparedWhereItSitsSoOpeningItMakesNoPicture) {
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
        "<rect x='20' y='20' width='360' height='260' rx='30' fill='#FFE9C2' stroke='#8A5A34' stroke-width='6'/></svg>";
    Stage st;
    auto screen = std::make_shared<Node>();
    screen->setPos(40.5, 20);
    screen->setScale(0.8);
    auto panel = std::make_shared<Node>();
    panel->setPos(300, 200);
    auto a = std::make_shared<Art>(loadSvgText(svg, "hidden-panel"));
    panel->addChild(a);
    panel->setVisible(false);
    screen->addChild(panel);
    st.root().addChild(screen);
    Renderer r(1280, 800);
    r.setOutput(1177, 736, 0.92);  // a window's scale
    r.render(st);
    const std::size_t before = Renderer::sharedCacheBytes();
    ASSERT_TRUE(r.warm(*panel, 10000));
    EXPECT_GT(Renderer::sharedCacheBytes(), before) << "its pictures were made";
    const std::size_t prepared = Renderer::sharedCacheBytes();
    panel->setVisible(true);
    r.render(st);
    EXPECT_EQ(Renderer::sharedCacheBytes(), prepared) << "opening it made no picture";
}

namespace {

std::shared_ptr<Shape> plainRect(std::uint32_t rgb, double w, double h, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->beginFill(rgb, alpha);
    s->drawRect(0, 0, w, h);
    s->endFill();
    return s;
}

double changedArea(const Renderer& r) {
    double area = 0;
    for (auto& c : r.changed()) area += c.w * c.h;
    return area;
}

// An opaque rounded panel (a picture of its own) with a rounded card of art on it, as the
// privacy page and the grown-up's gate are.
const char* kCardSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400">
  <rect id="card" x="0" y="0" width="600" height="400" rx="40" fill="#fff6e3"/></svg>)";

}  // namespace

// What moves behind an opaque panel does not show: nothing of it is drawn again, and a thing
// half behind it is drawn again only where it shows. Panels of every kind hide: a flattened
// group, art at rest (in one picture or in tiles), a plain rectangle; one faded does not.
TEST(RenderDamage, ChangesBehindAnOpaquePanelRedrawOnlyWhatShows) {
    ArtPtr card = loadSvgText(kCardSvg, "cover-card", "card");
    ASSERT_TRUE(card);
    enum Kind { Group, ArtCard, TiledArt, PlainRect };
    for (Kind kind : {Group, ArtCard, TiledArt, PlainRect}) {
        SCOPED_TRACE("panel kind " + std::to_string(int(kind)));
        setArtTileSize(kind == TiledArt ? 128 : 400);  // big art is kept in tiles
        Stage st;
        st.root().addChild(blob(0xFFF6E3, 1280, 800, false));
        auto behind = blob(0xFF6F91, 120, 120, true);
        auto half = blob(0x4CC26A, 100, 100, false);
        behind->setPos(500, 300);
        half->setPos(250, 300);  // its left part sticks out of the panel, which starts at 300
        st.root().addChild(behind);
        st.root().addChild(half);
        std::shared_ptr<Node> panel;
        if (kind == Group) {
            panel = std::make_shared<Node>();
            panel->addChild(blob(0xFFFFFF, 600, 400, false));
            auto words = blob(0x5A3A1E, 300, 40, false);
            words->setPos(150, 60);
            panel->addChild(words);
            panel->setCacheAsBitmap(true);
        } else if (kind == ArtCard || kind == TiledArt) {
            panel = std::make_shared<Art>(card);
        } else {
            panel = plainRect(0xFFFFFF, 600, 400);
        }
        panel->setPos(300, 200);
        st.root().addChild(panel);
        Renderer r(1280, 800), full(1280, 800);
        full.setPartial(false);
        r.render(st);
        r.render(st);  // the panel's picture is made: from now on it hides what it covers
        behind->setPos(520, 310);
        behind->setRotation(30);
        r.render(st);
        ASSERT_FALSE(r.changedAll());
        EXPECT_TRUE(r.changed().empty()) << "a thing wholly behind the panel moved";
        half->setY(320);
        const Image& a = r.render(st);
        ASSERT_FALSE(r.changedAll());
        EXPECT_GT(changedArea(r), 0);
        EXPECT_LT(changedArea(r), 75.0 * 130) << "only the part sticking out (the card's corners are round)";
        EXPECT_EQ(a.pixels, full.render(st).pixels);
        // Faded, the panel shows what is behind it.
        panel->setAlpha(0.9);
        r.render(st);
        behind->setX(540);
        const Image& b = r.render(st);
        EXPECT_GT(changedArea(r), 120.0 * 120);
        EXPECT_EQ(b.pixels, full.render(st).pixels);
    }
    setArtTileSize(400);
}

// Frame after frame of random changes among opaque panels and what lies under and over them
// (they move, fade, hide, go and come back, change places in paint order): the partly redrawn
// frame must equal a full redraw.
TEST(RenderDamage, PartialRedrawsMatchFullRedrawsWithPanelsHidingWhatIsBehind) {
    ArtPtr card = loadSvgText(kCardSvg, "cover-card-random", "card");
    ASSERT_TRUE(card);
    Stage st;
    Random r(7);
    st.root().addChild(blob(0x8FD3FF, 1280, 800, false));
    std::vector<std::shared_ptr<Node>> things;
    for (int i = 0; i < 12; ++i) {
        std::shared_ptr<Node> n;
        switch (i % 4) {
            case 0: n = plainRect(0xFFFFFF - 0x111111 * std::uint32_t(i % 3), 200 + i * 10, 150 + i * 8); break;
            case 1: {
                n = std::make_shared<Node>();
                n->addChild(blob(0xFFF6E3, 260, 180, false));
                n->addChild(blob(0xC9446A, 60, 60, true));
                n->setCacheAsBitmap(true);
                break;
            }
            case 2: n = std::make_shared<Art>(card); n->setScale(0.4 + 0.05 * i); break;
            default: n = blob(0xFF0000 >> (i % 3 * 8) | 0x202020, 60 + i * 9, 50 + i * 5, i % 2); break;
        }
        n->setPos(r.next() * 1000, r.next() * 600);
        st.root().addChild(n);
        things.push_back(n);
    }
    Renderer partial(1280, 800), full(1280, 800);
    full.setPartial(false);
    int culled = 0;
    for (int frame = 0; frame < 400; ++frame) {
        auto& n = things[std::size_t(r.next() * things.size())];
        int kind = int(r.next() * 7);
        SCOPED_TRACE("frame " + std::to_string(frame) + " change " + std::to_string(kind));
        switch (kind) {
            case 0: n->setPos(n->x() + r.next() * 60 - 30, n->y() + r.next() * 60 - 30); break;
            case 1: n->setAlpha(r.next() < 0.5 ? 1 : r.next()); break;
            case 2: n->setVisible(!n->visible()); break;
            case 3: st.root().setChildIndex(n.get(), 1 + int(r.next() * 11)); break;
            case 4: n->setRotation(r.next() < 0.7 ? 0 : r.next() * 40); break;
            case 5:
                if (n->parent()) n->removeFromParent();
                else st.root().addChild(n);
                break;
            case 6: break;  // nothing: pictures made last frame now hide what they cover
        }
        const Image& a = partial.render(st);
        culled += !partial.changedAll() && partial.changed().empty() && kind != 6;
        ASSERT_EQ(a.pixels, full.render(st).pixels);
    }
    EXPECT_GT(culled, 0) << "some changes were wholly hidden";
}

// A group rocking frame by frame half behind an opaque panel (the title's pony behind the help
// pages): drawn again only where it shows, and each frame looks as a whole drawing of it does.
TEST(RenderDamage, AGroupTurningHalfBehindAPanelLooksAsDrawnWhole) {
    Stage st;
    st.root().addChild(blob(0x8FD3FF, 1280, 800, false));
    auto pony = std::make_shared<Node>();
    auto body = blob(0xC98A4B, 260, 160, false);
    auto head = blob(0x8A5A34, 90, 90, true);
    body->setPos(-130, -80);
    head->setPos(90, -150);
    pony->addChild(body);
    pony->addChild(head);
    pony->setPos(300, 420);
    st.root().addChild(pony);
    auto panel = plainRect(0xFFF6E3, 700, 420);
    panel->setPos(330, 180);  // over the pony's right half and its head
    st.root().addChild(panel);
    auto dot = blob(0xFF6F91, 40, 40, true);  // something else moving far away
    st.root().addChild(dot);
    Renderer partial(1280, 800), full(1280, 800);
    full.setPartial(false);
    for (int frame = 0; frame < 40; ++frame) {
        pony->setRotation(std::sin(frame * 0.2) * 4);
        head->setY(-150 + frame % 5);
        dot->setPos(1100 + frame % 7, 700);
        const Image& a = partial.render(st);
        const Image& b = full.render(st);
        int worst = 0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            if (a.pixels[i] == b.pixels[i]) continue;
            ++differ;
            for (int s : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((a.pixels[i] >> s) & 0xFF) - int((b.pixels[i] >> s) & 0xFF)));
        }
        EXPECT_LE(worst, 2) << "frame " << frame << ": " << differ << " pixels differ";
        if (frame > 12) {
            EXPECT_FALSE(partial.changedAll()) << "frame " << frame;
        }
    }
}
