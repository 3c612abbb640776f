#include "render_damage.h"

#include <algorithm>

namespace stage::detail {

namespace {
DamageRect unite(const DamageRect& a, const DamageRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
long long overlap(const DamageRect& a, const DamageRect& b) {
    return DamageRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}.area();
}
// Beyond this many rectangles their bounding box is drawn again.
constexpr std::size_t kMaxWeighed = 64;
DamageRect clipTo(const DamageRect& r, int w, int h) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w), std::min(r.y1, h)};
}
// A rectangle is cut round at most this many covers' worth of pieces; beyond, the rest is drawn.
constexpr std::size_t kMaxPieces = 32;
}  // namespace

void subtractRect(const DamageRect& r, const DamageRect& c, std::vector<DamageRect>& out) {
    const DamageRect in{std::max(r.x0, c.x0), std::max(r.y0, c.y0), std::min(r.x1, c.x1), std::min(r.y1, c.y1)};
    if (in.empty()) {
        out.push_back(r);
        return;
    }
    if (in.y0 > r.y0) out.push_back({r.x0, r.y0, r.x1, in.y0});
    if (in.y1 < r.y1) out.push_back({r.x0, in.y1, r.x1, r.y1});
    if (in.x0 > r.x0) out.push_back({r.x0, in.y0, in.x0, in.y1});
    if (in.x1 < r.x1) out.push_back({in.x1, in.y0, r.x1, in.y1});
}

std::vector<DamageRect> mergeRects(std::vector<DamageRect> rects, int maxCount) {
    std::erase_if(rects, [](const DamageRect& r) { return r.empty(); });
    // What the union of two draws beyond the two.
    auto waste = [](const DamageRect& a, const DamageRect& b) {
        return unite(a, b).area() - a.area() - b.area() + overlap(a, b);
    };
    // Neighbours in the list first (a thing's old and new place, which mostly overlap).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (kept > 0 && waste(rects[kept - 1], rects[i]) <= 64 * 64) rects[kept - 1] = unite(rects[kept - 1], rects[i]);
        else rects[kept++] = rects[i];
    }
    rects.resize(kept);
    // Too many to weigh pair by pair: their bounding box.
    if (rects.size() > kMaxWeighed) {
        DamageRect all = rects.front();
        for (auto& r : rects) all = unite(all, r);
        return {all};
    }
    // The pair whose union wastes least becomes one, while that costs next to nothing or while
    // there are too many: a screen with a handful of things moving far apart (a pony, a logo, a
    // glow, two clouds) is drawn again in those places, not over the box that holds them all.
    // The waste of every pair is kept and only the merged one's row is weighed again.
    maxCount = std::max(1, maxCount);
    const std::size_t n = rects.size();
    std::vector<long long> cost(n * n, 0);
    std::vector<char> alive(n, 1);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) cost[i * n + j] = waste(rects[i], rects[j]);
    for (std::size_t left = n; left > 1; --left) {
        std::size_t bi = 0, bj = 0;
        long long best = -1;
        for (std::size_t i = 0; i < n; ++i) {
            if (!alive[i]) continue;
            for (std::size_t j = i + 1; j < n; ++j)
                if (alive[j] && (best < 0 || cost[i * n + j] < best)) best = cost[i * n + j], bi = i, bj = j;
        }
        if (best > 64 * 64 && left <= std::size_t(maxCount)) break;
        rects[bi] = unite(rects[bi], rects[bj]);
        alive[bj] = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (!alive[k] || k == bi) continue;
            cost[std::min(k, bi) * n + std::max(k, bi)] = waste(rects[k], rects[bi]);
        }
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (alive[i]) rects[out++] = rects[i];
    rects.resize(out);
    return rects;
}

bool DamageTracker::diff(std::vector<DamageItem> now, int w, int h, std::vector<DamageRect>& rects,
                         const std::vector<DamageCover>& covers) {
    rects.clear();
    lost_ = 0;
    bool full = !valid_;
    // Each rectangle with what hides it: covers painted after the entry it comes from.
    std::vector<std::size_t> prevAt;  // an entry's place in the last frame's list, or none
    constexpr std::size_t none = std::size_t(-1);
    std::vector<DamageRect> pieces, next;
    auto uncovered = [&](const DamageRect& r, auto after) {
        pieces.assign(1, r);
        for (const DamageCover& c : covers) {
            if (!after(c.item) || pieces.empty() || pieces.size() > kMaxPieces) continue;
            next.clear();
            for (auto& p : pieces) subtractRect(p, c.rect, next);
            pieces.swap(next);
        }
        rects.insert(rects.end(), pieces.begin(), pieces.end());
    };
    if (!full) {
        prevAt.assign(now.size(), none);
        std::unordered_map<const void*, std::size_t> before;
        before.reserve(prev_.size());
        for (std::size_t i = 0; i < prev_.size(); ++i) before.emplace(prev_[i].node, i);
        std::vector<char> seen(prev_.size(), 0);
        std::size_t last = 0;
        bool any = false;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const DamageItem& it = now[i];
            auto later = [i](std::size_t k) { return k > i; };
            auto f = before.find(it.node);
            if (f == before.end()) {
                uncovered(it.rect, later);
                continue;
            }
            const DamageItem& old = prev_[f->second];
            if (any && f->second < last) {  // painted in another order: overlaps may differ
                full = true;
                break;
            }
            any = true;
            last = f->second;
            seen[f->second] = 1;
            prevAt[i] = f->second;
            if (old.signature != it.signature || old.rect != it.rect) {
                uncovered(old.rect, later);
                uncovered(it.rect, later);
            }
        }
        if (!full)
            for (std::size_t i = 0; i < prev_.size(); ++i)
                if (!seen[i]) {
                    // Gone: hidden by covers that were painted after it in the last frame too.
                    uncovered(prev_[i].rect, [&](std::size_t k) { return k < prevAt.size() && prevAt[k] != none && prevAt[k] > i; });
                    lost_ += clipTo(prev_[i].rect, w, h).area();
                }
    }
    prev_ = std::move(now);
    valid_ = true;
    if (full) return false;
    for (auto& r : rects) {
        r = clipTo(r, w, h);
        if (r.area() * 4 > (long long)w * h * 3) return false;  // most of the frame changed
    }
    rects = mergeRects(std::move(rects), 8);
    long long area = 0;
    for (auto& r : rects) area += r.area();
    return area * 4 <= (long long)w * h * 3;  // most of the frame changed: drawing it all is as cheap
}

}  // namespace stage::detail
