/*
 * Runs a paint step from set-up to finish. Coverage keeps a mask of uncovered target pixels beside
 * the stroke shape, and PaintTool turns pointer input into strokes. setUpDrawAction finds the
 * step's nodes, then startColorMove reads the colour, builds the target and waits for a press.
 * Until release, moves or ticks go through drawColor, which bends the new stretch with strokePath,
 * hands it to Coverage and compares the count left with diffVal. At that tolerance completePaint
 * floods the layer and reports to the host.
 */
#include "grooming/paint_tool.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/services.h"
#include "stage/render.h"

namespace glimmer {

namespace {
constexpr int kCanvasHeight = 750;
constexpr int kTargetBand = 64;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// t is the nearest point's place along a-b, held to 0..1 so that a point past an end measures to
// that end, as a round cap needs: for a = (0, 0), b = (10, 0), the point (13, 4) gets t = 1 and
// distance 5. A segment of no length measures to a.
double distanceToSegment(double px, double py, stage::Point a, stage::Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double qx = a.x + t * dx - px, qy = a.y + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// The pointer is sampled once a tick, so a quick finger leaves samples far apart: the stroke
// goes through them on a curve instead of straight from one to the next, in pieces short enough
// to look round. The finger is taken to keep turning as it did over the last two samples.
constexpr double kPiece = 24;
constexpr int kMostPieces = 12;
// A sharper turn than this between two moves is a corner the finger made, not a curve it drew.
constexpr double kMostTurn = 60 * 3.14159265358979 / 180;

// Cubic from p1 (t = 0) to p2 (t = 1); m1 and m2 are tangents for the whole stretch, not per
// piece. At t = 0.5 it gives the middle of p1 and p2 plus an eighth of m1 - m2.
stage::Point hermite(stage::Point p1, stage::Point m1, stage::Point p2, stage::Point m2, double t) {
    double t2 = t * t, t3 = t2 * t;
    double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return {h00 * p1.x + h10 * m1.x + h01 * p2.x + h11 * m2.x, h00 * p1.y + h10 * m1.y + h01 * p2.y + h11 * m2.y};
}

void strokeInto(stage::Shape& s, std::uint32_t color, const std::vector<stage::Point>& path) {
    // A style per update: each update is its own stroke, composited over the ones before it; the
    // pieces of one update are one line with round joins, so no seam shows inside it.
    s.lineStyle(Coverage::kThickness, color, 1, stage::Shape::Caps::Round);
    s.moveTo(path.front().x, path.front().y);
    for (std::size_t i = 1; i < path.size(); ++i) s.lineTo(path[i].x, path[i].y);
}

double distanceToPath(double px, double py, const std::vector<stage::Point>& path) {
    double d = distanceToSegment(px, py, path.front(), path.front());
    for (std::size_t i = 1; i < path.size(); ++i) d = std::min(d, distanceToSegment(px, py, path[i - 1], path[i]));
    return d;
}
}  // namespace

// --- coverage ---------------------------------------------------------------------------------

void Coverage::setTarget(const stage::Image& target) {
    beginTarget(target.width, target.height);
    addTargetRows(target, 0);
}

void Coverage::beginTarget(int w, int h) {
    w_ = w;
    h_ = h;
    mask_.assign(std::size_t(w_) * h_, 0);
    total_ = remaining_ = 0;
}

// Bands may overlap or stick out of the canvas: rows and columns outside are skipped, and a pixel
// already marked is not counted twice. remaining_ goes back to the full total, so add all rows
// before the first stroke clears pixels.
void Coverage::addTargetRows(const stage::Image& rows, int y0) {
    int w = std::min(w_, rows.width);
    for (int y = std::max(0, y0); y < std::min(h_, y0 + rows.height); ++y) {
        const std::uint32_t* px = rows.pixels.data() + std::size_t(y - y0) * rows.width;
        std::uint8_t* row = mask_.data() + std::size_t(y) * w_;
        for (int x = 0; x < w; ++x)
            if (px[x] == kBlack && !row[x]) {
                row[x] = 1;
                ++total_;
            }
    }
    remaining_ = total_;
}

Coverage::Coverage() : strokes_(stage::make<stage::Shape>()) {}

void Coverage::newStrokes() { strokes_ = stage::make<stage::Shape>(); }

int Coverage::addSegment(stage::Point a, stage::Point b) { return addPath({a, b}); }

// Draws the path, then clears the target pixels it has finished. The path needs at least one
// point; if all its points coincide nothing is drawn, though the white case below still applies.
int Coverage::addPath(const std::vector<stage::Point>& path) {
    bool moves = false;
    for (std::size_t i = 1; i < path.size(); ++i) moves = moves || !(path[i] == path[i - 1]);
    if (moves) strokeInto(*strokes_, color_, path);
    if (color_ == 0xFFFFFF) {
        // Untouched pixels are white too: everything matches the paint colour at once.
        std::fill(mask_.begin(), mask_.end(), 0);
        remaining_ = 0;
    }
    if (!moves || remaining_ == 0) return remaining_;
    const double r = kThickness / 2, pad = r + 2;
    double lx = path.front().x, hx = lx, ly = path.front().y, hy = ly;
    for (auto& p : path) {
        lx = std::min(lx, p.x);
        hx = std::max(hx, p.x);
        ly = std::min(ly, p.y);
        hy = std::max(hy, p.y);
    }
    int x0 = std::max(0, int(std::floor(lx - pad)));
    int x1 = std::min(w_, int(std::ceil(hx + pad)));
    int y0 = std::max(0, int(std::floor(ly - pad)));
    int y1 = std::min(h_, int(std::ceil(hy + pad)));

    // A pixel wholly inside the newest stroke is painted with the opaque colour whatever lies
    // under it, so it matches at once; only the soft edge needs a render.
    int bx0 = w_, by0 = h_, bx1 = -1, by1 = -1;
    // Distances run from pixel centres to the stroke's middle line, with the edge at 65. For a
    // level stroke at y = 100, a pixel beside it in row 162 (centre 162.5, distance 62.5) is
    // cleared at once, one in row 164 (64.5) waits for the render, and those beyond 66.5 are left
    // alone.
    const double near = r + 1.5, inside = r - 1.5;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = mask_.data() + std::size_t(y) * w_;
        for (int x = x0; x < x1; ++x) {
            if (!row[x]) continue;
            double d = distanceToPath(x + 0.5, y + 0.5, path);
            if (d > near) continue;
            if (d <= inside) {
                row[x] = 0;
                --remaining_;
                continue;
            }
            bx0 = std::min(bx0, x);
            bx1 = std::max(bx1, x);
            by0 = std::min(by0, y);
            by1 = std::max(by1, y);
        }
    }
    if (bx1 < 0) return remaining_;
    int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    // The picture covers just the box of soft-edge pixels, but draws the whole shape, because soft
    // edges of several strokes can add up to the full colour. Its corner is (bx0, by0), hence the
    // offsets below.
    stage::Image img = stage::renderToImage(*strokes_, bw, bh, stage::Matrix::translate(-bx0, -by0), kWhite);
    const std::uint32_t want = 0xFF000000u | color_;
    for (int y = by0; y <= by1; ++y) {
        std::uint8_t* row = mask_.data() + std::size_t(y) * w_;
        const std::uint32_t* px = img.pixels.data() + std::size_t(y - by0) * bw;
        for (int x = bx0; x <= bx1; ++x)
            if (row[x] && px[x - bx0] == want) {
                row[x] = 0;
                --remaining_;
            }
    }
    return remaining_;
}

// --- the paint step ------------------------------------------------------------------------------

PaintTool::PaintTool(StepHost& host) : StepTool(host, StepKind::Paint, "drawTool_") {}

PaintTool::~PaintTool() = default;

stage::Point PaintTool::pointerLocal() const {
    stage::Stage* st = activity().stage();
    return st ? activity().globalToLocal(st->pointer()) : stage::Point{};
}

void PaintTool::detach() {
    if (auto* t = tool_.get()) t->off(stage::Ev::Down, this, &PaintTool::startDrawColor);
    if (auto* h = hitZone_.get()) {
        h->off(stage::Ev::Over, this, &PaintTool::setToolAnim);
        h->off(stage::Ev::Out, this, &PaintTool::stopToolAnim);
    }
    if (auto* s = upSurface_) {
        s->off(stage::Ev::Up, this, &PaintTool::stopDrawColor);
        s->off(stage::Ev::Move, this, &PaintTool::moved);
    }
    activity().off(stage::Ev::EnterFrame, this, &PaintTool::tick);
    stroking_ = false;
}

void PaintTool::setUpDrawAction(int step, stage::Clip* tool) {
    // Must come before tool_ and hitZone_ are replaced, as detach reaches the old handlers through
    // them.
    detach();
    step_ = step;
    tool_ = tool ? tool->ref<stage::Clip>() : stage::Ref<stage::Clip>();
    const std::string n = std::to_string(step);
    auto& rs = settings().revealSteps;
    reveal_ = std::find(rs.begin(), rs.end(), step) != rs.end();
    stage::Node* obj = activity().getChildByName("paintTarget_" + n);
    stage::Node* layer = activity().getChildByName("draw_holder_" + n);
    obj_ = obj ? obj->ref() : stage::Ref<stage::Node>();
    layer_ = layer ? layer->ref() : stage::Ref<stage::Node>();
    hitZone_ = activity().getChildByName("hitZone") ? activity().getChildByName("hitZone")->ref() : stage::Ref<stage::Node>();
    updateMask2();
    if (layer) layer->removeChildren();
    startColorMove();
}

void PaintTool::startColorMove() {
    const std::string n = std::to_string(step_);
    const int W = settings().canvasWidth;
    _color = 0;
    // The paint colour is the one pixel at the swatch's own (0, 0), rendered over white; without a
    // swatch it stays black.
    if (auto* sw = activity().getChildByName("swatch_" + n)) {
        stage::Rect b = sw->bounds(sw);
        int w = std::max(1, int(std::ceil(b.right()))), h = std::max(1, int(std::ceil(b.bottom())));
        stage::Image img = stage::renderToImage(*sw, w, h, stage::Matrix{}, kWhite);
        _color = img.at(0, 0) & 0xFFFFFF;
    }
    cover_.setColor(_color);
    // The new shape has to exist before clip and the layer take hold of it, or they would keep the
    // old one.
    cover_.newStrokes();
    clip = stage::Ref<stage::Shape>(cover_.strokes());
    // The target is rendered in bands: the whole canvas as one picture would be the paint step's
    // biggest allocation, for a moment, just as the step's pictures are made.
    cover_.beginTarget(W, kCanvasHeight);
    // 750 rows make eleven bands of 64 and a last one of 46. Without a maskMc_ node the target
    // stays empty, and the first drawColor ends the step.
    if (auto* m = activity().getChildByName("maskMc_" + n); m && m->numChildren() > 0)
        for (int y0 = 0; y0 < kCanvasHeight; y0 += kTargetBand)
            cover_.addTargetRows(stage::renderToImage(*m->childAt(0), W, std::min(kTargetBand, kCanvasHeight - y0),
                                                      stage::Matrix::translate(0, -y0), kWhite),
                                 y0);
    totalPixels = cover_.total();
    // Steps outside 0-13 get no tolerance. The product is cut to a whole number: 10050 target
    // pixels at 2.5 percent give 251.25, so the step ends once 251 or fewer are left.
    double pct = step_ >= 0 && step_ < 14 ? settings().percentVar[std::size_t(step_)] : 0;
    diffVal = int(totalPixels * pct / 100);
    updateMaskCount = 0;
    if (auto* layer = layer_.get()) {
        layer->setVisible(true);
        layer->addChild(cover_.strokes());
    }
    if (auto* t = tool_.get()) t->on(stage::Ev::Down, this, &PaintTool::startDrawColor);
    upSurface_ = &host_.releaseSurface();
    upSurface_->on(stage::Ev::Up, this, &PaintTool::stopDrawColor);
}

void PaintTool::startDrawColor(stage::Event& e) {
    stage::Clip* t = tool_.get();
    if (!t || stroking_ || !host_.isCurrentTool(t)) return;
    stage::Point p = activity().globalToLocal(e.stagePos);
    _oldX = p.x;
    _oldY = p.y;
    // With before_ equal to the start, strokePath sees no earlier direction and draws the first
    // stretch straight.
    before_ = p;
    host_.toolPickedUp();
    if (settings().activeWhileHeld) t->gotoAndStop(std::min(2, t->totalFrames()));
    t->setMouseEnabled(false);
    if (auto* h = hitZone_.get()) {
        h->on(stage::Ev::Over, this, &PaintTool::setToolAnim);
        h->on(stage::Ev::Out, this, &PaintTool::stopToolAnim);
    }
    stroking_ = true;
    if (settings().strokeOnTick) activity().on(stage::Ev::EnterFrame, this, &PaintTool::tick);
    else host_.pointerSurface().on(stage::Ev::Move, this, &PaintTool::moved);
}

void PaintTool::moved(stage::Event&) {
    if (stroking_) drawColor();
}

void PaintTool::tick() {
    if (stroking_) drawColor();
}

// A stretch of up to 24 px is one straight piece; 100 px gives ceil(100 / 24) = 5 pieces, and 400
// px would give 17 but is held to 12. A turn above 60 degrees also stays straight, so that a
// corner is not rounded off: before (0, 0), from (100, 0), to (100, 100) turns by 90 degrees and
// returns just the two ends.
std::vector<stage::Point> strokePath(stage::Point before, stage::Point from, stage::Point to) {
    double len = std::hypot(to.x - from.x, to.y - from.y);
    int pieces = std::clamp(int(std::ceil(len / kPiece)), 1, kMostPieces);
    std::vector<stage::Point> path{from};
    if (pieces == 1) {
        path.push_back(to);
        return path;
    }
    stage::Point chord{to.x - from.x, to.y - from.y};
    stage::Point last{from.x - before.x, from.y - before.y};
    // Leaving `from`: between the way in and the way out. Arriving at `to`: the chord turned on by
    // half the turn between the two moves, as on a circle through the samples.
    stage::Point m1 = chord;
    double turn = 0;
    // Without an earlier move there is no angle to measure: m1 and m2 both equal the chord, and
    // the pieces lie evenly on the straight line.
    if (std::hypot(last.x, last.y) > 1e-6) {
        m1 = {(to.x - before.x) / 2, (to.y - before.y) / 2};
        turn = std::atan2(last.x * chord.y - last.y * chord.x, last.x * chord.x + last.y * chord.y);
    }
    if (std::abs(turn) > kMostTurn) return {from, to};
    double c = std::cos(turn / 2), s = std::sin(turn / 2);
    stage::Point m2{chord.x * c - chord.y * s, chord.x * s + chord.y * c};
    for (int i = 1; i < pieces; ++i) path.push_back(hermite(from, m1, to, m2, double(i) / pieces));
    path.push_back(to);
    return path;
}

void PaintTool::drawColor() {
    stage::Point p = pointerLocal();
    stage::Point from{_oldX, _oldY};
    cover_.addPath(strokePath(before_, from, p));
    // A finger at rest must not overwrite before_: it would then equal the start of the next
    // stretch, and the direction of the last real move would be lost.
    if (!(p == from)) before_ = from;
    _oldX = p.x;
    _oldY = p.y;
    if (++updateMaskCount >= settings().refreshEvery) {
        updateMaskCount = 0;
        updateMask2();
    }
    if (cover_.remaining() <= diffVal) completePaint();
}

void PaintTool::stopDrawColor() {
    // Releases also arrive when no stroke is running; those must not tell the host. The press
    // handler stays on, so the next press paints on from the same count.
    if (!stroking_) return;
    stroking_ = false;
    if (auto* h = hitZone_.get()) {
        h->off(stage::Ev::Over, this, &PaintTool::setToolAnim);
        h->off(stage::Ev::Out, this, &PaintTool::stopToolAnim);
    }
    if (stage::Clip* t = tool_.get()) {
        t->setMouseEnabled(true);
        t->gotoAndStop(1);
    }
    host_.pointerSurface().off(stage::Ev::Move, this, &PaintTool::moved);
    activity().off(stage::Ev::EnterFrame, this, &PaintTool::tick);
    host_.toolReleased();
}

void PaintTool::updateMask2() {
    stage::Node* obj = obj_.get();
    stage::Node* layer = layer_.get();
    if (!obj || !layer) return;
    obj->setMask(nullptr);
    if (reveal_) {
        layer->setCacheAsBitmap(true);
        obj->setCacheAsBitmap(true);
        obj->setMask(layer);
    } else {
        layer->setBlend(stage::Blend::Erase);
        obj->setBlend(stage::Blend::Layer);
        layer->setCacheAsBitmap(true);
        obj->setCacheAsBitmap(true);
        // The layer must be the object's last child to erase what is drawn before it. The check
        // spares moving it on each refresh, and keep holds it alive while it has no parent.
        if (layer->parent() != obj || obj->childIndex(layer) != obj->numChildren() - 1) {
            stage::NodePtr keep = layer->self();
            layer->removeFromParent();
            obj->addChild(keep);
        }
    }
}

void PaintTool::completePaint() {
    // Comes first because it clears stroking_: a late move or tick can then neither draw nor
    // complete the step again.
    detach();
    if (auto* t = tool_.get()) t->setMouseEnabled(true);
    const int W = settings().canvasWidth;
    if (auto* layer = layer_.get()) {
        // Covers the whole canvas in the paint colour, so that pixels left over within the
        // tolerance do not remain as specks.
        auto fill = std::make_shared<stage::Image>(W, kCanvasHeight, stage::argb(int(_color >> 16) & 0xFF,
                                                                                  int(_color >> 8) & 0xFF,
                                                                                  int(_color) & 0xFF));
        layer->addChild(stage::make<stage::Bitmap>(fill));
    }
    updateMask2();
    if (auto* obj = obj_.get()) obj->setVisible(reveal_);
    host_.toolDone();
}

void PaintTool::setToolAnim() {
    // Coming back into the zone while the sound runs does not start a second one. Leaving the zone
    // does not cut it off either; it plays out, and resetSount then decides.
    if (!soundIsPlaying) startSound();
    if (!settings().activeWhileHeld)
        if (auto* t = tool_.get()) t->gotoAndStop(std::min(2, t->totalFrames()));
}

void PaintTool::stopToolAnim() {
    if (!settings().activeWhileHeld)
        if (auto* t = tool_.get()) t->gotoAndStop(1);
}

void PaintTool::startSound() {
    if (step_ < 0 || step_ >= 14) return;
    const std::string& name = settings().toolSound[std::size_t(step_)];
    if (name.empty() || !services().audio || Data::quietMode) return;
    soundIsPlaying = true;
    sound_ = playSoundThen(*this, name, Data::effectsVolume * Session::effectsVolMultiplier, [this] { resetSount(); });
}

// Called when the sound has ended. It loops by starting again while the tool is current, visible
// and in use, which means on frame 2 or with its origin inside hitZone, depending on the repeat
// setting.
void PaintTool::resetSount() {
    soundIsPlaying = false;
    stage::Clip* t = tool_.get();
    if (!t || !host_.isCurrentTool(t) || !t->visible()) return;
    bool again = false;
    if (settings().repeat == SoundRepeat::WhileActiveFrame) {
        again = t->currentFrame() == 2;
    } else if (auto* h = hitZone_.get()) {
        again = h->bounds().contains(t->localToGlobal({0, 0}));
    }
    if (again) startSound();
}

}  // namespace glimmer
