#pragma once
// Internal: a picture turned by a small angle, as three shears.
//
// The image compositor turns a picture by sampling it bilinearly at every pixel, through its
// general path: several times slower than anything else drawn in a frame. A turn is also three
// shears (along x, along y, along x again), and each shear moves whole rows or columns by a
// fraction of a pixel, a blend of two neighbours with one weight per row: cheap, and as smooth as
// the bilinear turn. The turned picture is then composited at a whole-pixel offset.
#include <cstdint>

#include "render_raster.h"

namespace stage::detail {

/// Premultiplied ARGB pixels, row after row, in a raster of its own: it counts against the raster
/// budget like any picture.
struct TurnImage {
    int w = 0, h = 0;
    std::uint32_t* px = nullptr;
    RasterPtr store;
    /// False when no raster that big can be made.
    bool resize(int width, int height);
    bool empty() const { return !store; }
};

/// Scratch pictures, kept from one turn to the next; the turned picture ends in `a`.
struct TurnScratch {
    TurnImage quarter, a, b;
};

/// Turns `src` (`w` x `h` premultiplied ARGB, `stride` pixels a row): its pixel grid is placed by
/// device = [cos -sin; sin cos] * (u, v) + (tx, ty), (u, v) being source pixel coordinates. The
/// result goes to `scratch.a`, whose pixel (0, 0) is device pixel (*ox, *oy). Whole quarter turns
/// are done exactly first, so the shears never turn by more than 45 degrees. False for an empty
/// picture, an angle that is not a number, or no room for the scratch pictures.
bool turnPicture(const std::uint32_t* src, int w, int h, int stride, double angle, double tx, double ty,
                 TurnScratch& scratch, int* ox, int* oy);

}  // namespace stage::detail
