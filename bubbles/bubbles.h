#pragma once
// The bubble shooter. Balls hang from the top of the board; the child aims the cannon at the
// bottom and fires one ball at a time. A ball flies along the aim line, bounces off the side
// walls, and stays exactly where it first touches a ball (or the ceiling). Three or more of one
// colour touching vanish, balls no longer hanging from the ceiling fall, an empty board is the
// next level, and five shots in a row that clear nothing push a new row in from the top. No
// coins and no sounds: it is played for its own sake.
//
// Help and cheers: a dotted guide shows where the loaded ball will go (the game's own flight,
// through one wall bounce) and a see-through ball where it will stay. Five or more balls gone in
// one shot burst into stars with the pony popping up; a cleared board gets the big cheer.
//
// Board space: x to the right, y down, the ceiling at y 0, the walls at x 0 and 792, the bottom
// line at y 400 with the cannon in its middle (396, 400). A ball's position is its middle.
// Lines are held in the turned system y' = 400 - y (the same mapping both ways).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bubbles/ball/ball.h"
#include "bubbles/cannon/cannon.h"
#include "bubbles/levels/levels.h"
#include "stage/clip.h"

namespace glimmer::bubbles {

/// A line y' = a x + b of the turned system, or x = c when vertical.
struct Line {
    bool vertical = false;
    double a = 0, b = 0, c = 0;
};

/// The lowest a shot flies: an aim flatter than this is lifted to it, on the pointer's side, so
/// every shot reaches the board within a second or two instead of zig-zagging along the bottom.
inline constexpr double kLowestAimDegrees = 10;

/// The first line of a shot: through the cannon and the pointer (both in board space), no flatter
/// than kLowestAimDegrees above level.
Line aimLine(stage::Point cannon, stage::Point pointer);

/// Degrees clockwise from straight up of the way a shot along `l` first flies.
double flightDegrees(const Line& l);

/// What the aim guide shows: from the cannon along the flight to where the ball stays, as far as
/// one wall bounce. `stop` and `touches` are set only when the stop lies within that reach.
struct AimGuide {
    std::vector<stage::Point> path;  // the cannon, then the end of each leg shown
    bool reaches = false;
    stage::Point stop;
    int touches = -1;  // the index (into the balls it was worked out from) of the ball it stays against
};
AimGuide aimGuide(stage::Point cannon, stage::Point pointer, const std::vector<stage::Point>& balls);

/// Where a shot goes: the end of every leg, in order; the last one is where it stays. `balls`
/// are the middles of the balls it can touch.
std::vector<stage::Point> flightPath(stage::Point start, Line line, const std::vector<stage::Point>& balls);

class Bubbles : public stage::Object {
public:
    static constexpr int _MAX_X = 22;
    static constexpr double _BALL_WIDTH = 36;
    static constexpr double _HEI = 400;
    static constexpr double _SPEED = 2;
    static constexpr int _MAX_NO_EFFECT = 5;
    static constexpr double kWidth = _MAX_X * _BALL_WIDTH;
    static constexpr double kMatch = _BALL_WIDTH + 4, kSupport = _BALL_WIDTH + 5;
    static constexpr double kDangerY = _HEI - 3 * _BALL_WIDTH;
    /// Balls gone in one shot (matched and dropped) that earn the burst of stars.
    static constexpr std::size_t kCheerBalls = 5;
    /// The guide's dots: one every this many board px, from this far out of the cannon.
    static constexpr double kDotStep = 24, kDotStart = 44;

    /// `host` holds txtLevel, mcReset and the try-again card; `mainMovie` the ball layer mcBody
    /// and the cannon mcCannon.
    Bubbles(stage::Clip& host, stage::Node& mainMovie);
    ~Bubbles() override;

    void restartGame();
    void nextLevel();
    void drawLevel();
    void loadCannon();

    int level() const { return _level; }
    int noEffect() const { return _noeffect; }
    bool flying() const { return flying_; }
    bool over() const { return over_; }
    Cannon& cannon() { return *cannon_; }
    /// Every ball on the board, the one in the cannon included.
    const std::vector<std::shared_ptr<Ball>>& balls() const { return _tabBalls; }
    Ball* activeBall() const { return _activeBall.get(); }
    /// What the aim guide shows now (empty while a ball flies or the game is over), and the ball
    /// it says the shot will stay against (null: the ceiling, or beyond the guide's reach).
    const AimGuide& guide() const { return guide_; }
    Ball* guideBall() const { return guideBall_; }
    /// The guide's dots on the board (the ones showing).
    std::vector<stage::Point> guideDots() const;
    /// Cheers played so far: bursts for big matches, big cheers for cleared boards.
    int bursts() const { return bursts_; }
    int bigCheers() const { return bigCheers_; }

    /// Puts a ball on the board (fixed boards for tests and the driver).
    Ball* placeBall(double x, double y, int color);
    /// Takes every ball off the board except the one in the cannon.
    void clearBoard();
    /// Swaps the ball in the cannon for one of `color` (fixed boards for tests and the driver).
    void setCannonColor(int color);

private:
    int drawColor();
    void setLevelText();
    void fire(stage::Event& e);
    void oef();
    void landed();
    bool checkHits();
    void addNewLine();
    void checkFalling();
    void checkEnd();
    void endGame();
    void growBall();
    void removeBall(Ball* b);
    void updateGuide();
    void hideGuide();
    void cheer(const char* name, stage::Point boardAt);
    std::vector<stage::Point> others() const;
    stage::Node* body() const { return body_.get(); }

    stage::Clip* host_;  // the page owns the game, so it outlives it
    stage::Ref<stage::Node> main_, body_, guideLayer_;
    AimGuide guide_;
    Ball* guideBall_ = nullptr;
    std::vector<stage::Ref<stage::Node>> dots_;
    stage::Ref<stage::Clip> ghost_;
    stage::Point matchAt_;
    int bursts_ = 0, bigCheers_ = 0;
    std::unique_ptr<Cannon> cannon_;
    std::vector<std::shared_ptr<Ball>> _tabBalls;
    std::shared_ptr<Ball> _activeBall;
    int _level = 1;
    LevelInfo _levelInfo;
    int _noeffect = 0;
    std::map<int, int> _colorsDone;
    std::vector<stage::Point> path_;
    std::size_t leg_ = 0;
    bool flying_ = false, over_ = false;
    std::optional<int> nextColor_;
};

/// The bubble shooter's page: its first frame starts a game, which lives as long as the page.
class BubblesHost : public stage::Clip {
public:
    BubblesHost();
    ~BubblesHost() override;
    static std::vector<std::string> contract();
    Bubbles* game() const { return game_.get(); }

private:
    std::unique_ptr<Bubbles> game_;
};

}  // namespace glimmer::bubbles
