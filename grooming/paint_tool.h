#pragma once
// The paint step: strokes 130 px thick with round ends, in the colour of the step's swatch, either
// wipe the object layer away (erase) or lay it on (reveal); the step is done when the strokes
// cover the artist's target area up to the step's tolerance.
//
// Coverage is counted per stroke segment instead of re-rendering the whole stroke shape on every
// pointer move. A target pixel counts as covered once the strokes, rendered over white, give it
// exactly the paint colour. Adding a segment can only change pixels inside its own footprint, so
// each update re-renders just the still-uncovered target pixels of that footprint, together with
// the earlier segments that reach them (soft edges of overlapping strokes add up exactly as in a
// render of the whole shape). The remaining count after each update is therefore the count a full
// render would give, while the work per update shrinks as the target fills.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/content.h"
#include "stage/image.h"
#include "stage/stage.h"

namespace platform {
class Channel;
}

namespace glimmer {

class CareToolEngine;

/// Uncovered target pixels of a W x H canvas, and the strokes so far.
class Coverage {
public:
    static constexpr double kThickness = 130;

    /// Target pixels are the exactly black ones of `target` (rendered over opaque white).
    void setTarget(const stage::Image& target);
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    std::uint32_t color() const { return color_; }
    int total() const { return total_; }
    int remaining() const { return remaining_; }
    bool uncovered(int x, int y) const { return mask_[std::size_t(y) * w_ + x] != 0; }
    /// Adds the stroke segment a -> b and updates the count; returns the remaining count.
    int addSegment(stage::Point a, stage::Point b);
    /// Forgets the strokes (the target stays).
    void clearStrokes() { segs_.clear(); }

private:
    struct Seg {
        stage::Point a, b;
        stage::Rect reach;  // every pixel the stroke can touch, soft edge included
    };
    int w_ = 0, h_ = 0;
    std::vector<std::uint8_t> mask_;
    int total_ = 0, remaining_ = 0;
    std::uint32_t color_ = 0;
    std::vector<Seg> segs_;
};

class PaintTool : public stage::Object {
public:
    explicit PaintTool(CareToolEngine& engine);
    ~PaintTool() override;

    /// Set-up of paint step n with its tool (called from the engine's step set-up).
    void setUpDrawAction(int step, stage::Clip* tool);
    void startColorMove();
    void startDrawColor(stage::Event& e);
    void drawColor();
    void stopDrawColor();
    void updateMask2();
    void setToolAnim();
    void stopToolAnim();
    void startSound();
    void resetSount();
    /// Detaches every handler of the current paint step.
    void detach();

    // --- paint state ----------------------------------------------------------------------------
    std::uint32_t _color = 0;
    int totalPixels = 0;
    int diffVal = 0;
    double _oldX = 0, _oldY = 0;
    int updateMaskCount = 0;
    bool soundIsPlaying = false;
    stage::Ref<stage::Shape> clip;

    int remaining() const { return cover_.remaining(); }
    const Coverage& coverage() const { return cover_; }
    bool stroking() const { return stroking_; }
    bool reveal() const { return reveal_; }
    stage::Node* object() const { return obj_.get(); }
    stage::Node* strokeLayer() const { return layer_.get(); }

private:
    void completePaint();
    void tick();
    void moved(stage::Event& e);
    stage::Node* pointerSurface() const;
    stage::Point pointerLocal() const;

    CareToolEngine& e_;
    Coverage cover_;
    int step_ = 0;
    bool reveal_ = false;
    bool stroking_ = false;
    bool wiredDown_ = false;
    bool wiredUp_ = false;
    stage::Ref<stage::Clip> tool_;
    stage::Ref<stage::Node> obj_, layer_, hitZone_;
    stage::Ref<stage::Node> upSurface_;
    std::shared_ptr<platform::Channel> sound_;
};

}  // namespace glimmer
