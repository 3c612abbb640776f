#include "minigames/jump_race.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/services.h"
#include "core/words.h"
#include "core/shell.h"
#include "stage/library.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace glimmer::race {

namespace {
stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }
void setText(stage::Node* n, const std::string& s) {
    if (auto* t = dynamic_cast<stage::TextField*>(n)) t->setText(s);
}
stage::Stage* theStage(const stage::Node* n) {
    if (n && n->stage()) return n->stage();
    return services().stage;
}
constexpr double kFinishY = 340, kExtraY = 400, kObstacleY = 450;
constexpr double kObstacleX = 1300, kExtraX = 1100;
constexpr double kWinRunX = 1500, kWinRunSeconds = 3;
constexpr double kRestartStepX = 330, kRestartSpeed = 5;
}  // namespace

// --- class-wide state ----------------------------------------------------------------------------

double GameEngine2::speed = 0, GameEngine2::maxSpeed = 10;
int GameEngine2::playerHealth = 5;
bool GameEngine2::jumpUp = false, GameEngine2::jumpDown = false, GameEngine2::fall = false;
int GameEngine2::nrJump = 0, GameEngine2::maxJump = 20;
bool GameEngine2::calMort = false;
bool GameEngine2::power = false;
int GameEngine2::powerNr = 0;
bool GameEngine2::gpsVis = false;
bool GameEngine2::gameOver = false, GameEngine2::gamePaused = false;
int GameEngine2::obstacolCTime = 0, GameEngine2::obstacolMaxTime = 200;
double GameEngine2::obstacolMaxDistance = 1200;
bool GameEngine2::obsTime = false, GameEngine2::obsDTime = false;
int GameEngine2::extraCt = 0, GameEngine2::extraCTotal = 60;
stage::Ref<Horse1> GameEngine2::cal;
stage::Ref<stage::Node> GameEngine2::holderObstacole;
stage::Ref<GameEngine2> GameEngine2::current;

int UI::score = 0, UI::flowerScore = 0, UI::bonusScore = 0;
stage::Ref<UI> UI::current;

int GameEngine2::goal(int level) {
    if (level >= 1 && level < int(Data::levelDistance.size())) return Data::levelDistance[std::size_t(level)];
    return 600;
}

int GameEngine2::coinValue(int level) {
    if (level >= 1 && level < int(Data::coinsVal.size())) return Data::coinsVal[std::size_t(level)];
    return Data::coinsVal[1];
}

// --- host ----------------------------------------------------------------------------------------

std::vector<std::string> Init::contract() { return {"engine", "ui", "ui/gameOverPannel/next"}; }

Init::Init() {
    stop();
    setScale(kScale);
    if (auto* u = ui())
        if (auto* p = u->getChildByName("gameOverPannel")) onTap(p->getChildByName("next"), this, &Init::goLost);
}

GameEngine2* Init::engine() const { return child<GameEngine2>("engine"); }
UI* Init::ui() const { return child<UI>("ui"); }

void Init::frameBuilt() {
    // The frame's placement is applied after construction: the race's scale is set again here.
    setScale(kScale);
    showStatus(false);
}

// The race has its own coins and hearts: the status display of the frame would cover them.
void Init::showStatus(bool shown) {
    if (shown) {
        for (auto& r : hiddenStatus_)
            if (auto* n = r.get()) n->setVisible(true);
        hiddenStatus_.clear();
        return;
    }
    shell::StatusDisplay s = shell::status();
    stage::Node* outer = parent();
    std::vector<stage::Node*> pieces{s.level, s.xp, s.coins, s.diamonds, s.stableBar, s.cleanBar, s.horseshoeBar,
                                     s.facialBar, s.doctorBar, s.feedBar, s.rewardBurst, s.diamondSparkle, s.xpSparkle};
    for (stage::Node* n : pieces) {
        while (n && n->parent() && n->parent() != outer) n = n->parent();
        if (!n || n == this || !n->visible()) continue;
        n->setVisible(false);
        hiddenStatus_.push_back(n->ref());
    }
}

void Init::onRemovedFromStage() {
    showStatus(true);
    Screen::onRemovedFromStage();
}

void Init::goLost() {
    Data::playButtonSound();
    openScreen("LSRUN");
}

// --- the pony ------------------------------------------------------------------------------------

Horse1::Horse1() { gotoAndStop(1); }

stage::Clip* Horse1::pose(int n) const { return asClip(getChildByName("run_mc_" + std::to_string(n))); }

// --- track things --------------------------------------------------------------------------------

Obstacol::Obstacol() {
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
}

void Obstacol::onAddedToStage() { on(stage::Ev::EnterFrame, this, &Obstacol::tick); }

void Obstacol::removeThis() {
    off(stage::Ev::EnterFrame, this, &Obstacol::tick);
    if (parent()) removeFromParent();
}

void Obstacol::tick() {
    if (GameEngine2::gameOver) return removeThis();
    if (GameEngine2::gamePaused) return;
    setX(x() - GameEngine2::speed);
    if (x() < GameEngine2::kGone) return removeThis();
    if (UI::score <= GameEngine2::kActsAbove || GameEngine2::power || GameEngine2::calMort) return;
    Horse1* horse = GameEngine2::cal.get();
    stage::Node* hit = getChildByName("hit_mc");
    GameEngine2* engine = GameEngine2::current.get();
    if (horse && hit && engine && hit->hitTestObject(*horse)) engine->crash();
}

Extras::Extras() {
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
}

void Extras::onAddedToStage() { on(stage::Ev::EnterFrame, this, &Extras::tick); }

void Extras::removeThis() {
    off(stage::Ev::EnterFrame, this, &Extras::tick);
    if (parent()) removeFromParent();
}

void Extras::tick() {
    if (GameEngine2::gameOver) return removeThis();
    if (GameEngine2::gamePaused) return;
    setX(x() - GameEngine2::speed);
    if (x() < GameEngine2::kGone) return removeThis();
    if (UI::score <= GameEngine2::kActsAbove) return;
    Horse1* horse = GameEngine2::cal.get();
    GameEngine2* engine = GameEngine2::current.get();
    if (!horse || !engine || !hitTestObject(*horse)) return;
    int kind = currentFrame();
    removeThis();
    engine->takeExtra(kind);
}

ShieldClass::ShieldClass() {
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ShieldClass::removeShield() {
    if (parent()) removeFromParent();
}

// --- backgrounds ---------------------------------------------------------------------------------

void LevelBackground::moveBg(double speed) {
    setX(x() - speed);
    if (x() < -1280) setX(1280 + (x() + 1280));
}

void BackDetails::moveBg(double speed) {
    setX(x() - speed / 2);
    if (x() < -1690) setX(890 + (x() + 1690));
}

void BackDetails2::moveBg(double speed) {
    setX(x() - speed / 2);
    if (x() < -1690) setX(890 + (x() + 1690));
}

// --- the race ------------------------------------------------------------------------------------

std::vector<std::string> GameEngine2::contract() {
    return {"hit", "sky_1", "sky_2", "details_1", "details_2", "bg_1", "bg_2", "holderObstacole", "cal"};
}

GameEngine2::GameEngine2() {
    stop();
    // Each race wears the bars down a little; the race itself saves only when it is won or left.
    Data::STABLE_HEALTH = std::max(0, Data::STABLE_HEALTH - 1);
    Data::CLEAN_HEALTH = std::max(0, Data::CLEAN_HEALTH - 1);
    Data::HORSESHOE_HEALTH = std::max(0, Data::HORSESHOE_HEALTH - 1);

    speed = 0;
    maxSpeed = 10;
    playerHealth = 5;
    jumpUp = jumpDown = fall = false;
    nrJump = 0;
    maxJump = 20;
    calMort = false;
    power = false;
    powerNr = 0;
    gpsVis = false;
    gameOver = gamePaused = false;
    obstacolMaxTime = 200;
    extraCTotal = 60;
    UI::flowerScore = 0;
    Session::showEndMc = false;

    holderObstacole = getChildByName("holderObstacole") ? getChildByName("holderObstacole")->ref() : stage::Ref<stage::Node>();
    if (auto* h = child<Horse1>("cal")) {
        cal = h->ref<Horse1>();
        h->setPos(kHorseX, kGround);
        h->setMouseEnabled(false);
        h->setMouseChildren(false);
    } else {
        cal = {};
        stage::logWarn("jump race: no pony on the track");
    }
    if (stage::Library* lib = services().library) shield_ = lib->createAs<ShieldClass>("ShieldClass");
    showPose(1);
    on(stage::Ev::EnterFrame, this, &GameEngine2::tick);
}

GameEngine2::~GameEngine2() = default;

void GameEngine2::onAddedToStage() {
    current = ref<GameEngine2>();
    listen(!gameOver && !jumpUp && !jumpDown && !calMort);
}

UI* GameEngine2::ui() const { return UI::current.get(); }

double GameEngine2::pointerX() const {
    stage::Stage* st = theStage(this);
    if (!st) return 0;
    return globalToLocal(st->pointer()).x;
}

void GameEngine2::listen(bool yes) {
    listening_ = yes;
    if (yes) on(stage::Ev::Down, this, &GameEngine2::jump);
    else off(stage::Ev::Down, this, &GameEngine2::jump);
}

void GameEngine2::showPose(int n) {
    if (Horse1* h = cal.get()) h->gotoAndStop(n);
    dressPose();
}

void GameEngine2::dressPose() {
    Horse1* h = cal.get();
    if (!h) return;
    if (stage::Clip* p = h->pose(h->currentFrame())) dress(p->getChildByName("pony"), Data::DECO_ARRAY[kHorseRow], {1, 5});
}

void GameEngine2::holdPosesWhilePaused() {
    Horse1* h = cal.get();
    stage::Clip* p = h ? h->pose(h->currentFrame()) : nullptr;
    if (!p) return;
    if (gamePaused) {
        if (p->isPlaying() && p->currentFrame() == 1) p->stop();
    } else if (!p->isPlaying() && p->totalFrames() > 1) {
        p->play();
    }
}

std::vector<Obstacol*> GameEngine2::obstacles() const {
    std::vector<Obstacol*> out;
    if (stage::Node* layer = holderObstacole.get())
        for (auto& c : layer->children())
            if (auto* o = dynamic_cast<Obstacol*>(c.get())) out.push_back(o);
    return out;
}

std::vector<Extras*> GameEngine2::extras() const {
    std::vector<Extras*> out;
    if (stage::Node* layer = holderObstacole.get())
        for (auto& c : layer->children())
            if (auto* e = dynamic_cast<Extras*>(c.get())) out.push_back(e);
    return out;
}

Obstacol* GameEngine2::placeObstacle(int kind, double x, double y) {
    stage::Library* lib = services().library;
    stage::Node* layer = holderObstacole.get();
    auto o = lib ? lib->createAs<Obstacol>("Obstacol") : nullptr;
    if (!o || !layer) return nullptr;
    o->gotoAndStop(kind);
    o->setPos(x, y);
    o->setName("obstacle_" + std::to_string(++placed_));
    layer->addChild(o);
    obstacol_ = o->ref<Obstacol>();
    return o.get();
}

Extras* GameEngine2::placeExtra(int kind, double x, double y) {
    stage::Library* lib = services().library;
    stage::Node* layer = holderObstacole.get();
    auto e = lib ? lib->createAs<Extras>("Extras") : nullptr;
    if (!e || !layer) return nullptr;
    e->gotoAndStop(kind);
    e->setPos(x, y);
    e->setName("extra_" + std::to_string(++placed_));
    layer->addChild(e);
    return e.get();
}

void GameEngine2::tick() {
    if (UI* u = ui()) u->speedBar();
    holdPosesWhilePaused();
    if (gameOver || gamePaused) return;
    UI* u = ui();
    stage::Stage* st = theStage(this);

    // The GPS follows the last obstacle placed down to the line, then switches itself off.
    if (gpsVis) {
        if (u) u->showGps(true);
        Obstacol* o = obstacol_.get();
        if (o && o->parent() && o->x() > kGpsLine) {
            if (u) u->gpsCalc(int(o->x() - kGpsLine));
            gpsActiv_ = true;
        } else if (gpsActiv_) {
            gpsOff();
        }
    }

    if (power && !shieldOn_ && shield_ && cal.get()) {
        shield_->setPos(0, 0);
        shield_->setVisible(true);
        cal.get()->addChild(shield_);
        shieldOn_ = true;
    } else if (!power && shieldOn_) {
        if (shield_) {
            shield_->removeShield();
            shield_->setVisible(false);
        }
        shieldOn_ = false;
    }

    Horse1* h = cal.get();
    if (!calMort && h) {
        double px = pointerX();
        maxSpeed = 10;
        if (speed >= 10) maxSpeed += px / 100;
        for (const char* n : {"bg_1", "bg_2"})
            if (auto* t = child<LevelBackground>(n)) t->moveBg(speed);
        for (const char* n : {"details_1", "details_2"})
            if (auto* t = child<BackDetails>(n)) t->moveBg(speed);
        if (speed < maxSpeed) speed += 0.1;
        else if (speed > maxSpeed) speed -= 0.1;

        if (h->x() < px && h->x() < kRightmost) h->setX(h->x() + kStep);
        if (h->x() > px || h->x() > kRightmost) h->setX(h->x() - kStep);

        if (jumpUp) {
            h->setY(h->y() - kJumpStep);
            if (++nrJump >= maxJump) {
                jumpUp = false;
                stayUp_ = true;
                nrJump = 0;
            }
        } else if (stayUp_) {
            nrJump += 2;
            if (nrJump >= maxJump) {
                stayUp_ = false;
                jumpDown = fall = true;
                nrJump = 0;
                if (u) u->hideHint();
            }
        } else if (jumpDown) {
            h->setY(h->y() + kJumpStep);
            if (++nrJump >= maxJump) {
                jumpDown = fall = false;
                nrJump = 0;
                showPose(1);
                listen(true);
            }
        }

        if (h->y() < kTop) h->setY(kTop);
        if (h->y() > kGround) {
            h->setY(kGround);
            if (h->currentFrame() != 2) showPose(1);
        }
        if (!jumpUp && !jumpDown && !stayUp_ && h->y() < kGround) h->setY(std::min(kGround, h->y() + kJumpStep));

        if (obstacolCTime < obstacolMaxTime) ++obstacolCTime;
        else obsTime = true;
        obstacolMaxDistance -= speed;
        if (obstacolMaxDistance <= 0) obsDTime = true;
        if (obsTime && obsDTime && !Session::showEndMc) addObs();

        if (extraCt < extraCTotal) {
            ++extraCt;
        } else {
            extraCt = 0;
            addExtra();
        }

        if (Session::showEndMc && !addedEndMc_) addEndObs();
    } else if (calMort && !timerStarted_) {
        if (!power && u) u->decHealth();
        listen(false);
        if (playerHealth > 0 && st) {
            timerStarted_ = true;
            st->delay(this, kRestartSeconds, [this] { restartCal(); });
        }
    }
    dressPose();
    if (u && !gameOver) u->incScore(int(std::floor(speed / 5)));
}

void GameEngine2::jump() {
    // A tap that lands while the race is held or the pony is down is not a jump.
    if (gamePaused || gameOver || calMort) return;
    listen(false);
    if (!jumpUp && !jumpDown && !stayUp_) {
        jumpUp = true;
        nrJump = 0;
    }
    showPose(2);
    playEffect("JumpSound");
}

void GameEngine2::crash() {
    if (Horse1* h = cal.get()) h->setY(kCrashY);
    speed = 0;
    showPose(3);
    jumpUp = jumpDown = fall = false;
    stayUp_ = false;
    nrJump = 0;
    calMort = true;
    playEffect("WrongSound");
}

void GameEngine2::restartCal() {
    timerStarted_ = false;
    if (gameOver) return;
    showPose(1);
    if (Horse1* h = cal.get()) {
        h->setX(h->x() + kRestartStepX);
        h->setY(kGround);
    }
    speed = kRestartSpeed;
    calMort = false;
    listen(true);
}

void GameEngine2::addObs() {
    if (powerNr > 0 && --powerNr == 0) {
        power = false;
        if (UI* u = ui()) u->hideHint();
    }
    obstacolCTime = 0;
    obstacolMaxDistance = 1000;
    obsTime = obsDTime = false;
    stage::Stage* st = theStage(this);
    placeObstacle(st ? st->random().between(1, 4) : 1, kObstacleX, kObstacleY);
}

void GameEngine2::addExtra() {
    stage::Stage* st = theStage(this);
    if (!st) return;
    double x = kExtraX + st->random().between(1, 100);
    int kind = st->random().between(1, 18);
    if (kind > 5) kind = Extras::Flower;
    placeExtra(kind, x, kExtraY);
}

void GameEngine2::addEndObs() {
    addedEndMc_ = true;
    stage::Stage* st = theStage(this);
    placeExtra(Extras::Finish, kExtraX + (st ? st->random().between(1, 600) : 300), kFinishY);
}

void GameEngine2::takeExtra(int kind) {
    UI* u = ui();
    switch (kind) {
        case Extras::BigFlower:
            if (u) u->incFlower(4);
            break;
        case Extras::Gps:
            gpsVis = true;
            gpsActiv_ = false;
            break;
        case Extras::Heart:
            if (playerHealth < 5 && u) u->incHealth();
            break;
        case Extras::Flower:
            if (u) u->incFlower(1);
            break;
        case Extras::Shield:
            power = true;
            powerNr = 2;
            playEffect("PickUpSound");
            break;
        case Extras::Finish:
            win();
            return;
        default:
            return;
    }
    if (u) u->showHint(kind);
}

void GameEngine2::gpsOff() {
    gpsVis = false;
    gpsActiv_ = false;
    if (UI* u = ui()) {
        u->hideHint();
        u->gpsCalc(-1);
        u->showGps(false);
    }
}

void GameEngine2::win() {
    if (gameOver) return;
    speed = 0;
    Horse1* h = cal.get();
    // On its feet (the crash height would sink it into the track) for the lap of honour.
    if (h) h->setY(kGround);
    showPose(1);
    gameOver = true;
    listen(false);
    for (auto* o : obstacles()) o->removeThis();
    for (auto* e : extras()) e->removeThis();
    if (stage::Stage* st = theStage(this); st && h)
        st->tween(this, h, stage::Prop::X, kWinRunX, stage::Duration::seconds(kWinRunSeconds), stage::Ease::QuadOut);
    if (UI* u = ui()) u->showGoodPannel();
}

void GameEngine2::goLS() {
    gameOver = true;
    listen(false);
    Data::saveData();
    openScreen("LSRUN");
}

void GameEngine2::pause() {
    if (gameOver) return;
    gamePaused = true;
}

void GameEngine2::resume() { gamePaused = false; }

// --- the overlay ---------------------------------------------------------------------------------

std::vector<std::string> UI::contract() {
    return {"scoreTxt",        "flowerTxt",         "coinsDisplay/money_text",     "coins_mc",
            "speedMc",         "speedMc/bar",       "gpsMc",                        "gpsMc/distanceTxt",
            "extras_hint",     "inima1Mc",          "inima2Mc",                     "inima3Mc",
            "inima4Mc",        "inima5Mc",          "pauseButton",                  "pause_pan",
            "pause_pan/resume", "pause_pan/playAgainButton", "gameGoodPannel",      "gameGoodPannel/scoreTxt",
            "gameGoodPannel/bonusScoreTxt", "gameGoodPannel/next", "gameOverPannel", "gameOverPannel/scoreTxtGo",
            "gameOverPannel/next"};
}

UI::UI() {
    stop();
    score = 0;
    setText(getChildByName("scoreTxt"), "0m/" + std::to_string(GameEngine2::goal(Session::currentLevel)) + "m");
    setText(getChildByName("flowerTxt"), "0");
    showCoins();
    showGps(false);
    gpsCalc(-1);
    if (auto* p = getChildByName("pause_pan")) {
        p->setVisible(false);
        onTap(p->getChildByName("resume"), this, &UI::pressResume);
        onTap(p->getChildByName("playAgainButton"), this, &UI::pressLeave);
    }
    if (auto* c = getChildByName("coins_mc")) c->setVisible(false);
    if (auto* hint = extrasHint()) hint->setScale(0);
    for (int n = 1; n <= 5; ++n)
        if (auto* h = heart(n)) h->setVisible(true);
    onTap(getChildByName("pauseButton"), this, &UI::pressPause);
    if (auto* p = getChildByName("gameGoodPannel")) onTap(p->getChildByName("next"), this, &UI::pressNext);
    // The overlay's pictures let taps through to the race; only its buttons and panels take them.
    for (const char* n : {"scoreTxt", "flowerTxt", "coinsDisplay", "coins_mc", "speedMc", "gpsMc", "extras_hint"})
        if (auto* c = getChildByName(n)) {
            c->setMouseEnabled(false);
            c->setMouseChildren(false);
        }
    speedBar();
}

UI::~UI() = default;

void UI::onAddedToStage() {
    current = ref<UI>();
    showCoins();
}

stage::Clip* UI::extrasHint() const { return asClip(getChildByName("extras_hint")); }
stage::Node* UI::gps() const { return getChildByName("gpsMc"); }
stage::TextField* UI::gpsTxt() const {
    stage::Node* g = gps();
    return g ? dynamic_cast<stage::TextField*>(g->getChildByName("distanceTxt")) : nullptr;
}
stage::Node* UI::heart(int n) const { return getChildByName("inima" + std::to_string(n) + "Mc"); }

void UI::showCoins() {
    if (auto* c = getChildByName("coinsDisplay")) setText(c->getChildByName("money_text"), std::to_string(Data::TOTAL_MONEY));
}

void UI::speedBar() {
    stage::Node* bar = getChildByName("speedMc");
    bar = bar ? bar->getChildByName("bar") : nullptr;
    if (auto* mask = bar ? bar->getChildByName("speedMask") : nullptr)
        mask->setX(std::min(0.0, -68 + GameEngine2::speed * 68 / 25));
}

void UI::incScore(int n) {
    int g = GameEngine2::goal(Session::currentLevel);
    if (score < g) score += n;
    if (score >= g) {
        score = g;
        Session::showEndMc = true;
    }
    setText(getChildByName("scoreTxt"), std::to_string(score) + "m/" + std::to_string(g) + "m");
}

void UI::decHealth() {
    if (GameEngine2::playerHealth <= 0) return;
    if (auto* h = heart(6 - GameEngine2::playerHealth)) h->setVisible(false);
    --GameEngine2::playerHealth;
    if (GameEngine2::playerHealth == 0) showLosePannel();
}

void UI::incHealth() {
    if (GameEngine2::playerHealth >= 5) return;
    ++GameEngine2::playerHealth;
    if (auto* h = heart(6 - GameEngine2::playerHealth)) h->setVisible(true);
}

void UI::incFlower(int n) {
    // Bell plays at the effects volume like every other effect, so the sound switch silences it.
    playEffect("Bell");
    int v = GameEngine2::coinValue(Session::currentLevel);
    flowerScore += v;
    setText(getChildByName("flowerTxt"), std::to_string(flowerScore));
    Data::TOTAL_MONEY = Data::addCount(Data::TOTAL_MONEY, static_cast<long long>(n) * v);
    showCoins();
}

void UI::gpsCalc(int distance) {
    if (auto* t = gpsTxt()) t->setText(distance < 0 ? std::string() : std::to_string(distance));
}

void UI::showGps(bool shown) {
    if (auto* g = gps()) g->setVisible(shown);
}

void UI::showHint(int kind) {
    stage::Clip* hint = extrasHint();
    stage::Stage* st = theStage(this);
    if (!hint) return;
    hint->gotoAndStop(kind);
    if (st) st->tween(this, hint, stage::Prop::Scale, 1, stage::Duration::seconds(kHintSeconds), stage::Ease::BackOut);
    else hint->setScale(1);
}

void UI::hideHint() {
    stage::Clip* hint = extrasHint();
    stage::Stage* st = theStage(this);
    if (!hint) return;
    if (st) st->tween(this, hint, stage::Prop::Scale, 0, stage::Duration::seconds(kHintSeconds), stage::Ease::BackIn);
    else hint->setScale(0);
}

void UI::showGoodPannel() {
    int hearts = GameEngine2::playerHealth;
    bonusScore = hearts * 20;
    stage::Node* p = getChildByName("gameGoodPannel");
    if (p) {
        setText(p->getChildByName("scoreTxt"), std::to_string(flowerScore));
        setText(p->getChildByName("bonusScoreTxt"), trFormat("Bonus: {} x 20", {std::to_string(hearts)}));
    }
    Data::TOTAL_MONEY = Data::addCount(Data::TOTAL_MONEY, bonusScore);
    showCoins();
    playEffect("Bell");
    if (p)
        if (stage::Stage* st = theStage(this))
            st->tween(this, p, stage::Prop::Y, kWinY, stage::Duration::seconds(kPanelSeconds), stage::Ease::QuadOut);
    Data::playPanelSound();
}

void UI::showLosePannel() {
    GameEngine2::gameOver = true;
    stage::Node* p = getChildByName("gameOverPannel");
    if (!p) return;
    setText(p->getChildByName("scoreTxtGo"), std::to_string(score) + "m");
    if (stage::Stage* st = theStage(this))
        st->tween(this, p, stage::Prop::Y, kLoseY, stage::Duration::seconds(kPanelSeconds), stage::Ease::QuadOut);
    Data::playPanelSound();
}

void UI::pressPause() {
    if (GameEngine2::gameOver || GameEngine2::gamePaused) return;
    if (auto* e = GameEngine2::current.get()) e->pause();
    if (auto* p = getChildByName("pause_pan")) p->setVisible(true);
    Data::playPanelSound();
}

void UI::pressResume() {
    if (auto* p = getChildByName("pause_pan")) p->setVisible(false);
    if (auto* e = GameEngine2::current.get()) e->resume();
    Data::playButtonSound();
}

void UI::pressLeave() {
    Data::playButtonSound();
    if (auto* e = GameEngine2::current.get()) e->goLS();
}

void UI::pressNext() {
    Data::playButtonSound();
    if (auto* e = GameEngine2::current.get()) e->goLS();
}

}  // namespace glimmer::race
