// What a tick runs for: every EnterFrame listener and playing clip on the stage, in tree order,
// outside held subtrees. The stage remembers where they are between ticks; these cases change
// the tree, the holds, the listeners and the clips between ticks in every way that can add,
// drop or reorder one, and the next tick must see the change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "box.h"
#include "stage/clip.h"
#include "stage/stage.h"

using namespace stage;

namespace {

std::shared_ptr<Timeline> frames(int n, bool stopped) {
    auto tl = std::make_shared<Timeline>();
    tl->totalFrames = n;
    tl->stopped = stopped;
    return tl;
}

struct Scene {
    Stage st;
    std::vector<std::string> ran;  // EnterFrame listeners that ran in the last tick, in order
    std::shared_ptr<Box> a = box("a", 0, 0), b = box("b", 0, 0), c = box("c", 0, 0), spare = box("spare", 0, 0);
    std::shared_ptr<Clip> clip = std::make_shared<Clip>(frames(10, true));
    Scene() {
        a->addChild(b);               // root: a (b), c, clip
        st.root().addChild(a);
        st.root().addChild(c);
        st.root().addChild(clip);
        listen(*a);
        listen(*c);
    }
    void listen(Node& n) {
        std::string name = n.name();
        n.onAny(Ev::EnterFrame, [this, name](Event&) { ran.push_back(name); });
    }
    void tick() {
        ran.clear();
        st.tick();
    }
};

}  // namespace

TEST(Tick, AChangeBetweenTicksIsSeenByTheNextTick) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::vector<std::string> ran;
        int clipFrame;  // the clip's frame after the tick
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](Scene&) {}, {"a", "c"}, 1},
        {"a listener added to a node already there", [](Scene& s) { s.listen(*s.b); }, {"a", "b", "c"}, 1},
        {"a listener removed", [](Scene& s) { s.a->removeAllListeners(); }, {"c"}, 1},
        {"a listening node added between two",
         [](Scene& s) {
             s.listen(*s.spare);
             s.st.root().addChildAt(s.spare, 1);
         },
         {"a", "spare", "c"}, 1},
        {"a listening node added inside one off the stage, then that one added",
         [](Scene& s) {
             auto holder = box("holder", 0, 0);
             s.listen(*s.spare);
             holder->addChild(s.spare);
             s.st.root().addChild(holder);
         },
         {"a", "c", "spare"}, 1},
        {"a listening node removed", [](Scene& s) { s.c->removeFromParent(); }, {"a"}, 1},
        {"two listening nodes change places", [](Scene& s) { s.st.root().setChildIndex(s.c.get(), 0); }, {"c", "a"}, 1},
        {"a subtree held", [](Scene& s) { s.a->setHeld(true); }, {"c"}, 1},
        {"a node inside a held subtree gets time of its own",
         [](Scene& s) {
             s.listen(*s.b);
             s.a->setHeld(true);
             s.st.tick();
             s.b->setOwnTime(true);
         },
         {"b", "c"}, 1},
        {"a stopped clip played", [](Scene& s) { s.clip->play(); }, {"a", "c"}, 2},
        {"a stopped clip sent to play from a frame", [](Scene& s) { s.clip->gotoAndPlay(4); }, {"a", "c"}, 5},
        {"a playing clip stopped",
         [](Scene& s) {
             s.clip->play();
             s.st.tick();
             s.clip->stop();
         },
         {"a", "c"}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Scene s;
        for (int i = 0; i < 3; ++i) s.tick();
        k.change(s);
        s.tick();
        EXPECT_EQ(s.ran, k.ran);
        EXPECT_EQ(s.clip->currentFrame(), k.clipFrame);
    }
}

TEST(Tick, AClipAddedWhilePlayingAdvancesFromTheTickAfter) {
    Scene s;
    for (int i = 0; i < 3; ++i) s.tick();
    auto late = std::make_shared<Clip>(frames(5, false));
    s.st.root().addChild(late);
    s.tick();
    EXPECT_EQ(late->currentFrame(), 2);
    s.tick();
    EXPECT_EQ(late->currentFrame(), 3);
    late->removeFromParent();
    s.tick();
    EXPECT_EQ(late->currentFrame(), 3) << "off the stage a clip stands still";
}
