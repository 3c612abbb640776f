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

/// Rasters of shared sources (art, images), least recently used evicted past a byte budget.
/// Entries die with their source: each keeps a weak pointer to it, checked on lookup.
class RasterCache {
public:
    RasterPtr find(const RasterKey& k);
    void put(const RasterKey& k, std::weak_ptr<const void> source, RasterPtr r);
    void clear();
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t bytes() const { return bytes_; }

private:
    struct Hash {
        std::size_t operator()(const RasterKey& k) const;
    };
    struct Entry {
        RasterKey key;
        std::weak_ptr<const void> source;
        RasterPtr raster;
    };
    void evict();
    std::list<Entry> lru_;  // front: most recent
    std::unordered_map<RasterKey, std::list<Entry>::iterator, Hash> map_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = std::size_t(256) << 20;
};

/// The one cache every renderer (and renderToImage) shares; rendering happens on one thread.
RasterCache& sharedRasters();

}  // namespace stage::detail
