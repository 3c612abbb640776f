// Drawing: exact colours, blending, masks, art placement, text, images and shape-accurate hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stage/content.h"
#include "stage/log.h"
#include "stage/render.h"
#include "stage/stage.h"

using namespace stage;

namespace {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue. Both constants are
// fully opaque, so one blended edge pixel is enough to make an exact count come out short.
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// The box starts inverted, so the first pixel fed through min and max sets all four sides. Testing
// x1 alone is enough for empty() because inkBox updates the sides together. As the bounds are
// inclusive, the width is x1 - x0 + 1.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < 0; }
};

// Bounds of the pixels that differ from `bg`.
PixelBox inkBox(const Image& img, std::uint32_t bg) {
    PixelBox b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y) != bg) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The position is baked into the drawing, not set on the node. The node itself stays at 0,0, so a
// later setX(30) on a rectangle drawn at 30 shows it at 60.
std::shared_ptr<Shape> filledRect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    auto s = make<Shape>();
    s->beginFill(rgb, alpha);
    s->drawRect(x, y, w, h);
    s->endFill();
    return s;
}

// The circle touches all four sides of its 100x100 picture and leaves the corners transparent,
// which the hit tests rely on.
const char* kRoundSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <circle id="dot" cx="50" cy="50" r="50" fill="#ff0000"/></svg>)";

// The bar deliberately sits away from the picture's corner, so that an origin passed to the loader
// has something to take away.
const char* kBarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
  <rect id="bar" x="20" y="30" width="100" height="50" fill="#00ff00"/></svg>)";

}  // namespace

TEST(Render, FilledRectIsExactlyItsColour) {
    auto s = filledRect(10, 20, 100, 50, 0x000000);
    for (auto q : {Stage::Quality::Low, Stage::Quality::Medium, Stage::Quality::High}) {
        // All edges lie on whole pixels, so no pixel is partly covered and every quality must
        // agree: 100 * 50 = 5000 black pixels and 15000 white ones. The two counts add up to the
        // whole image, which rules out any third colour.
        Image img = renderToImage(*s, 200, 100, {}, kWhite, q);
        EXPECT_EQ(img.count(kBlack), 5000u);
        EXPECT_EQ(img.count(kWhite), 200u * 100 - 5000);
    }
}

// A fade or a shade over the whole screen, and a hit area nobody sees: plain rectangles are
// filled straight onto the frame, looking as their picture would, and keep no picture (a
// full-screen one holds 4 MB).
TEST(Render, PlainRectanglesKeepNoPictureAndLookAsTheirPictureWould) {
    // The same rectangle once more as a shape of two parts (the second empty) is drawn through a
    // picture of its own, as any shape.
    auto asShape = [](double x, double y, double w, double h, std::uint32_t rgb, double a) {
        auto s = make<Shape>();
        s->beginFill(rgb, a);
        s->drawRect(x, y, w, h);
        s->drawRect(x, y, 0, 0);
        s->endFill();
        return s;
    };
    struct Case {
        double x, y, w, h, alpha, nodeAlpha, scale;
    } cases[] = {{0, 0, 1280, 800, 1, 1, 1},          {0, 0, 1280, 800, 0.45, 1, 1}, {12.3, 40.6, 300.2, 77.7, 1, 1, 1},
                 {12.3, 40.6, 300.2, 77.7, 0.6, 0.5, 1}, {-640, -478, 1280, 800, 0.45, 1, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " alpha " + std::to_string(c.alpha));
        Stage plain, drawn;
        for (Stage* st : {&plain, &drawn}) {
            st->root().addChild(filledRect(0, 0, 1280, 800, 0x8FD3FF));
            auto r = st == &plain ? filledRect(c.x, c.y, c.w, c.h, 0x2A1A0C, c.alpha)
                                  : asShape(c.x, c.y, c.w, c.h, 0x2A1A0C, c.alpha);
            r->setAlpha(c.nodeAlpha);
            r->setScale(c.scale);
            r->setPos(640 - 640 * c.scale + 0.4, 478 - 478 * c.scale);
            st->root().addChild(r);
            st->root().addChild(filledRect(0, 0, 1280, 800, 0xFFFFFF, 0));  // a hit area
        }
        Renderer a(1280, 800), b(1280, 800);
        const Image& pa = a.render(plain);
        const std::size_t kept = Renderer::sharedCacheBytes() + a.cacheBytes();
        const Image& pb = b.render(drawn);
        int worst = 0;
        for (std::size_t i = 0; i < pa.pixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((pa.pixels[i] >> shift) & 0xFF) - int((pb.pixels[i] >> shift) & 0xFF)));
        EXPECT_LE(worst, 1) << "the same picture, but for rounding";
        EXPECT_LT(kept, 64u * 1024) << "no picture kept of the rectangles";
    }
}

TEST(Render, ThickRoundLineInteriorIsExact) {
    // 300 px long, 130 px thick, round caps: a 300x130 rectangle plus a disc of radius 65.
    auto s = make<Shape>();
    s->lineStyle(130, 0x000000);
    s->moveTo(150, 150);
    s->lineTo(450, 150);
    // The two half-disc caps make one full disc: 39000 + about 13273 gives roughly 52273 pixels.
    const double area = 300 * 130 + M_PI * 65 * 65;
    // The bounds grow by half the thickness on each side: 150 - 65 = 85, and 300 + 130 = 430 wide.
    EXPECT_EQ(s->contentBounds(), (Rect{85, 85, 430, 130}));
    struct Case {
        Stage::Quality q;
        double lo, hi;
    };
    // Without antialiasing a rim pixel is either black or white, so the count may err both ways.
    // With it, rim pixels are blends that are not counted as black, so the count may only fall
    // short of the area.
    for (auto c : {Case{Stage::Quality::Low, 0.99, 1.01}, Case{Stage::Quality::High, 0.98, 1.0}}) {
        Image img = renderToImage(*s, 600, 300, {}, kWhite, c.q);
        double n = double(img.count(kBlack));
        EXPECT_GT(n, c.lo * area);
        EXPECT_LT(n, c.hi * area);
        // The probes sit just inside the outline: 89 is 61 px left of the start and 510 is 60 px
        // right of the end, both within the cap radius of 65, and 214 is 64 px below the axis.
        for (auto p : {Point{150, 150}, Point{300, 100}, Point{89, 150}, Point{510, 150}, Point{300, 214}})
            EXPECT_EQ(img.at(int(p.x), int(p.y)), kBlack) << p.x << "," << p.y;
        if (c.q == Stage::Quality::Low) {  // no antialiasing: nothing but the two colours
            EXPECT_EQ(img.count(kBlack) + img.count(kWhite), img.pixels.size());
        }
    }
}

TEST(Render, AppendedStrokesMatchAFreshDrawing) {
    // The renderer continues a growing shape incrementally; it must look like drawing it anew.
    auto grown = make<Shape>();
    grown->lineStyle(20, 0x3366CC);
    grown->moveTo(20, 20);
    grown->lineTo(60, 30);
    // The result is thrown away on purpose. This render gives the renderer a drawing of the first
    // segment to continue from; without it the next call would start from nothing and the
    // comparison would prove little.
    renderToImage(*grown, 300, 200, {}, kWhite);
    for (auto p : {Point{120, 90}, Point{250, 180}, Point{40, 170}}) grown->lineTo(p.x, p.y);
    Image incremental = renderToImage(*grown, 300, 200, {}, kWhite);

    auto fresh = make<Shape>();
    // Replaying the recorded commands keeps the two shapes in step if the points above change. The
    // colour is masked to 24 bits because lineStyle takes plain RGB.
    for (auto& c : grown->commands()) {
        if (c.op == Shape::Cmd::LineStyle) fresh->lineStyle(c.a, c.color & 0xFFFFFF);
        if (c.op == Shape::Cmd::MoveTo) fresh->moveTo(c.a, c.b);
        if (c.op == Shape::Cmd::LineTo) fresh->lineTo(c.a, c.b);
    }
    Image whole = renderToImage(*fresh, 300, 200, {}, kWhite);
    // Only the number of pure stroke pixels is compared, not their positions. The check after it
    // keeps two blank images from passing as equal.
    EXPECT_EQ(incremental.count(0xFF3366CC), whole.count(0xFF3366CC));
    EXPECT_GT(whole.count(0xFF3366CC), 0u);

    // Clearing must also discard what was drawn incrementally, so all 60000 pixels return to the
    // background.
    grown->clear();
    EXPECT_EQ(renderToImage(*grown, 300, 200, {}, kWhite).count(kWhite), 300u * 200);
}

TEST(Render, AlphaMultipliesAndHiddenNodesDrawNothing) {
    auto root = make<Node>();
    auto half = root->addChild(make<Node>());
    half->setAlpha(0.5);
    auto quarter = half->addChild(filledRect(0, 0, 10, 10, 0x000000));
    // Opacity multiplies down the tree: 0.5 * 0.5 = 0.25, which leaves 255 * 0.75 = 191 of the
    // white. Its sibling has only the parent's 0.5 and ends near 127.
    quarter->setAlpha(0.5);
    half->addChild(filledRect(20, 0, 10, 10, 0x000000));
    auto hidden = root->addChild(filledRect(40, 0, 10, 10, 0x000000));
    hidden->setVisible(false);
    auto clear = root->addChild(filledRect(60, 0, 10, 10, 0x000000));
    clear->setAlpha(0);

    Image img = renderToImage(*root, 80, 10, {}, kWhite);
    // Black over white gives equal channels, so reading the lowest byte, blue, is enough.
    auto grey = [](std::uint32_t px) { return int(px & 0xFF); };
    EXPECT_NEAR(grey(img.at(5, 5)), 191, 2);   // 25 % black over white
    EXPECT_NEAR(grey(img.at(25, 5)), 127, 2);  // 50 %
    EXPECT_EQ(img.at(45, 5), kWhite);
    EXPECT_EQ(img.at(65, 5), kWhite);
}

TEST(Render, MaskUsesPerPixelOpacity) {
    auto root = make<Node>();
    auto content = root->addChild(filledRect(0, 0, 100, 10, 0xFF0000));
    auto mask = make<Shape>();
    mask->beginFill(0xFFFFFF, 1);
    mask->drawRect(0, 0, 40, 10);
    mask->endFill();
    mask->beginFill(0xFFFFFF, 0.5);
    mask->drawRect(40, 0, 40, 10);
    mask->endFill();
    // setMask takes a plain pointer, so something else must own the mask. Here both the tree and
    // the local variable keep it alive.
    Node* m = root->addChild(mask);
    content->setMask(m);

    // A fully transparent background lets the alpha of the result be read directly, with nothing
    // blended in from below.
    Image img = renderToImage(*root, 100, 10, {}, 0);
    EXPECT_EQ(img.at(20, 5), 0xFFFF0000u);     // fully inside: the content
    EXPECT_NEAR(int(img.at(60, 5) >> 24), 128, 2);  // half-opaque mask: half the content
    EXPECT_EQ(img.at(60, 5) & 0xFFFF, 0u);     // still pure red (premultiplied)
    EXPECT_EQ(img.at(90, 5), 0u);              // outside the mask: nothing, and the mask itself is not drawn

    // Moving the mask re-masks the cached content.
    m->setX(50);
    // The opaque part of the mask now covers 50 to 90. Pixel 20 has therefore lost its content and
    // pixel 70, formerly under the half-opaque part, is fully shown.
    img = renderToImage(*root, 100, 10, {}, 0);
    EXPECT_EQ(img.at(20, 5), 0u);
    EXPECT_EQ(img.at(70, 5), 0xFFFF0000u);
}

TEST(Render, EraseInsideALayerClears) {
    auto root = make<Node>();
    auto layer = root->addChild(make<Node>());
    // The layer is flattened to a picture of its own first, so the eraser cuts a hole only in the
    // layer's children and the white below shows through.
    layer->setBlend(Blend::Layer);
    layer->addChild(filledRect(0, 0, 100, 20, 0x0000FF));
    auto eraser = layer->addChild(filledRect(30, 0, 20, 20, 0x000000));
    eraser->setBlend(Blend::Erase);
    // Outside a layer, erasing does nothing to what is below.
    auto stray = root->addChild(filledRect(80, 0, 20, 20, 0x000000));
    stray->setBlend(Blend::Erase);

    Image img = renderToImage(*root, 100, 20, {}, kWhite);
    EXPECT_EQ(img.at(10, 10), 0xFF0000FFu);
    EXPECT_EQ(img.at(40, 10), kWhite);
    EXPECT_EQ(img.at(90, 10), 0xFF0000FFu);
    // The 20x20 hole is the only white left, so the stray eraser at 80 to 100 removed nothing.
    EXPECT_EQ(img.count(kWhite), 20u * 20);

    // A change inside the flattened layer shows on the next render.
    eraser->setX(30);  // its rectangle starts at 30: now 60..80
    img = renderToImage(*root, 100, 20, {}, kWhite);
    EXPECT_EQ(img.at(40, 10), 0xFF0000FFu);
    EXPECT_EQ(img.at(70, 10), kWhite);
}

TEST(Render, ScaledAndRotatedArtLandsWhereItsBoundsSay) {
    // The last argument names the point of the picture that becomes the art's origin. The bar's
    // own corner, 20,30, thus moves to 0,0.
    ArtPtr bar = loadSvgText(kBarSvg, "bar", "bar", {20, 30});  // 100x50 at the origin
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->bounds(), (Rect{0, 0, 100, 50}));
    struct Case {
        double x, y, scale, rotation;
    };
    // The cases cover a whole-pixel position, a fractional one with scaling, a quarter turn and an
    // oblique turn. In the second, 100x50 at 1.5 starting from 30.4, 20.6 should end at 180.4,
    // 95.6.
    for (auto c : {Case{10, 10, 1, 0}, Case{30.4, 20.6, 1.5, 0}, Case{200, 20, 1, 90}, Case{150, 150, 0.8, 30}}) {
        auto root = make<Node>();
        Node* a = root->addChild(make<Art>(bar));
        a->setPos(c.x, c.y);
        a->setScale(c.scale);
        a->setRotation(c.rotation);
        Image img = renderToImage(*root, 400, 300, {}, 0);
        // The bounds are taken in root's coordinates, which match image pixels because the render
        // uses the default matrix.
        Rect want = a->bounds(root.get());
        PixelBox got = inkBox(img, 0);
        ASSERT_FALSE(got.empty());
        EXPECT_NEAR(got.x0, want.x, 1.5) << c.rotation;
        EXPECT_NEAR(got.y0, want.y, 1.5) << c.rotation;
        // The ink box is inclusive while right() is the outer edge, hence the + 1. The 1.5 px
        // allowance absorbs fractional positions and antialiased rims.
        EXPECT_NEAR(got.x1 + 1, want.right(), 1.5) << c.rotation;
        EXPECT_NEAR(got.y1 + 1, want.bottom(), 1.5) << c.rotation;
    }
}

TEST(Render, ScaledBitmapKeepsExactPixels) {
    auto img = std::make_shared<Image>(10, 10, 0xFFFF0000);
    img->at(0, 0) = 0;  // one transparent pixel: scaled by 3, a 3x3 hole
    auto root = make<Node>();
    auto bmp = make<Bitmap>(img);
    // With smoothing on, the edges of the hole would blend with the red around it and the exact
    // count of 900 - 9 would fail.
    bmp->setSmoothing(false);
    bmp->setPos(5, 5);
    bmp->setScale(3);
    root->addChild(bmp);
    Image out = renderToImage(*root, 50, 50, {}, kWhite, Stage::Quality::Low);
    EXPECT_EQ(out.count(0xFFFF0000), 900u - 9);
    // The bitmap covers pixels 5 to 34 and its hole 5 to 7, so 34 is the last red pixel and 35 is
    // background again.
    EXPECT_EQ(out.at(6, 6), kWhite);
    EXPECT_EQ(out.at(34, 34), 0xFFFF0000u);
    EXPECT_EQ(out.at(35, 35), kWhite);
    EXPECT_TRUE(bmp->hitContent({5, 5}));
    // Hit points are in the bitmap's own unscaled pixels, so 0.5, 0.5 falls in the single
    // transparent one, wherever the node stands.
    EXPECT_FALSE(bmp->hitContent({0.5, 0.5}));
}

TEST(Render, StageFramebufferFollowsMovedNodes) {
    Stage stage;
    Renderer r(stage.width(), stage.height());
    // Two halves of a square: a shape that is drawn through a picture of its own (a plain
    // rectangle is filled straight onto the frame).
    auto square = make<Shape>();
    square->beginFill(0xFFFFFF, 1);
    square->drawRect(0, 0, 5, 10);
    square->drawRect(5, 0, 5, 10);
    square->endFill();
    Node* dot = stage.root().addChild(square);
    dot->setPos(100, 100);
    const Image& fb = r.render(stage);
    EXPECT_EQ(fb.at(105, 105), kWhite);
    dot->setPos(500.4, 300.2);
    r.render(stage);
    EXPECT_EQ(fb.at(105, 105), kBlack);
    EXPECT_EQ(fb.at(505, 305), kWhite);
    EXPECT_EQ(fb.count(kWhite), 100u);
    EXPECT_GT(r.cacheBytes(), 0u);
}


// A window's own pixels as the framebuffer: rows wider than the picture (the rest of the window
// beside it) are never written, and frames drawn in part match a frame drawn whole.
TEST(Render, DrawsIntoPixelsItIsGivenWithTheirStrideAndRedrawsOnlyWhatMoved) {
    Stage stage;
    stage.root().addChild(filledRect(0, 0, 1280, 800, 0x336699));
    Node* dot = stage.root().addChild(filledRect(0, 0, 40, 40, 0xFFFFFF));
    dot->setPos(100, 100);
    constexpr int kW = 320, kH = 200, kStride = (kW + 30) * 4;
    constexpr std::uint32_t kOutside = 0x12345678;
    std::vector<std::uint32_t> window(std::size_t(kStride / 4) * kH, kOutside);
    Renderer r(kW, kH);
    ASSERT_FALSE(r.setOutputPixels(window.data(), kW, kH, kW * 4 - 4, 0.25)) << "rows narrower than the picture";
    ASSERT_TRUE(r.setOutputPixels(window.data(), kW, kH, kStride, 0.25));
    EXPECT_TRUE(r.render(stage).empty()) << "no framebuffer of its own";
    for (double x : {300.0, 700.0, 1100.0}) {
        dot->setPos(x, 500);
        r.render(stage);
        EXPECT_FALSE(r.changedAll());
    }
    Renderer whole(kW, kH);
    whole.setOutput(kW, kH, 0.25);
    const Image& want = whole.render(stage);
    std::size_t wrong = 0, overwritten = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) wrong += window[std::size_t(y) * (kStride / 4) + x] != want.at(x, y);
        for (int x = kW; x < kStride / 4; ++x) overwritten += window[std::size_t(y) * (kStride / 4) + x] != kOutside;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(overwritten, 0u);
    r.setOutput(kW, kH, 0.25);  // back to a framebuffer of its own, drawn whole
    EXPECT_EQ(r.render(stage).count(0xFFFFFFFF), want.count(0xFFFFFFFF));
}
namespace {

/// Pixels of `got` that no pixel within one of the same place in `want` comes near (each channel
/// within `tol` of the range its 3 x 3 neighbourhood spans): drawn in the wrong place, or wrong.
std::size_t misplaced(const Image& got, const Image& want, int tol) {
    std::size_t bad = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            for (int sh : {0, 8, 16, 24}) {
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = std::clamp(x + dx, 0, want.width - 1), yy = std::clamp(y + dy, 0, want.height - 1);
                        int v = int((want.at(xx, yy) >> sh) & 0xFF);
                        lo = std::min(lo, v), hi = std::max(hi, v);
                    }
                int v = int((got.at(x, y) >> sh) & 0xFF);
                if (v < lo - tol || v > hi + tol) {
                    ++bad;
                    break;
                }
            }
        }
    return bad;
}

}  // namespace

TEST(Render, AGroupTurningFrameByFrameLooksAsItDoesStillAndIsExactOnceItRests) {
    // A rocking pony: overlapping half-clear pieces in a group that turns (and once grows) as a
    // whole, drawn live frame by frame, against each pose drawn at once, sharp.
    struct Case {
        const char* name;
        double from, step, scale, alpha;
        bool alone = false;  // one piece turning by itself
    };
    for (Case c : {Case{"small rock", -3, 0.25, 1, 1}, Case{"scaled, rocking back", 2.5, -0.2, 0.8, 0.6},
                   Case{"a wide turn", 10, 1.5, 1, 1}, Case{"past a quarter", 40, 2, 1, 1},
                   Case{"upside down", 170, 1, 1, 0.8}, Case{"the other way round", -100, -1.5, 1, 1},
                   Case{"scaled and turned far", 40, 2, 1.2, 1}, Case{"one piece alone", -20, 2.5, 1, 0.7, true},
                   Case{"growing while it turns", 0, 0.5, 0, 1}}) {
        SCOPED_TRACE(c.name);
        Stage st;
        auto pony = make<Node>();
        if (!c.alone) pony->addChild(filledRect(-60, -40, 120, 80, 0xC98B55, 0.7));
        pony->addChild(make<Art>(loadSvgText(kRoundSvg, "turning-dot")))->setPos(20.3, -70.6);
        if (!c.alone) pony->addChild(filledRect(-20, 10, 30, 60, 0x5A3A1E));
        pony->setPos(640.4, 400.7);
        pony->setAlpha(c.alpha);
        st.root().addChild(pony);
        Renderer r(1280, 800);
        r.render(st);
        for (int f = 1; f <= 24; ++f) {
            pony->setRotation(c.from + f * c.step);
            pony->setScale(c.scale > 0 ? c.scale : 0.6 + f * 0.05);
            Image live = r.render(st);
            if (f % 6) continue;
            Image still = renderToImage(st.root(), 1280, 800, Matrix{}, 0xFF000000);
            EXPECT_EQ(misplaced(live, still, 40), 0u) << "frame " << f;
        }
        for (int f = 0; f < 12; ++f) r.render(st);
        Image rest = r.render(st);
        Image exact = renderToImage(st.root(), 1280, 800, Matrix{}, 0xFF000000);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < rest.pixels.size(); ++i) differ += rest.pixels[i] != exact.pixels[i];
        EXPECT_EQ(differ, 0u) << "sharp again once it rests";
    }
}

TEST(Render, TextDrawsInsideItsBox) {
    auto root = make<Node>();
    auto t = make<TextField>();
    t->setBox(200, 50);
    t->setFormat({.size = 30, .color = 0xFF000000, .bold = true, .align = Align::Center, .outline = 2,
                  .outlineColor = 0xFFFF0000});
    t->setText("Hello");
    t->setPos(40, 30);
    root->addChild(t);
    Image img = renderToImage(*root, 300, 120, {}, kWhite);
    PixelBox b = inkBox(img, kWhite);
    ASSERT_FALSE(b.empty());
    // The box spans 40 to 240 and 30 to 80. The limits allow 3 px beyond it, for the 2 px outline
    // and one more for soft edges.
    EXPECT_GE(b.x0, 37);
    EXPECT_LE(b.x1, 243);
    EXPECT_GE(b.y0, 27);
    EXPECT_LE(b.y1, 83);
    EXPECT_GT(img.count(kBlack), 50u);
    // Centred: about as much room on both sides.
    EXPECT_NEAR((b.x0 - 40) - (240 - b.x1), 0, 6);
    auto before = t->version();
    t->setText("Hello");
    EXPECT_EQ(t->version(), before);  // same text: nothing to redraw
}

TEST(Image, PngRoundTrip) {
    Image img(3, 2);
    img.at(0, 0) = argb(255, 0, 0);
    // Images hold premultiplied colour but PNG stores it straight, so saving must divide by alpha
    // and loading multiply again. The translucent pixels, one with an alpha of just 1, are where
    // rounding would show.
    img.at(1, 0) = argb(10, 200, 30, 128);
    img.at(2, 1) = argb(0, 0, 255, 1);
    auto path = std::filesystem::temp_directory_path() / "glimmer_render_roundtrip.png";
    ASSERT_TRUE(img.savePng(path.string()));
    Image back = Image::loadPng(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
    // A failed load reports itself through an empty image, so callers have to test for that.
    EXPECT_TRUE(Image::loadPng("/nonexistent/nothing.png").empty());
}

TEST(Image, DecodeAcceptsOnlyPictures) {
    Image img(4, 4, argb(0, 128, 255));
    auto path = std::filesystem::temp_directory_path() / "glimmer_render_decode.png";
    ASSERT_TRUE(img.savePng(path.string()));
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string png = ss.str();
    std::filesystem::remove(path);

    Image ok = Image::decode(png);
    EXPECT_EQ(ok.width, 4);
    EXPECT_EQ(ok.pixels, img.pixels);
    // The bad inputs are nothing, noise, half a PNG and a web page. Half a PNG has a valid header,
    // so the decoder must notice the missing data instead of returning a partly filled picture.
    for (const std::string& bad : {std::string(), std::string("\x01\x02garbage\xff\xfe", 11),
                                   png.substr(0, png.size() / 2), std::string("<html><body>ad</body></html>\n")})
        EXPECT_TRUE(Image::decode(bad).empty());
}

TEST(Image, ColourHelpers) {
    EXPECT_EQ(argb(255, 128, 0), 0xFFFF8000u);
    // Premultiplying by an alpha of 0 wipes the colour as well, so any fully transparent colour
    // becomes plain 0.
    EXPECT_EQ(argb(255, 255, 255, 0), 0u);
    EXPECT_EQ(argb(255, 0, 0, 128), 0x80800000u);
    bool ok = false;
    EXPECT_EQ(parseColor("#8FD3FF", &ok), 0xFF8FD3FFu);
    EXPECT_TRUE(ok);
    // Alpha is written last in the text but goes to the top byte. Unlike argb(), parseColor does
    // not premultiply: 11, 22 and 33 come through unchanged.
    EXPECT_EQ(parseColor("#11223380"), 0x80112233u);
    // These lack the hash, have the wrong number of digits or contain non-hex letters. The flag
    // matters because 0 could also be a valid transparent black.
    for (const char* bad : {"", "8FD3FF", "#8FD3F", "#GGGGGG", "#12345678AB"}) {
        EXPECT_EQ(parseColor(bad, &ok), 0u) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Hit, RoundArtIsShapeAccurate) {
    auto art = make<Art>(loadSvgText(kRoundSvg, "round"));
    ASSERT_TRUE(art->art());
    EXPECT_EQ(art->contentBounds(), (Rect{0, 0, 100, 100}));
    EXPECT_TRUE(art->hitContent({50, 50}));
    EXPECT_TRUE(art->hitContent({2, 50}));
    // The corner point is about 64 from the centre, outside the radius of 50, although it is well
    // inside the bounds.
    EXPECT_FALSE(art->hitContent({5, 5}));    // transparent corner
    EXPECT_FALSE(art->hitContent({150, 50}));
    // A shape is hit on its fills and strokes, not between them.
    auto s = make<Shape>();
    s->lineStyle(10, 0);
    s->moveTo(0, 0);
    s->lineTo(100, 0);
    s->beginFill(0x00FF00);
    s->drawCircle(50, 60, 20);
    s->endFill();
    // A stroke 10 thick reaches 5 to each side of its path, so y 4 hits. The miss at y 20 lies in
    // the gap between the stroke and the top of the circle at 40.
    EXPECT_TRUE(s->hitContent({50, 4}));
    EXPECT_TRUE(s->hitContent({50, 60}));
    EXPECT_FALSE(s->hitContent({50, 20}));
    EXPECT_FALSE(s->hitContent({95, 60}));
    s->beginFill(0, 0);  // an invisible hit area
    s->drawRect(200, 0, 50, 50);
    s->endFill();
    EXPECT_TRUE(s->hitContent({220, 20}));
}

namespace {
std::vector<std::string> gLogged;
// The message arrives as a view, so it is copied into a string that outlives the call.
void capture(LogLevel, std::string_view m) { gLogged.emplace_back(m); }
}  // namespace

TEST(Art, BadFileOrIdGivesNullAndSaysWhich) {
    setLogSink(capture);
    EXPECT_FALSE(loadSvg("/nonexistent/horse.svg"));
    EXPECT_FALSE(loadSvgText(kRoundSvg, "round", "nosuch"));
    EXPECT_FALSE(loadSvgText("<svg><unclosed", "broken"));
    // The sink is removed before the assertion, which would otherwise leave the test early with
    // capture still installed.
    setLogSink(nullptr);
    ASSERT_EQ(gLogged.size(), 3u);
    EXPECT_NE(gLogged[0].find("/nonexistent/horse.svg"), std::string::npos);
    EXPECT_NE(gLogged[1].find("nosuch"), std::string::npos);
    EXPECT_NE(gLogged[2].find("broken"), std::string::npos);
    // The same art asked for twice is one object (and shares its rasters).
    EXPECT_EQ(loadSvgText(kRoundSvg, "round", "dot"), loadSvgText(kRoundSvg, "round", "dot"));
}

// A straight stroke encloses no area; its art is measured by what it paints, not as reaching
// the document's corner (which once made a plant's pictures ten times its size). Art near the
// corner keeps its box, and the box keeps its place on the pixel grid.
TEST(Art, ArtWithAStraightStrokeMeasuresWhatItPaints) {
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="1200">
        <g id="plant"><circle cx="1000.25" cy="800" r="90" fill="#3a3"/>
          <path d="M1000 900 L1000 1000" stroke="#753" stroke-width="10"/></g>
        <g id="corner"><rect x="0" y="0" width="600" height="500" fill="#fff"/>
          <path d="M100 600 L500 600" stroke="#753" stroke-width="10"/></g></svg>)";
    ArtPtr plant = loadSvgText(svg, "stroke", "plant");
    ASSERT_TRUE(plant);
    Rect b = plant->bounds();
    EXPECT_NEAR(b.x, 910.25, 20);
    EXPECT_NEAR(b.y, 710, 20);
    EXPECT_NEAR(b.right(), 1090.25, 20);
    EXPECT_NEAR(b.bottom(), 1000, 20);
    EXPECT_DOUBLE_EQ(b.x, std::floor(b.x)) << "whole pixels off librsvg's box, which starts at the corner";
    Rect c = loadSvgText(svg, "stroke", "corner")->bounds();
    EXPECT_DOUBLE_EQ(c.x, 0);
    EXPECT_DOUBLE_EQ(c.y, 0);
    EXPECT_NEAR(c.bottom(), 605, 20);
    // Drawn, the art is whole inside its box.
    Stage stage;
    auto node = make<Art>(plant);
    stage.root().addChild(node);
    Renderer r(stage.width(), stage.height());
    r.setOutput(1600, 1200, 1);
    const Image& fb = r.render(stage, kWhite);
    PixelBox ink = inkBox(fb, kWhite);
    EXPECT_NEAR(ink.x0, 910, 2);
    EXPECT_NEAR(ink.y1, 1000, 2);
}

TEST(RenderTiles, BigArtDrawnFromTilesMatchesOneRaster) {
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='2600' height='1300'>"
        "<defs><linearGradient id='g' x1='0' x2='1'><stop offset='0' stop-color='#8FD3FF'/>"
        "<stop offset='1' stop-color='#8ED46B'/></linearGradient></defs>"
        "<rect width='2600' height='1300' fill='url(#g)'/>"
        "<circle cx='511' cy='512' r='300' fill='#C98B55' stroke='#8A5A34' stroke-width='7'/>"
        "<path d='M0 900 C 800 700, 1600 1200, 2600 800' stroke='#5A3A1E' stroke-width='40' fill='none'/>"
        "</svg>";
    auto art = stage::loadSvgText(svg, "tiles-test");
    ASSERT_TRUE(art);
    for (double x : {0.0, -700.0, -1333.0}) {
        auto root = std::make_shared<stage::Node>();
        auto a = std::make_shared<stage::Art>(art);
        a->setPos(x, -200);
        root->addChild(a);
        // A tile size of 0 draws the art as one raster, which serves as the reference. The size is
        // not a renderer option but a separate setting, so it has to be switched before each of
        // the two renders.
        stage::setArtTileSize(0);
        stage::Image whole = stage::renderToImage(*root, 1280, 800, stage::Matrix{}, 0xFFFFFFFF);
        stage::setArtTileSize(512);
        stage::Image tiled = stage::renderToImage(*root, 1280, 800, stage::Matrix{}, 0xFFFFFFFF);
        ASSERT_EQ(whole.pixels.size(), tiled.pixels.size());
        // Gradients and curve edges may round a few units differently per tile; anything more is
        // a seam or a shift.
        std::size_t differ = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
            std::uint32_t a = whole.pixels[i], b = tiled.pixels[i];
            // Each step of 8 bits compares one channel. The break makes a pixel count once,
            // however many of its channels are off.
            for (int sh = 0; sh < 32; sh += 8)
                if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 8) {
                    ++differ;
                    break;
                }
        }
        EXPECT_EQ(differ, 0u) << "at x " << x;
    }
}
