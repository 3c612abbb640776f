#pragma once
// The help panel: fourteen picture pages, one per thing to do, on a strip that the finger swipes
// and that snaps to a page when let go.
//
// The swipe, tick by tick:
//   down in the window   the strip stops gliding and follows the pointer sideways; the pointer's
//                        x and the time are both samples
//   each tick            the newer sample becomes the older, the newer is taken now
//   release (anywhere)   speed = (x now - older x) / (time since the older sample), in px/s;
//                        a zero or negative time gives speed 0
//                        page i - 1 if i > 0 and (speed > 20 or the strip lies past half a page
//                        to the right), else page i + 1 if i < 13 and (speed < -20 or past half
//                        a page to the left), else page i; the strip glides there in 0.7 s
// So a flick turns one page, a slow short drag springs back, and a swipe never turns two. A tap
// that turns nothing is answered: the page's hand taps its button again, with the button sound.
// The release is heard at the stage, so a finger let go outside the panel (or the window) ends
// the swipe as well.
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/geom.h"

namespace glimmer {

class HelpPanel : public stage::Clip {
public:
    static constexpr int kPages = 14;
    static constexpr double kPageWidth = 749;
    /// The window the pages are seen through (panel coordinates).
    static constexpr stage::Rect kWindow{250, 215, 749, 355};
    static constexpr double kFlickSpeed = 20;  // px/s
    static constexpr double kSnapSeconds = 0.7;
    /// A press and release closer than this (px) is a tap on the page, not a swipe.
    static constexpr double kTapSlop = 8;

    HelpPanel();
    static std::vector<std::string> contract();

    int page() const { return page_; }
    /// Shows a page at once (without the glide).
    void showPage(int i);
    /// The speed a release now would be given (px/s), from the older sample.
    double releaseSpeed() const;
    bool swiping() const { return swiping_; }

private:
    struct Sample {
        double x = 0;
        double ms = 0;
    };
    void startSwipe(stage::Event& e);
    void followPointer();
    void takeSample();
    void endSwipe();
    void watchShown();
    double pointerX() const;
    void animatePage(int i, bool on);
    stage::Node* container() const;

    int page_ = 0;
    bool swiping_ = false;
    bool shown_ = false;
    double grabOffset_ = 0;
    double pressX_ = 0;
    Sample newer_, older_;
};

}  // namespace glimmer
