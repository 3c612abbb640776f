#include "core/main_class.h"

#include <cstdint>

#include "core/data.h"
#include "core/grown_up_gate.h"
#include "core/hud.h"
#include "core/services.h"
#include "platform/audio.h"
#include "platform/links.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/webview.h"
#include "stage/log.h"

namespace glimmer {

namespace {
MainClass* current = nullptr;

void setShown(const char* name, bool shown) {
    if (auto* n = outerNode(name)) n->setVisible(shown);
}
}  // namespace

std::vector<std::string> MainClass::contract() {
    return {"mcExitAnim/Yes", "mcExitAnim/No", "privacy_bar", "close_privacy", "learn_more", "privacy_button",
            "privacy_panel/dispose", "settingsScreen", "xp_mc/level_text", "xp_mc/xp_text", "coins_mc/money_text",
            "diamonds_mc/diamonds_text", "stable_mc", "clean_mc", "horseShoe_mc", "facial_mc", "doctor_mc",
            "feed_mc", "reward_anim", "diamonds_anim", "xpAnim_mc", "tranz_mc", "music_handler", "grownUpGate"};
}

MainClass* MainClass::instance() { return current; }

stage::Node* outerNode(const std::string& name) {
    return current ? current->getChildByName(name) : nullptr;
}

MainClass::MainClass() {
    current = this;
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [this] { startUp(); });
    addFrameScript(3, [this] { enterActivityMap(); });
    addFrameScript(10, [this] { /* the banner advertisement hides here once adverts exist */ });
    addFrameScript(11, [this] { enterEndScreen(); });
    addFrameScript(12, [this] { gotoAndStop(Data::frameToGo); });
    addFrameScript(13, [] {});
    addFrameScript(14, [this] { gotoAndStop("LS"); });
    stop();
    Data::initData();
    // Buttons shrink a little while pressed; one listener serves every button of the game.
    if (auto* s = stage()) {
        s->root().on(stage::Ev::Down, this, &MainClass::pressLook);
        s->root().onKeyed(stage::Ev::Up, this, this, [this] { releaseLook(); });
    }
}

MainClass::~MainClass() {
    if (current == this) current = nullptr;
    if (bing_) bing_->stop();
}

void MainClass::startUp() {
    stop();
    initAds();
    if (Data::STABLE_CLEAN > 0) Data::STABLE_CLEAN -= 1;  // the stable gets one step dirtier each start
    Data::saveData();
    setShown("mcExitAnim", false);
    stage::Node& root = stage()->root();
    root.on(stage::Ev::Key, this, &MainClass::fl_OptionsMenuHandler);
    // A silent loop that keeps the sound device awake for as long as the program runs
    // (one is enough: entering the title again does not start another).
    if (!bing_ || !bing_->playing()) {
        if (auto* a = services().audio) bing_ = a->play("Bing", 0, platform::kLoopForever);
    }
    root.on(stage::Ev::Activate, this, &MainClass::activateListener);
    root.on(stage::Ev::Deactivate, this, &MainClass::deactivateListener);
    if (!privacyStore_) privacyStore_ = platform::Store::open(services().dataDir, "nocookiesvar");
    if (privacyStore_->has("user")) hidePrivacyBar();
    if (auto* n = outerNode("close_privacy")) {
        n->setButtonMode(true);
        n->on(stage::Ev::Click, this, &MainClass::fl_TapHandler);
    }
    for (const char* b : {"learn_more", "privacy_button"}) {
        if (auto* n = outerNode(b)) {
            n->setButtonMode(true);
            n->on(stage::Ev::Click, this, &MainClass::hand_show);
        }
    }
    if (auto* panel = outerNode("privacy_panel"))
        if (auto* d = panel->getChildByName("dispose")) {
            d->setButtonMode(true);
            d->on(stage::Ev::Click, this, &MainClass::dispose_hand);
        }
}

void MainClass::initAds() {}

void MainClass::enterActivityMap() {
    if (Data::skipStep) {
        Data::skipStep = false;
        giveReward();
    }
    if (auto* d = outerNode("daily")) {
        d->setButtonMode(true);
        d->on(stage::Ev::Click, this, &MainClass::showDaily);
    }
}

void MainClass::giveReward() {
    switch (int(Data::stepToSkip)) {
        case 1: Data::FACIAL_HEALTH = 100; Data::DIAMONDS += 1; break;
        case 2: Data::DOCTOR_HEALTH = 100; Data::DIAMONDS += 1; break;
        case 3: Data::STABLE_HEALTH = 100; Data::DIAMONDS += 1; break;
        case 4: Data::STABLE_CLEAN = 3; Data::DIAMONDS += 1; break;
        case 5: Data::HORSESHOE_HEALTH = 100; Data::DIAMONDS += 1; break;
        default: break;
    }
    Data::saveData();
    initInterface();
}

void MainClass::initInterface() { glimmer::initInterface(); }

void MainClass::showDaily() {
    Data::playButtonSound();
    setShown("day_reward", true);
}

void MainClass::enterEndScreen() {
    // The end screen's button may sit on the outer timeline or inside the end screen itself.
    stage::Node* n = outerNode("next");
    if (!n && childAt(0)) n = childAt(0)->getChildByName("next");
    if (n) {
        n->setButtonMode(true);
        n->on(stage::Ev::Click, this, &MainClass::goRep);
    }
    playSound("EndSound", 1.0);
}

void MainClass::goRep() { gotoAndStop("TS"); }

void MainClass::gotoScreen(stage::Event& e) {
    stage::Node* link = e.current ? e.current : e.target;
    if (!link) return;
    if (auto* screen = dynamic_cast<stage::Clip*>(childAt(0)))
        if (auto* fl = dynamic_cast<stage::Clip*>(screen->getChildByName("fluturi"))) fl->stop();
    std::string name = link->name();
    auto first = name.find('_');
    auto second = first == std::string::npos ? first : name.find('_', first + 1);
    if (first != std::string::npos)
        gotoScreenLabel(name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    Data::playButtonSound();
}

bool MainClass::gotoScreenLabel(const std::string& label) {
    if (!frameOfLabel(label)) {
        stage::logInfo("screen link to the missing label '" + label + "' ignored");
        return false;
    }
    return gotoAndStop(label);
}

void MainClass::fl_OptionsMenuHandler(stage::Event& e) {
    e.preventDefault();
    e.stopPropagation();
    bool exitKey = e.keyValue == 95 || e.key == stage::KeyCode::Back || e.key == stage::KeyCode::Menu ||
                   e.key == stage::KeyCode::Home;
    // Back on the grown-up's gate closes the gate; the exit panel would open hidden behind it.
    if (auto* gate = dynamic_cast<GrownUpGate*>(outerNode("grownUpGate")); gate && gate->showing()) {
        if (exitKey) gate->close();
        return;
    }
    setShown("mcExitAnim", exitKey);
}

void MainClass::deactivateListener() {
    if (auto* a = services().audio) a->setGlobalVolume(0);
    exitTimer_ = stage()->timer(this, 1000, 59);
    exitTimer_.onComplete([this] { exitGame(); });
    exitTimer_.start();
}

void MainClass::activateListener() {
    if (auto* a = services().audio) a->setGlobalVolume(1);
    if (exitTimer_.valid()) {
        exitTimer_.onComplete({});
        exitTimer_.stop();
        exitTimer_.reset();
    }
}

void MainClass::exitGame() {
    stage::logInfo("away for 59 s: ending the program");
    if (services().exit) services().exit(0);
}

void MainClass::hidePrivacyBar() {
    for (const char* n : {"privacy_bar", "close_privacy", "learn_more"}) setShown(n, false);
}

void MainClass::fl_TapHandler() {
    if (!privacyStore_) privacyStore_ = platform::Store::open(services().dataDir, "nocookiesvar");
    privacyStore_->setMany({{"user", "fara"}});
    hidePrivacyBar();
}

void MainClass::hand_show() {
    setShown("privacy_panel", true);
    auto* web = services().web;
    if (!web) return;
    web->attach({225, 130, 810, 505});
    web->onLocationChanging = [this](const std::string& url, bool& cancel) { onLocationChanging(url, cancel); };
    std::string address = services().settings ? services().settings->get("privacy_url") : std::string();
    web->load(address);
}

void MainClass::onLocationChanging(const std::string& url, bool& cancel) {
    cancel = true;
    openOutside(url);
}

void MainClass::dispose_hand() {
    if (auto* web = services().web) web->detach();
    setShown("privacy_panel", false);
}

void MainClass::pressLook(stage::Event& e) {
    for (stage::Node* n = e.target; n; n = n->parent()) {
        if (!n->buttonMode()) continue;
        releaseLook();
        pressed_ = n->ref();
        pressedScaleX_ = n->scaleX();
        pressedScaleY_ = n->scaleY();
        n->setScaleX(pressedScaleX_ * 0.92);
        n->setScaleY(pressedScaleY_ * 0.92);
        return;
    }
}

void MainClass::releaseLook() {
    stage::Node* n = pressed_.get();
    pressed_.reset();
    if (!n) return;
    // Only undo our own shrink: code may have moved the button's scale since.
    if (n->scaleX() == pressedScaleX_ * 0.92) n->setScaleX(pressedScaleX_);
    if (n->scaleY() == pressedScaleY_ * 0.92) n->setScaleY(pressedScaleY_);
}

void leaveRouting() {
    MainClass* m = MainClass::instance();
    if (!m) return;
    if (Data::firstTime) {
        Data::firstTime = false;
        m->gotoAndStop("view");
    } else if (Data::skipStep && Data::stepToSkip == 6) {
        Data::DIAMONDS += 1;
        Data::saveData();
        m->gotoAndStop("LSRUN");
    } else {
        m->gotoAndStop("view");
    }
}

}  // namespace glimmer
