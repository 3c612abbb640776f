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
}  // namespace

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

bool DamageTracker::diff(std::vector<DamageItem> now, int w, int h, std::vector<DamageRect>& rects) {
    rects.clear();
    lost_ = 0;
    bool full = !valid_;
    if (!full) {
        std::unordered_map<const void*, std::size_t> before;
        before.reserve(prev_.size());
        for (std::size_t i = 0; i < prev_.size(); ++i) before.emplace(prev_[i].node, i);
        std::vector<char> seen(prev_.size(), 0);
        std::size_t last = 0;
        bool any = false;
        for (auto& it : now) {
            auto f = before.find(it.node);
            if (f == before.end()) {
                rects.push_back(it.rect);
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
            if (old.signature != it.signature || old.rect != it.rect) {
                rects.push_back(old.rect);
                rects.push_back(it.rect);
            }
        }
        if (!full)
            for (std::size_t i = 0; i < prev_.size(); ++i)
                if (!seen[i]) {
                    rects.push_back(prev_[i].rect);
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
