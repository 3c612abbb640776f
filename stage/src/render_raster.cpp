#include "render_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage::detail {
namespace {
std::size_t gLiveBytes = 0;
constexpr double kQuant = 1024.0;  // 1/1024 of a pixel per unit: invisible, stable under noise
}  // namespace

std::size_t liveRasterBytes() { return gLiveBytes; }

Raster::~Raster() {
    if (surf) cairo_surface_destroy(surf);
    gLiveBytes -= bytes;
}

RasterPtr makeRaster(int x0, int y0, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxRasterSide || h > kMaxRasterSide || double(w) * h > kMaxRasterArea)
        return nullptr;
    // Every raster counts against the budget from birth, cached or not: room is made first, so a
    // new screen's pictures replace the old ones' instead of piling on top for a frame.
    sharedRasters().reserve(std::size_t(w) * 4 * std::size_t(h));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto r = std::make_shared<Raster>();
    r->surf = s;
    r->x0 = x0, r->y0 = y0, r->w = w, r->h = h;
    r->bytes = std::size_t(cairo_image_surface_get_stride(s)) * h;
    gLiveBytes += r->bytes;
    return r;
}

RasterPtr wrapPixels(std::uint32_t* px, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto r = std::make_shared<Raster>();
    r->surf = s;
    r->w = w, r->h = h;
    return r;
}

void detectOpaque(Raster& r) {
    cairo_surface_flush(r.surf);
    const unsigned char* d = cairo_image_surface_get_data(r.surf);
    int stride = cairo_image_surface_get_stride(r.surf);
    r.opaque = false;
    for (int y = 0; y < r.h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(d + std::size_t(y) * stride);
        for (int x = 0; x < r.w; ++x)
            if ((row[x] >> 24) != 0xFF) return;
    }
    r.opaque = true;
}

const int* opaqueCore(const Raster& r) {
    if (r.coreKnown) return r.core;
    r.coreKnown = true;
    if (r.opaque) {
        r.core[0] = 0, r.core[1] = 0, r.core[2] = r.w, r.core[3] = r.h;
        return r.core;
    }
    cairo_surface_flush(r.surf);
    const unsigned char* d = cairo_image_surface_get_data(r.surf);
    const int stride = cairo_image_surface_get_stride(r.surf);
    const int cx = r.w / 2, cy = r.h / 2;
    if (!d || r.w <= 0 || r.h <= 0) return r.core;
    auto solid = [&](int x, int y) {
        return (reinterpret_cast<const std::uint32_t*>(d + std::size_t(y) * stride)[x] >> 24) == 0xFF;
    };
    // Each row's run of opaque pixels through the middle column.
    std::vector<int> lo(std::size_t(r.h), 0), hi(std::size_t(r.h), 0);
    for (int y = 0; y < r.h; ++y) {
        if (!solid(cx, y)) continue;
        int a = cx, b = cx + 1;
        while (a > 0 && solid(a - 1, y)) --a;
        while (b < r.w && solid(b, y)) ++b;
        lo[std::size_t(y)] = a, hi[std::size_t(y)] = b;
    }
    if (hi[std::size_t(cy)] <= lo[std::size_t(cy)]) return r.core;
    int top = cy, bottom = cy + 1, left = lo[std::size_t(cy)], right = hi[std::size_t(cy)];
    long long best = (long long)(right - left);
    int bx0 = left, by0 = top, bx1 = right, by1 = bottom;
    while (true) {
        // The neighbour row that keeps the rectangle widest goes in next.
        int wUp = -1, wDown = -1;
        if (top > 0 && hi[std::size_t(top - 1)] > lo[std::size_t(top - 1)])
            wUp = std::min(right, hi[std::size_t(top - 1)]) - std::max(left, lo[std::size_t(top - 1)]);
        if (bottom < r.h && hi[std::size_t(bottom)] > lo[std::size_t(bottom)])
            wDown = std::min(right, hi[std::size_t(bottom)]) - std::max(left, lo[std::size_t(bottom)]);
        if (wUp <= 0 && wDown <= 0) break;
        if (wUp >= wDown) {
            --top;
            left = std::max(left, lo[std::size_t(top)]), right = std::min(right, hi[std::size_t(top)]);
        } else {
            left = std::max(left, lo[std::size_t(bottom)]), right = std::min(right, hi[std::size_t(bottom)]);
            ++bottom;
        }
        const long long area = (long long)(right - left) * (bottom - top);
        if (area > best) best = area, bx0 = left, by0 = top, bx1 = right, by1 = bottom;
    }
    r.core[0] = bx0, r.core[1] = by0, r.core[2] = bx1, r.core[3] = by1;
    return r.core;
}

LinearKey LinearKey::of(const Matrix& m) {
    return {std::llround(m.a * kQuant), std::llround(m.b * kQuant), std::llround(m.c * kQuant),
            std::llround(m.d * kQuant)};
}

bool LinearKey::identity() const { return a == kQuant && b == 0 && c == 0 && d == kQuant; }

std::size_t RasterCache::Hash::operator()(const RasterKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.source);
    for (std::int64_t v : {k.lin.a, k.lin.b, k.lin.c, k.lin.d, std::int64_t(k.quality), std::int64_t(k.flags)})
        h = (h ^ std::hash<std::int64_t>{}(v)) * 0x100000001b3ull;
    return h;
}

void RasterCache::touch(Iter e) {
    if (onScreen(*e)) shown_ -= e->raster->bytes;
    if (warming_) {
        // Already shown now: it stays what it is; otherwise it is held for the next screen.
        if (e->epoch != epoch_ || e->warm) e->warm = true;
    } else {
        e->warm = false;
    }
    e->epoch = epoch_;
    if (onScreen(*e)) shown_ += e->raster->bytes;
    lru_.splice(lru_.begin(), lru_, e);
}

void RasterCache::drop(Iter e) {
    if (onScreen(*e)) shown_ -= e->raster->bytes;
    bytes_ -= e->raster->bytes;
    map_.erase(e->key);
    lru_.erase(e);
}

RasterPtr RasterCache::find(const RasterKey& k) {
    auto it = map_.find(k);
    if (it == map_.end()) return nullptr;
    auto e = it->second;
    if (e->source.expired()) {  // the address may belong to a new object now
        drop(e);
        return nullptr;
    }
    touch(e);
    return e->raster;
}

RasterPtr RasterCache::peek(const RasterKey& k) const {
    auto it = map_.find(k);
    if (it == map_.end() || it->second->source.expired()) return nullptr;
    return it->second->raster;
}

void RasterCache::put(const RasterKey& k, std::weak_ptr<const void> source, RasterPtr r) {
    if (auto it = map_.find(k); it != map_.end()) drop(it->second);
    std::size_t n = r->bytes;
    // The raster already counts (it was made); this only settles the books.
    evict(0, !warming_);
    bytes_ += n;
    lru_.push_front({k, std::move(source), std::move(r), epoch_, warming_});
    map_[k] = lru_.begin();
    if (onScreen(lru_.front())) shown_ += n;
}

bool RasterCache::makeRoomForWarm(std::size_t bytes) { return evict(bytes, warmFirst_); }

// Drawing always gets its room (warmed pictures go if they must); warming never pushes out what
// is on screen, nor another warmed picture unless it is to go first.
void RasterCache::reserve(std::size_t bytes) { evict(bytes, !warming_); }

bool RasterCache::evict(std::size_t extra, bool warmToo) {
    // Rasters held by nodes (text, shapes, flattened groups) share the budget but are not ours
    // to drop.
    std::size_t others = liveRasterBytes() >= bytes_ ? liveRasterBytes() - bytes_ : 0;
    // Beside the screen (what this frame drew so far, or the whole of the last one, and what
    // nodes hold), only the spare room; never more than the budget.
    auto limit = [&] { return std::min(budget_, others + std::max(shown_, shownBefore_) + spare_); };
    auto over = [&] { return others + bytes_ + extra > limit(); };
    // Not on screen and not warmed: least recently needed first.
    for (auto it = lru_.end(); over() && it != lru_.begin();) {
        --it;
        if (it->epoch == epoch_ || it->warm) continue;
        auto victim = it++;
        drop(victim);
    }
    if (warmToo) {
        for (auto it = lru_.end(); over() && it != lru_.begin();) {
            --it;
            if (!it->warm) continue;
            auto victim = it++;
            drop(victim);
        }
    }
    return !over();
}

void RasterCache::clear() {
    map_.clear();
    lru_.clear();
    bytes_ = 0;
    shown_ = shownBefore_ = 0;
}

RasterCache& sharedRasters() {
    static RasterCache c;
    return c;
}

}  // namespace stage::detail
