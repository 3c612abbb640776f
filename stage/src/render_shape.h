#pragma once
// Internal: replays Shape commands as Cairo paths. Used for drawing and for hit tests, so both
// agree on what a shape covers.
#include <cairo.h>

#include <functional>
#include <span>

#include "stage/content.h"

namespace stage::detail {

/// Pen and style between commands; lets a renderer continue where it stopped.
struct ShapePen {
    double width = 0;               // 0: no stroke
    std::uint32_t stroke = 0;       // straight ARGB
    Shape::Caps caps = Shape::Caps::Round;
    bool filling = false;
    std::uint32_t fill = 0;         // straight ARGB
    Point pen;
    bool hasPen = false;
};

/// Called with the current path set on `cr` whenever it is complete (before a style change and at
/// the end). Returns true to stop replaying.
using ShapeFlush = std::function<bool(cairo_t* cr, const ShapePen& pen)>;

/// Replays commands onto cr's path, calling flush at each point a real drawing would paint.
/// Returns true if a flush asked to stop.
bool replayShape(cairo_t* cr, std::span<const Shape::Cmd> cmds, ShapePen& pen, const ShapeFlush& flush);

/// A flush that paints: fill under stroke, round joins.
bool paintFlush(cairo_t* cr, const ShapePen& pen);

}  // namespace stage::detail
