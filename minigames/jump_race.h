#pragma once
// The jump race (outer frame 21): the pony gallops to the right on the last chosen running map,
// the pointer's left-right position drives the speed and a tap jumps. Flowers pay coins, a heart
// gives one back, the shield carries the pony through obstacles, the GPS counts down to the next
// one. Reaching the map's goal brings the finish; touching it wins (20 coins per heart left),
// losing all five hearts ends the race. Every way out leads to the running map ("LSRUN").
//
// The race is drawn at 1.25 times its size: every position here is in the race's own coordinates
// (1024 x 640 on screen, ground at y 560). The race state is class-wide: the obstacle and extra
// counters carry over from one race to the next, the rest starts afresh with each race.
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "stage/clip.h"
#include "stage/content.h"

namespace glimmer::race {

class JumpRace;
class JumpRaceHud;
class RacePony;

/// The host on outer frame 21: the race and its overlay, drawn at 1.25.
class JumpRaceScreen : public Screen {
public:
    static constexpr double kScale = 1.25;
    JumpRaceScreen();
    static std::vector<std::string> contract();
    void frameBuilt() override;
    bool timedGame() const override { return true; }
    /// The back key in the race: pauses it, and on the pause panel goes on; on an end panel it
    /// presses that panel's next.
    bool backKey() override;
    /// The lose panel's way out: to the running map, without saving.
    void leaveLost();

    JumpRace* engine() const;
    JumpRaceHud* hud() const;

protected:
    void onRemovedFromStage() override;

private:
    void showStatus(bool shown);
    std::vector<stage::Ref<stage::Node>> hiddenStatus_;
};

/// The pony: five poses, each a clip run_mc_N holding the stable's pony (dressed from holders 1-5).
class RacePony : public stage::Clip {
public:
    RacePony();
    stage::Clip* pose(int n) const;
};

/// Something on the track: it comes towards the pony at the race's speed, goes once past the left
/// edge or when the race ends, stands still while the race is paused, and meets the pony only
/// once the race has run kActsAbove metres.
class RaceThing : public stage::Clip {
public:
    RaceThing();
    void onAddedToStage() override;
    void tick();
    void removeThis();

protected:
    /// Per tick while it may meet the pony.
    virtual void meetPony(RacePony& pony, JumpRace& race) = 0;
};

/// An obstacle on the track (kinds 1-4); its hit_mc is what touches the pony.
class RaceObstacle : public RaceThing {
protected:
    void meetPony(RacePony& pony, JumpRace& race) override;
};

/// A pickup on the track: 1 big flower, 2 GPS, 3 heart, 4 flower, 5 shield, 6 finish.
class RacePickup : public RaceThing {
public:
    enum Kind { BigFlower = 1, Gps = 2, Heart = 3, Flower = 4, Shield = 5, Finish = 6 };

protected:
    void meetPony(RacePony& pony, JumpRace& race) override;
};

/// The bubble the pony wears while the shield is on.
class RaceShield : public stage::Clip {
public:
    RaceShield();
    void removeShield();
};

/// The near track: moves with the race, a pair of tiles 1280 apart.
class RaceTrack : public stage::Clip {
public:
    RaceTrack() { stop(); }
    void moveBg(double speed);
};
/// The hills: half the race's speed, a pair of tiles 1600 apart.
class RaceHills : public stage::Clip {
public:
    RaceHills() { stop(); }
    void moveBg(double speed);
};
/// The sky (placed like the hills, never moved by the race).
class RaceSky : public stage::Clip {
public:
    RaceSky() { stop(); }
    void moveBg(double speed);
};

class JumpRace : public stage::Clip {
public:
    // --- the race state, class-wide ---
    static double speed, maxSpeed;
    /// How hard the pointer asks the pony to go, 0..1, eased: the wind behind the pony and the
    /// speed bar's glow show it, so a child sees what moving the pointer right does.
    static double pull;
    static int hearts;
    static bool jumpUp, jumpDown, fall;
    static int jumpTicks, jumpTicksMax;
    static bool ponyDown;
    static bool shielded;
    static int shieldObstaclesLeft;
    static bool gpsOn;
    static bool gameOver, gamePaused;
    static int obstacleTicks, obstacleEveryTicks;
    static double obstacleGap;
    static bool obstacleDue, obstacleRoom;
    static int pickupTicks, pickupEveryTicks;
    static stage::Ref<RacePony> pony;
    static stage::Ref<stage::Node> trackThings;
    /// The race being played (empty between races).
    static stage::Ref<JumpRace> current;

    static constexpr double kHorseX = 50, kGround = 430, kTop = 200, kCrashY = 450;
    static constexpr double kRightmost = 400, kStep = 3, kJumpStep = 9;
    static constexpr double kGpsLine = 800, kGone = -100;
    static constexpr int kActsAbove = 70;
    static constexpr double kRestartSeconds = 1.5;
    /// The distance goal of a map (600 on every map; the sixth has no entry of its own).
    static int goal(int level);
    /// Coins per flower on a map.
    static int coinValue(int level);

    JumpRace();
    ~JumpRace() override;
    static std::vector<std::string> contract();
    void onAddedToStage() override;

    void tick();
    /// A tap on the race.
    void jump();
    void addObstacle();
    void addPickup();
    void addFinish();
    /// An obstacle without the shield met the pony.
    void crash();
    void restartPony();
    /// An extra touched the pony.
    void takePickup(int kind);
    /// The finish touched: the race is won.
    void win();
    /// Win panel's next and pause panel's leave: the race ends, the game is saved.
    void endRace();
    void pause();
    void resume();

    void showPose(int n);
    /// Eases the pull towards `want` and shows it.
    void showPull(double want);
    bool listening() const { return listening_; }
    bool stayingUp() const { return stayUp_; }
    bool restartPending() const { return timerStarted_; }
    bool shieldShown() const { return shieldOn_; }
    /// Things on the track now, in the order they came.
    std::vector<RaceObstacle*> obstacles() const;
    std::vector<RacePickup*> pickups() const;
    /// Puts a thing on the track (the placing rules use these; tests put one under the pony).
    RaceObstacle* placeObstacle(int kind, double x, double y);
    RacePickup* placePickup(int kind, double x, double y);
    /// The pointer in the race's own coordinates.
    double pointerX() const;

private:
    /// Puts a thing made from `symbol` on the track, named prefix_N.
    template <class T>
    T* place(const char* symbol, const char* prefix, int kind, double x, double y);
    void listen(bool on);
    void gpsOff();
    void dressPose();
    void holdPosesWhilePaused();
    JumpRaceHud* hud() const;

    bool stayUp_ = false, timerStarted_ = false, gpsCounting_ = false, finishPlaced_ = false;
    bool shieldOn_ = false, listening_ = false;
    stage::Ref<RaceObstacle> lastObstacle_;
    std::shared_ptr<RaceShield> shield_;
    int placed_ = 0;
};

/// The overlay: score, flowers, coins, hearts, speed bar, GPS, pause and the two end panels.
class JumpRaceHud : public stage::Clip {
public:
    static int score, flowerScore, bonusScore;
    static stage::Ref<JumpRaceHud> current;
    static constexpr double kWinY = 168, kLoseY = -150, kPanelSeconds = 0.5, kHintSeconds = 0.3;

    JumpRaceHud();
    ~JumpRaceHud() override;
    static std::vector<std::string> contract();
    void onAddedToStage() override;

    void incScore(int n);
    void loseHeart();
    void gainHeart();
    void addFlowers(int n = 1);
    void showGpsDistance(int distance);
    void showWinPanel();
    void showLosePanel();
    /// The hint shows the kind of the extra just taken and pops up.
    void showHint(int kind);
    void hideHint();
    void showGps(bool shown);
    void showCoins();
    /// The speed bar follows the race's speed, paused or not.
    void showSpeed();

    stage::Clip* pickupHint() const;
    stage::Node* gps() const;
    stage::TextField* gpsTxt() const;
    stage::Node* heart(int n) const;

    void pressPause();
    void pressResume();
    void pressLeave();
};

}  // namespace glimmer::race
