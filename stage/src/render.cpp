// The renderer walks the tree and composites cached rasters.
//
// Every piece of content (art, bitmap, text, shape) is rasterised once at the linear part of the
// matrix it is shown at and then blitted at a whole-pixel offset: the translation is rounded, so
// a sprite moving by fractions of a pixel moves in whole pixels, and a raster is re-made only when
// the content, its scale/rotation or the quality changes. Subtrees that must be flattened (masks,
// layers, blend modes on containers, cacheAsBitmap) are drawn to an offscreen raster that is
// re-made only when something in the subtree changed (node versions) or its matrix did.
//
// Alpha multiplies down the tree per leaf, except inside a flattened subtree, which is drawn
// opaque and composited once with its accumulated alpha.
#include "stage/render.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "art_svg.h"
#include "render_damage.h"
#include "render_raster.h"
#include "render_shape.h"
#include "render_text.h"
#include "render_turn.h"
#include "stage/content.h"

namespace stage {
using namespace detail;

namespace {

cairo_antialias_t antialiasFor(Stage::Quality q) {
    switch (q) {
        case Stage::Quality::Low: return CAIRO_ANTIALIAS_NONE;  // paint tools count exact colours
        case Stage::Quality::Medium: return CAIRO_ANTIALIAS_FAST;
        case Stage::Quality::High: return CAIRO_ANTIALIAS_GOOD;
    }
    return CAIRO_ANTIALIAS_GOOD;
}

cairo_filter_t filterFor(Stage::Quality q, bool smoothing) {
    if (!smoothing || q == Stage::Quality::Low) return CAIRO_FILTER_NEAREST;
    return q == Stage::Quality::Medium ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BEST;
}

cairo_operator_t operatorFor(Blend b) {
    switch (b) {
        case Blend::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case Blend::Add: return CAIRO_OPERATOR_ADD;
        case Blend::Screen: return CAIRO_OPERATOR_SCREEN;
        case Blend::Erase: return CAIRO_OPERATOR_DEST_OUT;
        case Blend::Alpha: return CAIRO_OPERATOR_DEST_IN;
        default: return CAIRO_OPERATOR_OVER;
    }
}

cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

std::uint32_t premultiplied(std::uint32_t c) {
    return argb(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), int(c >> 24));
}

/// The framebuffer's clear, put off until the first drawing: a full-screen opaque backdrop
/// overwrites every pixel anyway, and filling 4 MB first costs as much as a dozen sprites.
struct PendingClear {
    bool pending = false;
    cairo_surface_t* surf = nullptr;
    std::uint32_t color = 0;
    void run() {
        if (!pending) return;
        pending = false;
        cairo_surface_flush(surf);
        unsigned char* data = cairo_image_surface_get_data(surf);
        int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
        int stride = cairo_image_surface_get_stride(surf);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            std::fill(row, row + w, color);
        }
        cairo_surface_mark_dirty(surf);
    }
};

/// Where drawing goes: a cairo context on an image with device pixels = image pixels.
struct Target {
    cairo_t* cr = nullptr;
    int w = 0, h = 0;
    bool offscreen = false;  // inside a flattened subtree: Erase and Alpha blending apply
    Stage::Quality q = Stage::Quality::High;
    PendingClear* clear = nullptr;
    const DamageRect* cull = nullptr;  // only this part of the target is being drawn again
    bool dry = false;                  // prepare rasters only, draw nothing
    bool frame = false;                // the stage's own framebuffer
    const std::vector<DamageRect>* rects = nullptr;  // of `cull`, only these are drawn again
};

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
    double area() const { return double(w()) * h(); }
    IntRect intersected(const IntRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool contains(const IntRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

// Far beyond any raster or screen, small enough to convert to int safely (and NaN becomes 0).
int toPixel(double v) {
    constexpr double lim = 1e8;
    return std::isnan(v) ? 0 : int(std::clamp(v, -lim, lim));
}

IntRect pixelRect(const Rect& r) {
    if (r.empty()) return {};
    // A hair of tolerance so that float noise on an exact edge does not add a row of pixels.
    constexpr double eps = 1e-6;
    return {toPixel(std::floor(r.x + eps)), toPixel(std::floor(r.y + eps)), toPixel(std::ceil(r.right() - eps)),
            toPixel(std::ceil(r.bottom() - eps))};
}

Matrix linearOf(const Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }

/// Draws `draw` (in content space) through L into a new raster covering device rectangle `p`.
RasterPtr rasterizePiece(const IntRect& p, const Matrix& L, Stage::Quality q, const std::function<void(cairo_t*)>& draw) {
    if (p.empty()) return nullptr;
    RasterPtr r = makeRaster(p.x0, p.y0, p.w(), p.h());
    if (!r) return nullptr;
    cairo_t* cr = cairo_create(r->surf);
    cairo_set_antialias(cr, antialiasFor(q));
    cairo_translate(cr, -p.x0, -p.y0);
    cairo_matrix_t m = toCairo(L);
    cairo_transform(cr, &m);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(r->surf);
    return r;
}

/// The same for the whole of the content's bounds.
RasterPtr rasterize(const Rect& bounds, const Matrix& L, Stage::Quality q, const std::function<void(cairo_t*)>& draw) {
    return rasterizePiece(pixelRect(L.apply(bounds)), L, q, draw);
}

int artTile = 400;

/// Composites a raster at a whole-pixel offset: the image compositor's fast path.
void blit(const Target& t, const Raster& r, int ox, int oy, double alpha, cairo_operator_t op) {
    int x = ox + r.x0, y = oy + r.y0;
    if (t.dry) return;
    if (x >= t.w || y >= t.h || x + r.w <= 0 || y + r.h <= 0 || alpha <= 0) return;
    cairo_t* cr = t.cr;
    bool copy = op == CAIRO_OPERATOR_OVER && r.opaque && alpha >= 1;
    int x1 = x + r.w, y1 = y + r.h;
    if (!copy && op == CAIRO_OPERATOR_OVER && alpha >= 1 && r.coreKnown) {
        // Opaque wherever it shows on the target (a tile of a backdrop whose clear margin lies
        // off screen): copied as well, over what shows only.
        const int sx0 = std::max(x, 0), sy0 = std::max(y, 0), sx1 = std::min(x1, t.w), sy1 = std::min(y1, t.h);
        if (x + r.core[0] <= sx0 && y + r.core[1] <= sy0 && x + r.core[2] >= sx1 && y + r.core[3] >= sy1) {
            copy = true;
            x1 = sx1, y1 = sy1;
            if (sx0 > x || sy0 > y) {
                x = sx0, y = sy0;
            }
        }
    }
    if (t.clear && t.clear->pending) {
        if (copy && x <= 0 && y <= 0 && x1 >= t.w && y1 >= t.h) t.clear->pending = false;
        else t.clear->run();
    }
    cairo_set_operator(cr, copy ? CAIRO_OPERATOR_SOURCE : op);
    cairo_set_source_surface(cr, r.surf, ox + r.x0, oy + r.y0);
    cairo_rectangle(cr, x, y, x1 - x, y1 - y);
    if (alpha >= 1 && op != CAIRO_OPERATOR_DEST_IN) {
        cairo_fill(cr);
    } else {
        // DEST_IN would clear everything outside the raster without the clip. Save and restore
        // rather than reset: the caller may be drawing inside a clip of its own.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    // Whatever is drawn next composites over: a copy left as the operator would have the next
    // paint (a picture turned or grown through a matrix) replace everything inside the clip with
    // its clear surroundings.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

/// Content too big to keep as a raster is drawn straight through the full matrix.
void drawDirect(const Target& t, const Matrix& M, double alpha, cairo_operator_t op,
                const std::function<void(cairo_t*)>& draw) {
    if (t.dry) return;
    if (t.clear) t.clear->run();
    cairo_t* cr = t.cr;
    cairo_save(cr);
    bool group = alpha < 1 || op != CAIRO_OPERATOR_OVER;
    if (group) cairo_push_group(cr);
    cairo_set_antialias(cr, antialiasFor(t.q));
    cairo_matrix_t m = toCairo(M);
    cairo_set_matrix(cr, &m);
    draw(cr);
    cairo_identity_matrix(cr);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, op);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// --- per-node caches ------------------------------------------------------------------------

/// A raster of one node's own content at one linear matrix.
struct OwnRaster {
    LinearKey lin;
    int quality = 0;
    std::size_t revision = 0;
    RasterPtr raster;
    // Shapes continue drawing where they stopped when commands were only appended.
    ShapePen pen;
    std::size_t drawn = 0;
    bool canContinue = false;
    unsigned long long used = 0;
};

/// A flattened subtree at one matrix.
struct GroupRaster {
    std::uint64_t signature = 0;
    LinearKey lin;
    double fx = 0, fy = 0;  // translation left after rounding to whole pixels
    int quality = 0;
    std::uint64_t maskSignature = 0;
    Matrix maskMatrix;
    RasterPtr raster;
    unsigned long long used = 0;
};

struct NodeCache;
// Every node cache, so that the rasters of nodes no longer on show (a closed panel, a page that
// hides, a target scanned once) can be let go: they count against the budget like any picture.
std::unordered_set<NodeCache*>& nodeCaches() {
    static auto* all = new std::unordered_set<NodeCache*>;  // outlives nodes destroyed at exit
    return *all;
}

struct NodeCache : Node::RenderCache {
    explicit NodeCache(const Node& n) : owner(&n) { nodeCaches().insert(this); }
    ~NodeCache() override { nodeCaches().erase(this); }
    NodeCache(const NodeCache&) = delete;
    NodeCache& operator=(const NodeCache&) = delete;
    const Node* owner;
    unsigned long long seenFrame = 0;  // last render frame that drew it or found it on show
    // Two slots each: the stage view plus one off-screen render (e.g. a paint tool's scan).
    static constexpr std::size_t kSlots = 2;
    std::vector<OwnRaster> own;
    std::vector<GroupRaster> groups;
    std::unique_ptr<TextLayout> layout;
    std::size_t layoutRevision = 0;
    // Art whose scale or rotation changes from frame to frame is drawn from one raster, not
    // rasterised again at every step of the tween.
    bool seen = false;
    LinearKey lastLin;
    unsigned long long movingUntil = 0;  // render frame until which it counts as moving
    double lastScale = 0;                // a turning group keeps its scale's own rasters
    RasterPtr movingGroup;               // a turning group's subtree, drawn again every frame
};

unsigned long long gUse = 0;
unsigned long long gFrame = 0;  // frames drawn by stage renderers
// A tween pauses for a frame now and then; a third of a second still counts as moving.
constexpr unsigned long long kMovingFrames = 10;
// The smallest picture worth preparing: with less room than this beside the screen, warming stops.
constexpr std::size_t kLeastWarmBytes = 64 * 1024;
// Pictures turned by shearing go through these, kept while something turns (see drawTurned).
TurnScratch gTurnScratch;
unsigned long long gTurnedAt = 0;

NodeCache& cacheOf(const Node& n) {
    auto& slot = n.renderCache();
    if (auto* c = dynamic_cast<NodeCache*>(slot.get())) {
        c->seenFrame = gFrame;
        return *c;
    }
    slot = std::make_unique<NodeCache>(n);
    auto& c = static_cast<NodeCache&>(*slot);
    c.seenFrame = gFrame;
    return c;
}

/// Drops the caches of nodes neither drawn nor on show for `idle` frames; a node shown again
/// draws its content anew, as on its first showing.
void releaseIdleNodeCaches(unsigned long long idle) {
    if (gFrame <= idle) return;
    std::vector<const Node*> idleOwners;
    for (NodeCache* c : nodeCaches())
        if (c->seenFrame + idle < gFrame) idleOwners.push_back(c->owner);
    for (const Node* n : idleOwners) n->renderCache().reset();
}

template <class T, class Match>
T& slotFor(std::vector<T>& v, Match match) {
    for (auto& e : v)
        if (match(e)) {
            e.used = ++gUse;
            return e;
        }
    if (v.size() < NodeCache::kSlots) {
        v.emplace_back();
    } else {
        auto old = std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.used < b.used; });
        *old = T{};
        std::rotate(old, old + 1, v.end());
    }
    v.back().used = ++gUse;
    return v.back();
}

std::size_t ownRevision(const Node& n) {
    switch (n.kind()) {
        case Kind::Shape: return static_cast<const Shape&>(n).revision();
        case Kind::Bitmap: return static_cast<const Bitmap&>(n).revision();
        case Kind::Text: return static_cast<const TextField&>(n).revision();
        case Kind::Art: return static_cast<const Art&>(n).revision();
        default: return 0;
    }
}

bool drawable(const Node& n) { return n.visible() && n.alpha() > 0 && !n.isMask(); }

Rect ownExtent(const Node& n) {
    Rect b = n.contentBounds();
    if (n.kind() == Kind::Text) {
        double o = static_cast<const TextField&>(n).format().outline;
        if (o > 0) b = {b.x - o - 1, b.y - o - 1, b.w + 2 * o + 2, b.h + 2 * o + 2};
    }
    return b;
}

Rect subtreeExtent(const Node& n, const Matrix& M) {
    Rect r = M.apply(ownExtent(n));
    for (auto& c : n.children())
        if (drawable(*c)) r = r.united(subtreeExtent(*c, M * c->localMatrix()));
    return r;
}

/// Changes whenever anything drawn by the subtree changes, but not when only the node itself
/// moves (that is the matrix's business).
std::uint64_t subtreeSignature(const Node& n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    mix(std::uint64_t(n.kind()));
    mix(ownRevision(n));
    mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(n.kind() == Kind::Art ? static_cast<const Art&>(n).art().get()
                                                                             : nullptr)));
    for (auto& c : n.children()) {
        mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(c.get())));
        mix(c->version());
    }
    return h;
}

/// Where a mask lies in device space, given the device matrix M of the node it masks.
Matrix maskMatrix(const Node& n, const Node& mask, const Matrix& M) {
    return M * n.globalMatrix().inverted() * mask.globalMatrix();
}

/// A shape that is one filled rectangle and nothing else (a fade, a shade, a hit area, a
/// window's mask): its colour and the rectangle in the shape's own space.
struct PlainRect {
    std::uint32_t color;
    Rect rect;
};
std::optional<PlainRect> plainRectOf(const Shape& s) {
    const auto& cmds = s.commands();
    if (cmds.size() != 3 || cmds[0].op != Shape::Cmd::BeginFill || cmds[1].op != Shape::Cmd::Rect ||
        cmds[2].op != Shape::Cmd::EndFill)
        return std::nullopt;
    return PlainRect{cmds[0].color, Rect{cmds[1].a, cmds[1].b, cmds[1].c, cmds[1].d}};
}
/// Neither turned nor sheared: a rectangle stays an upright rectangle.
bool upright(const Matrix& m) { return std::abs(m.b) <= 1e-12 && std::abs(m.c) <= 1e-12; }

/// A mask that is one plain opaque rectangle, upright on the device (a window pages are seen
/// through), clips instead of masking: what it masks is drawn piece by piece through the
/// rectangle, each piece redrawn only where it changed, rather than flattened into one picture
/// drawn again whenever anything in it moves. Only at full alpha, where the two look the same
/// (a flattened group fades as one). The device rectangle, or nothing when it does not qualify.
std::optional<Rect> clipOfMask(const Node& n, const Matrix& M, double alpha) {
    const Node* mask = n.mask();
    if (!mask || alpha < 1 || n.cacheAsBitmap() || n.blend() != Blend::Normal) return std::nullopt;
    if (mask->kind() != Kind::Shape) return std::nullopt;
    for (auto& c : mask->children())
        if (c->visible() && c->alpha() > 0) return std::nullopt;
    const std::optional<PlainRect> plain = plainRectOf(static_cast<const Shape&>(*mask));
    if (!plain || (plain->color >> 24) != 0xFF) return std::nullopt;
    const Matrix K = maskMatrix(n, *mask, M);
    if (!upright(K)) return std::nullopt;
    Rect r = K.apply(plain->rect);
    if (r.empty()) return Rect{};
    return r;
}

// --- the walk -------------------------------------------------------------------------------

class Painter {
public:
    explicit Painter(RasterCache& cache) : cache_(cache) {}
    /// Art just outside the screen may be rasterised ahead, this many pieces per frame, so a
    /// strip gliding in shows it without a first-draw hitch.
    void setPrefetch(int pieces) { prefetch_ = pieces; }
    /// Drawing the stage frame after frame (not a one-off image): moving art may be drawn from
    /// a raster of its own at another scale.
    void setLive(bool on) { live_ = on; }
    /// The frame by which everything drawn moving will have come to rest.
    unsigned long long settle() const { return settle_; }

    void drawChild(const Target& t, const Node& n, const Matrix& parent, double alpha) {
        if (!drawable(n)) return;
        drawAt(t, n, parent * n.localMatrix(), alpha * n.alpha());
    }

    /// Lists what drawChild would draw, for damage tracking: one entry per piece of content or
    /// flattened group, with everything that affects its pixels folded into a signature.
    void collect(std::vector<DamageItem>& out, const Node& n, const Matrix& parent, double alpha,
                 std::uint64_t turning = 0, const Rect* clip = nullptr) const {
        if (!drawable(n)) return;
        if (auto* nc = dynamic_cast<NodeCache*>(n.renderCache().get())) nc->seenFrame = gFrame;
        Matrix M = parent * n.localMatrix();
        alpha *= n.alpha();
        Blend b = n.blend();
        if (b == Blend::Erase || b == Blend::Alpha) return;
        // Seen through a rectangle: its pieces, each only where the rectangle lets it show.
        const std::optional<Rect> window = clipOfMask(n, M, alpha);
        Rect within;
        const std::size_t from = out.size();
        if (window) {
            within = clip ? window->intersected(*clip) : *window;
            clip = &within;
        }
        bool flatten = !window && (n.mask() || n.cacheAsBitmap() || b == Blend::Layer ||
                                   (b != Blend::Normal && n.numChildren() > 0));
        std::uint64_t h = 0xcbf29ce484222325ull;
        auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
        auto mixd = [&mix](double v) { mix(std::bit_cast<std::uint64_t>(v)); };
        mixd(M.a), mixd(M.b), mixd(M.c), mixd(M.d), mix(std::uint64_t(snap(M.tx))), mix(std::uint64_t(snap(M.ty)));
        mixd(M.tx - std::round(M.tx)), mixd(M.ty - std::round(M.ty));
        mixd(alpha), mix(std::uint64_t(b)), mix(turning);
        if (flatten) {
            mix(subtreeSignature(n));
            mix(n.version());
            if (const Node* m = n.mask()) {
                Matrix mm = n.globalMatrix().inverted() * m->globalMatrix();
                mix(m->version()), mixd(mm.a), mixd(mm.b), mixd(mm.c), mixd(mm.d), mixd(mm.tx), mixd(mm.ty);
            }
            Rect extent = subtreeExtent(n, M);
            if (const Node* m = n.mask()) extent = extent.intersected(subtreeExtent(*m, maskMatrix(n, *m, M)));
            if (clip) extent = extent.intersected(*clip);
            out.push_back({&n, h, damageRect(extent)});
            if (covers_ && alpha >= 1 && (b == Blend::Normal || b == Blend::Layer)) addGroupCover(n, M, clip, out.size() - 1);
            return;
        }
        if (n.kind() != Kind::Container && n.kind() != Kind::Clip) {
            mix(std::uint64_t(n.kind())), mix(ownRevision(n)), mix(n.version());
            // Art drawn soft while it moved is drawn again, sharp, once it rests.
            auto* nc = dynamic_cast<const NodeCache*>(n.renderCache().get());
            mix(nc && gFrame < nc->movingUntil);
            const void* src = n.kind() == Kind::Art      ? static_cast<const void*>(static_cast<const Art&>(n).art().get())
                              : n.kind() == Kind::Bitmap ? static_cast<const void*>(static_cast<const Bitmap&>(n).image().get())
                                                         : nullptr;
            mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(src)));
            Rect own = n.kind() == Kind::Art && static_cast<const Art&>(n).art() ? static_cast<const Art&>(n).art()->bounds()
                                                                                 : ownExtent(n);
            Rect at = M.apply(own);
            out.push_back({&n, h, damageRect(clip ? at.intersected(*clip) : at)});
            if (covers_ && alpha >= 1 && b == Blend::Normal) addCover(n, M, clip, out.size() - 1);
        } else if (n.numChildren() > 0) {
            // A turning group is drawn from one soft picture, and piece by piece once it rests.
            auto* nc = dynamic_cast<const NodeCache*>(n.renderCache().get());
            if (nc && gFrame < nc->movingUntil) turning = turning * 31 + std::uint64_t(reinterpret_cast<std::uintptr_t>(&n));
        }
        for (auto& c : n.children()) collect(out, *c, M, alpha, turning, clip);
        if (window) {
            // Where the window lies is part of how everything seen through it looks.
            std::uint64_t salt = 0x9e3779b97f4a7c15ull;
            for (double v : {within.x, within.y, within.w, within.h}) salt = (salt ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ull;
            for (std::size_t i = from; i < out.size(); ++i) out[i].signature = (out[i].signature ^ salt) * 0x100000001b3ull;
        }
    }

    /// Where collect finds pieces that paint a big rectangle fully opaque (see DamageCover).
    void setCovers(std::vector<DamageCover>* covers, int w = 0, int h = 0) {
        covers_ = covers;
        outW_ = w;
        outH_ = h;
    }

    /// Rasterises the art of a subtree that is not cached yet, as drawing it at M would, until
    /// `deadline`. Returns whether everything is cached.
    bool warm(const Node& n, const Matrix& parent, int w, int h, std::chrono::steady_clock::time_point deadline,
              bool root = false) {
        if ((!n.visible() && !root) || n.isMask()) return true;
        Matrix M = parent * n.localMatrix();
        if (n.kind() == Kind::Art) {
            // No room left at all for the next screens: their files are not even read (reading
            // one to measure its art costs twenty times its text for nothing).
            if (!cache_.makeRoomForWarm(kLeastWarmBytes)) return true;
            const ArtPtr& art = static_cast<const Art&>(n).art();
            IntRect whole = art ? pixelRect(L(M).apply(art->bounds())) : IntRect{};
            bool tiled = artTile > 0 && (whole.w() > 2 * artTile || whole.h() > 2 * artTile);
            if (art && tiled) {
                const IntRect screen{-snap(M.tx), -snap(M.ty), w - snap(M.tx), h - snap(M.ty)};
                TileGrid g = gridFor(whole, h);
                std::size_t missing = 0;
                for (int j = 0; j < g.rows; ++j)
                    for (int i = 0; i < g.cols; ++i) {
                        IntRect tile = g.tile(whole, i, j);
                        if (!tile.intersected(screen).empty() && !cache_.find(tileKey(*art, M, quality_, i, j)))
                            missing += std::size_t(tile.area() * 4);
                    }
                if (missing > 0) {
                    if (std::chrono::steady_clock::now() > deadline) return false;
                    // No room left for the next screens: the rest is drawn when it shows.
                    if (!cache_.makeRoomForWarm(missing)) return true;
                    Target dry{nullptr, w, h, false, quality_, nullptr, nullptr, true};
                    drawArtTiled(dry, *art, art, M, whole, 1, CAIRO_OPERATOR_OVER);  // makes the tiles on show
                }
            } else if (art && !whole.empty()) {
                RasterKey key{art.get(), LinearKey::of(M), int(quality_), 0};
                if (!cache_.find(key)) {
                    if (std::chrono::steady_clock::now() > deadline) return false;
                    // No room left for the next screens: the rest is drawn when it shows.
                    if (!cache_.makeRoomForWarm(std::size_t(whole.area() * 4))) return true;
                    if (RasterPtr r = rasterize(art->bounds(), linearOf(M), quality_, [&](cairo_t* cr) { drawArt(*art, cr); })) {
                        detectOpaque(*r);
                        cache_.put(key, std::weak_ptr<const void>(art), r);
                    }
                }
            }
        }
        for (auto& c : n.children())
            if (!warm(*c, M, w, h, deadline)) return false;
        return true;
    }
    void setQuality(Stage::Quality q) { quality_ = q; }

    /// A screen rectangle generous enough for rounding, snapping and soft edges.
    static DamageRect damageRect(const Rect& r) {
        if (r.empty()) return {};
        IntRect p = pixelRect(r);
        return {p.x0 - 2, p.y0 - 2, p.x1 + 2, p.y1 + 2};
    }

    /// The last piece in paint order whose opaque pixels cover the whole target at full alpha
    /// (a backdrop, or a sky that has faded in over another): nothing before it shows, so none
    /// of it is drawn, and the frame need not be cleared first. Only art at rest counts, and only
    /// once its rasters are made.
    const Node* findCover(const Target& t, const Node& n, const Matrix& parent, double alpha, const Node* found) {
        if (!drawable(n)) return found;
        const Matrix M = parent * n.localMatrix();
        alpha *= n.alpha();
        const Blend b = n.blend();
        if (n.mask() || n.cacheAsBitmap() || b == Blend::Layer || (b != Blend::Normal && n.numChildren() > 0)) return found;
        if (auto* nc = dynamic_cast<const NodeCache*>(n.renderCache().get()); nc && gFrame < nc->movingUntil)
            return found;  // drawn soft, or a turning group holding everything under it
        if (n.kind() == Kind::Art && b == Blend::Normal && alpha >= 1 && covers(t, static_cast<const Art&>(n), M))
            found = &n;
        for (auto& c : n.children()) found = findCover(t, *c, M, alpha, found);
        return found;
    }
    void skipUnder(const Node* cover) { skip_ = cover; }

    /// Draws n (its own flags already checked) with its full device matrix and alpha.
    void drawAt(const Target& t, const Node& n, const Matrix& M, double alpha) {
        if (skip_ && t.frame) {
            if (&n == skip_) skip_ = nullptr;   // the cover itself, and all after it, are drawn
            else if (!n.contains(skip_)) return;  // under the cover
        }
        Blend b = n.blend();
        // Erasing or masking by alpha only means something inside a flattened group.
        if ((b == Blend::Erase || b == Blend::Alpha) && !t.offscreen) return;
        cairo_operator_t op = operatorFor(b);
        if (std::optional<Rect> c = clipOfMask(n, M, alpha)) {
            drawClipped(t, n, M, alpha, op, *c);
            return;
        }
        bool flatten = n.mask() || n.cacheAsBitmap() || b == Blend::Layer || (b != Blend::Normal && n.numChildren() > 0);
        if (flatten) {
            drawGroup(t, n, M, alpha, op);
            return;
        }
        if (live_ && t.dry && (n.kind() == Kind::Container || n.kind() == Kind::Clip) && n.numChildren() > 0 &&
            moving(n, LinearKey::of(M)))
            return;  // turning: drawn from a picture of its own, not from its pieces' rasters
        if (live_ && !t.dry && (n.kind() == Kind::Container || n.kind() == Kind::Clip) && n.numChildren() > 0) {
            bool turning = moving(n, LinearKey::of(M));
            if (turning) settle_ = std::max(settle_, cacheOf(n).movingUntil);
            if (turning && drawMovingGroup(t, n, M, alpha)) return;
            if (!turning) cacheOf(n).movingGroup.reset();  // at rest: drawn piece by piece
        }
        drawOwn(t, n, M, alpha, op);
        for (auto& c : n.children()) drawChild(t, *c, M, alpha);
    }

private:
    /// Covers smaller than this are not worth cutting the damage round.
    static constexpr int kCoverSide = 48;
    static constexpr long long kCoverArea = 96 * 96;

    /// The pixels of device rectangle `r` wholly inside it, and inside `clip` if there is one.
    void pushCover(Rect r, const Rect* clip, std::size_t item) const {
        if (clip) r = r.intersected(*clip);
        if (r.empty()) return;
        constexpr double eps = 1e-6;
        DamageRect d{toPixel(std::ceil(r.x - eps)), toPixel(std::ceil(r.y - eps)), toPixel(std::floor(r.right() + eps)),
                     toPixel(std::floor(r.bottom() + eps))};
        if (d.x1 - d.x0 < kCoverSide || d.y1 - d.y0 < kCoverSide || d.area() < kCoverArea) return;
        covers_->push_back({item, d});
    }
    void pushCore(const Raster& r, int ox, int oy, const Rect* clip, std::size_t item) const {
        if (r.w < kCoverSide || r.h < kCoverSide) return;
        const int* c = opaqueCore(r);
        if (c[2] <= c[0] || c[3] <= c[1]) return;
        pushCover(Rect{double(ox + r.x0 + c[0]), double(oy + r.y0 + c[1]), double(c[2] - c[0]), double(c[3] - c[1])}, clip,
                  item);
    }

    /// A piece drawn at full strength from a picture drawing will use as it is (art at rest, not
    /// tiled), or a plain opaque rectangle: what it hides of the pieces before it.
    void addCover(const Node& n, const Matrix& M, const Rect* clip, std::size_t item) const {
        if (n.kind() == Kind::Shape) {
            const std::optional<PlainRect> plain = plainRectOf(static_cast<const Shape&>(n));
            if (!plain || (plain->color >> 24) != 0xFF || !upright(M)) return;
            pushCover(placed(plain->rect, M), clip, item);
            return;
        }
        if (n.kind() != Kind::Art) return;
        const ArtPtr& art = static_cast<const Art&>(n).art();
        if (!art) return;
        auto* nc = dynamic_cast<const NodeCache*>(n.renderCache().get());
        if (nc && gFrame < nc->movingUntil) return;  // drawn soft, from another picture
        const IntRect whole = pixelRect(L(M).apply(art->bounds()));
        const int ox = snap(M.tx), oy = snap(M.ty);
        if (artTile > 0 && (whole.w() > 2 * artTile || whole.h() > 2 * artTile)) {
            // Big art: each of its tiles on the target, as drawTiled draws them.
            const IntRect screen{-ox, -oy, outW_ - ox, outH_ - oy};
            const TileGrid g = gridFor(whole, outH_);
            for (int j = 0; j < g.rows; ++j)
                for (int i = 0; i < g.cols; ++i) {
                    const IntRect tile = g.tile(whole, i, j);
                    if (tile.intersected(screen).empty()) continue;
                    if (RasterPtr r = cache_.peek(tileKey(*art, M, quality_, i, j))) pushCore(*r, ox, oy, clip, item);
                }
            return;
        }
        if (RasterPtr r = cache_.peek(RasterKey{art.get(), LinearKey::of(M), int(quality_), 0}))
            pushCore(*r, ox, oy, clip, item);
    }

    /// A flattened group whose picture is made already and drawing will composite as it is.
    void addGroupCover(const Node& n, const Matrix& M, const Rect* clip, std::size_t item) const {
        auto* nc = dynamic_cast<const NodeCache*>(n.renderCache().get());
        if (!nc) return;
        const int ox = snap(M.tx), oy = snap(M.ty);
        Matrix M0 = M;
        M0.tx -= ox;
        M0.ty -= oy;
        const Node* mask = n.mask();
        const std::uint64_t sig = subtreeSignature(n);
        const std::uint64_t maskSig = mask ? mask->version() ^ 0x9e3779b97f4a7c15ull : 0;
        const LinearKey lin = LinearKey::of(M0);
        for (const GroupRaster& g : nc->groups) {
            if (!g.raster || g.signature != sig || g.lin != lin || g.fx != M0.tx || g.fy != M0.ty ||
                g.quality != int(quality_) || g.maskSignature != maskSig || (mask && g.maskMatrix != maskMatrix(n, *mask, M0)))
                continue;
            pushCore(*g.raster, ox, oy, clip, item);
            return;
        }
    }

    /// A node seen through a rectangle (see clipOfMask): its pieces drawn through a clip, and
    /// those wholly outside it not drawn (nor rasterised) at all.
    void drawClipped(const Target& t, const Node& n, const Matrix& M, double alpha, cairo_operator_t op,
                     const Rect& clip) {
        IntRect within = pixelRect(clip).intersected({0, 0, t.w, t.h});
        DamageRect cull{within.x0, within.y0, within.x1, within.y1};
        if (t.cull)
            cull = {std::max(cull.x0, t.cull->x0), std::max(cull.y0, t.cull->y0), std::min(cull.x1, t.cull->x1),
                    std::min(cull.y1, t.cull->y1)};
        if (cull.empty()) return;
        Target inside = t;
        inside.cull = &cull;
        if (!t.dry) {
            cairo_save(t.cr);
            cairo_identity_matrix(t.cr);
            cairo_set_antialias(t.cr, antialiasFor(t.q));
            cairo_rectangle(t.cr, clip.x, clip.y, clip.w, clip.h);
            cairo_clip(t.cr);
        }
        drawOwn(inside, n, M, alpha, op);
        for (auto& c : n.children()) drawChild(inside, *c, M, alpha);
        if (!t.dry) cairo_restore(t.cr);
    }

    /// Whether P (picture pixel -> target) only turns and moves, at the picture's own scale.
    static bool onlyTurns(const Matrix& P) {
        return std::abs(P.a - P.d) < 1e-9 && std::abs(P.b + P.c) < 1e-9 && std::abs(P.a * P.a + P.b * P.b - 1) < 1e-9;
    }

    /// The parts of device rectangle `box` that this drawing draws again, not overlapping: on
    /// the target, and where the frame is drawn in part, within the rectangles drawn again.
    static std::vector<IntRect> damagedParts(const Target& t, const Rect& box) {
        IntRect b = pixelRect(box).intersected({0, 0, t.w, t.h});
        if (t.cull) b = b.intersected({t.cull->x0, t.cull->y0, t.cull->x1, t.cull->y1});
        std::vector<IntRect> out;
        if (b.empty()) return out;
        if (!t.rects) return {b};
        std::vector<DamageRect> pieces, next;
        for (const DamageRect& r : *t.rects) {
            const IntRect in = b.intersected({r.x0, r.y0, r.x1, r.y1});
            pieces.assign(1, {in.x0, in.y0, in.x1, in.y1});
            for (const IntRect& o : out) {
                next.clear();
                for (const DamageRect& p : pieces) subtractRect(p, {o.x0, o.y0, o.x1, o.y1}, next);
                pieces.swap(next);
            }
            for (const DamageRect& p : pieces)
                if (!p.empty()) out.push_back({p.x0, p.y0, p.x1, p.y1});
        }
        return out;
    }

    /// The pixels of a picture placed by P (picture pixel -> target) that the target's pixels in
    /// `need` are made from: their place in the picture, and room for the turn's filters.
    static IntRect sourceOf(const Matrix& P, const IntRect& need) {
        constexpr int margin = 3;
        const IntRect p =
            pixelRect(P.inverted().apply(Rect{double(need.x0), double(need.y0), double(need.w()), double(need.h())}));
        return {p.x0 - margin, p.y0 - margin, p.x1 + margin, p.y1 + margin};
    }

    /// The compositor's bilinear turn of a picture placed by P, over device rectangle `within`.
    static void paintThrough(const Target& t, const Raster& r, const Matrix& P, double alpha, const IntRect& within) {
        cairo_t* cr = t.cr;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, within.x0, within.y0, within.w(), within.h());
        cairo_clip(cr);
        cairo_matrix_t m = toCairo(P);
        cairo_set_matrix(cr, &m);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(cr, r.surf, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    /// A picture only turned (a rocking pony, the sun's rays), turned by shearing and composited
    /// at a whole-pixel offset: a fraction of the cost of the compositor's bilinear turn, looking
    /// the same. Only the parts drawn again are turned (a pony half behind a panel), each on its own.
    /// `always`: even when little of it shows (a group's picture, drawn only where it shows).
    static bool drawTurned(const Target& t, const Raster& r, const Matrix& P, double alpha, const Rect& content,
                           bool always = false) {
        const Rect box = P.apply(content);
        const std::vector<IntRect> parts = damagedParts(t, box);
        if (parts.empty()) return true;  // nothing of it is drawn again
        // Art mostly off the target (or outside what is drawn again) is left to the compositor,
        // which draws only what shows, and needs no pictures for the shears.
        if (!always) {
            IntRect shown = pixelRect(box).intersected({0, 0, t.w, t.h});
            if (t.cull) shown = shown.intersected({t.cull->x0, t.cull->y0, t.cull->x1, t.cull->y1});
            if (shown.area() < 0.5 * box.w * box.h) return false;
        }
        TurnScratch& scratch = gTurnScratch;
        gTurnedAt = gFrame;
        cairo_surface_flush(r.surf);
        const auto* px0 = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(r.surf));
        const int stride = cairo_image_surface_get_stride(r.surf) / 4;
        // Only the part with content is turned (a moving group's picture has room to spare
        // round it): the same pixels, fewer to shear.
        const IntRect inside = IntRect{int(std::floor(content.x)), int(std::floor(content.y)), int(std::ceil(content.right())),
                                       int(std::ceil(content.bottom()))}
                                   .intersected({0, 0, r.w, r.h});
        bool drawn = false;
        for (const IntRect& need : parts) {
            const IntRect part = inside.intersected(sourceOf(P, need));
            if (part.empty()) continue;
            const auto* px = px0 + std::ptrdiff_t(part.y0) * stride + part.x0;
            const double tx = P.a * part.x0 + P.c * part.y0 + P.tx, ty = P.b * part.x0 + P.d * part.y0 + P.ty;
            int ox = 0, oy = 0;
            if (!turnPicture(px, part.w(), part.h(), stride, std::atan2(P.b, P.a), tx, ty, scratch, &ox, &oy)) {
                if (!drawn) return false;
                paintThrough(t, r, P, alpha, need);  // no room for the shears: the rest as the compositor turns it
                continue;
            }
            drawn = true;
            const TurnImage& out = scratch.a;
            cairo_surface_t* turned = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(out.px), CAIRO_FORMAT_ARGB32, out.w, out.h, out.w * 4);
            cairo_t* cr = t.cr;
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_source_surface(cr, turned, ox, oy);
            // Only over its own part: the edges of a part cut out of the picture are not the
            // picture's edges.
            const IntRect to = need.intersected({ox, oy, ox + out.w, oy + out.h});
            cairo_rectangle(cr, to.x0, to.y0, to.w(), to.h());
            if (alpha >= 1) {
                cairo_fill(cr);
            } else {
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
            cairo_restore(cr);
            cairo_surface_destroy(turned);
        }
        return true;
    }

    /// Whether a subtree drawn into a picture of its own and composited once looks as it does
    /// drawn piece by piece: only plain and layered pieces (source-over is associative), and at
    /// least two of them (a single piece turns on its own).
    static bool groupable(const Node& n, int& pieces) {
        for (auto& c : n.children()) {
            if (!drawable(*c)) continue;
            Blend b = c->blend();
            if (b != Blend::Normal && b != Blend::Layer) return false;
            if ((c->kind() != Kind::Container && c->kind() != Kind::Clip) || c->mask() || c->cacheAsBitmap() ||
                b == Blend::Layer)
                ++pieces;
            else if (!groupable(*c, pieces))
                return false;
        }
        return true;
    }

    /// A group whose scale or rotation changes from frame to frame (a pony rocking as a whole)
    /// is drawn upright into one picture, its pieces blitted from the rasters they rest in, and
    /// that picture is composited once through the rest of the matrix: one filtered composite
    /// instead of one per piece. The pieces keep their own alpha, so overlaps look the same.
    bool drawMovingGroup(const Target& t, const Node& n, const Matrix& M, double alpha) {
        int pieces = 0;
        if (!groupable(n, pieces) || pieces < 2) return false;
        double s = std::max(std::hypot(M.a, M.b), std::hypot(M.c, M.d));
        if (!(s > 1e-3)) return true;  // shrunk to nothing: nothing to draw
        NodeCache& nc = cacheOf(n);
        // Turning alone keeps the scale, and the pieces the rasters they rest in; a growing group
        // steps by quarter octaves, so that its pieces are not rasterised again every frame.
        double base = std::abs(s - nc.lastScale) <= 1e-9 * s
                          ? s
                          : std::max(1.0 / 16, std::exp2(std::ceil(std::log2(s) * 4 - 1e-6) / 4));
        nc.lastScale = s;
        const Matrix B = Matrix::scale(base, base);
        IntRect need = pixelRect(subtreeExtent(n, B));
        if (need.empty()) return true;
        need = {need.x0 - 1, need.y0 - 1, need.x1 + 1, need.y1 + 1};
        if (need.area() > double(t.w) * t.h) return false;  // a whole screen turning: piece by piece
        const Matrix toTarget = M * Matrix::scale(1 / base, 1 / base);
        if (offTarget(t, toTarget, Rect{double(need.x0), double(need.y0), double(need.w()), double(need.h())}))
            return true;
        // The picture is kept from frame to frame (its size changes by a few pixels as the pieces
        // move), so that no frame allocates one.
        RasterPtr& r = nc.movingGroup;
        constexpr int slack = 32;
        if (!r || r->w < need.w() || r->h < need.h() || r->w > need.w() + 2 * slack || r->h > need.h() + 2 * slack) {
            r = makeRaster(need.x0 - slack, need.y0 - slack, need.w() + 2 * slack, need.h() + 2 * slack);
            if (!r) return false;
        }
        r->x0 = need.x0 - (r->w - need.w()) / 2;
        r->y0 = need.y0 - (r->h - need.h()) / 2;
        // Picture pixel -> upright group space -> content -> target.
        const Matrix P = toTarget * Matrix::translate(r->x0, r->y0);
        Rect content{double(need.x0 - r->x0), double(need.y0 - r->y0), double(need.w()), double(need.h())};
        // Only turned, only the part drawn again on the target is needed of the picture (with
        // room for the filters): the pieces elsewhere are not drawn into it (a pony half behind
        // a panel).
        const bool turns = onlyTurns(P);
        bool sheared = turns && t.q != Stage::Quality::Low;
        IntRect region{0, 0, r->w, r->h};
        std::vector<IntRect> sources;
        if (turns) {
            const Rect box = P.apply(content);
            const std::vector<IntRect> parts = damagedParts(t, box);
            if (parts.empty()) return true;
            IntRect all;
            for (const IntRect& part : parts) {
                const IntRect from = region.intersected(sourceOf(P, part));
                if (from.empty()) continue;
                sources.push_back(from);
                all = all.empty() ? from
                                  : IntRect{std::min(all.x0, from.x0), std::min(all.y0, from.y0), std::max(all.x1, from.x1),
                                            std::max(all.y1, from.y1)};
            }
            if (all.empty()) return true;
            region = all;
            content = content.intersected(
                Rect{double(region.x0), double(region.y0), double(region.w()), double(region.h())});
        }
        cairo_t* cr = cairo_create(r->surf);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        const DamageRect within{region.x0, region.y0, region.x1, region.y1};
        if (turns) {
            for (const IntRect& from : sources) cairo_rectangle(cr, from.x0, from.y0, from.w(), from.h());
            cairo_clip(cr);
        }
        Target sub{cr, r->w, r->h, false, t.q, nullptr, turns ? &within : nullptr};
        const Matrix GM = Matrix::translate(-r->x0, -r->y0) * B;
        for (auto& c : n.children()) drawChild(sub, *c, GM, alpha);
        cairo_destroy(cr);
        cairo_surface_flush(r->surf);
        if (t.clear) t.clear->run();
        if (sheared && drawTurned(t, *r, P, 1, content, true)) return true;
        cairo_t* tc = t.cr;
        cairo_save(tc);
        // A plain paint, as for turning art: one composite per clip box, and the picture's clear
        // edge fades out.
        cairo_matrix_t m = toCairo(P);
        cairo_set_matrix(tc, &m);
        cairo_set_operator(tc, CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(tc, r->surf, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(tc),
                                 t.q == Stage::Quality::Low ? CAIRO_FILTER_FAST : CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(tc), CAIRO_EXTEND_NONE);
        cairo_paint(tc);
        cairo_restore(tc);
        return true;
    }

    void drawOwn(const Target& t, const Node& n, const Matrix& M, double alpha, cairo_operator_t op) {
        switch (n.kind()) {
            case Kind::Art: drawArtNode(t, static_cast<const Art&>(n), M, alpha, op); break;
            case Kind::Bitmap: drawBitmap(t, static_cast<const Bitmap&>(n), M, alpha, op); break;
            case Kind::Text: drawText(t, static_cast<const TextField&>(n), M, alpha, op); break;
            case Kind::Shape: drawShape(t, static_cast<const Shape&>(n), M, alpha, op); break;
            default: break;
        }
    }

    static int snap(double v) { return toPixel(std::round(v)); }
    /// Where a picture of local rectangle `r` goes on the target: drawn through the linear part
    /// of M, placed at whole pixels.
    static Rect placed(Rect r, const Matrix& M) {
        r = L(M).apply(r);
        r.x += snap(M.tx);
        r.y += snap(M.ty);
        return r;
    }

    /// Content wholly outside the target is not even rasterised (one pixel of rounding slack).
    static bool offTarget(const Target& t, const Matrix& M, const Rect& local) {
        Rect d = M.apply(local);
        if (d.empty() || !d.intersects({-1, -1, double(t.w) + 2, double(t.h) + 2})) return true;
        if (!t.cull) return false;
        const DamageRect& c = *t.cull;
        return !d.intersects({double(c.x0) - 2, double(c.y0) - 2, double(c.x1 - c.x0) + 4, double(c.y1 - c.y0) + 4});
    }

    void drawArtNode(const Target& t, const Art& node, const Matrix& M, double alpha, cairo_operator_t op) {
        const ArtPtr& art = node.art();
        if (!art) return;
        IntRect whole = pixelRect(L(M).apply(art->bounds()));
        RasterKey key{art.get(), LinearKey::of(M), int(t.q), 0};
        // Asked every frame, on screen or not, so that it knows when the tween began.
        bool turning = live_ && moving(node, key.lin);
        if (turning) settle_ = std::max(settle_, cacheOf(node).movingUntil);
        if (turning && !offTarget(t, M, art->bounds()) && !cache_.find(key) && drawMoving(t, *art, art, M, alpha, op))
            return;
        if (artTile > 0 && (whole.w() > 2 * artTile || whole.h() > 2 * artTile)) {
            drawArtTiled(t, *art, node.art(), M, whole, alpha, op);
            return;
        }
        if (offTarget(t, M, art->bounds())) {
            if (prefetch_ > 0 && !t.offscreen && nearTarget(t, M, art->bounds()) && !cache_.find(key) &&
                cache_.makeRoomForWarm(std::size_t(whole.area() * 4))) {
                --prefetch_;
                if (RasterPtr ahead = rasterize(art->bounds(), linearOf(M), t.q, [&](cairo_t* cr) { drawArt(*art, cr); })) {
                    detectOpaque(*ahead);
                    cache_.put(key, std::weak_ptr<const void>(art), ahead);
                }
            }
            return;
        }
        RasterPtr r = cache_.find(key);
        if (!r) {
            r = rasterize(art->bounds(), linearOf(M), t.q, [&](cairo_t* cr) { drawArt(*art, cr); });
            if (!r) {
                if (!L(M).apply(art->bounds()).empty())
                    drawDirect(t, M, alpha, op, [&](cairo_t* cr) { drawArt(*art, cr); });
                return;
            }
            detectOpaque(*r);
            cache_.put(key, std::weak_ptr<const void>(art), r);
        }
        blit(t, *r, snap(M.tx), snap(M.ty), alpha, op);
    }

    static Matrix L(const Matrix& m) { return linearOf(m); }

    /// Whether art at M would be drawn from cached opaque rasters covering the whole target.
    bool covers(const Target& t, const Art& node, const Matrix& M) {
        const ArtPtr& art = node.art();
        if (!art) return false;
        const IntRect whole = pixelRect(L(M).apply(art->bounds()));
        const int ox = snap(M.tx), oy = snap(M.ty);
        if (ox + whole.x0 > 0 || oy + whole.y0 > 0 || ox + whole.x1 < t.w || oy + whole.y1 < t.h) return false;
        if (artTile > 0 && (whole.w() > 2 * artTile || whole.h() > 2 * artTile)) {
            const IntRect screen{-ox, -oy, t.w - ox, t.h - oy};
            const TileGrid g = gridFor(whole, t.h);
            for (int j = 0; j < g.rows; ++j)
                for (int i = 0; i < g.cols; ++i) {
                    const IntRect tile = g.tile(whole, i, j);
                    if (tile.intersected(screen).empty()) continue;
                    RasterPtr r = cache_.find(tileKey(*art, M, t.q, i, j));
                    if (!r || !opaqueWhereShown(t, *r, ox, oy)) return false;
                }
            return true;
        }
        RasterPtr r = cache_.find(RasterKey{art.get(), LinearKey::of(M), int(t.q), 0});
        return r && opaqueWhereShown(t, *r, ox, oy) && ox + r->x0 <= 0 && oy + r->y0 <= 0 && ox + r->x0 + r->w >= t.w &&
               oy + r->y0 + r->h >= t.h;
    }

    /// Whether a raster blitted at (ox, oy) is fully opaque over the part of it on the target.
    static bool opaqueWhereShown(const Target& t, const Raster& r, int ox, int oy) {
        if (r.opaque) return true;
        const int x = ox + r.x0, y = oy + r.y0;
        const int* c = opaqueCore(r);
        return x + c[0] <= std::max(x, 0) && y + c[1] <= std::max(y, 0) && x + c[2] >= std::min(x + r.w, t.w) &&
               y + c[3] >= std::min(y + r.h, t.h);
    }

    /// How big art is cut: a strip no taller than a screen into full-height columns (a glide
    /// uncovers one column at a time), anything else into squares.
    struct TileGrid {
        int tileW = 0, tileH = 0, cols = 0, rows = 0;
        IntRect tile(const IntRect& whole, int i, int j) const {
            IntRect r{whole.x0 + i * tileW, whole.y0 + j * tileH, 0, 0};
            r.x1 = std::min(r.x0 + tileW, whole.x1);
            r.y1 = std::min(r.y0 + tileH, whole.y1);
            return r;
        }
    };
    static TileGrid gridFor(const IntRect& whole, int targetH) {
        TileGrid g;
        g.tileW = artTile;
        g.tileH = whole.h() <= targetH + 64 ? whole.h() : artTile;
        g.cols = (whole.w() + g.tileW - 1) / g.tileW;
        g.rows = (whole.h() + g.tileH - 1) / g.tileH;
        return g;
    }
    static RasterKey tileKey(const ArtSource& art, const Matrix& M, Stage::Quality q, int i, int j) {
        return RasterKey{&art, LinearKey::of(M), int(q), 1000 + j * 4096 + i};
    }

    /// Whether the node's scale or rotation changed in the last few frames.
    static bool moving(const Node& n, const LinearKey& lin) {
        NodeCache& nc = cacheOf(n);
        if (!nc.seen) {
            nc.seen = true;
            nc.lastLin = lin;
            return false;
        }
        if (nc.lastLin != lin) {
            nc.lastLin = lin;
            nc.movingUntil = gFrame + kMovingFrames;
        }
        return gFrame < nc.movingUntil;
    }

    /// Moving art is drawn from a raster at a scale a little above the one shown (steps of a
    /// quarter octave, so a growing panel needs two or three rasters, not one per frame),
    /// filtered through the rest of the matrix. Once it rests it is rasterised sharp again.
    bool drawMoving(const Target& t, const ArtSource& art, const ArtPtr& owner, const Matrix& M, double alpha,
                    cairo_operator_t op) {
        double s = std::max(std::hypot(M.a, M.b), std::hypot(M.c, M.d));
        if (!(s > 1e-3)) return true;  // shrunk to nothing: nothing to draw
        double base = std::max(1.0 / 16, std::exp2(std::ceil(std::log2(s) * 4 - 1e-6) / 4));
        Matrix B = Matrix::scale(base, base);
        IntRect size = pixelRect(B.apply(art.bounds()));
        // Only a strip of landscape is too big for one raster: a title as wide as the screen is not,
        // and cut into tiles it would be rasterised again, tile by tile, every frame it grows.
        if (artTile > 0 && (size.w() > 4 * artTile || size.h() > 4 * artTile || size.area() > 4.0 * artTile * artTile))
            return false;  // big art has tiles
        RasterKey key{&art, LinearKey::of(B), int(t.q), 0};
        RasterPtr r = cache_.find(key);
        if (!r) {
            r = rasterize(art.bounds(), B, t.q, [&](cairo_t* cr) { drawArt(art, cr); });
            if (!r) return false;
            detectOpaque(*r);
            cache_.put(key, std::weak_ptr<const void>(owner), r);
        }
        if (t.dry) return true;
        if (t.clear) t.clear->run();
        // Raster pixel -> base device space -> content -> target.
        const Matrix P = M * Matrix::scale(1 / base, 1 / base) * Matrix::translate(r->x0, r->y0);
        if (op == CAIRO_OPERATOR_OVER && t.q != Stage::Quality::Low && onlyTurns(P) &&
            drawTurned(t, *r, P, alpha, Rect{0, 0, double(r->w), double(r->h)}))
            return true;
        cairo_t* cr = t.cr;
        cairo_save(cr);
        cairo_matrix_t m = toCairo(P);
        cairo_set_matrix(cr, &m);
        cairo_set_source_surface(cr, r->surf, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), t.q == Stage::Quality::Low ? CAIRO_FILTER_FAST : CAIRO_FILTER_BILINEAR);
        cairo_set_operator(cr, op);
        if (op == CAIRO_OPERATOR_OVER) {
            // A plain paint is one composite per clip box; filling the stretched outline would go
            // through the span renderer, one composite per row, each re-analysing the transform.
            // Nothing lies outside the raster, so its own edge fades out as an outline would.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
            if (alpha >= 1)
                cairo_paint(cr);
            else
                cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            return true;
        }
        // Padding (the clip below keeps it inside the raster) takes the compositor's fast path.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, r->w, r->h);
        if (alpha >= 1 && op != CAIRO_OPERATOR_DEST_IN) {
            cairo_fill(cr);
        } else {
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
        return true;
    }

    /// Big art (a strip of landscape) is kept as tiles: only the tiles on screen are drawn, and
    /// tiles near the screen are made ahead, one per frame, so no frame pays for a whole piece.
    /// librsvg walks the whole document for every piece it draws, so tiles needed at once are cut
    /// from one drawing instead.
    void drawArtTiled(const Target& t, const ArtSource& art, const ArtPtr& owner, const Matrix& M, const IntRect& whole,
                      double alpha, cairo_operator_t op) {
        const int ox = snap(M.tx), oy = snap(M.ty);
        const IntRect screen{-ox, -oy, t.w - ox, t.h - oy};  // the target, in raster space
        const IntRect near{-ox - t.w, -oy - t.h, 2 * t.w - ox, 2 * t.h - oy};
        const TileGrid g = gridFor(whole, t.h);
        const Matrix Lm = L(M);
        auto draw = [&](cairo_t* cr) { drawArt(art, cr); };
        struct Piece {
            IntRect rect;
            RasterKey key;
            RasterPtr raster;
        };
        std::vector<Piece> shown, ahead;
        for (int j = 0; j < g.rows; ++j) {
            for (int i = 0; i < g.cols; ++i) {
                IntRect tile = g.tile(whole, i, j);
                Piece p{tile, tileKey(art, M, t.q, i, j), nullptr};
                if (!tile.intersected(screen).empty()) shown.push_back(p);
                else if (!t.offscreen && !tile.intersected(near).empty()) ahead.push_back(p);
            }
        }
        std::vector<Piece*> missing;
        for (auto& p : shown)
            if (!(p.raster = cache_.find(p.key))) missing.push_back(&p);
        // A few at a time: the drawing and its slices are both held until it is cut, and a whole
        // screen of both at once would be a spike of resident memory for one frame.
        constexpr std::size_t kPerDrawing = 3;
        for (std::size_t from = 0; from + 1 < missing.size(); from += kPerDrawing) {
            std::size_t to = std::min(missing.size(), from + kPerDrawing);
            IntRect u = missing[from]->rect;
            for (std::size_t k = from; k < to; ++k) {
                const IntRect& r = missing[k]->rect;
                u = {std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1), std::max(u.y1, r.y1)};
            }
            if (RasterPtr big = rasterizePiece(u, Lm, t.q, draw))
                for (std::size_t k = from; k < to; ++k) missing[k]->raster = slice(*big, u, missing[k]->rect);
        }
        for (auto* p : missing) {
            if (!p->raster) p->raster = rasterizePiece(p->rect, Lm, t.q, draw);
            if (!p->raster) continue;
            detectOpaque(*p->raster);
            cache_.put(p->key, std::weak_ptr<const void>(owner), p->raster);
        }
        for (auto& p : shown)
            if (p.raster) blit(t, *p.raster, ox, oy, alpha, op);
        // Make one nearby tile ahead, in a frame that drew nothing new.
        if (!missing.empty() || prefetch_ <= 0) return;
        for (auto& p : ahead) {
            if (cache_.find(p.key)) continue;
            if (!cache_.makeRoomForWarm(std::size_t(p.rect.area() * 4))) return;
            --prefetch_;
            if (RasterPtr r = rasterizePiece(p.rect, Lm, t.q, draw)) {
                detectOpaque(*r);
                cache_.put(p.key, std::weak_ptr<const void>(owner), r);
            }
            return;
        }
    }

    /// A copy of part `piece` of raster `big` (which covers `area`), as a raster of its own.
    static RasterPtr slice(const Raster& big, const IntRect& area, const IntRect& piece) {
        RasterPtr r = makeRaster(piece.x0, piece.y0, piece.w(), piece.h());
        if (!r) return nullptr;
        cairo_t* cr = cairo_create(r->surf);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, big.surf, area.x0 - piece.x0, area.y0 - piece.y0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(r->surf);
        return r;
    }

    /// Within one screen of the target on any side.
    static bool nearTarget(const Target& t, const Matrix& M, const Rect& local) {
        Rect d = M.apply(local);
        return !d.empty() && d.intersects({-double(t.w), -double(t.h), 3.0 * t.w, 3.0 * t.h});
    }

    RasterPtr wrapped(const ImagePtr& img) {
        RasterKey key{img.get(), {}, 0, 1};
        RasterPtr r = cache_.find(key);
        if (!r) {
            r = wrapPixels(const_cast<std::uint32_t*>(img->pixels.data()), img->width, img->height);
            if (!r) return nullptr;
            detectOpaque(*r);
            cache_.put(key, std::weak_ptr<const void>(img), r);
        }
        return r;
    }

    void drawBitmap(const Target& t, const Bitmap& node, const Matrix& M, double alpha, cairo_operator_t op) {
        const ImagePtr& img = node.image();
        if (!img || img->empty() || offTarget(t, M, node.contentBounds())) return;
        RasterPtr src = wrapped(img);
        if (!src) return;
        LinearKey lin = LinearKey::of(M);
        if (lin.identity()) {
            blit(t, *src, snap(M.tx), snap(M.ty), alpha, op);
            return;
        }
        cairo_filter_t filter = filterFor(t.q, node.smoothing());
        auto paint = [&](cairo_t* cr) {
            cairo_set_source_surface(cr, src->surf, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), filter);
            cairo_paint(cr);
        };
        RasterKey key{img.get(), lin, int(t.q), node.smoothing() ? 2 : 3};
        RasterPtr r = cache_.find(key);
        if (!r) {
            r = rasterize(node.contentBounds(), L(M), t.q, paint);
            if (!r) {
                drawDirect(t, M, alpha, op, paint);
                return;
            }
            detectOpaque(*r);
            cache_.put(key, std::weak_ptr<const void>(img), r);
        }
        blit(t, *r, snap(M.tx), snap(M.ty), alpha, op);
    }

    void drawText(const Target& t, const TextField& node, const Matrix& M, double alpha, cairo_operator_t op) {
        if (node.text().empty() || offTarget(t, M, ownExtent(node))) return;
        NodeCache& nc = cacheOf(node);
        if (!nc.layout || nc.layoutRevision != node.revision()) {
            nc.layout = std::make_unique<TextLayout>(node);
            nc.layoutRevision = node.revision();
        }
        LinearKey lin = LinearKey::of(M);
        OwnRaster& e = slotFor(nc.own, [&](const OwnRaster& o) { return o.lin == lin && o.quality == int(t.q); });
        auto paint = [&](cairo_t* cr) { nc.layout->draw(cr, t.q); };
        if (!e.raster || e.revision != node.revision() || e.lin != lin || e.quality != int(t.q)) {
            e.lin = lin;
            e.quality = int(t.q);
            e.revision = node.revision();
            e.raster = rasterize(nc.layout->extent(), L(M), t.q, paint);
        }
        if (e.raster) blit(t, *e.raster, snap(M.tx), snap(M.ty), alpha, op);
        else drawDirect(t, M, alpha, op, paint);
    }

    /// A plain upright rectangle of one colour (a fade, a shade, a hit area) is filled straight
    /// onto the target, as its picture would be composited: no picture of it is kept (a
    /// full-screen one would hold 4 MB), and one wholly transparent draws nothing at all.
    /// False when the shape is anything else (or the operator reaches beyond what it covers).
    bool fillPlainRect(const Target& t, const Shape& node, const Matrix& M, double alpha, cairo_operator_t op) {
        const std::optional<PlainRect> plain = plainRectOf(node);
        if (!plain || !upright(M)) return false;
        if (op == CAIRO_OPERATOR_DEST_IN) return false;  // it clears what lies outside, too
        const std::uint32_t c = plain->color;
        if ((c >> 24) == 0 || t.dry) return true;
        const Rect r = placed(plain->rect, M);
        if (r.empty()) return true;
        const bool opaque = (c >> 24) == 0xFF && alpha >= 1 && op == CAIRO_OPERATOR_OVER;
        if (t.clear && t.clear->pending) {
            const bool whole = opaque && r.x <= 0 && r.y <= 0 && r.right() >= t.w && r.bottom() >= t.h &&
                               r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.right() == std::ceil(r.right()) &&
                               r.bottom() == std::ceil(r.bottom());
            if (whole) t.clear->pending = false;
            else t.clear->run();
        }
        cairo_t* cr = t.cr;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_antialias(cr, antialiasFor(t.q));
        cairo_set_operator(cr, opaque ? CAIRO_OPERATOR_SOURCE : op);
        cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0 * std::min(1.0, alpha));
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_fill(cr);
        cairo_restore(cr);
        return true;
    }

    void drawShape(const Target& t, const Shape& node, const Matrix& M, double alpha, cairo_operator_t op) {
        const auto& cmds = node.commands();
        Rect bounds = node.contentBounds();
        if (cmds.empty() || bounds.empty() || offTarget(t, M, bounds)) return;
        if (fillPlainRect(t, node, M, alpha, op)) return;
        NodeCache& nc = cacheOf(node);
        LinearKey lin = LinearKey::of(M);
        Matrix Lm = L(M);
        OwnRaster& e = slotFor(nc.own, [&](const OwnRaster& o) { return o.lin == lin && o.quality == int(t.q); });
        bool fresh = e.lin == lin && e.quality == int(t.q) && e.raster;
        if (fresh && e.revision == node.revision()) {
            blit(t, *e.raster, snap(M.tx), snap(M.ty), alpha, op);
            return;
        }
        // Appended commands only: draw just those onto what is there (a paint stroke growing).
        bool append = fresh && e.canContinue && cmds.size() >= e.drawn &&
                      node.revision() - e.revision == cmds.size() - e.drawn;
        IntRect need = pixelRect(Lm.apply(bounds));
        std::size_t from = 0;
        if (append) {
            IntRect have{e.raster->x0, e.raster->y0, e.raster->x0 + e.raster->w, e.raster->y0 + e.raster->h};
            if (!have.contains(need)) {
                // Grow with room to spare, keeping what was drawn.
                constexpr int slack = 64;
                IntRect g{std::min(have.x0, need.x0 - slack), std::min(have.y0, need.y0 - slack),
                          std::max(have.x1, need.x1 + slack), std::max(have.y1, need.y1 + slack)};
                RasterPtr grown = makeRaster(g.x0, g.y0, g.w(), g.h());
                if (grown) {
                    cairo_t* cr = cairo_create(grown->surf);
                    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                    cairo_set_source_surface(cr, e.raster->surf, have.x0 - g.x0, have.y0 - g.y0);
                    cairo_paint(cr);
                    cairo_destroy(cr);
                    e.raster = grown;
                } else {
                    append = false;
                }
            }
            from = e.drawn;
        }
        if (!append) {
            e = OwnRaster{.lin = lin, .quality = int(t.q), .used = e.used};
            e.raster = makeRaster(need.x0, need.y0, need.w(), need.h());
            if (!e.raster) {
                drawDirect(t, M, alpha, op, [&](cairo_t* cr) {
                    ShapePen pen;
                    replayShape(cr, cmds, pen, paintFlush);
                });
                return;
            }
            e.pen = {};
        }
        cairo_t* cr = cairo_create(e.raster->surf);
        cairo_set_antialias(cr, antialiasFor(t.q));
        cairo_translate(cr, -e.raster->x0, -e.raster->y0);
        cairo_matrix_t m = toCairo(Lm);
        cairo_transform(cr, &m);
        replayShape(cr, std::span(cmds).subspan(from), e.pen, paintFlush);
        cairo_destroy(cr);
        cairo_surface_flush(e.raster->surf);
        e.drawn = cmds.size();
        e.revision = node.revision();
        e.canContinue = !e.pen.filling;  // an open fill was painted with a partial path
        blit(t, *e.raster, snap(M.tx), snap(M.ty), alpha, op);
    }

    void drawGroup(const Target& t, const Node& n, const Matrix& M, double alpha, cairo_operator_t op) {
        int ox = snap(M.tx), oy = snap(M.ty);
        Matrix M0 = M;
        M0.tx -= ox;
        M0.ty -= oy;
        const Node* mask = n.mask();
        Matrix maskM;
        std::uint64_t maskSig = 0;
        Rect extent = subtreeExtent(n, M0);
        if (mask) {
            // The mask sits wherever it is in the tree; bring it into this node's device space.
            maskM = maskMatrix(n, *mask, M0);
            maskSig = mask->version() ^ 0x9e3779b97f4a7c15ull;
            // Nothing outside the mask shows: the picture need not hold it.
            extent = extent.intersected(subtreeExtent(*mask, maskM));
        }
        IntRect all = pixelRect(extent);
        IntRect view = all.intersected({-ox, -oy, t.w - ox, t.h - oy});
        if (view.empty()) return;
        std::uint64_t sig = subtreeSignature(n);
        LinearKey lin = LinearKey::of(M0);
        NodeCache& nc = cacheOf(n);
        GroupRaster& g = slotFor(nc.groups, [&](const GroupRaster& e) {
            return e.lin == lin && e.quality == int(t.q) && e.fx == M0.tx && e.fy == M0.ty;
        });
        bool valid = g.raster && g.signature == sig && g.lin == lin && g.fx == M0.tx && g.fy == M0.ty &&
                     g.quality == int(t.q) && g.maskSignature == maskSig && (!mask || g.maskMatrix == maskM) &&
                     IntRect{g.raster->x0, g.raster->y0, g.raster->x0 + g.raster->w, g.raster->y0 + g.raster->h}
                         .contains(view);
        if (!valid) {
            // Keep the whole subtree when it is not huge, so that moving it around reuses the raster.
            IntRect area = all.area() <= 4.0 * double(t.w) * t.h ? all : view;
            RasterPtr r = makeRaster(area.x0, area.y0, area.w(), area.h());
            if (!r && area.area() > view.area()) r = makeRaster(view.x0, view.y0, view.w(), view.h());
            if (!r) return;
            Matrix toRaster = Matrix::translate(-r->x0, -r->y0);
            cairo_t* cr = cairo_create(r->surf);
            Target sub{cr, r->w, r->h, true, t.q};
            Matrix GM = toRaster * M0;
            drawOwn(sub, n, GM, 1, CAIRO_OPERATOR_OVER);
            for (auto& c : n.children()) drawChild(sub, *c, GM, 1);
            if (mask) {
                RasterPtr mr = makeRaster(r->x0, r->y0, r->w, r->h);
                if (mr) {
                    cairo_t* mc = cairo_create(mr->surf);
                    Target msub{mc, mr->w, mr->h, true, t.q};
                    // The mask node draws as itself even though it is hidden from normal drawing.
                    Matrix KM = toRaster * maskM;
                    drawOwn(msub, *mask, KM, 1, CAIRO_OPERATOR_OVER);
                    for (auto& c : mask->children()) drawChild(msub, *c, KM, 1);
                    cairo_destroy(mc);
                    cairo_surface_flush(mr->surf);
                    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
                    cairo_set_source_surface(cr, mr->surf, 0, 0);
                    cairo_paint(cr);
                }
            }
            cairo_destroy(cr);
            cairo_surface_flush(r->surf);
            g.signature = sig;
            g.lin = lin;
            g.fx = M0.tx;
            g.fy = M0.ty;
            g.quality = int(t.q);
            g.maskSignature = maskSig;
            g.maskMatrix = maskM;
            g.raster = r;
        }
        blit(t, *g.raster, ox, oy, alpha, op);
    }

    RasterCache& cache_;
    std::vector<DamageCover>* covers_ = nullptr;
    int outW_ = 0, outH_ = 0;  // the target collect lists for
    const Node* skip_ = nullptr;  // drawing starts at this cover (see findCover)
    int prefetch_ = 0;
    bool live_ = false;
    unsigned long long settle_ = 0;
    Stage::Quality quality_ = Stage::Quality::High;
};

/// Premultiplied image plus a cairo context drawing into it.
struct Canvas {
    cairo_surface_t* surf = nullptr;
    cairo_t* cr = nullptr;
    int width = 0, height = 0;
    std::uint32_t* data = nullptr;
    std::uint32_t* pixels() const { return data; }
    explicit Canvas(Image& img) : Canvas(img.pixels.data(), img.width, img.height, img.width * 4) {}
    Canvas(std::uint32_t* px, int w, int h, int stride) : width(w), height(h), data(px) {
        surf = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px), CAIRO_FORMAT_ARGB32, w, h,
                                                   stride);
        cr = cairo_create(surf);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_flush(surf);
        cairo_surface_destroy(surf);
    }
};

}  // namespace

// --- Renderer -------------------------------------------------------------------------------

struct Renderer::Impl {
    Image fb;                        // empty while drawing into pixels the caller owns
    std::unique_ptr<Canvas> canvas;  // over fb, or over the caller's pixels
    std::optional<Stage::Quality> quality;  // set: overrides the stage's
    Stage::Quality lastQuality = Stage::Quality::High;
    double scale = 1;
    bool partial = true;
    std::uint32_t lastBackground = 0;
    DamageTracker damage;
    std::vector<Rect> changed;  // what the last render drew again
    bool changedAll = true;
    unsigned long long settleUntil = 0;
    unsigned long long partialFrames = 0;  // partly drawn since what is on screen was looked up
};

namespace {
// Frames after which the pictures of a node that is neither drawn nor on show are let go.
constexpr unsigned long long kIdleNodeFrames = 45;
// Partly drawn frames after which what is on screen is looked up afresh.
constexpr unsigned long long kOnScreenCheckFrames = 30;
}  // namespace

Renderer::Renderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->fb = Image(std::max(1, width), std::max(1, height));
    impl_->canvas = std::make_unique<Canvas>(impl_->fb);
}

Renderer::~Renderer() = default;

const Image& Renderer::render(Stage& stage, std::uint32_t background) {
    Impl& im = *impl_;
    Stage::Quality q = im.quality.value_or(stage.quality());
    if (q != im.lastQuality) {
        clearCaches();
        im.lastQuality = q;
        im.damage.reset();
    }
    const Matrix top = Matrix::scale(im.scale, im.scale);
    Painter p(sharedRasters());
    p.setPrefetch(1);
    p.setLive(true);
    ++gFrame;
    setArtTime(gFrame);
    std::vector<DamageItem> items;
    std::vector<DamageCover> covers;
    const int outW = im.canvas->width, outH = im.canvas->height;
    p.setQuality(q);
    p.setCovers(&covers, outW, outH);
    p.collect(items, stage.root(), top, 1);
    p.setCovers(nullptr);
    std::vector<DamageRect> rects;
    bool partial = im.damage.diff(std::move(items), outW, outH, rects, covers);
    if (!im.partial || background != im.lastBackground) partial = false;
    im.lastBackground = background;
    im.changed.clear();
    im.changedAll = !partial;
    cairo_t* cr = im.canvas->cr;
    if (!partial) {
        sharedRasters().newEpoch();
        PendingClear clear{true, im.canvas->surf, premultiplied(background)};
        Target t{cr, outW, outH, false, q, &clear};
        t.frame = true;
        if (const Node* cover = p.findCover(t, stage.root(), top, 1, nullptr)) {
            p.skipUnder(cover);
            clear.pending = false;  // every pixel is drawn over
        }
        p.drawChild(t, stage.root(), top, 1);
        clear.run();
        sharedRasters().letGoOffScreen();
        im.changed.push_back({0, 0, double(outW), double(outH)});
    } else if (!rects.empty()) {
        // Pictures drawn since the last whole frame all count as on screen, though some went out
        // of sight since (a screen that closed, a tween's earlier steps): when something big
        // went, or once a second, what is on screen is looked up afresh, drawing nothing, so
        // that the pictures gone from it are the first to make room.
        if (im.damage.lostArea() * 16 >= (long long)outW * outH || ++im.partialFrames >= kOnScreenCheckFrames) {
            im.partialFrames = 0;
            sharedRasters().newEpoch();
            Painter look(sharedRasters());
            look.setLive(true);
            Target dry{nullptr, outW, outH, false, q, nullptr, nullptr, true};
            dry.frame = true;
            look.skipUnder(look.findCover(dry, stage.root(), top, 1, nullptr));
            look.drawChild(dry, stage.root(), top, 1);
            sharedRasters().letGoOffScreen();
        }
        // Only the damaged rectangles are cleared and drawn again, everything else stays.
        DamageRect all = rects.front();
        for (auto& r : rects) {
            all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1), std::max(all.y1, r.y1)};
            cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            im.changed.push_back({double(r.x0), double(r.y0), double(r.x1 - r.x0), double(r.y1 - r.y0)});
        }
        cairo_save(cr);
        cairo_clip(cr);
        Target t{cr, outW, outH, false, q, nullptr, &all};
        t.rects = &rects;
        t.frame = true;
        const Node* cover = p.findCover(t, stage.root(), top, 1, nullptr);
        p.skipUnder(cover);
        if (!cover) {  // a cover is copied over every pixel anyway
            std::uint32_t bg = premultiplied(background);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgba(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0,
                                  (bg >> 24) / 255.0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        p.drawChild(t, stage.root(), top, 1);
        cairo_restore(cr);
    }
    cairo_surface_flush(im.canvas->surf);
    im.settleUntil = std::max(im.settleUntil, p.settle());
    // Parsed art files none of whose art was drawn for a second and a half of frames are let go
    // (a parsed file holds about twenty times its text; reading the biggest again takes a few
    // milliseconds): their rasters stay cached, and a file is read again only if something must
    // be drawn anew.
    if (gFrame % 30 == 0) {
        releaseIdleArt(kIdleNodeFrames);
        releaseIdleNodeCaches(kIdleNodeFrames);
    }
    // Nothing turned for a second: the scratch pictures of the shears go too.
    if (gFrame > gTurnedAt + 30 && !gTurnScratch.a.empty()) gTurnScratch = {};
    return im.fb;
}

bool Renderer::warm(const Node& node, double budgetMs, bool first) {
    Impl& im = *impl_;
    Painter p(sharedRasters());
    p.setQuality(im.quality.value_or(im.lastQuality));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(long(budgetMs * 1000));
    sharedRasters().warming(true, first);
    setArtWarming(true);
    // Placed where it is in the tree (a panel inside its screen), and prepared even while it is
    // hidden itself: it is about to show.
    Matrix place = Matrix::scale(im.scale, im.scale);
    if (const Node* parent = node.parent()) place = place * parent->globalMatrix();
    bool done = p.warm(node, place, im.canvas->width, im.canvas->height, deadline, true);
    setArtWarming(false);
    sharedRasters().warming(false);
    // A screen prepared needs its parsed files no more (its pictures are cached): they go now,
    // before the next screen's are read, rather than all of them piling up while screens warm.
    // Files the screen on show drew from stay.
    if (done) releaseIdleDocuments(0, true);
    return done;
}

void Renderer::setOutput(int width, int height, double scale) {
    Impl& im = *impl_;
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != im.fb.width || height != im.fb.height || im.fb.pixels.data() != im.canvas->pixels()) {
        im.canvas.reset();
        im.fb = Image(width, height);
        im.canvas = std::make_unique<Canvas>(im.fb);
    }
    if (scale != im.scale) im.scale = scale;
    im.damage.reset();
}

bool Renderer::setOutputPixels(std::uint32_t* pixels, int width, int height, int strideBytes, double scale) {
    Impl& im = *impl_;
    if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4 || strideBytes % 4 != 0) return false;
    auto canvas = std::make_unique<Canvas>(pixels, width, height, strideBytes);
    if (cairo_surface_status(canvas->surf) != CAIRO_STATUS_SUCCESS) return false;
    im.canvas = std::move(canvas);
    im.fb = Image();  // its memory goes: the caller's pixels are the framebuffer now
    im.scale = scale;
    im.damage.reset();
    return true;
}

void Renderer::setPartial(bool on) {
    impl_->partial = on;
    impl_->damage.reset();
}

const std::vector<Rect>& Renderer::changed() const { return impl_->changed; }
bool Renderer::changedAll() const { return impl_->changedAll; }
bool Renderer::settling() const { return gFrame < impl_->settleUntil; }

const Image& Renderer::framebuffer() const { return impl_->fb; }

void Renderer::setQuality(Stage::Quality q) { impl_->quality = q; }

void Renderer::clearCaches() { sharedRasters().clear(); }

std::size_t Renderer::cacheBytes() const { return liveRasterBytes(); }
std::size_t Renderer::sharedCacheBytes() { return sharedRasters().bytes(); }

// The node is drawn as itself: its own position, visibility and alpha are not applied (the
// caller's matrix places it), so hidden nodes and masks can be scanned too.
void setArtTileSize(int pixels) { artTile = pixels; }

void setRasterBudget(std::size_t bytes) { sharedRasters().setBudget(bytes); }
std::size_t rasterBudget() { return sharedRasters().budget(); }
void setRasterSpare(std::size_t bytes) { sharedRasters().setSpare(bytes); }
std::size_t rasterSpare() { return sharedRasters().spare(); }

Image renderToImage(const Node& node, int w, int h, const Matrix& m, std::uint32_t background, Stage::Quality q) {
    if (w <= 0 || h <= 0) return {};
    Image img(w, h, premultiplied(background));
    {
        Canvas c(img);
        Target t{c.cr, w, h, false, q};
        Painter p(sharedRasters());
        p.drawAt(t, node, m, 1);
    }
    return img;
}

}  // namespace stage
