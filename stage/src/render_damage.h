#pragma once
// Damage tracking: what changed on screen between two frames.
//
// Each frame the renderer lists what it will draw (one entry per piece of content or flattened
// group, in paint order, with a signature of everything that affects its pixels and its screen
// rectangle). Comparing the list with the last frame's gives the rectangles that must be drawn
// again: where an entry changed, appeared or went away. A change of paint order redraws all.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stage::detail {

struct DamageRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    friend bool operator==(const DamageRect&, const DamageRect&) = default;
};

struct DamageItem {
    const void* node = nullptr;
    std::uint64_t signature = 0;
    DamageRect rect;
};

/// Where an entry of the list (by its place in paint order) paints every pixel fully opaque: a
/// change under it there, by anything painted before it, does not show.
struct DamageCover {
    std::size_t item = 0;
    DamageRect rect;
};

class DamageTracker {
public:
    /// Compares this frame's list with the last one. Returns false when the whole frame must be
    /// drawn (first frame, order changed, or too much changed); otherwise `rects` holds the
    /// merged rectangles to draw again (possibly none). What changed under a cover (painted before
    /// it) is not drawn again where the cover hides it.
    bool diff(std::vector<DamageItem> now, int w, int h, std::vector<DamageRect>& rects,
              const std::vector<DamageCover>& covers = {});
    void reset() { prev_.clear(); valid_ = false; }
    /// Pixels of what the last diff found gone since the frame before (nodes removed or hidden):
    /// pictures they drew may be off screen now.
    long long lostArea() const { return lost_; }

private:
    std::vector<DamageItem> prev_;
    bool valid_ = false;
    long long lost_ = 0;
};

/// The parts of `r` outside `cut`, added to `out` (none to four, not overlapping; `r` itself when
/// they do not meet).
void subtractRect(const DamageRect& r, const DamageRect& cut, std::vector<DamageRect>& out);

/// Merges overlapping or nearby rectangles, then the pairs that waste least until at most
/// `maxCount` are left; very many become their bounding box.
std::vector<DamageRect> mergeRects(std::vector<DamageRect> rects, int maxCount);

}  // namespace stage::detail
