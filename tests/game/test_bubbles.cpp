// The bubble shooter on fixed boards, through the real minigames menu: the flight's geometry
// (walls, ceiling, gaps), matching and support distances, the five-miss row, dropping, levels,
// the danger line and its card, and how the cannon follows the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <optional>
#include <set>

#include "bubbles/bubbles.h"
#include "bubbles/levels/levels.h"
#include "game_fixture.h"

using glimmer::bubbles::aimLine;
using glimmer::bubbles::Ball;
using glimmer::bubbles::Bubbles;
using glimmer::bubbles::BubblesHost;
using glimmer::bubbles::flightPath;
using glimmer::bubbles::Levels;
using stage::Point;

namespace {

const Point kCannon{396, 400};

double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// How far p lies off the line through a and b.
double offLine(Point a, Point b, Point p) {
    return std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / dist(a, b);
}

// --- geometry on its own ------------------------------------------------------------------------

TEST(BubblesFlight, BouncesAgreeWithAMirrorAtEitherWall) {
    // Pointers low on either side: the shot crosses the board, meets a wall and goes on.
    for (Point pointer : {Point{700, 330}, Point{90, 330}, Point{780, 320}, Point{10, 300}, Point{600, 250}}) {
        auto path = flightPath(kCannon, aimLine(kCannon, pointer), {});
        ASSERT_GE(path.size(), 2u) << pointer.x;
        Point from = kCannon;
        Point aimAt = pointer;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            Point wall = path[i];
            ASSERT_TRUE(wall.x == 0 || wall.x == Bubbles::kWidth) << "leg " << i << " ends on a wall";
            // The next leg's end, mirrored back at this wall, lies on the line that came in.
            Point next = path[i + 1];
            Point mirrored{2 * wall.x - next.x, next.y};
            EXPECT_LT(offLine(from, aimAt, mirrored), 1e-6) << pointer.x << " leg " << i;
            EXPECT_LT(offLine(from, aimAt, wall), 1e-6) << pointer.x << " leg " << i;
            from = wall;
            aimAt = next;
        }
        EXPECT_EQ(path.back().y, 0) << "ends at the ceiling";
        EXPECT_GE(path.back().x, 0);
        EXPECT_LE(path.back().x, Bubbles::kWidth);
    }
}

TEST(BubblesFlight, AimsWithoutAWallLeg) {
    struct Case {
        Point pointer;
        Point end;  // first leg's end
        const char* what;
    };
    const Case cases[] = {
        {{396, 100}, {396, 0}, "straight up goes to the ceiling above the cannon"},
        {{396, 700}, {396, 0}, "straight down flies straight up"},
        {{300, 100}, {396 - 96 * 4.0 / 3, 0}, "a steep aim meets the ceiling before the wall"},
        // Below the cannon: the same line, flown upwards, so to the other side.
        {{300, 500}, {396 + 96 * 4.0, 0}, "an aim below the cannon flies up the same line"},
    };
    for (const auto& c : cases) {
        auto path = flightPath(kCannon, aimLine(kCannon, c.pointer), {});
        ASSERT_FALSE(path.empty()) << c.what;
        if (c.end.x >= 0 && c.end.x <= Bubbles::kWidth) {
            EXPECT_NEAR(path[0].x, c.end.x, 1e-9) << c.what;
            EXPECT_NEAR(path[0].y, c.end.y, 1e-9) << c.what;
        } else {
            EXPECT_LT(offLine(kCannon, c.pointer, path[0]), 1e-6) << c.what;
            EXPECT_LT(path[0].y, 400) << c.what;
        }
    }
    // Level with the cannon: lifted to 10 degrees above level, on the pointer's side.
    for (double side : {1.0, -1.0}) {
        auto path = flightPath(kCannon, aimLine(kCannon, {396 + side * 200, 400}), {});
        ASSERT_FALSE(path.empty());
        Point w = path[0];
        EXPECT_EQ(w.x, side > 0 ? Bubbles::kWidth : 0);
        double deg = std::atan2(400 - w.y, std::abs(w.x - 396)) * 180 / std::numbers::pi;
        EXPECT_NEAR(deg, 10, 1e-9);
    }
}

TEST(BubblesFlight, AShotThroughAGapNeverLandsAboveTheCeiling) {
    // The line crosses y 0 at x 700, 40 from the ball at (740, 0): it would first touch that ball
    // about 5 px above the ceiling.
    Point through{700, 0};
    auto path = flightPath(kCannon, aimLine(kCannon, through), {{740, 0}, {0, 0}});
    ASSERT_EQ(path.size(), 1u);
    EXPECT_NEAR(path[0].x, 700, 1e-9);
    EXPECT_EQ(path[0].y, 0);
    // A whole fan of shots at a top row with gaps: every stop is on or below the ceiling, either
    // at the ceiling or touching a ball.
    std::vector<Point> row;
    for (int j = 0; j < 22; ++j)
        if (j % 3 != 1) row.push_back({36.0 * j, 0});
    for (int k = 1; k < 180; ++k) {
        double a = k * std::numbers::pi / 180;
        Point pointer{396 - 100 * std::cos(a), 400 - 100 * std::sin(a)};
        auto p = flightPath(kCannon, aimLine(kCannon, pointer), row);
        Point end = p.back();
        EXPECT_GE(end.y, 0) << k;
        bool touches = false;
        for (auto& b : row) touches |= std::abs(dist(end, b) - 36) < 1e-6;
        EXPECT_TRUE(end.y == 0 || touches) << k;
    }
}

TEST(BubblesFlight, FlatAimsAreLiftedToTheLowestAimOnThePointersSide) {
    double lowest = std::tan(glimmer::bubbles::kLowestAimDegrees * std::numbers::pi / 180);
    struct Case {
        Point pointer;
        double slope;  // of the turned system: positive flies up to the right
    };
    const Case cases[] = {
        {{700, 400}, lowest},  {{90, 400}, -lowest},     // level
        {{790.6, 399.7}, lowest},                          // a hair above level
        {{700, 401}, lowest},  {{90, 402}, -lowest},      // a hair below: still the pointer's side
        {{700, 360}, lowest},                              // 7.5 degrees: lifted
        {{700, 300}, 100.0 / 304},                         // 18 degrees: flown as aimed
        {{300, 500}, 100.0 / 96},                          // well below: the same line, flown up
    };
    for (const auto& c : cases) {
        auto l = aimLine(kCannon, c.pointer);
        ASSERT_FALSE(l.vertical);
        EXPECT_NEAR(l.a, c.slope, 1e-9) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(l.a * 396 + l.b, 0, 1e-9) << "through the cannon";
    }
}

TEST(BubblesFlight, TheGuideFollowsTheFlightForOneBounceAndNamesTheBallItStaysAgainst) {
    const std::vector<Point> balls{{360, 0}, {396, 0}, {700, 0}, {756, 36}};
    // Straight up: one leg, against the ball above the cannon.
    auto up = glimmer::bubbles::aimGuide(kCannon, {396, 100}, balls);
    ASSERT_TRUE(up.reaches);
    EXPECT_EQ(up.path.size(), 2u);
    EXPECT_EQ(up.touches, 1);
    EXPECT_NEAR(up.stop.x, 396, 1e-9);
    EXPECT_NEAR(up.stop.y, 36, 1e-9);
    // For a fan of aims: wherever the guide reaches, it ends where the flight ends.
    for (int k = 11; k <= 169; ++k) {
        double a = k * std::numbers::pi / 180;
        Point pointer{396 - 100 * std::cos(a), 400 - 100 * std::sin(a)};
        auto flight = flightPath(kCannon, aimLine(kCannon, pointer), balls);
        auto g = glimmer::bubbles::aimGuide(kCannon, pointer, balls);
        EXPECT_EQ(g.reaches, flight.size() <= 2) << k;
        ASSERT_EQ(g.path.size(), std::min<std::size_t>(flight.size(), 2) + 1) << k;
        for (std::size_t i = 1; i < g.path.size(); ++i) EXPECT_EQ(dist(g.path[i], flight[i - 1]), 0) << k;
        if (!g.reaches) continue;
        EXPECT_EQ(dist(g.stop, flight.back()), 0) << k;
        if (g.touches >= 0) EXPECT_NEAR(dist(g.stop, balls[std::size_t(g.touches)]), 36, 1e-6) << k;
        else EXPECT_EQ(g.stop.y, 0) << k << ": nothing touched is the ceiling";
    }
    // Low to the right: two bounces, so the guide stops at the second wall and names nothing.
    auto low = glimmer::bubbles::aimGuide(kCannon, {700, 360}, {});
    EXPECT_FALSE(low.reaches);
    ASSERT_EQ(low.path.size(), 3u);
    EXPECT_EQ(low.path[1].x, Bubbles::kWidth);
    EXPECT_EQ(low.path[2].x, 0);
    EXPECT_EQ(low.touches, -1);
}

TEST(BubblesLevels, TableAndBeyond) {
    const int colours[] = {5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10};
    const int rows[] = {2, 3, 3, 3, 4, 4, 5, 6, 6, 6, 6};
    for (int level = 1; level <= 11; ++level) {
        EXPECT_EQ(Levels::getLevelInfo(level).numColors, colours[level - 1]) << level;
        EXPECT_EQ(Levels::getLevelInfo(level).numRows, rows[level - 1]) << level;
    }
    EXPECT_EQ(Levels::getLevelInfo(250).numRows, 6);
}

// --- the game on the real page ------------------------------------------------------------------

class BubblesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        outer().gotoAndStop(20);
        ticks(1);
        ASSERT_NE(shooter(), nullptr);
    }
    Bubbles* shooter() {
        auto* host = dynamic_cast<BubblesHost*>(node("screen_20/bubbles_page"));
        return host ? host->game() : nullptr;
    }
    stage::Node* board() { return node("screen_20/bubbles_page/mainMovie"); }
    /// A fixed board: these balls and a ball of `shot` in the cannon.
    void setBoard(const std::vector<std::tuple<double, double, int>>& balls, int shot) {
        shooter()->clearBoard();
        for (auto [x, y, c] : balls) shooter()->placeBall(x, y, c);
        shooter()->setCannonColor(shot);
        ticks(10);  // the new ball grows in the cannon
    }
    /// A child's tap at a board point; the ball flies until it stays.
    void shootAt(Point boardPoint) {
        Point s = board()->localToGlobal(boardPoint);
        game->stage().pointerDown(s.x, s.y);
        game->stage().pointerUp(s.x, s.y);
        game->stage().flushInput();
        for (int i = 0; i < 200 && shooter()->flying(); ++i) ticks(1);
        ASSERT_FALSE(shooter()->flying());
    }
    std::set<std::pair<int, int>> positions() {
        std::set<std::pair<int, int>> out;
        for (auto& b : shooter()->balls())
            if (b.get() != shooter()->activeBall()) out.insert({int(std::lround(b->x())), int(std::lround(b->y()))});
        return out;
    }
};

TEST_F(BubblesTest, OpensOnLevelOneWithItsRowsAndALoadedCannon) {
    Bubbles& g = *shooter();
    EXPECT_EQ(g.level(), 1);
    EXPECT_EQ(text("screen_20/bubbles_page/txtLevel"), "1");
    EXPECT_EQ(g.balls().size(), 2u * 22 + 1);
    ASSERT_NE(g.activeBall(), nullptr);
    EXPECT_EQ(g.activeBall()->x(), 396);
    EXPECT_EQ(g.activeBall()->y(), 400);
    EXPECT_TRUE(g.cannon().loaded());
    std::set<int> colours;
    for (auto& b : g.balls()) colours.insert(b->color());
    EXPECT_LE(*colours.rbegin(), 4);
}

TEST_F(BubblesTest, ThreeOfAColourGoTwoStay) {
    struct Case {
        int right;  // colour of the ball right of the gap
        std::size_t left;
        int noEffect;
    };
    for (Case c : {Case{0, 1, 0}, Case{1, 4, 1}}) {
        setBoard({{360, 0, 0}, {432, 0, c.right}, {0, 0, 2}}, 0);
        shootAt({396, 100});  // straight up, into the gap between the two
        EXPECT_EQ(positions().size(), c.left) << c.right;
        EXPECT_EQ(shooter()->noEffect(), c.noEffect) << c.right;
        EXPECT_EQ(shooter()->level(), 1);
        if (c.left == 1) {
            EXPECT_EQ(positions(), (std::set<std::pair<int, int>>{{0, 0}}));
            EXPECT_EQ(shooter()->activeBall()->color(), 2) << "the cannon draws only colours still on the board";
        }
    }
}

TEST_F(BubblesTest, FifthMissPushesARowAndAMatchRestartsTheCount) {
    // A column hanging at x 396; every shot straight up lands under it and matches nothing.
    setBoard({{396, 0, 4}, {100, 0, 3}, {136, 0, 3}}, 0);
    for (int shot = 1; shot <= 4; ++shot) {
        shootAt({396, 100});
        EXPECT_EQ(shooter()->noEffect(), shot);
        shooter()->setCannonColor(shot % 2);
    }
    // A match beside the column instead: the count starts again.
    shooter()->setCannonColor(3);
    shootAt({172, 0});  // lands against (136, 0) and joins the pair
    EXPECT_EQ(shooter()->noEffect(), 0);
    EXPECT_EQ(positions().count({100, 0}), 0u);
    // Four more misses, into the ceiling, far enough apart to match nothing.
    for (int shot = 1; shot <= 4; ++shot) {
        shooter()->setCannonColor(shot % 2 ? 1 : 0);
        shootAt({440.0 + 60 * shot, 0});
        EXPECT_EQ(shooter()->noEffect(), shot);
    }
    auto before = positions();
    ASSERT_EQ(before.count({396, 0}), 1u);
    shooter()->setCannonColor(0);
    shootAt({740, 0});  // the fifth miss in a row
    EXPECT_EQ(shooter()->noEffect(), 0);
    auto after = positions();
    int top = 0;
    for (auto [x, y] : after) top += y == 0;
    EXPECT_EQ(top, 22);
    EXPECT_EQ(after.count({396, 36}), 1u) << "everything moved down one row";
    EXPECT_EQ(after.count({740, 36}), 1u);
    EXPECT_EQ(after.size(), before.size() + 1 + 22);
}

TEST_F(BubblesTest, ACeilingShotAnchors) {
    setBoard({{0, 0, 1}}, 2);
    shootAt({396, 50});
    EXPECT_EQ(positions(), (std::set<std::pair<int, int>>{{0, 0}, {396, 0}}));
}

TEST_F(BubblesTest, TakingTheLastLinkDropsWhatHangsFromItInTheSameShot) {
    // (100, 0) holds (100, 36), which holds the chain to its left; (700, 0) hangs on its own.
    setBoard({{100, 0, 0}, {100, 36, 0}, {64, 36, 1}, {28, 36, 2}, {28, 72, 1}, {700, 0, 3}}, 0);
    shootAt({136, 36});  // against (100, 36): three of colour 0
    EXPECT_EQ(positions(), (std::set<std::pair<int, int>>{{700, 0}}));
    EXPECT_EQ(shooter()->noEffect(), 0);
}

TEST_F(BubblesTest, DiagonalNeighboursNeitherMatchNorHold) {
    // The starting rows' diagonal: 50.9 apart. Shot of the same colour under the lower one.
    setBoard({{360, 0, 0}, {396, 36, 0}, {700, 0, 3}}, 0);
    shootAt({396, 200});
    EXPECT_EQ(shooter()->noEffect(), 1) << "two of a colour and a diagonal are no match";
    EXPECT_EQ(positions(), (std::set<std::pair<int, int>>{{360, 0}, {700, 0}})) << "a diagonal holds nothing up";
}

TEST_F(BubblesTest, ClearingTheBoardIsTheNextLevelAndNinePlaysTenColoursInSixRows) {
    setBoard({{360, 0, 1}, {432, 0, 1}}, 1);
    shootAt({396, 100});
    EXPECT_EQ(shooter()->level(), 2);
    EXPECT_EQ(text("screen_20/bubbles_page/txtLevel"), "2");
    EXPECT_EQ(positions().size(), 3u * 22);
    for (int l = 3; l <= 9; ++l) shooter()->nextLevel();
    EXPECT_EQ(shooter()->level(), 9);
    auto at = positions();
    ASSERT_EQ(at.size(), 6u * 22);
    EXPECT_EQ(at.rbegin()->first, 756);
    int lowest = 0;
    std::set<int> colours;
    for (auto [x, y] : at) lowest = std::max(lowest, y);
    for (auto& b : shooter()->balls()) colours.insert(b->color());
    EXPECT_EQ(lowest, 180);
    EXPECT_EQ(*colours.rbegin(), 9);
    EXPECT_GE(colours.size(), 8u);
}

TEST_F(BubblesTest, TheColourDrawGivesTheEndsHalfAsOften) {
    std::map<int, int> seen;
    for (int i = 0; i < 40; ++i) {
        shooter()->restartGame();
        for (auto& b : shooter()->balls()) ++seen[b->color()];
    }
    // 40 boards of 45 balls, 5 colours: the middle three a quarter each, the ends an eighth.
    double n = 40 * 45;
    for (int c : {1, 2, 3}) EXPECT_NEAR(seen[c] / n, 0.25, 0.03) << c;
    for (int c : {0, 4}) EXPECT_NEAR(seen[c] / n, 0.125, 0.03) << c;
}

TEST_F(BubblesTest, TheDangerLineClearsTheBoardAndTheCardStartsAgain) {
    std::vector<std::tuple<double, double, int>> column;
    for (int i = 0; i <= 7; ++i) column.push_back({396, 36.0 * i, i % 2 + 1});  // down to y 252
    setBoard(column, 0);
    shootAt({396, 100});  // lands at y 288: still above the line
    EXPECT_FALSE(shooter()->over());
    shooter()->setCannonColor(3);
    shootAt({396, 100});  // y 324: below it
    EXPECT_TRUE(shooter()->over());
    EXPECT_TRUE(shooter()->balls().empty());
    EXPECT_TRUE(node("screen_20/bubbles_page/card")->visible());
    EXPECT_FALSE(shooter()->cannon().loaded());
    shootAt({396, 100});
    EXPECT_EQ(shooter()->level(), 1) << "an empty board after the line is no cleared level";
    tap(node("screen_20/bubbles_page/card/again"));
    EXPECT_FALSE(shooter()->over());
    EXPECT_FALSE(node("screen_20/bubbles_page/card")->visible());
    EXPECT_EQ(shooter()->balls().size(), 2u * 22 + 1);
    EXPECT_TRUE(shooter()->cannon().loaded());
}

TEST_F(BubblesTest, TheResetButtonStartsLevelOneAfresh) {
    for (int l = 2; l <= 4; ++l) shooter()->nextLevel();
    tap(node("screen_20/bubbles_page/mcReset"));
    EXPECT_EQ(shooter()->level(), 1);
    EXPECT_EQ(text("screen_20/bubbles_page/txtLevel"), "1");
    EXPECT_EQ(shooter()->balls().size(), 2u * 22 + 1);
}

TEST_F(BubblesTest, TheCannonFollowsThePointer) {
    auto* cannon = node("screen_20/bubbles_page/mainMovie/mcCannon");
    auto at = [&](Point p) { return board()->localToGlobal(p); };
    struct Case {
        Point to;
        double rotation;
    };
    // Level with the cannon the barrel shows the lowest aim the ball flies.
    for (Case c : {Case{{396, 100}, 0}, Case{{696, 400}, 90 - glimmer::bubbles::kLowestAimDegrees},
                   Case{{96, 400}, 270 + glimmer::bubbles::kLowestAimDegrees}, Case{{496, 300}, 45}}) {
        Point s = at(c.to);
        game->stage().pointerMove(s.x, s.y);
        game->stage().flushInput();
        EXPECT_NEAR(std::fmod(cannon->rotation() + 360, 360), c.rotation, 1e-9);
    }
    // A tap with no move before it fires where it landed.
    setBoard({{0, 0, 1}}, 2);
    shootAt({200, 0});
    EXPECT_EQ(positions().count({200, 0}), 1u);
    // A tap right on the cannon keeps the last aim.
    shooter()->setCannonColor(3);
    ticks(10);
    shootAt(kCannon);
    Point expected = flightPath(kCannon, aimLine(kCannon, {200, 0}), {{0, 0}, {200, 0}}).back();
    EXPECT_EQ(positions().count({int(std::lround(expected.x)), int(std::lround(expected.y))}), 1u)
        << "flew the last aim and stopped against the first ball";
}

TEST_F(BubblesTest, EveryShotReachesTheBoardWithinThreeSeconds) {
    // The flattest taps there are, on either side and a hair off level, the one a child found
    // zig-zagging along the bottom for 21 s among them, on the level's own board and on an
    // empty one (the farthest a ball flies: to the ceiling).
    auto* host = node("screen_20/bubbles_page");
    std::vector<Point> taps{host->localToGlobal({1082, 672.5})};
    for (double dy : {-0.3, 0.0, 0.3, 2.0})
        for (double bx : {790.0, 600.0, 0.0, 200.0}) taps.push_back(board()->localToGlobal({bx, 400 + dy}));
    for (bool empty : {false, true})
        for (Point s : taps) {
            shooter()->restartGame();
            if (empty) setBoard({}, 1);
            else ticks(10);
            game->stage().pointerDown(s.x, s.y);
            game->stage().pointerUp(s.x, s.y);
            game->stage().flushInput();
            ASSERT_TRUE(shooter()->flying()) << s.x << "," << s.y;
            int t = 0;
            while (shooter()->flying() && t < 2000) ticks(1), ++t;
            EXPECT_LE(t, 90) << "ticks (30 a second) for the tap at " << s.x << "," << s.y << (empty ? " on an empty board" : "");
        }
}

TEST_F(BubblesTest, TheGuideShowsTheShotAndItsStopAndHidesWhileTheBallFlies) {
    // A pair of colour 2 up left, reached off the left wall; a ball of 3 straight up.
    setBoard({{36, 0, 2}, {72, 0, 2}, {396, 0, 3}}, 2);
    auto* ghost = node("screen_20/bubbles_page/mainMovie/mcGuide/ghost");
    for (Point aim : {Point{396, 100}, Point{90, 10}}) {
        Point s = board()->localToGlobal(aim);
        game->stage().pointerMove(s.x, s.y);
        game->stage().flushInput();
        const auto& g = shooter()->guide();
        ASSERT_TRUE(g.reaches);
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(ghost->visible());
        EXPECT_EQ(ghost->x(), g.stop.x);
        EXPECT_EQ(ghost->y(), g.stop.y);
        auto dots = shooter()->guideDots();
        ASSERT_GE(dots.size(), 8u);
        // Every dot lies on one of the guide's legs, evenly spaced from the barrel out.
        for (Point d : dots) {
            bool on = false;
            for (std::size_t i = 1; i < g.path.size(); ++i)
                on |= std::abs(dist(g.path[i - 1], d) + dist(d, g.path[i]) - dist(g.path[i - 1], g.path[i])) < 1e-6;
            EXPECT_TRUE(on) << d.x << "," << d.y;
        }
        EXPECT_NEAR(dist(dots[0], kCannon), Bubbles::kDotStart, 1e-6);
        Ball* against = shooter()->guideBall();
        ASSERT_NE(against, nullptr);
        Point stop = g.stop;
        Point againstAt{against->x(), against->y()};
        game->stage().pointerDown(s.x, s.y);
        game->stage().pointerUp(s.x, s.y);
        game->stage().flushInput();
        EXPECT_TRUE(shooter()->guideDots().empty()) << "no guide while the ball flies";
        EXPECT_FALSE(ghost->visible());
        // The shot stays where the guide said (or, a match, takes that ball with it).
        std::size_t before = shooter()->balls().size();
        while (shooter()->flying()) ticks(1);
        bool matched = shooter()->balls().size() < before;
        if (aim.x == 396) {
            EXPECT_FALSE(matched);
            EXPECT_EQ(positions().count({int(std::lround(stop.x)), int(std::lround(stop.y))}), 1u);
            EXPECT_EQ(againstAt.x, 396);
            EXPECT_EQ(againstAt.y, 0);
        } else {
            EXPECT_TRUE(matched) << "the guide led into the pair of its colour";
            EXPECT_EQ(positions().count({36, 0}), 0u);
        }
        ticks(10);
        EXPECT_FALSE(shooter()->guideDots().empty()) << "back for the next ball";
        setBoard({{36, 0, 2}, {72, 0, 2}, {396, 0, 3}}, 2);
    }
}

TEST_F(BubblesTest, FiveGoneInOneShotBurstIntoStarsAndAClearedBoardCheers) {
    auto played = [&](const char* n) { return frame("screen_20/bubbles_page/" + std::string(n)) > 1; };
    struct Case {
        std::vector<std::tuple<double, double, int>> board;
        bool burst;
        const char* what;
    };
    const std::vector<Case> cases = {
        // The shot goes straight up under (396, 0).
        {{{396, 0, 1}, {432, 0, 1}, {0, 0, 3}}, false, "three matched: no burst"},
        {{{396, 0, 1}, {432, 0, 1}, {468, 0, 1}, {504, 0, 1}, {0, 0, 3}}, true, "five matched"},
        {{{396, 0, 1}, {432, 0, 1}, {432, 36, 4}, {468, 36, 4}, {0, 0, 3}}, true, "three matched and two dropped"},
    };
    for (const auto& c : cases) {
        setBoard(c.board, 1);
        ticks(90);  // any cheer before is over
        int bursts = shooter()->bursts();
        shootAt({396, 100});
        EXPECT_EQ(shooter()->bursts() - bursts, c.burst ? 1 : 0) << c.what;

        EXPECT_EQ(played("cheer_burst"), c.burst) << c.what;
        EXPECT_EQ(played("cheer_pony"), c.burst) << c.what;
        EXPECT_FALSE(played("cheer_big")) << c.what;
        EXPECT_EQ(shooter()->level(), 1) << c.what;
    }
    // The burst went off where the last match was: (396, 36), (396, 0) and (432, 0).
    auto* burst = node("screen_20/bubbles_page/cheer_burst");
    Point at = board()->localToGlobal({408, 12}), there = burst->localToGlobal({0, 0});
    EXPECT_NEAR(there.x, at.x, 1e-6);
    EXPECT_NEAR(there.y, at.y, 1e-6);
    // Clearing the board: the big cheer, over the next level's board.
    setBoard({{396, 0, 2}, {432, 0, 2}}, 2);
    ticks(90);
    shootAt({396, 100});
    EXPECT_EQ(shooter()->level(), 2);
    EXPECT_EQ(shooter()->bigCheers(), 1);
    EXPECT_TRUE(played("cheer_big"));
    ticks(90);
    EXPECT_FALSE(played("cheer_big")) << "it plays once and rests";
}

// --- the bot that plays through the aim guide ----------------------------------------------------

// A child who looks where the guide ends: it sweeps the pointer across the sky, and shoots where
// the guide ends against the ball of its own colour nearest the cannon (failing that, where the
// guide's see-through ball lands nearest one of its colour).
class BubblesBot : public BubblesTest {
protected:
    Point stageAt(Point boardPoint) { return board()->localToGlobal(boardPoint); }
    void moveTo(Point boardPoint) {
        Point s = stageAt(boardPoint);
        game->stage().pointerMove(s.x, s.y);
        game->stage().flushInput();
    }
    /// Plays level 1 to its end; returns the shots it took, or -1 when not cleared in `limit`.
    int clearLevelOne(int limit) {
        Bubbles& g = *shooter();
        for (int shot = 1; shot <= limit; ++shot) {
            ticks(10);  // the new ball grows in
            if (g.over()) return -1;
            int colour = g.activeBall()->color();
            std::optional<Point> best;
            double bestScore = 1e18;
            for (double deg = 11; deg <= 169; deg += 0.5) {
                double a = deg * std::numbers::pi / 180;
                Point p{kCannon.x - 150 * std::cos(a), kCannon.y - 150 * std::sin(a)};
                moveTo(p);
                const auto& guide = g.guide();
                if (!guide.reaches) continue;
                double score = 1e9;
                if (Ball* b = g.guideBall(); b && b->color() == colour) {
                    score = dist(kCannon, {b->x(), b->y()});
                } else {
                    for (auto& b : g.balls())
                        if (b.get() != g.activeBall() && b->color() == colour)
                            score = std::min(score, 1e6 + dist(guide.stop, {b->x(), b->y()}));
                }
                if (score < bestScore) bestScore = score, best = p;
            }
            if (!best) best = Point{kCannon.x, 0};
            shootAt(*best);
            if (g.level() > 1) return shot;
        }
        return -1;
    }
};

TEST_F(BubblesBot, ClearsLevelOneWithinTwoHundredShotsInNineOfTenGames) {
    std::vector<int> counts;
    int cleared = 0;
    for (int seed = 1; seed <= 10; ++seed) {
        game->stage().random().seed(seed);
        shooter()->restartGame();
        int shots = clearLevelOne(200);
        counts.push_back(shots);
        cleared += shots > 0;
    }
    std::string list;
    for (int c : counts) list += std::to_string(c) + " ";
    std::cout << "bubble bot, shots to clear level 1 per seed: " << list << "\n";
    EXPECT_GE(cleared, 9) << list;
}

}  // namespace
