/*
 * Checks how a Clip turns a Timeline into children, frame scripts and a current frame. The cases
 * describe a timeline, hand it to a clip, then move that clip with a goto or by ticking a stage it
 * hangs under. A goto has taken full effect when it returns, so several cases use a bare clip
 * without any Stage. Identity is judged by node address, so it matters in those cases who still
 * holds a node when the timeline drops or remakes it.
 */
#include <gtest/gtest.h>

#include "box.h"
#include "stage/clip.h"
#include "stage/stage.h"

using namespace stage;

namespace {

std::shared_ptr<Timeline> timeline(int frames, bool stopped = false) {
    auto tl = std::make_shared<Timeline>();
    tl->totalFrames = frames;
    tl->stopped = stopped;
    return tl;
}

// Both ends of the span count, so 3 to 3 means one frame. Entries stack in the order they are
// added, the first at the bottom, and two may share a name when their spans do not meet.
void child(Timeline& tl, const char* name, int from, int to) {
    ChildDef s;
    s.name = name;
    s.from = from;
    s.to = to;
    s.make = [] { return std::make_shared<Box>(); };
    tl.children.push_back(s);
}

struct Probe : Clip {
    bool sawChildInCtor = false;
    // The base part is finished before this body runs, so the lookup succeeds only if frame 1 was
    // populated by then. No timeline is passed to the base here; it has to arrive through
    // makeClip.
    Probe() { sawChildInCtor = getChildByName("a") != nullptr; }
};

}  // namespace

TEST(Timeline, SpanningChildrenKeepIdentityAndRecreatedOnesAreNew) {
    auto tl = timeline(10, true);
    child(*tl, "a", 1, 10);   // spans everything
    child(*tl, "b", 1, 3);    // ends at 3
    child(*tl, "b", 6, 10);   // a new "b" from 6
    Stage st;
    auto c = std::make_shared<Clip>(tl);
    st.root().addChild(c);
    Node* a = c->getChildByName("a");
    Node* b = c->getChildByName("b");
    a->setX(42);  // state set by code survives frame changes
    c->gotoAndStop(5);
    EXPECT_EQ(c->getChildByName("a"), a);
    EXPECT_EQ(a->x(), 42);
    EXPECT_EQ(c->getChildByName("b"), nullptr);
    c->gotoAndStop(7);
    ASSERT_NE(c->getChildByName("b"), nullptr);
    // This handle does not keep the node alive and tests false once it is freed. Going from 7 to 2
    // leaves the span 6 to 10 and enters 1 to 3, so the b found afterwards comes from the first
    // entry.
    auto b2 = c->getChildByName("b")->ref();
    c->gotoAndStop(2);
    EXPECT_FALSE(b2) << "the later b is gone when its span is left";
    EXPECT_NE(c->getChildByName("b"), nullptr);
    (void)b;
}

TEST(Timeline, DepthFollowsLayersAndCodeChildrenStayOnTop) {
    auto tl = timeline(3, true);
    child(*tl, "bottom", 1, 3);
    child(*tl, "middle", 2, 3);
    child(*tl, "top", 1, 3);
    auto c = std::make_shared<Clip>(tl);
    auto mine = std::make_shared<Node>();
    mine->setName("mine");
    // Added on frame 1, while "middle" does not exist yet. Frame 2 must therefore slot "middle" in
    // below "top" instead of appending it after "mine".
    c->addChild(mine);
    c->gotoAndStop(2);
    std::vector<std::string> order;
    for (auto& k : c->children()) order.push_back(k->name());
    EXPECT_EQ(order, (std::vector<std::string>{"bottom", "middle", "top", "mine"}));
}

TEST(Timeline, GotoIsSynchronousAndLabelsWork) {
    auto tl = timeline(5, true);
    tl->labels = {{3, "three"}};
    child(*tl, "x", 3, 3);
    Clip c(tl);
    EXPECT_TRUE(c.gotoAndStop("three"));
    EXPECT_EQ(c.currentFrame(), 3);
    EXPECT_NE(c.getChildByName("x"), nullptr);
    EXPECT_FALSE(c.gotoAndStop("missing"));
    EXPECT_EQ(c.currentFrame(), 3) << "a missing label is ignored";
    // Frame 4 carries no label: currentLabel looks back to the one on frame 3, currentFrameLabel
    // answers for the exact frame.
    c.gotoAndStop(4);
    EXPECT_EQ(c.currentLabel(), "three");
    EXPECT_EQ(c.currentFrameLabel(), "");
    // A frame past the end lands on the last one, here 5.
    c.gotoAndStop(99);
    EXPECT_EQ(c.currentFrame(), 5);
}

TEST(Timeline, PlaysByDefaultLoopsAndRunsFrameScriptsOnEveryEntry) {
    Stage st;
    auto c = std::make_shared<Clip>(timeline(3));
    st.root().addChild(c);
    std::vector<int> entered;
    // The clip already stands on frame 1, so that script first runs when play wraps round: four
    // ticks enter 2, 3, 1, 2.
    for (int f = 1; f <= 3; ++f) c->addFrameScript(f, [&, f] { entered.push_back(f); });
    EXPECT_TRUE(c->isPlaying());
    for (int i = 0; i < 4; ++i) st.tick();
    EXPECT_EQ(entered, (std::vector<int>{2, 3, 1, 2}));
    c->gotoAndStop(3);
    EXPECT_EQ(entered.back(), 3) << "goto runs the script too";
    st.tick();
    EXPECT_EQ(c->currentFrame(), 3);
    // With a single frame there is nothing to play, even though the timeline is not marked
    // stopped.
    auto one = std::make_shared<Clip>(timeline(1));
    EXPECT_FALSE(one->isPlaying());
}

TEST(Timeline, ForwardingScriptMovesAtOnceAndTheRestOfItStillRuns) {
    auto tl = timeline(20, true);
    child(*tl, "screen19", 19, 19);
    Clip c(tl);
    bool after = false;
    c.addFrameScript(12, [&] {
        c.gotoAndStop(19);
        after = true;
    });
    // The script on 12 jumps to 19 while this call is still under way. When control comes back
    // here, the outer goto must not put frame 12 or its children back.
    c.gotoAndStop(12);
    EXPECT_EQ(c.currentFrame(), 19);
    EXPECT_TRUE(after);
    EXPECT_NE(c.getChildByName("screen19"), nullptr);
}

TEST(Timeline, LinkageConstructorSeesFrameOneChildren) {
    auto tl = timeline(2, true);
    child(*tl, "a", 1, 2);
    Stage st;
    auto p = makeClip<Probe>(ClipBuild{tl, &st, "probe"});
    EXPECT_TRUE(p->sawChildInCtor);
    EXPECT_EQ(p->name(), "probe");
}

TEST(Timeline, ClipsMadeDuringATickShowTheirFirstFrameFirst) {
    Stage st;
    auto parent = std::make_shared<Node>();
    st.root().addChild(parent);
    std::shared_ptr<Clip> made;
    // The listener runs in both ticks, and the guard keeps it from making a second clip.
    parent->onAny(Ev::EnterFrame, [&] {
        if (made) return;
        made = makeClip<Clip>(ClipBuild{timeline(5), &st, ""});
        parent->addChild(made);
    });
    st.tick();
    EXPECT_EQ(made->currentFrame(), 1);
    st.tick();
    EXPECT_EQ(made->currentFrame(), 2);
}

TEST(Timeline, KeyframesInterpolateUntilCodeTakesOver) {
    auto tl = timeline(11, true);
    ChildDef s;
    s.name = "m";
    s.from = 1;
    s.to = 11;
    s.make = [] { return std::make_shared<Box>(); };
    ChildDef::Key k1, k2;
    // Halfway between the keys, at frame 6, x is 100 * (6 - 1) / (11 - 1) = 50.
    k1.frame = 1;
    k1.tween = true;
    k2.frame = 11;
    k2.t.x = 100;
    s.keys = {k1, k2};
    tl->children.push_back(s);
    Clip c(tl);
    c.gotoAndStop(6);
    EXPECT_DOUBLE_EQ(c.getChildByName("m")->x(), 50);
    // Once code has set x, the key at frame 11 no longer moves the node to 100.
    c.getChildByName("m")->setX(7);
    c.gotoAndStop(11);
    EXPECT_DOUBLE_EQ(c.getChildByName("m")->x(), 7);
}

namespace {
// Records, as the clip moves, whether the new frame's child existed yet.
struct Mover : Clip {
    explicit Mover(std::shared_ptr<const Timeline> tl) : Clip(std::move(tl)) {}
    std::vector<std::pair<int, bool>> changes;  // (to, "late" existed)
    void frameChanging(int to) override { changes.push_back({to, getChildByName("late") != nullptr}); }
};
}  // namespace

TEST(Timeline, FrameChangingRunsBeforeTheNewFramesChildrenAreMadeAndOnlyOnARealMove) {
    auto tl = timeline(4, true);
    child(*tl, "late", 3, 4);
    Mover c(tl);
    std::vector<std::pair<int, bool>> seen;
    c.addFrameScript(3, [&] { seen.push_back({3, c.getChildByName("late") != nullptr}); });
    c.gotoAndStop(3);
    c.gotoAndStop(3);  // no move: nothing to prepare
    c.gotoAndStop(4);
    // "late" spans 3 to 4: not yet made on the way to 3, still there on the way to 4. The repeated
    // goto to 3 adds no entry.
    EXPECT_EQ(c.changes, (std::vector<std::pair<int, bool>>{{3, false}, {4, true}}));
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{3, true}})) << "the script comes after the children";
}

TEST(Timeline, AChildCodeTookOffComesBackNewWhileItsSpanLastsAndOneGivenBackStays) {
    struct Case {
        const char* what;
        bool givenBack;  // code adds it to the clip again
        bool freed;      // nothing holds it any more
    };
    for (const Case& k : {Case{"taken off and let go", false, true}, Case{"taken off and kept", false, false},
                          Case{"taken off and given back", true, false}}) {
        SCOPED_TRACE(k.what);
        auto tl = timeline(10);
        child(*tl, "a", 1, 10);
        child(*tl, "b", 1, 10);
        Stage st;
        auto c = std::make_shared<Clip>(tl);
        st.root().addChild(c);
        for (int i = 0; i < 3; ++i) st.tick();
        Node* a = c->getChildByName("a");
        // A shared reference, so that b outlives its removal until the case lets go of it.
        NodePtr b = c->getChildByName("b")->shared_from_this();
        Node* oldB = b.get();
        b->removeFromParent();
        if (k.givenBack) c->addChild(b);
        if (k.freed) b.reset();
        // Three ticks led to frame 4 and two more lead to 6, so the span of 1 to 10 is never left
        // and no loop explains a new b.
        st.tick();
        st.tick();
        EXPECT_EQ(c->getChildByName("a"), a) << "the other child is the same";
        ASSERT_NE(c->getChildByName("b"), nullptr) << "the timeline still shows a b";
        // A freed node's address may be used again for its successor, so comparing pointers means
        // something only while the old b is alive.
        if (!k.freed) {
            EXPECT_EQ(c->getChildByName("b") == oldB, k.givenBack);
        }
        // Guards against a second b being made beside the one given back.
        EXPECT_EQ(c->numChildren(), 2);
    }
}
