#pragma once
// The catching game ("catch"): things fall from the sky, the child slides the basket along the
// bottom. Ten good catches in a row (no bad catch between) stock the food of Session::catchInstance
// again and go back to the feeding screen; a bad catch starts the row again. No clock, no lives,
// no coins.
//
// Order of play: hint shown (nothing falls) -> play button: the hint shrinks, the spawner starts
// (first thing after 15 ticks, then every 30 to 90) and the basket can be dragged -> tenth catch:
// the spawner stops, the basket is let go, the big cheer plays for kCheerSeconds, then the food's
// count goes back to 0, is saved, and the feeding screen opens (at once, if the child goes back
// during the cheer: nothing is asked then). Things still falling during the
// cheer may still be caught; the win stands whatever they are.
//
// What the child sees: good things fall in a sunny glow, bad ones in a grey cloud. A good catch
// sparkles over the basket and the basket bobs; a bad one leaves a puff of dust, and the basket
// tips gently, what it held tumbling out onto the grass.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/leave_question.h"
#include "core/screen.h"
#include "stage/clip.h"

namespace glimmer {

/// One falling thing: falls `speed` px per tick, says gotGood / gotBad the first tick its look
/// (not its glow or cloud) meets the catcher's hitbox, removeThis once it is below the stage.
class FallingThing : public stage::Clip {
public:
    static constexpr double kGone = 850;

    FallingThing();
    void onAddedToStage() override;
    void moveObj();
    /// The thing itself, without its glow or cloud (what the basket catches).
    stage::Node* look() const;

    int speed = 12;
    bool good = true;
    bool hit = false;
    /// The catching area this thing is caught by.
    stage::Ref<stage::Node> catcher;
};

class CatchGame : public Screen {
public:
    static constexpr int kNeeded = 10;
    static constexpr int kFirstSpawn = 15;
    static constexpr double kMinX = 112, kRange = 1050;
    static constexpr double kSpawnY = -50, kSpawnMinX = 50, kSpawnMaxX = 1250;
    static constexpr int kDepth = 4;
    /// How long the win's cheer plays before the feeding screen comes back.
    static constexpr double kCheerSeconds = 2.6;
    /// The basket's gentle tip on a bad catch: degrees, and seconds per swing.
    static constexpr double kTipDegrees = -24, kTipStep = 0.16;

    /// True from the opening of a catch screen until it is left through its back confirmation;
    /// things are caught only while it holds.
    static bool playing;

    CatchGame();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void frameBuilt() override;
    bool timedGame() const override { return true; }

    void startGame();
    void spawner();
    void spawn();
    void gotGood(stage::Event& e);
    void gotBad(stage::Event& e);
    void removeThis(stage::Event& e);
    void pressBucket();
    void releaseBucket();
    void win();
    void finish();

    /// back asks, No stays, Yes leaves the game for the stable view (the food caught is lost).
    LeaveQuestion& leaveQuestion() { return *leaveQuestion_; }

    int slot() const { return slot_; }
    int caught = 0;
    int spawnCounter = 0;
    int spawnTime = kFirstSpawn;
    bool won() const { return won_; }
    /// The things falling now (for tests and the driver).
    std::vector<FallingThing*> things() const;
    /// How many bad catches tipped out a basket that held something.
    int spills() const { return spills_; }

private:
    void showProgress();
    void stopPlay();
    void leaveUnfinished();
    stage::Node* hitbox() const;

    int slot_ = 1;
    std::array<int, 2> good_{1, 2}, bad_{3, 4};
    double bucketY_ = 0;
    bool started_ = false, won_ = false, finished_ = false;
    int spawned_ = 0;  // things are named thing_1, thing_2 … in the order they come
    int spills_ = 0;
    std::optional<LeaveQuestion> leaveQuestion_;
};

}  // namespace glimmer
