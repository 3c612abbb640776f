#pragma once
// Internal: SVG art as parsed by librsvg, shared by the renderer and the hit tests.
#include <cairo.h>

#include "stage/content.h"

namespace stage::detail {

/// Draws the art with the context's current matrix, the art's origin at (0, 0). Quiet no-op for
/// art not made by loadSvg.
void drawArt(const ArtSource& art, cairo_t* cr);
/// Opacity (0..255) of the art rasterised at its authored size at a point relative to its origin.
int artAlphaAt(const ArtSource& art, Point p);

}  // namespace stage::detail
