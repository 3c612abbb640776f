#pragma once
// The paint step: strokes 130 px thick with round ends, in the colour of the step's swatch, either
// wipe the object layer away (erase) or lay it on (reveal); the step is done when the strokes
// cover the artist's target area up to the step's tolerance.
//
// Coverage is counted per stroke segment instead of scanning a render of the whole canvas on every
// pointer move. A target pixel counts as covered once the strokes, rendered over white, give it
// exactly the paint colour. Adding a segment can only change pixels inside its own footprint, so
// each update looks only at the still-uncovered target pixels there: those wholly inside the new
// stroke match at once, and the soft-edge ones are read from a render of the stroke shape clipped
// to their box (the renderer draws only the appended segment onto its cached raster of the shape,
// so soft edges of overlapping strokes add up exactly as in a render of the whole shape). The
// remaining count after each update is the count a full render would give, while the work per
// update shrinks as the target fills.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/services.h"
#include "grooming/step_tool.h"
#include "stage/clip.h"
#include "stage/content.h"
#include "stage/image.h"
#include "stage/stage.h"

namespace glimmer {

/// Uncovered target pixels of a W x H canvas, and the stroke shape that covers them.
class Coverage {
public:
    static constexpr double kThickness = 130;

    Coverage();
    /// Target pixels are the exactly black ones of `target` (rendered over opaque white).
    void setTarget(const stage::Image& target);
    /// The same, a band of rows at a time: a canvas of w x h with no target yet, then the rows
    /// from y0 on, rendered the same way (the whole canvas is never held as one picture).
    void beginTarget(int w, int h);
    void addTargetRows(const stage::Image& rows, int y0);
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    std::uint32_t color() const { return color_; }
    int total() const { return total_; }
    int remaining() const { return remaining_; }
    bool uncovered(int x, int y) const { return mask_[std::size_t(y) * w_ + x] != 0; }
    /// The strokes so far (the shape shown in the stroke layer).
    const std::shared_ptr<stage::Shape>& strokes() const { return strokes_; }
    /// Starts a new, empty stroke shape (the target stays).
    void newStrokes();
    /// Adds the stroke segment a -> b to the shape and updates the count; returns the count left.
    /// A zero-length segment adds nothing.
    int addSegment(stage::Point a, stage::Point b);
    /// The same for a line through the points of `path` (one stroke, round joins).
    int addPath(const std::vector<stage::Point>& path);

private:
    int w_ = 0, h_ = 0;
    std::vector<std::uint8_t> mask_;
    int total_ = 0, remaining_ = 0;
    std::uint32_t color_ = 0;
    std::shared_ptr<stage::Shape> strokes_;
};

/// The pieces of a stroke from `from` to `to` (both included) when the finger came to `from` from
/// `before`: a curve through the samples, straight when the pieces would be few.
std::vector<stage::Point> strokePath(stage::Point before, stage::Point from, stage::Point to);

/// The paint kind of step (tool node drawTool_<n>), run by the step engine through StepHost.
class PaintTool : public StepTool {
public:
    explicit PaintTool(StepHost& host);
    ~PaintTool() override;

    void begin(int step, stage::Clip& tool) override { setUpDrawAction(step, &tool); }
    /// Set-up of paint step n with its tool.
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
    void detach() override;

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
    stage::Point pointerLocal() const;
    stage::Clip& activity() const { return host_.activity(); }
    const PaintSettings& settings() const { return host_.careSettings().paint; }

    Coverage cover_;
    int step_ = 0;
    bool reveal_ = false;
    bool stroking_ = false;
    bool wiredDown_ = false;
    bool wiredUp_ = false;
    stage::Ref<stage::Clip> tool_;
    stage::Ref<stage::Node> obj_, layer_, hitZone_;
    stage::Point before_;               // the pointer sample before (_oldX, _oldY)
    stage::Node* upSurface_ = nullptr;  // the activity or the stage root: both outlive this
    Sound sound_;
};

}  // namespace glimmer
