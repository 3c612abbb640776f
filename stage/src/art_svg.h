#pragma once
// Internal: SVG art as parsed by librsvg, shared by the renderer and the hit tests.
#include <cairo.h>

#include "stage/content.h"

namespace stage::detail {

/// Draws the art with the context's current matrix, the art's origin at (0, 0). Quiet no-op for
/// art not made by loadSvg.
void drawArt(const ArtSource& art, cairo_t* cr);
/// The renderer's clock (frames drawn), and letting go of parsed files none of whose art was
/// drawn for `idle` frames (their art keeps its bounds and reads the file again when it must be
/// drawn), and of hit masks no hit test asked for in that time (built again on the next test).
void setArtTime(unsigned long long now);
void releaseIdleArt(unsigned long long idle);
/// Only the parsed files (not the hit masks) none of whose art was drawn for `idle` frames;
/// with `warmedOnly`, only those read and drawn since only to prepare screens not on show.
void releaseIdleDocuments(unsigned long long idle, bool warmedOnly);
/// Art drawn from now on until told otherwise prepares a screen not on show yet.
void setArtWarming(bool on);
/// Opacity (0..255) of the art rasterised at its authored size at a point relative to its origin.
int artAlphaAt(const ArtSource& art, Point p);

}  // namespace stage::detail
