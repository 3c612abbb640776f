/*
 * Drives the stage's clock by hand and checks what hangs on it: tweens, value rolls, timers,
 * delayed calls and held subtrees, along with the easing curves and the random generator. A tick
 * is a thirtieth of a second, so durations in seconds turn into exact tick counts, and the cases
 * test just before and at the tick where something is due. Tweens, delays and timers take an
 * owner, which may be null; once that node is freed they end without calling back. Holding a node
 * stops the time of what it contains or owns, and releasing it resumes from the same point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "box.h"
#include "stage/stage.h"

using namespace stage;

TEST(Ease, KnownValues) {
    struct Case { Ease e; double t, v; } cases[] = {
        {Ease::Linear, 0.25, 0.25},   {Ease::QuadOut, 0.5, 0.75},    {Ease::CubicOut, 0.5, 0.875},
        {Ease::QuintOut, 0.5, 0.96875}, {Ease::QuadIn, 0.5, 0.25},   {Ease::BackIn, 1, 1},
        {Ease::BackOut, 0, 0},        {Ease::BackOut, 1, 1},         {Ease::QuadInOut, 0.5, 0.5},
    };
    // The back curves are pinned only at an end, where they must be exact; their swing beyond 0 to
    // 1 is measured by sampling below.
    for (auto& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.v, 1e-9) << int(c.e) << " at " << c.t;
    double peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease(Ease::BackOut, i / 100.0));
    EXPECT_NEAR(peak, 1.1, 0.01) << "back-out overshoots by about 10 %";
    double dip = 0;
    for (int i = 0; i <= 100; ++i) dip = std::min(dip, ease(Ease::BackIn, i / 100.0));
    EXPECT_NEAR(dip, -0.1, 0.01) << "back-in winds up first";
}

TEST(Tween, SecondsFollowTheVirtualClockAndTicksCountTicks) {
    Stage st;  // 30 ticks per second
    auto a = box("a", 0, 0);
    auto b = box("b", 0, 0);
    st.root().addChild(a);
    st.root().addChild(b);
    bool done = false;
    // Linear over 30 ticks, so x gains 10 a tick and stands at 150 after 15. The other tween
    // counts ticks and is done after 10.
    st.tween(nullptr, a.get(), Prop::X, 300, Duration::seconds(1), Ease::Linear).onComplete([&] { done = true; });
    st.tween(nullptr, b.get(), Prop::Y, 10, Duration::frames(10), Ease::Linear);
    for (int i = 0; i < 15; ++i) st.tick();
    EXPECT_NEAR(a->x(), 150, 1e-6);
    EXPECT_NEAR(b->y(), 10, 1e-9);
    EXPECT_FALSE(done);
    for (int i = 0; i < 15; ++i) st.tick();
    EXPECT_TRUE(done);
    // The last step must land on the target itself, without rounding left over from adding up
    // ticks.
    EXPECT_DOUBLE_EQ(a->x(), 300);
}

TEST(Tween, ANewTweenOfTheSamePropertyReplacesTheOldAndItsCompletionNeverRuns) {
    Stage st;
    auto a = box("a", 0, 0);
    st.root().addChild(a);
    int firstDone = 0, secondDone = 0, otherProp = 0;
    st.tween(nullptr, a.get(), Prop::ScaleX, 2, Duration::seconds(0.3), Ease::BackOut).onComplete([&] { ++firstDone; });
    st.tween(nullptr, a.get(), Prop::Alpha, 0.5, Duration::seconds(0.3)).onComplete([&] { ++otherProp; });
    // One tick puts the first ScaleX tween under way, so the next call replaces a running tween
    // and not one still waiting to start.
    st.tick();
    st.tween(nullptr, a.get(), Prop::ScaleX, 0, Duration::seconds(0.3), Ease::BackIn).onComplete([&] { ++secondDone; });
    // 0.3 seconds is 9 ticks, so 30 are enough for every completion that is going to run, the
    // replaced one included if it had survived.
    for (int i = 0; i < 30; ++i) st.tick();
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(otherProp, 1) << "another property of the same node is not touched";
    EXPECT_DOUBLE_EQ(a->scaleX(), 0);
}

TEST(Tween, PauseKeepsProgressAndStopEndsWithoutCompletion) {
    Stage st;
    auto a = box("a", 0, 0);
    st.root().addChild(a);
    Tween t = st.tween(nullptr, a.get(), Prop::X, 100, Duration::frames(10), Ease::Linear);
    for (int i = 0; i < 5; ++i) st.tick();
    t.pause();
    // Twice the tween's whole length passes while it is paused. It then needs just its remaining 5
    // ticks to reach 100.
    for (int i = 0; i < 20; ++i) st.tick();
    EXPECT_DOUBLE_EQ(a->x(), 50);
    t.resume();
    for (int i = 0; i < 5; ++i) st.tick();
    EXPECT_DOUBLE_EQ(a->x(), 100);
    bool done = false;
    Tween u = st.tween(nullptr, a.get(), Prop::Y, 100, Duration::frames(10)).onComplete([&] { done = true; });
    st.tick();
    u.stop();
    for (int i = 0; i < 20; ++i) st.tick();
    EXPECT_FALSE(done);
    EXPECT_FALSE(u.running());
}

TEST(Tween, AFreedNodeStopsItsTweensDelayedCallsAndTimers) {
    Stage st;
    auto a = box("a", 0, 0);
    st.root().addChild(a);
    int calls = 0;
    st.tween(nullptr, a.get(), Prop::X, 100, Duration::seconds(1)).onComplete([&] { ++calls; });
    st.delay(a.get(), 0.1, [&] { ++calls; });
    // A repeat count of 0 means no end, so only the owner's death can silence this timer.
    Timer t = st.timer(a.get(), 100, 0);
    t.onTimer([&] { ++calls; });
    t.start();
    // One tick is about 33 ms, less than the 100 ms of the delay and the timer, so nothing has
    // fired yet when the node goes.
    st.tick();
    a->removeFromParent();
    // Both steps are needed: the parent and this variable each hold a reference, and the node is
    // freed only when the last is dropped.
    a.reset();
    for (int i = 0; i < 60; ++i) st.tick();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(st.activeTweens(), 0);
}

TEST(Tween, ValueTweensRollACounter) {
    Stage st;
    auto owner = std::make_shared<Node>();
    std::vector<int> shown;
    // Owner and key together identify a roll. The owner is on no stage, which does not keep the
    // roll from running.
    st.tweenValue(owner.get(), "score", 6000, 6010, Duration::seconds(1), Ease::Linear,
                  [&](double v) { shown.push_back(int(v)); });
    for (int i = 0; i < 30; ++i) st.tick();
    ASSERT_EQ(shown.size(), 30u);
    // int() cuts off the fraction, so a final value a hair under 6010 would show as 6009.
    EXPECT_EQ(shown.back(), 6010);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Replaced by a second roll of the same key: the first stops where it is.
    st.tweenValue(owner.get(), "score", 0, 10, Duration::seconds(1), Ease::Linear, [&](double v) { shown.push_back(int(v)); });
    st.tick();
    // The added 1000 marks values of this roll. One tick gives int(100.33) + 1000 = 1100, while
    // the replaced roll could only push numbers up to 10.
    st.tweenValue(owner.get(), "score", 100, 110, Duration::seconds(1), Ease::Linear, [&](double v) { shown.push_back(int(v) + 1000); });
    st.tick();
    EXPECT_GE(shown.back(), 1100);
}

TEST(Timer, RepeatCountCompletionStopAndReset) {
    Stage st;
    auto owner = std::make_shared<Node>();
    int fired = 0, completed = 0;
    Timer t = st.timer(owner.get(), 1000, 59);
    t.onTimer([&] { ++fired; }).onComplete([&] { ++completed; });
    t.start();
    // 58 seconds' worth of ticks, one firing short of the 59 after which the timer completes.
    for (int i = 0; i < 30 * 58; ++i) st.tick();
    EXPECT_EQ(fired, 58);
    EXPECT_EQ(completed, 0);
    for (int i = 0; i < 30; ++i) st.tick();
    EXPECT_EQ(fired, 59);
    EXPECT_EQ(completed, 1);
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
    t.start();
    // 1.5 seconds: one more firing, and half an interval under way when the timer is stopped.
    for (int i = 0; i < 45; ++i) st.tick();
    EXPECT_EQ(fired, 60);
    t.stop();
    for (int i = 0; i < 90; ++i) st.tick();
    EXPECT_EQ(fired, 60);
}

TEST(Timer, DelayedCallsFireOnceAndCanBeCancelled) {
    Stage st;
    int a = 0, b = 0, c = 0;
    st.delay(nullptr, 2.0, [&] { ++a; });
    Delayed d = st.delay(nullptr, 0.5, [&] { ++b; });
    st.delayTicks(nullptr, 3, [&] { ++c; });
    d.cancel();
    // 2 seconds is 60 ticks, so the 59th must still be silent and the next one fires.
    for (int i = 0; i < 59; ++i) st.tick();
    EXPECT_EQ(a, 0);
    st.tick();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    for (int i = 0; i < 90; ++i) st.tick();
    EXPECT_EQ(a, 1);
}

TEST(Random, SeededAndUniform) {
    Random r1(7), r2(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r1.next(), r2.next());
    int counts[5] = {};
    for (int i = 0; i < 50000; ++i) {
        double v = r1.next();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1);
        // between includes both ends; a result outside 1 to 5 would index past the array.
        ++counts[r1.between(1, 5) - 1];
    }
    // Each of the five values is expected 10000 times with a standard deviation of about 89, so
    // 600 is a wide margin. The fixed seed makes the outcome the same on every run.
    for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

namespace {
// A controller that animates a node it does not own, and whose completion uses itself.
struct Animator : Node {
    // The counters live in the test, so they can still be read after the animator is freed.
    int* completions = nullptr;
    int* updates = nullptr;
    int bonus = 10;
    std::shared_ptr<Animator>* holder = nullptr;  // where the test keeps it alive
    void onUpdate() {
        ++*updates;
        bonus += 1;
    }
    // Adds a member instead of 1, so the completion really depends on the animator being alive.
    void onDone() { *completions += bonus; }
};
}  // namespace

TEST(Tween, ACompletionNeverRunsOnceItsOwnerIsGone) {
    // When the owner goes, relative to the tween (ticks of a 10-tick tween).
    enum class Gone { BeforeFirstTick, Halfway, InItsOwnUpdate, ThenFinishIsCalled };
    for (Gone when : {Gone::BeforeFirstTick, Gone::Halfway, Gone::InItsOwnUpdate, Gone::ThenFinishIsCalled}) {
        SCOPED_TRACE(int(when));
        Stage st;
        auto target = box("target", 0, 0);  // on the stage, owned by it, not by the animator
        st.root().addChild(target);
        int completions = 0, updates = 0;
        auto owner = std::make_shared<Animator>();
        owner->completions = &completions;
        owner->updates = &updates;
        // The address of the test's own pointer, not a copy of it: a copy would make the animator
        // keep itself alive.
        owner->holder = &owner;
        // The callbacks capture this raw pointer, because a shared one would hold the owner and it
        // could never go. It dangles once the owner is freed, so the tween has to check the owner
        // before each call.
        Animator* a = owner.get();
        Tween t = st.tween(a, target.get(), Prop::X, 100, Duration::frames(10), Ease::Linear)
                      .onComplete([a] { a->onDone(); });
        if (when == Gone::InItsOwnUpdate)
            t.onUpdate([a](double v) {
                a->onUpdate();
                // x gains 10 a tick, so this is true in the fifth update. The reset destroys the
                // animator while the tween is still inside its callback, and nothing after it may
                // touch a.
                if (v >= 50) a->holder->reset();  // the update takes its own controller down
            });
        if (when == Gone::BeforeFirstTick || when == Gone::ThenFinishIsCalled) owner.reset();
        for (int i = 0; i < 5; ++i) st.tick();
        if (when == Gone::Halfway) owner.reset();
        // Finishing a tween whose owner is already gone must neither jump to 100 nor run the
        // completion.
        if (when == Gone::ThenFinishIsCalled) t.finish();
        for (int i = 0; i < 20; ++i) st.tick();
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(t.running());
        EXPECT_EQ(st.activeTweens(), 0);
        double stoppedAt = target->x();
        EXPECT_LT(stoppedAt, 100) << "a tween whose owner is gone stops where it is";
        if (when == Gone::InItsOwnUpdate) {
            // The values 10 to 50 were reported, and none after the owner went.
            EXPECT_EQ(updates, 5);
        }
    }
}

TEST(Tween, AnOwnedTweenOfAnotherNodeEndsNormallyWhileItsOwnerLives) {
    Stage st;
    auto target = box("target", 0, 0);
    st.root().addChild(target);
    int completions = 0, updates = 0;
    auto owner = std::make_shared<Animator>();
    owner->completions = &completions;
    owner->updates = &updates;
    st.tween(owner.get(), target.get(), Prop::Alpha, 0, Duration::seconds(0.5))
        .onComplete([a = owner.get()] { a->onDone(); });
    for (int i = 0; i < 15; ++i) st.tick();
    // One completion adding the untouched bonus of 10, since no update callback is set here; it
    // does not mean ten completions.
    EXPECT_EQ(completions, 10);
    EXPECT_DOUBLE_EQ(target->alpha(), 0);
    // The node going first ends it too, owner or not.
    st.tween(owner.get(), target.get(), Prop::X, 100, Duration::seconds(1)).onComplete([a = owner.get()] { a->onDone(); });
    st.tick();
    target->removeFromParent();
    target.reset();
    // Longer than the 30 ticks the second tween would have needed, so a surviving completion would
    // have raised the sum.
    for (int i = 0; i < 40; ++i) st.tick();
    EXPECT_EQ(completions, 10);
}

TEST(Hold, AHeldSubtreesTimeStandsStillAndGoesOnWhereItStood) {
    Stage st;
    auto screen = box("screen", 0, 0);
    auto pony = box("pony", 0, 0);
    auto other = box("other", 0, 0);
    screen->addChild(pony);
    st.root().addChild(screen);
    st.root().addChild(other);
    int frames = 0, otherFrames = 0, delayed = 0, timed = 0, valued = 0;
    pony->onAny(Ev::EnterFrame, [&](Event&) { ++frames; });
    other->onAny(Ev::EnterFrame, [&](Event&) { ++otherFrames; });
    st.tween(nullptr, pony.get(), Prop::X, 300, Duration::seconds(1), Ease::Linear);
    // The moved node lies outside the subtree that will be held; only the owner is inside it.
    // Holding either one is enough to stop a tween.
    st.tween(screen.get(), other.get(), Prop::Y, 100, Duration::frames(10), Ease::Linear);  // owned inside
    st.tween(nullptr, other.get(), Prop::X, 300, Duration::seconds(1), Ease::Linear);       // not ours
    st.tweenValue(pony.get(), "v", 0, 30, Duration::frames(30), Ease::Linear, [&](double v) { valued = int(v); });
    st.delay(pony.get(), 0.5, [&] { ++delayed; });
    Timer t = st.timer(screen.get(), 100, 0);
    t.onTimer([&] { ++timed; });
    t.start();
    // After 6 ticks both x tweens stand at 60, the roll at 6, and the 100 ms timer, due every 3
    // ticks, has fired twice. The delay has used 6 of its 15 ticks.
    for (int i = 0; i < 6; ++i) st.tick();
    EXPECT_NEAR(pony->x(), 60, 1e-6);
    EXPECT_EQ(timed, 2);

    screen->setHeld(true);
    EXPECT_TRUE(pony->heldInTree());
    // Long enough for everything held to have ended had its time run on, as the unheld x tween
    // does.
    for (int i = 0; i < 60; ++i) st.tick();
    EXPECT_NEAR(pony->x(), 60, 1e-6) << "a tween of a held node waits";
    EXPECT_NEAR(other->y(), 60, 1e-6) << "so does one its owner holds";
    EXPECT_NEAR(other->x(), 300, 1e-6) << "others run on";
    EXPECT_EQ(valued, 6);
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(otherFrames, 66);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(timed, 2);

    screen->setHeld(false);
    for (int i = 0; i < 8; ++i) st.tick();
    EXPECT_EQ(delayed, 0) << "what was left of the half second is 9 ticks";
    EXPECT_NEAR(pony->x(), 140, 1e-6);
    // The 15th tick of running time: the delay comes due and the timer fires for the fifth time.
    // The 60 held ticks count for nothing.
    st.tick();
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(timed, 5);
    EXPECT_FALSE(Node::anyHeld());
}

TEST(Hold, AHeldClipDoesNotPlayOn) {
    Stage st;
    auto tl = std::make_shared<Timeline>();
    tl->totalFrames = 10;
    auto c = std::make_shared<Clip>(tl);
    auto holder = box("holder", 0, 0);
    holder->addChild(c);
    st.root().addChild(holder);
    c->play();
    st.tick();
    st.tick();
    int at = c->currentFrame();
    holder->setHeld(true);
    for (int i = 0; i < 5; ++i) st.tick();
    EXPECT_EQ(c->currentFrame(), at);
    holder->setHeld(false);
    st.tick();
    // One frame on from where it stopped; the five held ticks are not caught up.
    EXPECT_EQ(c->currentFrame(), at + 1);
}

// A question asked over a held game keeps its own time: it and what is under it run on (its
// tweens, clips, per-frame work and the delayed calls its nodes own), the rest of the held
// subtree waits; without its own time it waits with them.
TEST(Hold, ANodeWithTimeOfItsOwnRunsOnInsideAHeldSubtree) {
    Stage st;
    auto screen = box("screen", 0, 0);
    auto game = box("game", 0, 0);
    auto question = box("question", 0, 0);
    auto tl = std::make_shared<Timeline>();
    tl->totalFrames = 10;
    auto bubbles = std::make_shared<Clip>(tl);
    question->addChild(bubbles);
    screen->addChild(game);
    screen->addChild(question);
    st.root().addChild(screen);
    int gameFrames = 0, questionFrames = 0, delayed = 0;
    game->onAny(Ev::EnterFrame, [&](Event&) { ++gameFrames; });
    question->onAny(Ev::EnterFrame, [&](Event&) { ++questionFrames; });
    st.tween(nullptr, game.get(), Prop::X, 100, Duration::frames(100), Ease::Linear);
    st.tween(nullptr, question.get(), Prop::Scale, 0, Duration::frames(10), Ease::Linear);
    // Owned by the clip inside the question, so own time has to reach nodes below the one it is
    // set on. It is due after 6 ticks.
    st.delay(bubbles.get(), 0.2, [&] { ++delayed; });
    bubbles->play();
    st.tick();
    const int at = bubbles->currentFrame();

    screen->setHeld(true);
    question->setOwnTime(true);
    EXPECT_TRUE(game->heldInTree());
    EXPECT_FALSE(question->heldInTree());
    EXPECT_FALSE(bubbles->heldInTree());
    // With the tick before the hold this makes 10, the full length of the scale tween. The clip
    // goes from frame 2 to 10 and wraps to 1; a tenth tick here would bring it back to 2 and
    // defeat the comparison below.
    for (int i = 0; i < 9; ++i) st.tick();
    EXPECT_NEAR(game->x(), 1, 1e-9) << "the game waits";
    EXPECT_EQ(gameFrames, 1);
    EXPECT_NEAR(question->scaleX(), 0, 1e-9) << "the question goes on";
    EXPECT_EQ(questionFrames, 10);
    EXPECT_NE(bubbles->currentFrame(), at) << "its clips play on";
    EXPECT_EQ(delayed, 1);

    // The screen is still held, so the question falls back under that hold at once.
    question->setOwnTime(false);
    const int frame = bubbles->currentFrame();
    for (int i = 0; i < 5; ++i) st.tick();
    EXPECT_EQ(bubbles->currentFrame(), frame) << "without time of its own it waits with the rest";
    EXPECT_EQ(questionFrames, 10);
}

TEST(Hold, CallsBeforeTimeRunAfterTheInputAndTheirHoldCountsForTheWholeTick) {
    Stage st;
    auto screen = box("screen", 0, 0);
    st.root().addChild(screen);
    int frames = 0;
    screen->onAny(Ev::EnterFrame, [&](Event&) { ++frames; });
    st.tween(nullptr, screen.get(), Prop::X, 30, Duration::frames(30), Ease::Linear);
    bool panel = false;
    screen->onAny(Ev::Down, [&](Event&) { panel = !panel; });
    {
        auto owner = box("owner", 0, 0);
        // Called in each tick, between input and time. A click that flips panel therefore takes
        // effect on the same tick's EnterFrame and tweens.
        st.beforeTime(owner.get(), [&] { screen->setHeld(panel); });
        st.tick();
        EXPECT_EQ(frames, 1);
        st.pointerDown(10, 10);  // opens the "panel" in the next tick's input
        st.tick();
        EXPECT_EQ(frames, 1) << "held from the tick the input came in";
        EXPECT_NEAR(screen->x(), 1, 1e-9);
        // The screen is held at this point and still gets the press: a hold stops time, not input.
        // Otherwise the panel could not be closed.
        st.pointerDown(10, 10);
        st.tick();
        EXPECT_EQ(frames, 2) << "and let go in the tick it is closed";
        EXPECT_NEAR(screen->x(), 2, 1e-9);
    }
    // The owner went with the block above. If its call still ran, this value would make the next
    // tick hold the screen.
    panel = true;
    st.tick();
    EXPECT_FALSE(screen->held()) << "a call whose owner is gone runs no more";
    screen->setHeld(false);
}
