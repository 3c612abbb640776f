#pragma once
// Drawing the tree into CPU images.
#include <memory>

#include "stage/image.h"
#include "stage/node.h"
#include "stage/stage.h"

namespace stage {

/// Draws a stage into its framebuffer. Rasterised art is cached per symbol frame and transform;
/// masked and blended subtrees are flattened to cached images, refreshed when they change.
class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    /// Draws the whole stage into the framebuffer (cleared to `background`).
    const Image& render(Stage& stage, std::uint32_t background = 0xFF000000);
    const Image& framebuffer() const;
    void setQuality(Stage::Quality q);
    /// Drop cached rasters (e.g. after a quality change).
    void clearCaches();
    std::size_t cacheBytes() const;

    struct Impl;
private:
    std::unique_ptr<Impl> impl_;
};

/// Renders one node (with its subtree) into a new image of w x h, with the node's content mapped
/// by `m` (node space to image space) over a `background` fill (0 = transparent).
Image renderToImage(const Node& node, int w, int h, const Matrix& m, std::uint32_t background = 0,
                    Stage::Quality q = Stage::Quality::High);

}  // namespace stage
