/*
 * Builds a small picture on the stage's root and keeps it moving with tweens and delays that start
 * one another. Children are added from back to front, ending with the ink layer. The Scene holds
 * Refs to the nodes it changes later and checks them before use. Pointer events on the root draw
 * the ink, with inking_ carrying the state from press to release.
 */
#include "scene.h"

#include <cmath>

namespace demo {

using namespace stage;

namespace {

constexpr std::uint32_t kButtonColours[] = {0xF4A259, 0x5B8E7D, 0xBC4B51, 0x8CB369, 0x6A7FDB};

// A clip holding one filled shape, its origin at the shape's centre so it scales in place.
NodePtr makeBlob(bool round, std::uint32_t rgb, double size) {
    auto clip = make<Clip>();
    auto sh = make<Shape>();
    sh->lineStyle(6, 0x5A3A1E);
    sh->beginFill(rgb);
    if (round) sh->drawCircle(0, 0, size / 2);
    else sh->drawRoundRect(-size / 2, -size / 2, size, size, size / 4);
    sh->endFill();
    clip->addChild(sh);
    return clip;
}

}  // namespace

Scene::Scene(Stage& s, bool animated) : stage_(s) {
    Node& root = s.root();

    auto bg = make<Shape>();
    bg->beginFill(0xFFF3DC);
    bg->drawRect(0, 0, s.width(), s.height());
    bg->endFill();
    bg->beginFill(0xFFE2B8);
    bg->drawRoundRect(40, 560, 1200, 200, 40);
    bg->endFill();
    root.addChild(bg);

    auto sun = make<Shape>();
    sun->beginFill(0xFFD166);
    sun->drawCircle(1120, 130, 80);
    sun->endFill();
    sun->beginFill(0xFFFFFF, 0.5);
    sun->drawCircle(1095, 105, 22);
    sun->endFill();
    root.addChild(sun);

    auto title = make<TextField>();
    title->setBox(800, 80);
    title->setFormat({.size = 56, .color = 0xFF5A3A1E, .bold = true, .align = Align::Center});
    title->setText("Hello from the stage");
    title->setPos(240, 40);
    title->setMouseEnabled(false);
    root.addChild(title);

    const std::uint32_t blobColours[] = {0xEF8354, 0x4F9D69, 0x7E6BC4};
    for (int i = 0; i < 3; ++i) {
        // Only the middle blob is a rounded square; the three stand at x 260, 480 and 700.
        auto b = makeBlob(i != 1, blobColours[i], 140);
        b->setPos(260 + i * 220, 300);
        root.addChild(b);
        bouncers_.push_back(b->ref<Clip>());
    }
    auto sl = makeBlob(true, 0x3D5A80, 90);
    sl->setPos(200, 480);
    root.addChild(sl);
    slider_ = sl->ref<Clip>();

    auto button = make<Shape>();
    button->setPos(1000, 380);
    button->setButtonMode(true);
    root.addChild(button);
    button_ = button->ref<Shape>();
    // The shape is still empty here; this call draws it for the first time.
    recolourButton();
    button->onAny(Ev::Click, [this] {
        // Wraps after the last of the five colours: index 4 goes back to 0.
        colourIndex_ = (colourIndex_ + 1) % int(std::size(kButtonColours));
        recolourButton();
    });

    // Ink on top of everything, but never in the way of a tap.
    auto ink = make<Shape>();
    // The ink lies above the button, so it must not take the mouse or the button would get no
    // taps.
    ink->setMouseEnabled(false);
    root.addChild(ink);
    ink_ = ink->ref<Shape>();
    root.onAny(Ev::Down, [this](Event& e) { inkDown(e); });
    root.onAny(Ev::Move, [this](Event& e) { inkMove(e); });
    root.onAny(Ev::Up, [this] { inking_ = false; });
    root.onAny(Ev::Key, [this](Event& e) {
        if (e.key == KeyCode::Back && onBack) onBack();
    });

    if (animated) {
        popBouncers();
        slide();
        s.timer(this, 2500, 0).onTimer([this] { popBouncers(); }).start();
    }
}

// Starts the blobs 0.2 s apart. With three, the last begins at 0.4 s and is done at 1.2 s. A blob
// that is gone is skipped and adds no delay.
void Scene::popBouncers() {
    double delay = 0;
    for (auto& r : bouncers_) {
        Clip* c = r.get();
        if (!c) continue;
        // The delayed call captures the Ref and asks it again, since the blob may be gone by then.
        stage_.delay(this, delay, [this, r] {
            if (Clip* b = r.get()) {
                b->setScale(0.2);
                stage_.tween(this, b, Prop::Scale, 1.0, Duration::seconds(0.8), Ease::BackOut);
            }
        });
        delay += 0.2;
    }
}

// Moves the slider to the other end, then calls itself again after a pause of half a second, so
// one leg takes 1.7 s. The chain ends if the slider is gone.
void Scene::slide() {
    Clip* c = slider_.get();
    if (!c) return;
    // 600 only separates the two resting places: from 200 it goes to 860, from 860 back to 200.
    double to = c->x() < 600 ? 860 : 200;
    stage_.tween(this, c, Prop::X, to, Duration::seconds(1.2), Ease::BackOut).onComplete([this] {
        stage_.delay(this, 0.5, [this] { slide(); });
    });
}

void Scene::recolourButton() {
    Shape* b = button_.get();
    if (!b) return;
    // Without this each tap would add another drawing on top of the old ones.
    b->clear();
    b->lineStyle(6, 0x5A3A1E);
    b->beginFill(kButtonColours[colourIndex_]);
    b->drawRoundRect(0, 0, 200, 120, 36);
    b->endFill();
    b->beginFill(0xFFFFFF, 0.35);
    // The highlight is inset 16 on both sides: 16 + 168 + 16 is the button's width of 200.
    b->drawRoundRect(16, 12, 168, 40, 20);
    b->endFill();
}

void Scene::inkDown(Event& e) {
    Shape* ink = ink_.get();
    // A press on the button starts no stroke; inking_ stays false, so the moves that follow draw
    // nothing either.
    if (!ink || (button_ && button_.get()->contains(e.target))) return;
    inking_ = true;
    ink->lineStyle(18, 0x3D5A80, 0.85);
    ink->moveTo(e.stagePos.x, e.stagePos.y);
    ink->lineTo(e.stagePos.x + 0.01, e.stagePos.y);  // a tap leaves a dot
}

void Scene::inkMove(Event& e) {
    if (!inking_) return;
    if (Shape* ink = ink_.get()) ink->lineTo(e.stagePos.x, e.stagePos.y);
}

void Scene::scriptedInput(int tick) {
    // A wave drawn across the lower band, then a tap on the button.
    if (tick == 2) stage_.pointerDown(120, 660);
    // Ticks 3 to 39 move 28 to the right each, from x 148 to 1156, where the release at tick 40
    // happens.
    if (tick > 2 && tick < 40) stage_.pointerMove(120 + (tick - 2) * 28, 660 + 50 * std::sin((tick - 2) * 0.35));
    if (tick == 40) stage_.pointerUp(1156, 660);
    // The button's centre: its corner at 1000,380 plus half of 200 by 120.
    if (tick == 45) stage_.pointerDown(1100, 440);
    if (tick == 46) stage_.pointerUp(1100, 440);
}

}  // namespace demo
