#pragma once
// Nodes that draw something themselves: vector shapes, bitmaps, text fields and SVG art.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/image.h"
#include "stage/node.h"

namespace stage {

/// Vector drawing recorded as commands (drawn by the renderer). Lines are stroked with round
/// caps and joins when asked; fills use the non-zero rule.
class Shape : public Node {
public:
    Kind kind() const override { return Kind::Shape; }
    enum class Caps { Round, None, Square };
    struct Cmd {
        enum Op { LineStyle, BeginFill, EndFill, MoveTo, LineTo, Rect, RoundRect, Circle, Ellipse } op;
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        std::uint32_t color = 0;   // straight ARGB
        Caps caps = Caps::Round;
    };
    void clear();
    /// thickness 0 turns strokes off.
    void lineStyle(double thickness, std::uint32_t rgb, double alpha = 1, Caps caps = Caps::Round);
    void beginFill(std::uint32_t rgb, double alpha = 1);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);
    const std::vector<Cmd>& commands() const { return cmds_; }
    Rect contentBounds() const override;
    bool hitContent(Point local) const override;
    /// Bumps on every change. When only commands were appended since a renderer last looked,
    /// revision and commands().size() grew by the same amount (clear() bumps it once more), so
    /// the renderer can draw just the new commands.
    std::size_t revision() const { return revision_; }

private:
    void push(Cmd c);
    void extend(double x, double y, double pad);
    std::vector<Cmd> cmds_;
    std::size_t revision_ = 0;
    Rect bounds_;
    bool hasBounds_ = false;
    double lineWidth_ = 0;
    Point pen_;
};

class Bitmap : public Node {
public:
    Bitmap() = default;
    explicit Bitmap(ImagePtr img) : image_(std::move(img)) {}
    Kind kind() const override { return Kind::Bitmap; }
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr img);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);
    Rect contentBounds() const override;
    bool hitContent(Point local) const override;
    /// Bumps whenever what the bitmap draws changes.
    std::size_t revision() const { return revision_; }

private:
    ImagePtr image_;
    bool smoothing_ = true;
    std::size_t revision_ = 0;
};

enum class Align { Left, Center, Right };

struct TextFormat {
    std::string font = "Comic Neue";
    double size = 24;
    std::uint32_t color = 0xFF5A3A1E;    // straight ARGB
    bool bold = false;
    Align align = Align::Left;
    double outline = 0;                  // outline width in px (0: none)
    std::uint32_t outlineColor = 0xFF5A3A1E;
    bool fit = false;                    // a line too wide for the box is drawn smaller to fit it
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

/// A text box of fixed size; text is laid out with Pango inside it.
class TextField : public Node {
public:
    Kind kind() const override { return Kind::Text; }
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextFormat& format() const { return fmt_; }
    void setFormat(TextFormat f);
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    void setBox(double w, double h);
    bool wordWrap() const { return wrap_; }
    void setWordWrap(bool w);
    Rect contentBounds() const override { return {0, 0, w_, h_}; }
    bool hitContent(Point local) const override { return contentBounds().contains(local); }
    /// Bumps whenever the text, format, box or wrapping changes (the renderer re-lays out then).
    std::size_t revision() const { return revision_; }

private:
    std::string text_;
    TextFormat fmt_;
    double w_ = 100, h_ = 30;
    bool wrap_ = false;
    std::size_t revision_ = 0;
};

/// Parsed SVG art: a whole document or one element of it (by id). Opaque; made by loadSvg.
class ArtSource {
public:
    virtual ~ArtSource() = default;
    /// Bounds of the art in its own units (document pixels), relative to the art's origin.
    virtual Rect bounds() const = 0;
    virtual const std::string& id() const = 0;
};
using ArtPtr = std::shared_ptr<const ArtSource>;

/// Loads SVG text. `elementId` empty: the whole document. `origin` is the point of the document
/// that becomes the node's (0, 0). Returns nullptr (and logs once) when the file or id is bad.
ArtPtr loadSvg(const std::string& path, const std::string& elementId = {}, Point origin = {});
/// Like loadSvg, but the file is read when the art is first drawn, measured or hit-tested, so a
/// program can show its first picture before reading art it does not need yet. A bad file or id
/// then logs once and the art stays empty.
ArtPtr deferSvg(const std::string& path, const std::string& elementId = {}, Point origin = {});
ArtPtr loadSvgText(const std::string& svgText, const std::string& key, const std::string& elementId = {},
                   Point origin = {});
/// Bytes of SVG text of the art files held parsed now (parsed, a file takes about twenty times
/// its text). Files are let go when idle or when more than about half a megabyte of text is held
/// beyond what was drawn in the last half second, and read again when they must be drawn.
std::size_t parsedArtTextBytes();

/// Draws SVG art, re-rasterised at the scale and rotation it is shown at (cached).
class Art : public Node {
public:
    Art() = default;
    explicit Art(ArtPtr a) : art_(std::move(a)) {}
    Kind kind() const override { return Kind::Art; }
    const ArtPtr& art() const { return art_; }
    Rect contentBounds() const override;
    /// True where the art, rasterised at its authored size, has a pixel that is not transparent.
    bool hitContent(Point local) const override;
    std::size_t revision() const { return revision_; }

private:
    ArtPtr art_;
    std::size_t revision_ = 0;
};

}  // namespace stage
