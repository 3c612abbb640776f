// Display runtime figures: full-frame composite of a busy screen, an off-screen render and scan
// as the paint tool does it, and the cost of a tick.
#include <cstdio>
#include <string>
#include <vector>

#include "bench.h"
#include "stage/content.h"
#include "stage/render.h"
#include "stage/stage.h"

using namespace stage;

namespace {

std::string backdropSvg() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#E8F6FF"/></linearGradient>
    <linearGradient id="hill" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#8ED46B"/><stop offset="1" stop-color="#5FA844"/></linearGradient>
  </defs>
  <rect width="1280" height="800" fill="url(#sky)"/>
  <ellipse cx="300" cy="820" rx="700" ry="320" fill="url(#hill)"/>
  <ellipse cx="1050" cy="860" rx="600" ry="330" fill="url(#hill)" stroke="#4C8A36" stroke-width="4"/>
  <circle cx="1100" cy="120" r="70" fill="#FFE27A"/>
</svg>)svg";
}

// The colour goes into the outer gradient stop alone, and i % 8 wraps, so there are eight distinct
// pictures: i = 9 gives the same one as i = 1. i indexes the table and must not be negative.
std::string spriteSvg(int i) {
    static const char* coats[] = {"#D9925B", "#FF8A3D", "#4CC26A", "#FF6F91", "#5EC8F2", "#FFC933", "#C98B55", "#B48CF0"};
    std::string c = coats[i % 8];
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300">
  <defs><radialGradient id="g" cx="0.4" cy="0.35" r="0.7">
    <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color=")svg" + c + R"svg("/></radialGradient></defs>
  <ellipse cx="150" cy="285" rx="100" ry="12" fill="#000000" fill-opacity="0.2"/>
  <circle cx="150" cy="150" r="120" fill="url(#g)" stroke="#8A5A34" stroke-width="4"/>
  <circle cx="110" cy="125" r="22" fill="#FFFFFF"/><circle cx="190" cy="125" r="22" fill="#FFFFFF"/>
  <circle cx="115" cy="130" r="10" fill="#3A2A1A"/><circle cx="195" cy="130" r="10" fill="#3A2A1A"/>
  <path d="M100 190 Q150 240 200 190" fill="none" stroke="#8A5A34" stroke-width="8" stroke-linecap="round"/>
</svg>)svg";
}

// Each timed frame moves the 40 sprites and renders the stage once, so the figures include the
// cost of the moves as well as the drawing.
void composite(const bench::Report& report) {
    Stage stage;
    Renderer renderer(1280, 800);
    Node& root = stage.root();
    root.addChild(make<Art>(loadSvgText(backdropSvg(), "bench-backdrop")));
    std::vector<ArtPtr> arts;
    for (int i = 0; i < 8; ++i) arts.push_back(loadSvgText(spriteSvg(i), "bench-sprite-" + std::to_string(i)));
    std::vector<Node*> sprites;
    for (int i = 0; i < 40; ++i) {
        // Sprites i and i + 8 share one picture, so 40 nodes draw from only 8 loaded ones.
        Node* s = root.addChild(make<Art>(arts[i % 8]));
        // Spreads the sprites without a random source, so each run starts from the same layout: i
        // = 10 gives x = 1370 % 1100 = 270 and y = 710 % 600 = 110.
        s->setPos(double((i * 137) % 1100), double((i * 71) % 600));
        // Scales run from 0.5 to 1.31 over sprites 0 to 9, and sprites 10 to 12 are turned by 20,
        // 45 and 70. The other 27 keep both defaults.
        if (i < 10) s->setScale(0.5 + 0.09 * i);
        if (i >= 10 && i < 13) s->setRotation(20.0 + 25 * (i - 10));
        sprites.push_back(s);
    }
    for (int i = 0; i < 5; ++i) {
        auto t = make<TextField>();
        t->setBox(240, 60);
        t->setFormat({.size = 36, .bold = true, .align = Align::Center, .outline = 3, .outlineColor = 0xFFFFFFFF});
        t->setText("Score " + std::to_string(1000 * (i + 1)));
        t->setPos(40.0 + 250 * i, 20);
        root.addChild(t);
    }
    auto frame = [&](int n) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Node* s = sprites[i];
            // Sprite 1 moves by (1, -1), sprite 2 by (0.37, -1) and sprite 3 by (1, 0.61).
            double dx = i % 2 ? 1.0 : 0.37, dy = i % 3 ? -1.0 : 0.61;  // whole and fractional steps
            double x = s->x() + dx, y = s->y() + dy;
            // Leaving on the right re-enters near x = -100, leaving at the top near y = 750.
            // Downward movers need no wrap: the lowest starts at y = 543 and gains about 201 in
            // 330 frames, ending above the 800 edge.
            if (x > 1200) x -= 1300;
            if (y < -100) y += 850;
            s->setPos(x, y);
        }
        (void)n;
        renderer.render(stage);
    };
    // Thirty untimed frames keep the one-time cost of the first draws out of the samples.
    for (int i = 0; i < 30; ++i) frame(i);
    std::vector<double> ms;
    for (int i = 0; i < 300; ++i) ms.push_back(bench::timeMs([&] { frame(i); }));
    report("stage_composite", bench::median(ms), "ms");
    report("stage_composite_max", bench::maximum(ms), "ms");
    report("stage_cache", double(renderer.cacheBytes()) / (1 << 20), "MB");
}

void renderScan(const bench::Report& report) {
    // A paint picture: a black target shape under a growing stroke, scanned after each stroke.
    auto pic = make<Node>();
    auto target = make<Shape>();
    target->beginFill(0x000000);
    target->drawCircle(600, 375, 300);
    target->drawRect(100, 100, 200, 550);
    target->endFill();
    pic->addChild(target);
    auto stroke = make<Shape>();
    // Style and start point are set once, so each lineTo below extends the same path: pass i draws
    // i + 1 segments, and later samples have more to draw.
    stroke->lineStyle(130, 0xFF6F91);
    stroke->moveTo(300, 375);
    pic->addChild(stroke);
    std::vector<double> ms;
    std::size_t left = 0;
    for (int i = 0; i < 60; ++i) {
        // A zigzag over the shapes: (300, 335), (310, 415) and so on, up to x = 890.
        stroke->lineTo(300 + 10.0 * i, 375 + (i % 2 ? 40 : -40));
        ms.push_back(bench::timeMs([&] {
            Image img = renderToImage(*pic, 1200, 750, {}, 0xFFFFFFFF, Stage::Quality::Low);
            // Counts exact opaque black, so a target pixel that the stroke covers or that is
            // blended with another colour drops out.
            left = img.count(0xFF000000);
        }));
    }
    std::printf("# %zu target pixels left\n", left);
    report("render_to_image_scan", bench::median(ms), "ms");
}

void tick(const bench::Report& report) {
    Stage stage;
    std::vector<Node*> nodes;
    // Ten groups of 49 children make 500 nodes. A group is pushed after its children, so groups
    // sit at indexes 49, 99 and so on.
    for (int g = 0; g < 10; ++g) {
        Node* group = stage.root().addChild(make<Node>());
        for (int i = 0; i < 49; ++i) nodes.push_back(group->addChild(make<Node>()));
        nodes.push_back(group);
    }
    // Takes indexes 0, 5, up to 495, which are all children and not groups. The million-second
    // duration keeps the tweens running, so each timed tick has the same work.
    for (int i = 0; i < 100; ++i)
        stage.tween(nullptr, nodes[std::size_t(i) * 5], Prop::X, 1000, Duration::seconds(1e6), Ease::Linear);
    long calls = 0;
    // Indexes 1, 11, up to 491: no node has both a tween and a listener.
    for (int i = 0; i < 50; ++i) nodes[std::size_t(i) * 10 + 1]->onAny(Ev::EnterFrame, [&calls] { ++calls; });
    for (int i = 0; i < 30; ++i) stage.tick();
    std::vector<double> ms;
    for (int i = 0; i < 300; ++i) ms.push_back(bench::timeMs([&] { stage.tick(); }));
    report("stage_tick", bench::median(ms), "ms");
}

// All three share one name, so the argument "stage" runs them together, in this order.
bench::Registration regComposite("stage", composite);
bench::Registration regScan("stage", renderScan);
bench::Registration regTick("stage", tick);

}  // namespace
