// The paint step's figures on the horse-washing canvas (1200 x 750): sampling the target at
// set-up, one stroke update (the stroke shape grows by a segment and coverage is counted), and
// one composition refresh (the erase composition re-applied and the object drawn).
#include <cmath>
#include <vector>

#include "bench.h"
#include "grooming/paint_tool.h"
#include "stage/content.h"
#include "stage/render.h"

using namespace stage;
using glimmer::Coverage;

namespace {

constexpr int W = 1200, H = 750;
constexpr std::uint32_t kPaint = 0x8FD3FF;

/// A horse-sized target: a body, a neck and a head.
std::shared_ptr<Shape> targetShape() {
    auto s = make<Shape>();
    s->beginFill(0x000000);
    s->drawEllipse(300, 250, 560, 300);
    s->drawEllipse(740, 120, 180, 300);
    s->drawCircle(860, 160, 90);
    s->endFill();
    return s;
}

/// Pointer positions of rows 100 px apart over the target, a move every 12 px.
std::vector<Point> sweep() {
    std::vector<Point> pts{{100, 700}};
    bool right = true;
    for (double y = 70; y <= 560; y += 100, right = !right)
        for (double k = 0; k <= 800; k += 12) pts.push_back({right ? 230 + k : 1030 - k, y + std::sin(k / 40) * 6});
    return pts;
}

void paint(const bench::Report& report) {
    auto target = targetShape();
    Image sampled;
    Coverage setupCover;
    std::vector<double> setups;
    for (int i = 0; i < 5; ++i)
        setups.push_back(bench::timeMs([&] {
            sampled = renderToImage(*target, W, H, Matrix{}, 0xFFFFFFFF);
            setupCover.setColor(kPaint);
            setupCover.setTarget(sampled);
        }));
    report("paint_setup", bench::median(setups), "ms");

    // The display side as the step has it: the object with the stroke layer erasing inside it.
    auto obj = make<Node>();
    auto coat = make<Shape>();
    coat->beginFill(0x7A5C3A, 0.8);
    coat->drawRect(0, 0, W, H);
    coat->endFill();
    obj->addChild(coat);
    auto layer = make<Node>();
    obj->addChild(layer);

    std::vector<double> updates, composes;
    for (int round = 0; round < 3; ++round) {
        Coverage cover;
        cover.setColor(kPaint);
        cover.setTarget(sampled);
        layer->removeChildren();
        layer->addChild(cover.strokes());
        int diffVal = cover.total() * 2 / 100;
        auto pts = sweep();
        int since = 0;
        for (std::size_t i = 1; i < pts.size() && cover.remaining() > diffVal; ++i) {
            updates.push_back(bench::timeMs([&] { cover.addSegment(pts[i - 1], pts[i]); }));
            if (++since == 8) {
                since = 0;
                composes.push_back(bench::timeMs([&] {
                    obj->setMask(nullptr);
                    layer->setBlend(Blend::Erase);
                    obj->setBlend(Blend::Layer);
                    layer->setCacheAsBitmap(true);
                    obj->setCacheAsBitmap(true);
                    Image shown = renderToImage(*obj, W, H, Matrix{}, 0xFFFFFFFF);
                    (void)shown;
                }));
            }
        }
        if (round == 0) report("paint_updates_per_step", double(updates.size()), "count");
    }
    report("paint_update", bench::median(updates), "ms");
    report("paint_update_max", bench::maximum(updates), "ms");
    report("paint_compose", bench::median(composes), "ms");
}

}  // namespace

bench::Registration paintReg("paint", paint);
