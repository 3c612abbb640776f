#pragma once
// Internal: cached rasters. A raster is content drawn once at the linear part of the matrix it is
// shown at; each frame it is composited with an integer-translation blit, which is the fast path
// of the image compositor (a rotated or scaled composite is many times slower).
#include <cairo.h>

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "stage/geom.h"

namespace stage::detail {

/// Bytes held by all live rasters (shared cache and per-node caches together).
std::size_t liveRasterBytes();

struct Raster {
    cairo_surface_t* surf = nullptr;
    int x0 = 0, y0 = 0, w = 0, h = 0;  // device rectangle relative to the snapped origin
    bool opaque = false;               // every pixel fully opaque: may be copied instead of blended
    // A rectangle of it where every pixel is fully opaque (raster pixels; empty when none), found
    // on first asking: whatever lies under it where it is drawn at full strength does not show.
    mutable bool coreKnown = false;
    mutable int core[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
    std::size_t bytes = 0;             // 0 when it wraps pixels owned elsewhere
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster();
};
using RasterPtr = std::shared_ptr<Raster>;

/// A cleared ARGB32 raster covering [x0, x0 + w) x [y0, y0 + h); nullptr when too large.
RasterPtr makeRaster(int x0, int y0, int w, int h);
/// Wraps foreign ARGB32 pixels (not copied, not counted); they must outlive the raster.
RasterPtr wrapPixels(std::uint32_t* px, int w, int h);
/// Scans for full opacity and records it.
void detectOpaque(Raster& r);
/// A big rectangle of fully opaque pixels round the raster's middle (see Raster::core), found once:
/// the widest run of opaque rows through the middle column, grown upwards and downwards while the
/// rectangle gains area. Meant for rasters that are not drawn into again once made.
const int* opaqueCore(const Raster& r);
/// Largest raster side and area we allocate; bigger content is drawn directly.
inline constexpr int kMaxRasterSide = 8192;
inline constexpr double kMaxRasterArea = 4096.0 * 4096.0;

/// Linear part of a matrix, quantised so that float noise does not defeat the cache.
struct LinearKey {
    std::int64_t a = 0, b = 0, c = 0, d = 0;
    static LinearKey of(const Matrix& m);
    bool identity() const;
    friend bool operator==(const LinearKey&, const LinearKey&) = default;
};

struct RasterKey {
    const void* source = nullptr;
    LinearKey lin;
    int quality = 0;
    int flags = 0;
    friend bool operator==(const RasterKey&, const RasterKey&) = default;
};

/// Rasters of shared sources (art, images), kept under a byte budget by what the next moments
/// need rather than by what was drawn once.
///
/// Every full redraw starts a new epoch. What was drawn in the current epoch is on screen and is
/// never dropped; rasters prepared for the screens a child may open next (warmed) are dropped only
/// when nothing else is left; everything else goes least recently needed first, so tiles of big
/// art that scrolled far off screen leave before the tiles next to the view. Entries die with
/// their source: each keeps a weak pointer to it, checked on lookup.
class RasterCache {
public:
    RasterPtr find(const RasterKey& k);
    /// The same without counting as a use (nor dropping what is gone): for looking, not drawing.
    RasterPtr peek(const RasterKey& k) const;
    void put(const RasterKey& k, std::weak_ptr<const void> source, RasterPtr r);
    void clear();
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    /// What is not on screen (prepared, or drawn before) is kept within `bytes` beside what is,
    /// and the budget: a screen of few pictures holds few.
    void setSpare(std::size_t bytes) { spare_ = bytes; }
    std::size_t spare() const { return spare_; }
    std::size_t bytes() const { return bytes_; }

    /// A full redraw begins: what it does not draw again is no longer on screen.
    void newEpoch() {
        ++epoch_;
        shownBefore_ = shown_;
        shown_ = 0;
    }
    /// Lookups and insertions from now on prepare screens not shown yet (until warming(false));
    /// `first`: what is prepared now goes before pictures prepared earlier, which may make room.
    void warming(bool on, bool first = false) {
        warming_ = on;
        warmFirst_ = on && first;
    }
    /// Whether `bytes` more fit without dropping anything on screen or warmed; drops what it may.
    bool makeRoomForWarm(std::size_t bytes);
    /// Makes room for a raster about to be made (what is on screen stays).
    void reserve(std::size_t bytes);
    /// Memory of `bytes` held beside the screen for a while (parsed art files): pictures that
    /// left the screen go until they and it fit the spare room (prepared pictures stay).
    void makeRoomOffScreen(std::size_t bytes) { evict(bytes, false); }
    /// After a frame that looked at everything on screen: pictures that left it go until the
    /// rest fits the room beside the screen (prepared pictures stay).
    void letGoOffScreen() {
        shownBefore_ = shown_;  // the frame is whole: this is what the screen holds
        evict(0, false);
    }

private:
    struct Hash {
        std::size_t operator()(const RasterKey& k) const;
    };
    struct Entry {
        RasterKey key;
        std::weak_ptr<const void> source;
        RasterPtr raster;
        unsigned long long epoch = 0;  // when last drawn or prepared
        bool warm = false;             // prepared for a screen not shown yet, not drawn since
    };
    using Iter = std::list<Entry>::iterator;
    bool onScreen(const Entry& e) const { return e.epoch == epoch_ && !e.warm; }
    void touch(Iter e);
    void drop(Iter e);
    /// Drops entries until `extra` more bytes fit (rasters outside this cache count too);
    /// `warmToo`: warmed entries may go as well. False if it could not make enough room.
    bool evict(std::size_t extra, bool warmToo);
    std::list<Entry> lru_;  // front: most recently needed
    std::unordered_map<RasterKey, Iter, Hash> map_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = std::size_t(32) << 20;
    std::size_t spare_ = std::size_t(32) << 20;
    std::size_t shown_ = 0;        // bytes of the entries on screen in this epoch
    std::size_t shownBefore_ = 0;  // and in the one before (a whole frame is drawn over again)
    unsigned long long epoch_ = 1;
    bool warming_ = false;
    bool warmFirst_ = false;
};

/// The one cache every renderer (and renderToImage) shares; rendering happens on one thread.
RasterCache& sharedRasters();

}  // namespace stage::detail
