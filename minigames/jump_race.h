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

class GameEngine2;
class UI;

/// The host on outer frame 21: the race and its overlay, drawn at 1.25.
class Init : public Screen {
public:
    static constexpr double kScale = 1.25;
    Init();
    static std::vector<std::string> contract();
    void frameBuilt() override;
    bool timedGame() const override { return true; }
    /// The lose panel's way out: to the running map, without saving.
    void goLost();

    GameEngine2* engine() const;
    UI* ui() const;

protected:
    void onRemovedFromStage() override;

private:
    void showStatus(bool shown);
    std::vector<stage::Ref<stage::Node>> hiddenStatus_;
};

/// The pony: five poses, each a clip run_mc_N holding the stable's pony (dressed from holders 1-5).
class Horse1 : public stage::Clip {
public:
    Horse1();
    stage::Clip* pose(int n) const;
};

/// An obstacle on the track (kinds 1-4); its hit_mc is what touches the pony.
class Obstacol : public stage::Clip {
public:
    Obstacol();
    void onAddedToStage() override;
    void tick();
    void removeThis();
};

/// An extra on the track: 1 big flower, 2 GPS, 3 heart, 4 flower, 5 shield, 6 finish.
class Extras : public stage::Clip {
public:
    enum Kind { BigFlower = 1, Gps = 2, Heart = 3, Flower = 4, Shield = 5, Finish = 6 };
    Extras();
    void onAddedToStage() override;
    void tick();
    void removeThis();
};

/// The bubble the pony wears while the shield is on.
class ShieldClass : public stage::Clip {
public:
    ShieldClass();
    void removeShield();
};

/// The near track: moves with the race, a pair of tiles 1280 apart.
class LevelBackground : public stage::Clip {
public:
    LevelBackground() { stop(); }
    void moveBg(double speed);
};
/// The hills: half the race's speed, a pair of tiles 1600 apart.
class BackDetails : public stage::Clip {
public:
    BackDetails() { stop(); }
    void moveBg(double speed);
};
/// The sky (placed like the hills, never moved by the race).
class BackDetails2 : public stage::Clip {
public:
    BackDetails2() { stop(); }
    void moveBg(double speed);
};

class GameEngine2 : public stage::Clip {
public:
    // --- the race state, class-wide ---
    static double speed, maxSpeed;
    static int playerHealth;
    static bool jumpUp, jumpDown, fall;
    static int nrJump, maxJump;
    static bool calMort;
    static bool power;
    static int powerNr;
    static bool gpsVis;
    static bool gameOver, gamePaused;
    static int obstacolCTime, obstacolMaxTime;
    static double obstacolMaxDistance;
    static bool obsTime, obsDTime;
    static int extraCt, extraCTotal;
    static stage::Ref<Horse1> cal;
    static stage::Ref<stage::Node> holderObstacole;
    /// The race being played (empty between races).
    static stage::Ref<GameEngine2> current;

    static constexpr double kHorseX = 50, kGround = 430, kTop = 200, kCrashY = 450;
    static constexpr double kRightmost = 400, kStep = 3, kJumpStep = 9;
    static constexpr double kGpsLine = 800, kGone = -100;
    static constexpr int kActsAbove = 70;
    static constexpr double kRestartSeconds = 1.5;
    /// The distance goal of a map (600 on every map; the sixth has no entry of its own).
    static int goal(int level);
    /// Coins per flower on a map.
    static int coinValue(int level);

    GameEngine2();
    ~GameEngine2() override;
    static std::vector<std::string> contract();
    void onAddedToStage() override;

    void tick();
    /// A tap on the race.
    void jump();
    void addObs();
    void addExtra();
    void addEndObs();
    /// An obstacle without the shield met the pony.
    void crash();
    void restartCal();
    /// An extra touched the pony.
    void takeExtra(int kind);
    /// The finish touched: the race is won.
    void win();
    /// Win panel's next and pause panel's leave: the race ends, the game is saved.
    void goLS();
    void pause();
    void resume();

    void showPose(int n);
    bool listening() const { return listening_; }
    bool stayingUp() const { return stayUp_; }
    bool restartPending() const { return timerStarted_; }
    bool shieldShown() const { return shieldOn_; }
    /// Things on the track now, in the order they came.
    std::vector<Obstacol*> obstacles() const;
    std::vector<Extras*> extras() const;
    /// Puts a thing on the track (the placing rules use these; tests put one under the pony).
    Obstacol* placeObstacle(int kind, double x, double y);
    Extras* placeExtra(int kind, double x, double y);
    /// The pointer in the race's own coordinates.
    double pointerX() const;

private:
    void listen(bool on);
    void gpsOff();
    void dressPose();
    void holdPosesWhilePaused();
    UI* ui() const;

    bool stayUp_ = false, timerStarted_ = false, gpsActiv_ = false, addedEndMc_ = false;
    bool shieldOn_ = false, listening_ = false;
    stage::Ref<Obstacol> obstacol_;
    std::shared_ptr<ShieldClass> shield_;
    int placed_ = 0;
};

/// The overlay: score, flowers, coins, hearts, speed bar, GPS, pause and the two end panels.
class UI : public stage::Clip {
public:
    static int score, flowerScore, bonusScore;
    static stage::Ref<UI> current;
    static constexpr double kWinY = 168, kLoseY = -150, kPanelSeconds = 0.5, kHintSeconds = 0.3;

    UI();
    ~UI() override;
    static std::vector<std::string> contract();
    void onAddedToStage() override;

    void incScore(int n);
    void decHealth();
    void incHealth();
    void incFlower(int n = 1);
    void gpsCalc(int distance);
    void showGoodPannel();
    void showLosePannel();
    /// The hint shows the kind of the extra just taken and pops up.
    void showHint(int kind);
    void hideHint();
    void showGps(bool shown);
    void showCoins();
    /// The speed bar follows the race's speed, paused or not.
    void speedBar();

    stage::Clip* extrasHint() const;
    stage::Node* gps() const;
    stage::TextField* gpsTxt() const;
    stage::Node* heart(int n) const;

    void pressPause();
    void pressResume();
    void pressLeave();
    void pressNext();
};

}  // namespace glimmer::race
