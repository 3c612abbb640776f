/*
 * Turns two successive paint lists into a few screen rectangles to redraw. diff looks up each new
 * entry in the stored list by node, gathers the rectangles of the differences, clips them to the
 * frame and has mergeRects join them into eight at most. Each call replaces the stored list, so it
 * is always compared with the call before.
 */
#include "render_damage.h"

#include <algorithm>

namespace stage::detail {

namespace {
DamageRect unite(const DamageRect& a, const DamageRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
DamageRect clipTo(const DamageRect& r, int w, int h) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w), std::min(r.y1, h)};
}
}  // namespace

std::vector<DamageRect> mergeRects(std::vector<DamageRect> rects, int maxCount) {
    // An empty rectangle must go first, since unite would still stretch the box to its corners.
    std::erase_if(rects, [](const DamageRect& r) { return r.empty(); });
    // Two rectangles become one when their union costs little more than both apart.
    bool merged = true;
    // Restarts after each merge because the grown rectangle may now reach ones already passed
    // over; every merge removes one, so it ends.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                DamageRect u = unite(rects[i], rects[j]);
                if (u.area() <= (rects[i].area() + rects[j].area()) * 5 / 4 + 64 * 64) {
                    rects[i] = u;
                    rects.erase(rects.begin() + j);
                    merged = true;
                    break;
                }
            }
        }
    }
    if (int(rects.size()) > maxCount) {
        DamageRect all = rects.front();
        for (auto& r : rects) all = unite(all, r);
        rects = {all};
    }
    return rects;
}

bool DamageTracker::diff(std::vector<DamageItem> now, int w, int h, std::vector<DamageRect>& rects) {
    rects.clear();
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
            // Old list A, B and new list B, A: B gives index 1, then A gives 0, which is lower.
            if (any && f->second < last) {  // painted in another order: overlaps may differ
                full = true;
                break;
            }
            any = true;
            last = f->second;
            seen[f->second] = 1;
            if (old.signature != it.signature || old.rect != it.rect) {
                // The old place needs repainting too, or the moved item would leave its former
                // pixels behind.
                rects.push_back(old.rect);
                rects.push_back(it.rect);
            }
        }
        if (!full)
            for (std::size_t i = 0; i < prev_.size(); ++i)
                if (!seen[i]) rects.push_back(prev_[i].rect);
    }
    prev_ = std::move(now);
    valid_ = true;
    // On false, rects may hold partial, unclipped results.
    if (full) return false;
    // Off-screen rectangles turn empty here, so mergeRects drops them.
    for (auto& r : rects) r = clipTo(r, w, h);
    rects = mergeRects(std::move(rects), 8);
    long long area = 0;
    for (auto& r : rects) area += r.area();
    return area * 2 <= (long long)w * h;  // most of the frame changed: drawing it all is as cheap
}

}  // namespace stage::detail
