#pragma once
// The endless runner ("game"). The pony keeps its place while the world scrolls left under it;
// the child jumps (twice in the air), flies while the wings have fuel, picks up what lies in the
// air and jumps the obstacles on the ground.
//
// A run, in order:
//   set-up   - the run music, five lives, the status bars lose a point, the map's layers, the
//              ambient loop, the pony dressed; no wings: no fly button and no fuel gauge.
//   intro    - the pony rears; its "start_run" notice starts the tick. Nothing moves before.
//   running  - every tick: distance, spawns every 30 ticks (a pattern of pickups; an obstacle
//              tried every other time), the layers scroll, flight spends fuel.
//   hit      - a shield takes it; otherwise the pony stumbles, a life goes and 0.5 s later the
//              world freezes and the continue panel opens. Lives never end a run by themselves.
//   continue - free (through the pause panel), bought with diamonds (1, 2 … 14, 16, 18 …), or not:
//              back or the fifth second of the countdown ends the run, whatever hearts are left.
//              The panel says so without words: the pony out of breath, and a ring round the
//              play button that fills as the seconds go.
//   end      - once per run: the world is cleared, a fade, the results and the coins they pay.
//
// Pickups and obstacles move on their own ticks and stop while Running::pause or
// Running::collided is set; after a hit only the pony's "gotUp" starts the tick again.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/hud.h"
#include "core/screen.h"
#include "core/services.h"
#include "stage/clip.h"
#include "stage/stage.h"
#include "stage/tween.h"

namespace glimmer {

/// The pony's run clip: its frame scripts drive the shadow and send start_run and gotUp.
class RunHorse : public stage::Clip {
public:
    RunHorse();

private:
    void shadow(const char* label);
};

/// Something the world carries past the pony: it scrolls left at the run's speed, stands still
/// while the run is paused or the pony has been hit, and says removeThis once past `goneAt`.
class RunThing : public stage::Clip {
public:
    explicit RunThing(double goneAt);
    void onAddedToStage() override;
    void move();
    int look() const { return kind_; }
    stage::Ref<stage::Node> target;  // the pony's hit box

protected:
    /// Per tick while it moves.
    virtual void meetPony(stage::Node& box) = 0;
    void setLook(int k, int kinds);
    /// Moves no more (a pickup once taken).
    void stopMoving();

private:
    double goneAt_;
    int kind_ = 1;
};

/// A pickup of kind 1..5 (apple, shield, gold, diamond, lottery ticket), which is its frame.
class RunPickup : public RunThing {
public:
    RunPickup();
    void setKind(int k) { setLook(k, 5); }
    bool taken = false;

protected:
    void meetPony(stage::Node& box) override;
};

/// An obstacle of kind 1..18 with its hit box (and a second one on some kinds). Hits once.
class RunObstacle : public RunThing {
public:
    RunObstacle();
    void setKind(int k);
    bool hit = false;

protected:
    void meetPony(stage::Node& box) override;
};

/// The near ground and the far layer of a map: one frame per map, moved by the runner.
class RunGround : public stage::Clip {
public:
    RunGround() { stop(); }
};
class RunFarLayer : public stage::Clip {
public:
    RunFarLayer() { stop(); }
};

class Running : public Screen {
public:
    static constexpr int kMaps = 6;
    static constexpr double kJumpHeight = 130, kAscendSpeed = 15, kFuelMax = 500;
    static constexpr double kTopY = 100;
    static constexpr int kSpawnFreq = 30, kTickets = 3;
    static constexpr int kObstacleDepth = 6, kItemDepth = 7;
    static constexpr double kObstacleX = 1400, kObstacleDrop = 98;
    static constexpr double kGone = -200, kObstacleGone = -500;
    static constexpr std::array<double, 3> kColumns{1665, 1750, 1835};
    static constexpr std::array<double, 3> kRows{235, 320, 405};
    static constexpr std::array<int, 10> obstacleSpawnChance{60, 65, 70, 75, 80, 90, 100, 100, 100, 100};
    static constexpr std::array<int, 10> diamondChanceArray{2, 4, 8, 15, 30, 60, 80, 80, 80, 80};
    static constexpr std::array<int, 29> diamondCostArray{0,  1,  2,  3,  4,  5,   6,   7,   8,   9,
                                                          10, 11, 12, 13, 14, 16,  18,  21,  25,  30,
                                                          35, 45, 60, 100, 128, 256, 512, 1024, 99999};
    static constexpr int kCountdown = 5;
    static constexpr double kFreezeDelay = 0.5;
    static constexpr int kFlapTicks = 12;
    static constexpr double kGoldMultiplier = 25, kAppleMultiplier = 1;

    // Read by the pickups, the obstacles and the wings.
    static bool goingUp, collided, running, shieldUp, pause;

    Running();
    ~Running() override;
    static std::vector<std::string> contract();
    void frameBuilt() override;
    /// The back key in a run: pauses it, and on the pause panel goes on; on the results it goes
    /// on to the maps as the results' button does. The continue question waits for a tap.
    bool backKey() override;
    bool timedGame() const override { return true; }

    // --- the run -------------------------------------------------------------------------------
    void startRun();
    void restartRun();
    void update();
    void jump();
    void land();
    void goUp();
    void goDown();
    void spawnManager();
    void spawnObstacle();
    void handlePickedUpItem(stage::Event& e);
    void handleCollision(stage::Event& e);
    void removeObject(stage::Event& e);
    void removeUpdate();
    // --- the panels ----------------------------------------------------------------------------
    void setPause();
    void unPause();
    void showContinueScreen();
    void yesContinue();
    void continueWithDiamonds();
    void dontContinue();
    void unPauseFromTimer();
    void restartGameFromPause();
    void endGame();
    void restartGame();

    /// The price of the next bought continue; 0 once the table has no next entry.
    int nextContinuePrice() const;
    bool ticking() const { return ticking_; }
    bool ended() const { return ended_; }
    bool wearsWings() const { return wings_; }
    std::vector<RunPickup*> items() const;
    std::vector<RunObstacle*> obstacles() const;
    stage::Clip* horse() const;

    // --- the results ---------------------------------------------------------------------------
    /// The trail of the results: its start and length on the panel, and how the haul is shown.
    static constexpr double kTrailStart = -330, kTrailLength = 660, kPonyReach = kTrailLength - 50;
    static constexpr std::array<int, 3> kHaulPictures{8, 5, 3};  // at most, of apples, gold, diamonds
    static constexpr double kHaulStep = 56, kHaulWidth = 760;
    static constexpr double kTotalCoinX = -140, kTotalCoinY = 110, kBigCoinScale = 1.6;
    static constexpr double kTallyStart = 0.6, kTrailSeconds = 1.2, kFlightSeconds = 0.5, kPictureGap = 0.25;
    struct HaulPicture {
        stage::Ref<stage::Node> node;
        int kind = 0;  // 0 apple, 1 gold (or the distance's coin), 2 diamond
        double worth = 0;
        bool flown = false;
        bool flies = false;  // flies itself (the distance's coin); a picture of the row sends a twin
    };
    struct Tally {
        std::vector<HaulPicture> pictures;
        double ponyX = 0, counted = 0;
        int coins = 0, arrived = 0, diamondsIn = 0;
        bool cheered = false, finished = false;
        stage::Delayed done;
    };
    /// The results' count so far (the pictures flown in, the coins shown on the total).
    const Tally& tally() const { return tally_; }

    int currentMap = 1;
    double bg1speed = 20, bg2speed = 10;
    double distance = 0;
    int currentKm = 0;
    double defaultHeight = 0;
    double fuelLeft = kFuelMax;
    bool doubleJumpReady = true;
    bool triggerJump = false;
    int spawnCounter = 0;
    int squareChance = 10, plusChance = 10, xChance = 10, lineChance = 30;
    bool obstacleSpawned = false;
    int ticketsLeft = kTickets;
    std::array<int, 6> objectCountArray{};
    bool updateRemoved = false;
    int restartNumber = 0;
    /// Runs whose tally was paid by this screen (at most one).
    int tallies = 0;
    double lastTotal = 0;

private:
    stage::Stage* st() const;
    stage::Clip* clip(const std::string& name) const;
    void setTicking(bool on);
    void freeze();
    void resumeWorld();
    void landIfAdrift();
    void stopCountdown();
    void tickCountdown();
    void showCountdownRing();
    void showLives();
    void fillResults();
    void startTally(stage::Node& panel, double d, double bestBefore, std::array<double, 3> coinsOf, int coins);
    stage::Node* resultsPanel() const;
    void flyCoin(double worth);
    void flyPicture(std::size_t i);
    void countIn(double worth);
    void cheerBest();
    void finishTally();
    void centrePickup();
    void spawnItem(int kind, int col, int row);
    void autoJump();
    void jumpFromRun();
    void applyAmbientVolume();
    void afterFadeIn();
    void flapWings();
    void showStatusBars(bool shown);

    stage::Tween tweenVar, tweenVarLand;
    stage::Delayed removeUpdateCall, panelSwap_;
    double removeUpdateLeft_ = -1;  // seconds left of a freeze held up by a panel
    double removeUpdateDue_ = 0;
    stage::Timer contTimer, volumeTimer_;
    Sound ambient_;
    std::unique_ptr<RewardCounters> rewards_;
    double distanceSteps_ = 0;  // distance in hundredths of a metre, kept whole so the tally is exact
    bool ticking_ = false, ended_ = false, wings_ = false, continueArmed_ = false;
    int spawned_ = 0;
    int flapTick_ = 0;
    int countdownTicks_ = 0;  // ticks of the continue countdown gone
    Tally tally_;
    int coinsBefore_ = 0;
};

}  // namespace glimmer
