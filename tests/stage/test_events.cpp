/*
 * Drives small node trees through a Stage and checks pointer dispatch, listener bookkeeping,
 * dragging, tree edits and node lifetime. Pointer calls hand input to the stage, and its effects
 * are read after flushInput or tick; notify is different, with its effects checked as soon as it
 * returns. Ownership lies with the shared_ptrs and the tree, while callbacks capture raw pointers,
 * so a test can drop its own pointers and see what still holds a node. A Ref tells whether a node
 * is alive without keeping it so. Each test builds its own tree, so nothing carries over from one
 * to the next.
 */
#include <gtest/gtest.h>

#include "box.h"
#include "stage/stage.h"

using namespace stage;

namespace {
// Serves as the owner of member-function handlers and counts how often they run. It need not be on
// the stage itself: the tests below wire it to other nodes.
struct Counter : Node {
    int clicks = 0, downs = 0;
    void onClick() { ++clicks; }
    void onDown(Event&) { ++downs; }
};

// Press and release are given before a single flush, so one flush has to handle both. Tests that
// need the press settled before the release call the stage directly and flush in between.
void tap(Stage& st, double x, double y) {
    st.pointerDown(x, y);
    st.pointerUp(x, y);
    st.flushInput();
}
}  // namespace

// A registration is identified by event, owner and method together. Repeating all three adds
// nothing, and off() with the same three removes just that one.
TEST(Events, SameHandlerTwiceIsOneRegistrationAndUnwiringIsExact) {
    Stage st;
    auto b = box("b", 0, 0);
    st.root().addChild(b);
    auto owner = std::make_shared<Counter>();
    b->on(Ev::Click, owner.get(), &Counter::onClick);
    b->on(Ev::Click, owner.get(), &Counter::onClick);
    // Shares owner and node with the click handler but differs in event and method, so the off()
    // below must not touch it. It runs once for each of the two taps, hence downs == 2.
    b->on(Ev::Down, owner.get(), &Counter::onDown);
    tap(st, 10, 10);
    EXPECT_EQ(owner->clicks, 1);
    b->off(Ev::Click, owner.get(), &Counter::onClick);
    tap(st, 10, 10);
    EXPECT_EQ(owner->clicks, 1);
    EXPECT_EQ(owner->downs, 2) << "unwiring one handler leaves the others";
}

// on() was given a raw pointer, so the registration does not keep the owner alive: reset() below
// destroys it. The dispatch must notice this by itself, as nobody calls off().
TEST(Events, ADeadOwnersHandlerNeverRuns) {
    Stage st;
    auto b = box("b", 0, 0);
    st.root().addChild(b);
    auto owner = std::make_shared<Counter>();
    b->on(Ev::Click, owner.get(), &Counter::onClick);
    owner.reset();
    tap(st, 10, 10);  // would touch freed memory under ASan if it ran
    // The dead registration must also be gone from the count once the tap has been dispatched, not
    // merely skipped.
    EXPECT_EQ(b->listenerCount(Ev::Click), 0);
}

TEST(Events, PointerEventsBubbleAndStageListenersComeLast) {
    Stage st;
    auto parent = box("parent", 0, 0, 300, 300);
    auto leaf = box("leaf", 10, 10);
    parent->addChild(leaf);
    st.root().addChild(parent);
    std::vector<std::string> seen;
    // Records e.target rather than the node listening. The target stays the node that was hit
    // while the event climbs through its ancestors.
    leaf->onAny(Ev::Down, [&](Event& e) { seen.push_back("leaf:" + e.target->name()); });
    parent->onAny(Ev::Down, [&](Event& e) {
        seen.push_back("parent");
        // Stopping here does not silence the listeners on the stage's root: "stage" is still
        // expected after "parent". Code that listens on the root can rely on seeing presses that a
        // node has stopped.
        e.stopPropagation();
    });
    st.root().onAny(Ev::Down, [&] { seen.push_back("stage"); });
    // The leaf covers 10 to 110 on both axes, so this point is over the leaf and its parent, and
    // the leaf, being the deeper one, is the target.
    st.pointerDown(20, 20);
    st.flushInput();
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf:leaf", "parent", "stage"}));
    seen.clear();
    st.pointerDown(1000, 700);  // over nothing: the stage itself is the target
    st.flushInput();
    EXPECT_EQ(seen, (std::vector<std::string>{"stage"}));
}

// Press and release may land on different nodes. The click goes to a node that holds both of them,
// which lets a button with an icon inside work as one target.
TEST(Events, ClickNeedsDownAndUpOnTheSameNodeOrInsideIt) {
    Stage st;
    auto button = box("button", 0, 0, 200, 100);
    auto icon = box("icon", 10, 10, 50, 50);
    button->addChild(icon);
    auto other = box("other", 500, 0);
    st.root().addChild(button);
    st.root().addChild(other);
    int clicks = 0;
    button->onAny(Ev::Click, [&] { ++clicks; });
    // The icon covers 10 to 60 and the button 0 to 200 across. The press therefore hits the icon
    // and the release the button around it, and the button gets the click.
    st.pointerDown(20, 20);   // on the icon
    st.pointerUp(150, 50);    // on the button itself
    st.flushInput();
    EXPECT_EQ(clicks, 1);
    st.pointerDown(20, 20);
    // The point falls in "other", which spans 500 to 600. The button holds the pressed icon but
    // not the node released on, so its count stays at 1.
    st.pointerUp(550, 50);    // released elsewhere
    st.flushInput();
    EXPECT_EQ(clicks, 1);
}

TEST(Events, DisabledNodesLetTapsThroughAndMouseChildrenFalseTakesThemAsOne) {
    Stage st;
    auto below = box("below", 0, 0);
    auto overlay = box("overlay", 0, 0);
    st.root().addChild(below);
    st.root().addChild(overlay);
    // The overlay was added last and lies on top of "below" with the same area. Disabled, it does
    // not block the point but lets the search go on to what lies beneath.
    overlay->setMouseEnabled(false);
    EXPECT_EQ(st.hitTest({50, 50}), below.get());
    // The group's own rectangle ends at x = 210, while its part reaches from 200 to 300. The point
    // at x = 250 is thus covered by the part alone.
    auto group = box("group", 200, 0, 10, 10);
    auto part = box("part", 0, 0, 100, 100);
    group->addChild(part);
    st.root().addChild(group);
    EXPECT_EQ(st.hitTest({250, 50}), part.get());
    // The part's area still counts, but the hit is now reported as the group, even though the
    // point lies outside the group's own 10 by 10 rectangle.
    group->setMouseChildren(false);
    EXPECT_EQ(st.hitTest({250, 50}), group.get());
    group->setMouseEnabled(false);
    EXPECT_EQ(st.hitTest({250, 50}), &st.root()) << "the whole subtree is transparent";
    // The box spans 1200 to 1700. Both points tested below lie inside it, so the different answers
    // come from the stage's edge and not from the box.
    auto wide = box("wide", 1200, 0, 500, 100);  // reaches past the stage's right edge
    st.root().addChild(wide);
    EXPECT_EQ(st.hitTest({1250, 50}), wide.get());
    EXPECT_EQ(st.hitTest({1400, 50}), &st.root()) << "nothing outside the stage can be touched";
    // At (50, 50) the overlay is now hidden and "below" takes no pointer, so the search finds no
    // node and falls back to the root. hitTest returns the root in that case, not null.
    part->setVisible(false);
    overlay->setVisible(false);
    below->setMouseEnabled(false);
    EXPECT_EQ(st.hitTest({50, 50}), &st.root());
}

// The path of the event and the listeners to call are settled before the first handler runs.
// Handlers may then change the tree freely, and the nodes on the path must stay alive until the
// dispatch ends.
TEST(Events, AHandlerMayRemoveItsOwnNodeOrOthersDuringDispatch) {
    Stage st;
    auto parent = box("parent", 0, 0, 300, 300);
    auto leaf = box("leaf", 0, 0);
    parent->addChild(leaf);
    st.root().addChild(parent);
    int parentCalls = 0, late = 0;
    // The handler captures raw pointers because a shared_ptr stored in a node's own listener would
    // keep that node alive for good, and the last check expects it to be freed.
    Node* leafRaw = leaf.get();
    Node* parentRaw = parent.get();
    leaf->onAny(Ev::Down, [&] {
        parentRaw->removeFromParent();  // takes the leaf down with it
        leafRaw->removeFromParent();
        leafRaw->onAny(Ev::Down, [&] { ++late; });  // added during dispatch: not for this event
    });
    parent->onAny(Ev::Down, [&] { ++parentCalls; });
    // Taken while the test still owns the leaf. It does not hold the leaf, so it can report
    // afterwards whether the node was freed.
    auto watch = leaf->ref();
    leaf.reset();
    parent.reset();  // only the dispatch keeps them alive now
    // The leaf's handler detaches both nodes and adds a listener. The parent still gets its call,
    // since it was on the path when the press landed; the added listener does not run.
    st.pointerDown(10, 10);
    st.flushInput();
    EXPECT_EQ(parentCalls, 1) << "the chain was fixed before listeners ran";
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(watch) << "freed once the dispatch let go";
}

// The opposite of the test above: removal takes effect at once. A listener that is already due in
// the current dispatch must be skipped if an earlier one removes it.
TEST(Events, ListenersRemovedDuringDispatchAreNotCalled) {
    Node n;
    int second = 0;
    // The addresses of k1 and k2 serve as the keys, so two listeners with the same event and owner
    // can be told apart and removed one by one. Distinct objects have distinct addresses even when
    // the type is empty.
    struct K {} k1, k2;
    auto self = std::make_shared<Node>();
    // Registered first and so run first: it removes the second listener before its turn comes. In
    // the other order the second would already have counted.
    self->onKeyed(Ev::Notice, self.get(), &k1, [&] { self->offKeyed(Ev::Notice, self.get(), &k2); });
    self->onKeyed(Ev::Notice, self.get(), &k2, [&] { ++second; });
    self->notify("finished");
    EXPECT_EQ(second, 0);
}

TEST(Events, NoticesReachOnlyTheirNamesAndDoNotBubble) {
    auto parent = std::make_shared<Node>();
    auto kid = std::make_shared<Node>();
    parent->addChild(kid);
    int finished = 0, squished = 0, parentSaw = 0;
    // Keeps its counts outside itself through pointers, which must be set before the first notice
    // since they have no initial value.
    struct H : Node {
        int* f;
        int* s;
        void onFinished() { ++*f; }
        void onSquished() { ++*s; }
    };
    auto h = std::make_shared<H>();
    h->f = &finished;
    h->s = &squished;
    kid->onNotice("finished", h.get(), &H::onFinished);
    kid->onNotice("gotSquished", h.get(), &H::onSquished);
    // Listens for any notice on the parent, whatever its name, so a count of 0 shows that the
    // kid's notice did not climb, not that a name failed to match.
    parent->onAny(Ev::Notice, [&] { ++parentSaw; });
    kid->notify("finished");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(squished, 0);
    EXPECT_EQ(parentSaw, 0);
}

// Over and Out come from moves alone, with no press. The hand cursor shows while the pointer is
// over a node in button mode and goes away when it leaves.
TEST(Events, OverOutAndHandCursor) {
    Stage st;
    auto b = box("b", 0, 0);
    b->setButtonMode(true);
    st.root().addChild(b);
    int over = 0, out = 0;
    b->onAny(Ev::Over, [&] { ++over; });
    b->onAny(Ev::Out, [&] { ++out; });
    st.pointerMove(50, 50);
    st.flushInput();
    EXPECT_TRUE(st.handCursor());
    st.pointerMove(500, 500);
    st.flushInput();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(st.handCursor());
}

// The events tell of joining and leaving the stage, not of getting a parent. The listeners sit on
// b, yet it is a that is attached and detached, so the news has to reach the whole subtree.
TEST(Events, AddedAndRemovedFollowTheStage) {
    Stage st;
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->addChild(b);
    int added = 0, removed = 0;
    b->onAny(Ev::Added, [&] { ++added; });
    b->onAny(Ev::Removed, [&] { ++removed; });
    st.root().addChild(a);
    EXPECT_EQ(added, 1);
    a->removeFromParent();
    EXPECT_EQ(removed, 1);
}

TEST(Drag, FollowsThePointerInsideBoundsAndZeroWidthFixesAnAxis) {
    Stage st;
    auto knob = box("knob", 0, 0, 20, 20);
    st.root().addChild(knob);
    // The press comes first because the drag keeps the distance between pointer and node: gripped
    // at (5, 5) with the knob at (0, 0), the offset is 5 on each axis.
    st.pointerDown(5, 5);
    st.flushInput();
    // The rectangle limits the knob's position, not its outline: x from 0 to 0 and y from -260 to
    // 0. The width of 0 pins x, as on a vertical slider.
    knob->startDrag(false, Rect{0, -260, 0, 260});
    // Less the grip offset the pointer asks for (75, -105). x is clamped to 0, and y lies within
    // -260 to 0 and is kept.
    st.pointerMove(80, -100);
    st.flushInput();
    EXPECT_DOUBLE_EQ(knob->x(), 0);
    EXPECT_DOUBLE_EQ(knob->y(), -105);
    // Asks for y = -905, which is clamped to the upper end of the range, -260.
    st.pointerMove(80, -900);
    st.flushInput();
    EXPECT_DOUBLE_EQ(knob->y(), -260);
    knob->stopDrag();
    st.pointerMove(0, 0);
    st.flushInput();
    EXPECT_DOUBLE_EQ(knob->y(), -260);
    // With true, the node's origin goes to the pointer itself and the grip offset is dropped. No
    // rectangle is given, and the earlier one does not linger: x = 300 would be outside it.
    knob->startDrag(true);
    st.pointerMove(300, 200);
    st.flushInput();
    EXPECT_EQ(knob->x(), 300);
    EXPECT_EQ(knob->y(), 200);
}

TEST(Tree, ChildIndexInsertMoveAndLookup) {
    auto p = std::make_shared<Node>();
    for (const char* n : {"a", "b", "c", "d"}) {
        auto k = std::make_shared<Node>();
        k->setName(n);
        p->addChild(k);
    }
    auto e = std::make_shared<Node>();
    e->setName("e");
    // Gives a, e, b, c, d: the nodes from index 1 on move up by one.
    p->addChildAt(e, 1);
    EXPECT_EQ(p->childIndex(e.get()), 1);
    p->setChildIndex(e.get(), p->numChildren() - 1);  // raise to the top
    EXPECT_EQ(p->childAt(4), e.get());
    p->setChildIndex(e.get(), 1);                      // and back to its depth
    EXPECT_EQ(p->childAt(1)->name(), "e");
    // e is already a child, so this moves it instead of adding it twice, and the index is cut down
    // to the end of the list. The order becomes a, b, c, d, e, which puts c at index 2 for the
    // lookup below.
    p->addChildAt(e, 100);
    EXPECT_EQ(p->childAt(4), e.get());
    EXPECT_EQ(p->getChildByName("c"), p->childAt(2));
    EXPECT_EQ(p->getChildByName("zz"), nullptr);
    EXPECT_EQ(p->addChild(p), nullptr) << "a node cannot hold itself";
}

TEST(Tree, GeometryBoundsAndPointConversion) {
    auto p = box("p", 100, 50, 10, 10);
    p->setScale(2);
    auto k = box("k", 10, 0, 20, 20);
    p->addChild(k);
    // The child's offset is scaled by its parent: x = 100 + 10 * 2 = 120, y = 50 + 0 * 2 = 50.
    Point g = k->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(g.x, 120);
    EXPECT_DOUBLE_EQ(g.y, 50);
    Point back = k->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-9);
    // The child covers 0 to 20 in height against the parent's 0 to 10, so the union is 20 high, or
    // 40 after scaling.
    Rect b = p->bounds();
    EXPECT_DOUBLE_EQ(b.w, 60);  // content 0..10 and child 10..30 in p's space, scaled by 2
    EXPECT_DOUBLE_EQ(b.h, 40);
    p->setRotation(90);
    // In p the child covers x 10 to 30 and y 0 to 20, which is 20 to 60 by 0 to 40 when scaled.
    // The quarter turn takes (x, y) to (-y, x), giving x -40 to 0 and y 20 to 60. Adding p's
    // position (100, 50) puts the corner at (60, 70).
    Rect r = k->bounds();
    EXPECT_NEAR(r.x, 60, 1e-9);
    EXPECT_NEAR(r.y, 70, 1e-9);
    EXPECT_NEAR(p->bounds(p.get()).w, 30, 1e-9) << "bounds in the node's own space ignore its transform";
}

namespace {
// A screen-like controller: its node is dropped by an outer timeline, and it listens on nodes
// it does not own (like the map's back button on the outer frame).
struct Screen : Clip {
    int leaves = 0;
    std::vector<std::string>* log = nullptr;
    Ref<Node> watch;
    std::function<void()> leave;  // what "going back" does to the tree
    void goBack() {
        // Must be taken before leave(), while the node is certain to exist. Tested afterwards, it
        // tells whether the node outlived its own removal.
        watch = ref();
        leave();
        ++leaves;  // reads and writes a member after its own node was taken off the tree
        log->push_back(watch ? "alive after leaving" : "freed while running");
    }
};
}  // namespace

TEST(Lifetime, CodeThatTakesItsOwnControllerOffTheTreeKeepsRunningOnLiveMemory) {
    // Each case: the controller's own code runs from one place the stage calls out from, and in
    // it the controller's node is removed; the node must live until that code returns.
    enum class From { ClickOnOuterButton, DelayedCall, TweenCompletion, EnterFrame, Notice };
    for (From from : {From::ClickOnOuterButton, From::DelayedCall, From::TweenCompletion, From::EnterFrame, From::Notice}) {
        SCOPED_TRACE(int(from));
        Stage st;
        // The outer timeline: the screen lives on frame 1 only, the back button on both.
        auto tl = std::make_shared<Timeline>();
        tl->totalFrames = 2;
        tl->stopped = true;
        ChildDef screenDef;
        // The frame range decides the screen's life: it exists on frame 1 alone, so going to frame
        // 2 drops it while the back button, present on both frames, stays.
        screenDef.name = "screen";
        screenDef.from = screenDef.to = 1;
        screenDef.make = [] { return std::make_shared<Screen>(); };
        ChildDef backDef;
        backDef.name = "back";
        backDef.from = 1;
        backDef.to = 2;
        backDef.make = [] { return box("back", 0, 0, 200, 200); };
        tl->children = {screenDef, backDef};
        auto outer = std::make_shared<Clip>(tl);
        st.root().addChild(outer);
        // A raw pointer on purpose: the tree is the screen's owner here. A shared_ptr in the test
        // would keep the node alive and hide a missing hold in the stage.
        auto* screen = outer->child<Screen>("screen");
        Node* back = outer->getChildByName("back");
        ASSERT_TRUE(screen && back);
        std::vector<std::string> log;
        screen->log = &log;
        Clip* outerRaw = outer.get();
        screen->leave = [outerRaw] { outerRaw->gotoAndStop(2); };
        Ref<Node> gone = screen->ref();
        auto notice = box("notice", 500, 500);
        st.root().addChild(notice);
        switch (from) {
            case From::ClickOnOuterButton:
                // The listening node is the button, which survives, while the handler's owner is
                // the screen, which does not. Holding only the nodes on the event's path would not
                // be enough.
                back->on(Ev::Click, screen, &Screen::goBack);
                st.pointerDown(50, 50);
                st.pointerUp(50, 50);
                break;
            case From::DelayedCall: st.delay(screen, 0.1, [screen] { screen->goBack(); }); break;
            case From::TweenCompletion:
                // The tween moves the back button but belongs to the screen, so the completion
                // runs for an owner that is not the node being animated.
                st.tween(screen, back, Prop::X, 10, Duration::frames(2)).onComplete([screen] { screen->goBack(); });
                break;
            case From::EnterFrame: screen->on(Ev::EnterFrame, screen, &Screen::goBack); break;
            case From::Notice: notice->onNotice("finished", screen, &Screen::goBack); break;
        }
        if (from == From::Notice) notice->notify("finished");
        // Ten ticks leave room for the 0.1 s delay and the two-frame tween, and they also deliver
        // the click, for which no flush is called. The notice case has already run by now.
        for (int i = 0; i < 10; ++i) st.tick();
        // Exactly one entry: the handler ran, and it did not run again in later ticks, which
        // matters for the EnterFrame case.
        EXPECT_EQ(log, std::vector<std::string>{"alive after leaving"});
        EXPECT_FALSE(gone) << "freed once the code that removed it returned";
        EXPECT_EQ(outer->currentFrame(), 2);
    }
}

TEST(Lifetime, FreeingAControllerThatRemovesMoreNodesFreesThemToo) {
    Stage st;
    struct Owner : Node {
        Ref<Node> other;
        // Changes the tree while a node is being destroyed, so the stage must cope with a further
        // removal that starts in the middle of freeing the first.
        ~Owner() override {
            if (Node* o = other.get()) o->removeFromParent();
        }
    };
    auto owner = std::make_shared<Owner>();
    auto other = box("other", 300, 300);
    st.root().addChild(owner);
    st.root().addChild(other);
    owner->other = other->ref();
    Ref<Node> watchOwner = owner->ref(), watchOther = other->ref();
    Node* ownerRaw = owner.get();
    st.root().onAny(Ev::Down, [ownerRaw] { ownerRaw->removeFromParent(); });
    owner.reset();
    other.reset();
    // Away from "other", which covers 300 to 400, so the press reaches the root's listener. That
    // removes the owner, whose destructor then removes "other"; both must be gone by the time the
    // flush returns.
    st.pointerDown(1000, 10);
    st.flushInput();
    EXPECT_FALSE(watchOwner);
    EXPECT_FALSE(watchOther);
    EXPECT_EQ(st.root().numChildren(), 0);
}

TEST(Events, OpacityIsNotVisibilityForThePointer) {
    struct Case {
        const char* what;
        double alpha;
        bool visible, mouse, mouseChildren;
        double parentAlpha;
        const char* hit;  // the node under the point: "zone", "mark" (its child) or "below"
    } cases[] = {
        {"opaque", 1, true, true, true, 1, "mark"},
        {"fully transparent", 0, true, true, true, 1, "mark"},
        {"under a fully transparent parent", 1, true, true, true, 0, "mark"},
        {"transparent, taken as one", 0, true, true, false, 1, "zone"},
        {"hidden", 1, false, true, true, 1, "below"},
        {"transparent and hidden", 0, false, true, true, 1, "below"},
        {"transparent, its taps let through", 0, true, false, false, 1, "below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage st;
        auto below = box("below", 0, 0, 400, 400);
        // An empty rectangle: the holder can pass on its alpha but covers no point itself, so it
        // cannot be the node that is hit.
        auto holder = box("holder", 0, 0, 0, 0);
        auto zone = box("zone", 100, 100, 200, 200);
        auto mark = box("mark", 50, 50, 20, 20);
        zone->addChild(mark);
        holder->addChild(zone);
        st.root().addChild(below);
        st.root().addChild(holder);
        zone->setAlpha(c.alpha);
        zone->setVisible(c.visible);
        zone->setMouseEnabled(c.mouse);
        zone->setMouseChildren(c.mouseChildren);
        holder->setAlpha(c.parentAlpha);
        // The mark stands at 100 + 50 = 150 and reaches to 170, so this point lies over the mark,
        // the zone and "below" at once, and the case's flags decide among them.
        EXPECT_EQ(st.hitTest({160, 160})->name(), c.hit);
        int overs = 0;
        zone->onAny(Ev::Over, [&] { ++overs; });
        st.pointerMove(160, 160);
        st.flushInput();
        // The zone gets one Over whether it is hit itself or through its mark.
        EXPECT_EQ(overs, std::string(c.hit) == "below" ? 0 : 1) << "a transparent zone notices the pointer";
    }
}

// A node shrunk to nothing (a button scaled away) covers no point anywhere on the stage; one
// flattened on a single axis neither. The smallest real scale still counts.
TEST(Events, ANodeScaledToNothingTakesNoTaps) {
    // A zero scale has no inverse, so a stage point cannot be mapped back into such a node. The
    // far point is there to catch a flattened node that claims places it does not cover.
    struct Case {
        double sx, sy;
        const char* atCentre;  // what a tap at the zone's middle finds
        const char* farAway;   // and one far from it
    } cases[] = {
        {1, 1, "zone", "below"},
        {0, 0, "below", "below"},
        {0, 1, "below", "below"},
        {1, 0, "below", "below"},
        {0.05, 0.05, "zone", "below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " x " + std::to_string(c.sy));
        Stage st;
        auto below = box("below", 0, 0, 1280, 800);
        auto holder = box("holder", 0, 0, 0, 0);
        holder->setX(200);
        holder->setY(200);
        // Centred on the holder's origin, so the zone shrinks around the stage point (200, 200).
        // At a scale of 0.05 it still covers 2.5 px to each side of that point.
        auto zone = box("zone", -50, -50, 100, 100);
        holder->addChild(zone);
        st.root().addChild(below);
        st.root().addChild(holder);
        holder->setScaleX(c.sx);
        holder->setScaleY(c.sy);
        EXPECT_EQ(st.hitTest({200, 200})->name(), c.atCentre);
        EXPECT_EQ(st.hitTest({1000, 600})->name(), c.farAway);
    }
}

// A hold on presses near a point: a press beginning there while it lasts reaches no node (the
// stage's own listeners still see it) and taps nothing, even with its release over a button; a
// press farther off, or after the hold, is taken as usual.
TEST(Events, AHeldPressTouchesNothingNearItsPointUntilTheHoldEnds) {
    Stage st;  // 30 ticks a second
    auto near = box("near", 0, 0, 200, 200);
    auto far = box("far", 600, 0, 200, 200);
    st.root().addChild(near);
    st.root().addChild(far);
    auto a = std::make_shared<Counter>(), b = std::make_shared<Counter>(), stageSeen = std::make_shared<Counter>();
    near->on(Ev::Click, a.get(), &Counter::onClick);
    near->on(Ev::Down, a.get(), &Counter::onDown);
    far->on(Ev::Click, b.get(), &Counter::onClick);
    st.root().on(Ev::Down, stageSeen.get(), &Counter::onDown);
    st.tick();
    st.holdPresses(0.1, {100, 100}, 50);  // three ticks, within 50 px
    // (130, 130) is about 42 px from the held point, inside the radius of 50; (160, 160) is about
    // 85 px away.
    EXPECT_TRUE(st.pressHeldAt({130, 130}));
    EXPECT_FALSE(st.pressHeldAt({160, 160})) << "beyond the radius";
    tap(st, 120, 90);
    EXPECT_EQ(a->downs, 0);
    EXPECT_EQ(a->clicks, 0);
    EXPECT_EQ(stageSeen->downs, 1) << "the stage's own listeners see a held press";
    EXPECT_EQ(st.lastDownTarget(), &st.root());
    // Pressed (held) near, released over the button: still no tap.
    st.pointerDown(100, 100);
    // Flushed apart from the release so that the press is dealt with on its own. The release point
    // is about 113 px from the held point, so it is the press that decides: once held, it cannot
    // turn into a click.
    st.flushInput();
    st.pointerUp(20, 20);
    st.flushInput();
    EXPECT_EQ(a->clicks, 0);
    tap(st, 700, 100);
    EXPECT_EQ(b->clicks, 1) << "a press far off is taken during the hold";
    // flushInput does not use up the hold, ticks do: after two of the three it still stands, and
    // the third ends it.
    st.tick();
    st.tick();
    EXPECT_TRUE(st.pressesHeld()) << "held for three ticks";
    st.tick();
    EXPECT_FALSE(st.pressesHeld());
    tap(st, 120, 90);
    EXPECT_EQ(a->clicks, 1) << "taken once the hold is over";
}

// A button that shrinks while pressed (and grows back as the finger lifts) takes a tap at its edge:
// the release counts where the button stands once the Up's own listeners have run.
TEST(Events, AReleaseOverTheButtonAsItStandsAfterTheUpIsATap) {
    Stage st;
    auto b = box("button", 100, 100, 200, 200);
    st.root().addChild(b);
    auto owner = std::make_shared<Counter>();
    b->on(Ev::Click, owner.get(), &Counter::onClick);
    // Scaled to 0.9 the button covers 100 to 280 instead of 100 to 300. The press at x = 295 hits
    // it at full size, and the point is outside it until the Up listener restores the scale.
    st.root().onAny(Ev::Down, [&](Event&) { b->setScale(0.9); });
    st.root().onAny(Ev::Up, [&](Event&) { b->setScale(1); });
    tap(st, 295, 150);  // inside the button, outside it shrunk
    EXPECT_EQ(owner->clicks, 1);
    // Outside the button even at full size, so the press does not start on it and the count stays
    // at 1.
    tap(st, 305, 150);  // beside it
    EXPECT_EQ(owner->clicks, 1);
}
