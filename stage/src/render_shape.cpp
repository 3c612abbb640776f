/*
 * Turns a list of shape commands into Cairo paths and hands each finished path to a flush
 * callback, which decides what to do with it. Path commands pile up on the context until a style
 * change, the end of a fill or the end of the list; the path is then flushed under the style still
 * held in the pen, and cleared. Since that pen belongs to the caller, style and position carry
 * over from one replay to the next.
 */
#include "render_shape.h"

#include <cmath>

namespace stage::detail {
namespace {

// Cairo takes straight alpha here, so nothing is premultiplied: 0x80FF0000 gives red 1.0 at alpha
// 128/255.
void setColor(cairo_t* cr, std::uint32_t c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

void applyStroke(cairo_t* cr, const ShapePen& p) {
    cairo_set_line_width(cr, p.width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (p.caps) {
        case Shape::Caps::Round: cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); break;
        case Shape::Caps::None: cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT); break;
        case Shape::Caps::Square: cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE); break;
    }
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_new_sub_path(cr);
    // The path survives the restore but the scale does not, so a later stroke keeps an even width
    // round the ellipse.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Corners can't overlap: a 10 by 40 box asked for radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

bool paintFlush(cairo_t* cr, const ShapePen& p) {
    if (p.filling && (p.fill >> 24)) {
        setColor(cr, p.fill);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // Preserving the path lets the stroke below follow the same outline; replayShape clears it
        // afterwards.
        cairo_fill_preserve(cr);
    }
    if (p.width > 0 && (p.stroke >> 24)) {
        applyStroke(cr, p);
        setColor(cr, p.stroke);
        cairo_stroke_preserve(cr);
    }
    return false;
}

bool replayShape(cairo_t* cr, std::span<const Shape::Cmd> cmds, ShapePen& p, const ShapeFlush& flush) {
    auto done = [&] {
        // With a fill open, flush may be called on an empty path.
        bool stop = cairo_has_current_point(cr) || p.filling ? flush(cr, p) : false;
        cairo_new_path(cr);
        return stop;
    };
    auto ensurePen = [&] {
        // After a flush the path is empty, so a line resumes from the remembered pen position.
        if (!cairo_has_current_point(cr)) cairo_move_to(cr, p.pen.x, p.pen.y);
    };
    cairo_new_path(cr);
    for (const Shape::Cmd& c : cmds) {
        switch (c.op) {
            case Shape::Cmd::LineStyle:
                if (done()) return true;
                p.width = c.a;
                p.stroke = c.color;
                p.caps = c.caps;
                break;
            case Shape::Cmd::BeginFill:
                if (done()) return true;
                p.filling = true;
                p.fill = c.color;
                break;
            case Shape::Cmd::EndFill:
                if (p.filling && done()) return true;
                // Cleared only after the flush, which reads it to decide whether to fill.
                p.filling = false;
                break;
            case Shape::Cmd::MoveTo:
                cairo_move_to(cr, c.a, c.b);
                p.pen = {c.a, c.b};
                p.hasPen = true;
                break;
            case Shape::Cmd::LineTo:
                ensurePen();
                cairo_line_to(cr, c.a, c.b);
                p.pen = {c.a, c.b};
                break;
            case Shape::Cmd::Rect:
                cairo_rectangle(cr, c.a, c.b, c.c, c.d);
                break;
            case Shape::Cmd::RoundRect:
                roundRect(cr, c.a, c.b, c.c, c.d, c.e);
                break;
            case Shape::Cmd::Circle:
                ellipse(cr, c.a, c.b, c.c, c.c);
                break;
            case Shape::Cmd::Ellipse:
                // The command holds a corner and size: 10, 20, 40, 30 becomes centre 30, 35 with
                // radii 20 and 15.
                ellipse(cr, c.a + c.c / 2, c.b + c.d / 2, c.c / 2, c.d / 2);
                break;
        }
    }
    return done();
}

}  // namespace stage::detail
