#pragma once
// Drawing the tree into CPU images.
#include <memory>
#include <vector>

#include "stage/image.h"
#include "stage/node.h"
#include "stage/stage.h"

namespace stage {

class TextField;

/// Draws a stage into its framebuffer.
///
/// Art, bitmaps, text and shapes are rasterised at the scale and rotation they are shown at and
/// cached; each frame they are composited at whole-pixel positions (a node at x = 10.4 draws at
/// 10). Masked, layered and blended subtrees and cacheAsBitmap nodes are flattened to cached
/// images, refreshed when something inside them changes. Caches are shared by every renderer and
/// by renderToImage, kept under one byte budget (setRasterBudget), and used from one thread only.
/// Art whose scale or rotation is being tweened is drawn from one raster through the rest of its
/// matrix (slightly soft, never one raster per frame) and rasterised sharp once it rests. A group
/// turning or growing as a whole (a rocking pony) is drawn upright into one picture that is
/// composited once; a picture that only turns is turned by shearing rows and columns, which costs
/// a fraction of the compositor's bilinear turn. Nothing under art whose opaque rasters cover the
/// whole frame is drawn.
/// Blend modes: Erase and Alpha act only inside a flattened group (a Layer, a mask, a cached
/// node); elsewhere such a node draws nothing.
class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    /// Draws the whole stage into the framebuffer (cleared to `background`, straight ARGB), at
    /// the stage's quality unless setQuality chose one.
    /// (Empty while drawing into pixels given by setOutputPixels.)
    const Image& render(Stage& stage, std::uint32_t background = 0xFF000000);
    const Image& framebuffer() const;
    void setQuality(Stage::Quality q);
    /// Draws into a framebuffer of this size with the stage scaled by `scale` (a window that is
    /// not stage-sized stays sharp).
    void setOutput(int width, int height, double scale);
    /// Draws straight into pixels the caller owns (a window's own framebuffer: no copy of the
    /// frame, and none of its memory twice): `strideBytes` apart, ARGB32 words, kept as drawn
    /// between frames, valid until the next setOutput or setOutputPixels. The next render draws
    /// all of it. False (nothing changed) for a size or stride cairo cannot draw into.
    bool setOutputPixels(std::uint32_t* pixels, int width, int height, int strideBytes, double scale);
    /// Redraw only what changed since the last frame (on by default).
    void setPartial(bool on);
    /// Rasterises the art of a node that is not on show yet (a screen about to open, a hidden
    /// panel that may open at any moment), as it would be drawn where it is (inside its parent,
    /// if it has one; shown, if it is hidden itself), for at most `budgetMs`; true once all of it is ready,
    /// or once the rest does not fit the budget beside what is on screen and already prepared
    /// (the rest is then drawn when it shows). Prepared pictures are kept before anything else
    /// that is not on screen. `first`: these go before pictures prepared earlier, which may
    /// make room for them (a panel the screen on show may open, before a screen for later).
    bool warm(const Node& node, double budgetMs, bool first = false);
    /// The framebuffer rectangles the last render drew again (all of it when changedAll()).
    const std::vector<Rect>& changed() const;
    bool changedAll() const;
    /// Art drawn soft while its scale or rotation moved has come to rest and will be drawn sharp
    /// again: render the next frames even if nothing on the stage changed.
    bool settling() const;
    /// Drop cached rasters (e.g. after a quality change).
    void clearCaches();
    std::size_t cacheBytes() const;
    /// Of those, the bytes of the shared cache (the rest is held by nodes: text, shapes, groups).
    static std::size_t sharedCacheBytes();

    struct Impl;
private:
    std::unique_ptr<Impl> impl_;
};

/// Bytes that all cached rasters together may hold (32 MB unless set). What is on screen is
/// always kept, even beyond it; then pictures prepared by warm(); everything else goes least
/// recently needed first, so big art far off screen is dropped before what is near the view.
void setRasterBudget(std::size_t bytes);
std::size_t rasterBudget();
/// Of the budget, the bytes that rasters not on screen (prepared by warm(), or drawn before and
/// kept for a screen coming back) may hold beside what is on screen (32 MB unless set): a screen
/// showing few pictures holds few, one showing many keeps the same room beside them.
void setRasterSpare(std::size_t bytes);
std::size_t rasterSpare();

/// Big art is cached as square tiles of this many pixels (0: one raster per art, for tests).
void setArtTileSize(int pixels);

/// Renders one node (with its subtree) into a new image of w x h, with the node's content mapped
/// by `m` (node space to image space) over a `background` fill (straight ARGB, 0 = transparent).
/// The node's own position, visibility and alpha are not applied (m places it), so a hidden node
/// or a mask can be scanned too; its children are drawn as usual.
Image renderToImage(const Node& node, int w, int h, const Matrix& m, std::uint32_t background = 0,
                    Stage::Quality q = Stage::Quality::High);

/// Where a text field's glyphs are painted as it is laid out for drawing, in the field's own
/// space (its box is 0, 0, boxWidth, boxHeight), without the outline; empty for no text. Ink
/// outside the box is cut off when the field is drawn.
Rect textInk(const TextField& field);

}  // namespace stage
