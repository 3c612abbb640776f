/*
 * Works out a shot's whole path when it is fired, then walks the ball along it frame by frame and
 * settles the board where it stops. fire fills path_, oef follows it, and landed runs matching,
 * falling, reloading and the danger line in that order. The aim guide calls the same flightPath,
 * so its dots and ghost agree with the real flight. _tabBalls also holds the ball in the cannon,
 * _activeBall, so code that means only the hanging balls has to skip it. drawLevel starts a board
 * afresh and ends by loading the cannon.
 */
#include "bubbles/bubbles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bubbles/events/cannon_event.h"
#include "core/services.h"
#include "core/well_done.h"
#include "stage/content.h"
#include "stage/library.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace glimmer::bubbles {

namespace {
constexpr double kR = Bubbles::_BALL_WIDTH;  // middles of touching balls are one width apart
constexpr double kGhostAlpha = 0.6;

double turned(double y) { return Bubbles::_HEI - y; }  // board y <-> y' (its own inverse)

double dist(stage::Point p, stage::Point q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Where the line meets the circle of radius kR round c (board space).
std::vector<stage::Point> touchPoints(const Line& l, stage::Point c) {
    // Gives no points or two; a line that just grazes the circle gives the same point twice. For x
    // = 396 and a ball at (396, 0) they are y -36 and 36, and flightPath drops the one above the
    // ceiling.
    std::vector<stage::Point> out;
    if (l.vertical) {
        double dx = l.c - c.x, h = kR * kR - dx * dx;
        if (h < 0) return out;
        out.push_back({l.c, c.y - std::sqrt(h)});
        out.push_back({l.c, c.y + std::sqrt(h)});
        return out;
    }
    // In the turned system: (x - cx)^2 + (a x + b - cy')^2 = R^2.
    double cy = turned(c.y), k = l.b - cy;
    // With k = b - cy' the circle becomes A x^2 + B x + C = 0. A is at least 1, so the division
    // below never meets zero.
    double A = 1 + l.a * l.a, B = 2 * (l.a * k - c.x), C = c.x * c.x + k * k - kR * kR;
    double disc = B * B - 4 * A * C;
    if (disc < 0) return out;
    for (double s : {-1.0, 1.0}) {
        double x = (-B + s * std::sqrt(disc)) / (2 * A);
        out.push_back({x, turned(l.a * x + l.b)});
    }
    return out;
}
}  // namespace

Line aimLine(stage::Point cannon, stage::Point pointer) {
    Line l;
    double dx = pointer.x - cannon.x, dy = turned(pointer.y) - turned(cannon.y);
    // Also taken when the pointer is exactly on the cannon, which then aims straight up.
    if (dx == 0) {
        l.vertical = true;
        l.c = cannon.x;
        return l;
    }
    // A flat line crosses the board again and again along the bottom before it climbs to the
    // balls: lift it to the lowest aim, towards the pointer's side.
    double lowest = std::tan(kLowestAimDegrees * std::numbers::pi / 180);
    // From (396, 400) to (496, 300) the slope is 100 / 100 = 1 and b is -396. To (596, 390) it is
    // 10 / 200 = 0.05, which is lifted to tan 10°, about 0.176.
    l.a = dy / dx;
    if (std::abs(l.a) < lowest) l.a = lowest * (dx > 0 ? 1 : -1);
    // Taken after the lift, so that the lifted line still passes through the cannon.
    l.b = turned(cannon.y) - l.a * cannon.x;
    return l;
}

double flightDegrees(const Line& l) {
    if (l.vertical) return 0;
    // The arguments are sideways first, then up, which measures from straight up instead of from
    // level: slope 1 gives 45, slope -1 gives -45 and so 315.
    double deg = std::atan2(l.a > 0 ? 1.0 : -1.0, std::abs(l.a)) * 180 / std::numbers::pi;
    return deg < 0 ? deg + 360 : deg;
}

AimGuide aimGuide(stage::Point cannon, stage::Point pointer, const std::vector<stage::Point>& balls) {
    AimGuide g;
    auto flight = flightPath(cannon, aimLine(cannon, pointer), balls);
    g.path.push_back(cannon);
    for (std::size_t i = 0; i < flight.size() && i < 2; ++i) g.path.push_back(flight[i]);
    if (flight.size() > 2) return g;  // the ball bounces more than once: the guide ends at the second wall
    g.reaches = true;
    // flightPath returns at least one point on every way out, so back() has something to give.
    g.stop = flight.back();
    // A ball stopped by another lies one width from it up to rounding. The nearest match within
    // this tolerance wins; a stop at the ceiling normally matches none and leaves touches at -1.
    double best = 1e-6;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        double off = std::abs(dist(g.stop, balls[i]) - kR);
        if (off < best) best = off, g.touches = int(i);
    }
    return g;
}

std::vector<stage::Point> flightPath(stage::Point start, Line l, const std::vector<stage::Point>& balls) {
    std::vector<stage::Point> path;
    stage::Point from = start;
    // From the middle of the bottom line the lowest aim meets the walls at heights of about 70,
    // 209 and 349, and its fourth leg reaches the ceiling at 400. The cap only matters for flatter
    // lines passed in directly.
    for (int leg = 0; leg < 64; ++leg) {
        // The way it flies: up a vertical line, else towards the wall the line rises to.
        stage::Point dir = l.vertical ? stage::Point{0, -1} : stage::Point{l.a > 0 ? 1.0 : -1.0, -std::abs(l.a)};
        std::optional<stage::Point> best;
        double bestD = 0;
        for (const auto& c : balls)
            for (const auto& p : touchPoints(l, c)) {
                // A touch beyond a wall is never reached on this leg, because the ball bounces
                // first. A vertical line keeps its x, so it needs no such test.
                if (!l.vertical && !(p.x > 0 && p.x < Bubbles::kWidth)) continue;
                // Through a gap a touch can lie above the ceiling: the ceiling comes first.
                if (p.y < 0) continue;
                // A negative dot product with dir means the point lies behind the leg's start; the
                // small tolerance keeps a touch right at the start.
                if ((p.x - from.x) * dir.x + (p.y - from.y) * dir.y < -1e-9) continue;  // behind
                double d = dist(from, p);
                if (!best || d < bestD) best = p, bestD = d;
            }
        if (best) {
            path.push_back(*best);
            return path;
        }
        if (l.vertical) {
            path.push_back({l.c, 0});
            return path;
        }
        double wall = l.a > 0 ? Bubbles::kWidth : 0;
        // Where the line reaches y' = 400, the ceiling. For a = 1, b = -396 that is x = 796, past
        // the wall at 792, so the ball bounces at (792, 4) first. The mirrored line has a = -1, b
        // = 1188 and meets the ceiling at x = 788, where the flight ends.
        double ceilX = (Bubbles::_HEI - l.b) / l.a;
        if (l.a > 0 ? ceilX <= wall : ceilX >= wall) {
            path.push_back({ceilX, 0});
            return path;
        }
        stage::Point w{wall, turned(l.a * wall + l.b)};
        path.push_back(w);
        // Mirrored at the wall: the slope turns, the line still passes through the wall point.
        l.b += 2 * l.a * wall;
        l.a = -l.a;
        from = w;
    }
    path.push_back({from.x, 0});
    return path;
}

// --- the game ------------------------------------------------------------------------------------

Bubbles::Bubbles(stage::Clip& host, stage::Node& mainMovie) : host_(&host), main_(mainMovie.ref()) {
    // A missing layer leaves its reference empty; without mcBody no balls are made, and without
    // mcGuide the guide stays hidden.
    if (auto* b = mainMovie.getChildByName("mcBody")) body_ = b->ref();
    if (auto* g = mainMovie.getChildByName("mcGuide")) guideLayer_ = g->ref();
    setLevelText();
    if (auto* reset = host.getChildByName("mcReset")) {
        reset->setButtonMode(true);
        reset->on(stage::Ev::Down, this, &Bubbles::restartGame);
    }
    if (auto* card = host.getChildByName("card")) {
        card->setVisible(false);
        if (auto* again = card->getChildByName("again")) {
            again->setButtonMode(true);
            again->on(stage::Ev::Down, this, &Bubbles::restartGame);
        }
    }
    // Without a cannon the frame handlers are not attached and no level is drawn, but the buttons
    // above still work, which is why later methods test cannon_.
    stage::Node* cannonNode = mainMovie.getChildByName("mcCannon");
    if (!cannonNode) {
        stage::logWarn("bubbles: the board has no cannon");
        return;
    }
    cannon_ = std::make_unique<Cannon>(mainMovie, *cannonNode);
    cannonNode->onNotice(CannonEvent::FIRE_CANNON, this, &Bubbles::fire);
    cannon_->onAim([this] { updateGuide(); });
    cannon_->activate();
    host.on(stage::Ev::EnterFrame, this, &Bubbles::oef);
    host.on(stage::Ev::EnterFrame, this, &Bubbles::growBall);
    // Comes last because it loads the cannon and so needs body_ and cannon_ in place.
    drawLevel();
}

Bubbles::~Bubbles() = default;

void Bubbles::setLevelText() {
    if (auto* host = host_)
        if (auto* t = dynamic_cast<stage::TextField*>(host->getChildByName("txtLevel"))) t->setText(std::to_string(_level));
}

int Bubbles::drawColor() {
    stage::Stage* st = services().stage;
    // Without a stage every draw is colour 0. With five colours, r = 0.1 gives floor(0.9) = 0 and
    // r = 0.2 gives floor(1.3) = 1.
    double r = st ? st->random().next() : 0;
    // Rounded, so the first and the last colour come half as often as the others.
    return int(std::floor(r * (_levelInfo.numColors - 1) + 0.5));
}

void Bubbles::restartGame() {
    _level = 1;
    setLevelText();
    drawLevel();
}

void Bubbles::nextLevel() {
    ++_level;
    setLevelText();
    drawLevel();
}

void Bubbles::drawLevel() {
    _levelInfo = Levels::getLevelInfo(_level);
    _colorsDone.clear();
    _noeffect = 0;
    // Both flags must be down before loadCannon, whose updateGuide would otherwise hide the guide.
    flying_ = false;
    over_ = false;
    if (auto* host = host_)
        if (auto* card = host->getChildByName("card")) card->setVisible(false);
    if (auto* b = body()) b->removeChildren();
    _tabBalls.clear();
    // Emptied before the rows are laid, so each placeBall call below finds no loaded ball and
    // skips working out the guide.
    _activeBall.reset();
    for (int i = 0; i < _levelInfo.numRows; ++i)
        for (int j = 0; j < _MAX_X; ++j) {
            int c = drawColor();
            _colorsDone[c] = 1;
            placeBall(_BALL_WIDTH * j, _BALL_WIDTH * i, c);
        }
    loadCannon();
}

// Returns null and adds nothing when there is no ball layer. The colour is not marked in
// _colorsDone; checkEnd does that after the next shot.
Ball* Bubbles::placeBall(double x, double y, int color) {
    stage::Node* b = body();
    if (!b) return nullptr;
    Ball* ball = Ball::create(*b, color, services().library);
    ball->setPos(x, y);
    _tabBalls.push_back(std::static_pointer_cast<Ball>(ball->self()));
    // The cannon's ball stays on top of the board.
    if (_activeBall && _activeBall.get() != ball) b->setChildIndex(_activeBall.get(), b->numChildren() - 1);
    updateGuide();
    return ball;
}

// Filters into a new list instead of calling removeBall, which would erase from _tabBalls during
// the loop.
void Bubbles::clearBoard() {
    std::vector<std::shared_ptr<Ball>> keep;
    for (auto& b : _tabBalls) {
        if (b == _activeBall) keep.push_back(b);
        else b->kill();
    }
    _tabBalls = keep;
    updateGuide();
}

void Bubbles::loadCannon() {
    if (!cannon_ || !body()) return;
    int c = 0;
    if (nextColor_) {
        c = *nextColor_;
        nextColor_.reset();
    } else {
        // Only colours still on the board (a colour never marked counts as on it).
        for (int tries = 0; tries < 1000; ++tries) {
            // If all the tries miss, the last colour drawn stands, so the loop ends even when no
            // colour on the board can be drawn.
            c = drawColor();
            auto it = _colorsDone.find(c);
            if (it == _colorsDone.end() || it->second != 0) break;
        }
    }
    Ball* ball = Ball::create(*body(), c, services().library);
    ball->setPos(cannon_->xPos(), cannon_->yPos());
    // growBall brings it to full size by a tenth a frame, in about eight frames.
    ball->setScale(0.2);
    _activeBall = std::static_pointer_cast<Ball>(ball->self());
    // From here on the loaded ball counts as one of the board's balls. When the next one replaces
    // it as _activeBall, it stays in the list as an ordinary hanging ball.
    _tabBalls.push_back(_activeBall);
    cannon_->setLoaded(true);
    updateGuide();
}

std::vector<stage::Point> Bubbles::others() const {
    std::vector<stage::Point> out;
    for (auto& b : _tabBalls)
        if (b != _activeBall) out.push_back({b->x(), b->y()});
    return out;
}

// Dots and ghost are hidden, not removed, so updateGuide can use them again.
void Bubbles::hideGuide() {
    guide_ = AimGuide{};
    guideBall_ = nullptr;
    for (auto& d : dots_)
        if (auto* n = d.get()) n->setVisible(false);
    if (auto* g = ghost_.get()) g->setVisible(false);
}

void Bubbles::updateGuide() {
    stage::Node* layer = guideLayer_.get();
    if (!layer || !cannon_ || !_activeBall || flying_ || over_) return hideGuide();
    auto [pointer, at] = cannon_->getLinePoints();
    // Must list the balls in the same order as others(), since guide_.touches is an index into
    // that result.
    std::vector<Ball*> balls;
    for (auto& b : _tabBalls)
        if (b != _activeBall) balls.push_back(b.get());
    guide_ = aimGuide(at, pointer, others());
    guideBall_ = guide_.touches >= 0 ? balls[std::size_t(guide_.touches)] : nullptr;
    // The barrel shows the way the ball will really fly (a flat aim is lifted).
    cannon_->pointAlong(flightDegrees(aimLine(at, pointer)));

    // Dots along the legs, from just out of the barrel to just short of where the ball stays.
    std::vector<stage::Point> spots;
    // Both distances run along the whole path, so the spacing carries on round a bounce: with a
    // first leg of 50, the dot at 68 falls 18 into the second.
    double walked = 0, next = kDotStart;
    double total = 0;
    for (std::size_t i = 1; i < guide_.path.size(); ++i) total += dist(guide_.path[i - 1], guide_.path[i]);
    // Stops 21.6 short of the resting place. A path of 200 ends at 178.4 and gets six dots, at 44,
    // 68, 92, 116, 140 and 164.
    double end = guide_.reaches ? total - kR * 0.6 : total;
    for (std::size_t i = 1; i < guide_.path.size(); ++i) {
        stage::Point a = guide_.path[i - 1], b = guide_.path[i];
        double len = dist(a, b);
        // The test on len also keeps a leg of no length from dividing by zero.
        while (len > 0 && next <= walked + len && next <= end) {
            double t = (next - walked) / len;
            spots.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            next += kDotStep;
        }
        walked += len;
    }
    stage::Library* lib = services().library;
    // The pool only grows; dots beyond the present need are hidden below. A failed create leaves
    // the loop, which would otherwise never end.
    while (dots_.size() < spots.size() && lib) {
        auto dot = lib->create("BubblesGuideDot");
        if (!dot) break;
        dot->setMouseEnabled(false);
        dot->setMouseChildren(false);
        layer->addChild(dot);
        dots_.push_back(dot->ref());
    }
    for (std::size_t i = 0; i < dots_.size(); ++i)
        if (auto* d = dots_[i].get()) {
            d->setVisible(i < spots.size());
            if (i < spots.size()) d->setPos(spots[i].x, spots[i].y);
        }

    // A see-through ball of the loaded colour where the shot will stay.
    if (!ghost_ && lib)
        if (auto g = lib->createAs<stage::Clip>("mcBall")) {
            g->setName("ghost");
            g->setMouseEnabled(false);
            g->setMouseChildren(false);
            g->setAlpha(kGhostAlpha);
            layer->addChild(g);
            ghost_ = g->ref<stage::Clip>();
        }
    if (auto* g = ghost_.get()) {
        g->setVisible(guide_.reaches);
        if (guide_.reaches) {
            g->gotoAndStop(_activeBall->color() + 1);
            g->setPos(guide_.stop.x, guide_.stop.y);
        }
    }
}

std::vector<stage::Point> Bubbles::guideDots() const {
    std::vector<stage::Point> out;
    for (auto& d : dots_)
        if (auto* n = d.get(); n && n->visible()) out.push_back({n->x(), n->y()});
    return out;
}

void Bubbles::cheer(const char* name, stage::Point boardAt) {
    stage::Clip* host = host_;
    stage::Node* board = main_.get();
    auto* c = host ? dynamic_cast<stage::Clip*>(host->getChildByName(name)) : nullptr;
    if (!c || !board) return;
    // A negative x means the clip plays where it already stands, as the pony does.
    if (boardAt.x >= 0) {
        // The point is in board space but the clip is a child of the host, so it is converted by
        // way of global coordinates.
        stage::Point at = host->globalToLocal(board->localToGlobal(boardAt));
        c->setPos(at.x, at.y);
    }
    c->gotoAndPlay(2);
}

void Bubbles::setCannonColor(int color) {
    if (flying_ || over_) return;
    // The old ball has to go first; otherwise loadCannon would replace _activeBall and leave it on
    // the board as a hanging ball.
    if (_activeBall) removeBall(_activeBall.get());
    nextColor_ = color;
    loadCannon();
}

void Bubbles::growBall() {
    Ball* b = _activeBall.get();
    if (b && b->scaleX() < 1) b->setScale(std::min(1.0, b->scaleX() + 0.1));
}

void Bubbles::fire(stage::Event&) {
    Ball* ball = _activeBall.get();
    if (!ball || !cannon_ || flying_) return;
    // checkFalling leaves its marks set on the balls that stayed, and checkHits would pass over
    // every marked ball.
    for (auto& b : _tabBalls) b->checked = false;
    auto [pointer, at] = cannon_->getLinePoints();
    ball->setScale(1);
    // Fixed at the moment of firing, so moving the pointer during the flight changes nothing.
    path_ = flightPath(at, aimLine(at, pointer), others());
    leg_ = 0;
    flying_ = true;
    hideGuide();
}

void Bubbles::oef() {
    Ball* ball = _activeBall.get();
    if (!flying_ || !ball || leg_ >= path_.size()) return;
    stage::Point to = path_[leg_];
    // Each frame covers half of what is left. A leg of 100 leaves 50, 25, 12.5, 6.25, 3.1 and 1.6,
    // and the seventh frame comes within 1 and snaps to the end.
    double nx = ball->x() + (to.x - ball->x()) / _SPEED, ny = ball->y() + (to.y - ball->y()) / _SPEED;
    if (std::abs(to.x - nx) < 1 && std::abs(to.y - ny) < 1) {
        // The exact end matters: checkFalling takes a ball as hanging from the ceiling only at y 0
        // or less, so one left a fraction below would not count.
        ball->setPos(to.x, to.y);
        if (++leg_ < path_.size()) return;
        // Lowered before landed, which loads the next ball and has to be able to show its guide.
        flying_ = false;
        landed();
        return;
    }
    ball->setPos(nx, ny);
}

void Bubbles::landed() {
    std::size_t before = _tabBalls.size();
    bool matched = checkHits();
    checkFalling();
    // A miss may have added a row of 22, and the unsigned difference would then wrap to a huge
    // number; testing matched first keeps that out.
    if (matched && before - _tabBalls.size() >= kCheerBalls) {
        ++bursts_;
        cheer("cheer_burst", matchAt_);
        cheer("cheer_pony", {-1, -1});
    }
    // Has to be asked before checkEnd, which fills an empty board with the next level.
    if (_tabBalls.empty()) {
        ++bigCheers_;
        wellDone(host_ ? dynamic_cast<stage::Clip*>(host_->getChildByName("cheer_big")) : nullptr);
    }
    checkEnd();
    // The danger line: a ball hanging this low (the new one in the cannon aside) ends the game.
    for (auto& b : _tabBalls)
        if (b != _activeBall && b->y() > kDangerY) {
            // The line is at 400 - 108 = 292, so a ball at 288 is still fine and one pushed down
            // to 324 ends the game. endGame empties the list being looped over, hence the
            // immediate return.
            endGame();
            return;
        }
}

void Bubbles::removeBall(Ball* b) {
    if (!b) return;
    auto it = std::find_if(_tabBalls.begin(), _tabBalls.end(), [b](auto& p) { return p.get() == b; });
    // This extra owner keeps b alive until kill is done, after the list and perhaps _activeBall
    // have let go of it.
    std::shared_ptr<Ball> keep = it != _tabBalls.end() ? *it : nullptr;
    if (it != _tabBalls.end()) _tabBalls.erase(it);
    if (_activeBall.get() == b) _activeBall.reset();
    b->kill();
}

bool Bubbles::checkHits() {
    Ball* start = _activeBall.get();
    if (!start) return false;
    std::vector<Ball*> theSame{start};
    start->checked = true;
    // theSame grows while it is walked, spreading from ball to ball, so it is indexed; push_back
    // could invalidate iterators. The reach of 40 allows a small gap between touching balls (36)
    // but not a diagonal in the grid (about 51).
    for (std::size_t i = 0; i < theSame.size(); ++i)
        for (auto& b : _tabBalls)
            if (!b->checked && b->color() == start->color() &&
                dist({b->x(), b->y()}, {theSame[i]->x(), theSame[i]->y()}) < kMatch) {
                b->checked = true;
                theSame.push_back(b.get());
            }
    if (theSame.size() >= 3) {
        matchAt_ = {0, 0};
        // The average of the middles, for the burst of stars; taken before the balls are removed.
        for (Ball* b : theSame) matchAt_ = {matchAt_.x + b->x() / theSame.size(), matchAt_.y + b->y() / theSame.size()};
        for (Ball* b : theSame) removeBall(b);
        _noeffect = 0;
        return true;
    }
    // The fifth miss in a row brings the new row and starts the count again.
    if (++_noeffect >= _MAX_NO_EFFECT) {
        _noeffect = 0;
        addNewLine();
    }
    return false;
}

void Bubbles::addNewLine() {
    // The shift comes before the new row is placed, or that row would move too. The ball that has
    // just landed moves along with the rest.
    for (auto& b : _tabBalls) b->setY(b->y() + _BALL_WIDTH);
    for (int j = 0; j < _MAX_X; ++j) placeBall(_BALL_WIDTH * j, 0, drawColor());
}

void Bubbles::checkFalling() {
    std::vector<Ball*> notFall;
    for (auto& b : _tabBalls) {
        b->checked = false;
        // Balls at the ceiling are the starting points; the mark then spreads to each ball within
        // 41 of a marked one, and what stays unmarked falls.
        if (b->y() <= 0) {
            b->checked = true;
            notFall.push_back(b.get());
        }
    }
    if (notFall.empty()) {
        while (!_tabBalls.empty()) removeBall(_tabBalls.back().get());
        return;
    }
    for (std::size_t i = 0; i < notFall.size(); ++i)
        for (auto& b : _tabBalls)
            if (!b->checked && dist({b->x(), b->y()}, {notFall[i]->x(), notFall[i]->y()}) < kSupport) {
                b->checked = true;
                notFall.push_back(b.get());
            }
    // Collected first because removeBall erases from _tabBalls.
    std::vector<Ball*> zeroBalls;
    for (auto& b : _tabBalls)
        if (!b->checked) zeroBalls.push_back(b.get());
    for (Ball* b : zeroBalls) removeBall(b);
}

void Bubbles::checkEnd() {
    // Set to 0 instead of erased, because loadCannon takes a colour missing from the map as still
    // on the board.
    for (auto& [c, on] : _colorsDone) on = 0;
    for (auto& b : _tabBalls) _colorsDone[b->color()] = 1;
    if (_tabBalls.empty()) nextLevel();
    else loadCannon();
}

void Bubbles::endGame() {
    while (!_tabBalls.empty()) removeBall(_tabBalls.back().get());
    // Stays up until drawLevel clears it and hides the card; meanwhile updateGuide and
    // setCannonColor do nothing new.
    over_ = true;
    hideGuide();
    // Nothing more to shoot at until the child starts again from the card.
    if (cannon_) cannon_->setLoaded(false);
    if (auto* host = host_)
        if (auto* card = host->getChildByName("card")) card->setVisible(true);
}

// --- the page ------------------------------------------------------------------------------------

std::vector<std::string> BubblesHost::contract() {
    // The child names looked up in this code, with a slash for a child of a child; keep them in
    // step with the getChildByName calls.
    return {"txtLevel",  "mcReset",    "mainMovie", "mainMovie/mcBody", "mainMovie/mcCannon", "mainMovie/mcGuide",
            "card",      "card/again", "cheer_burst", "cheer_pony",     "cheer_big"};
}

BubblesHost::BubblesHost() {
    stop();
    // The game keeps a bare pointer to this page. As a member it is destroyed before the Clip
    // base, so that pointer holds for the game's whole life.
    if (auto* m = getChildByName("mainMovie")) game_ = std::make_unique<Bubbles>(*this, *m);
    else stage::logWarn("bubbles: the page has no mainMovie");
}

BubblesHost::~BubblesHost() = default;

}  // namespace glimmer::bubbles
