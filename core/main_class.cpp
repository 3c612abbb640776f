#include "core/main_class.h"

#include <cstdint>

#include "core/bedtime.h"
#include "core/buttons.h"
#include "core/cross_promotion.h"
#include "core/data.h"
#include "core/grown_up_gate.h"
#include "core/hud.h"
#include "core/names.h"
#include "core/places.h"
#include "core/screen.h"
#include "core/services.h"
#include "core/shell.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/webview.h"
#include "stage/log.h"

namespace glimmer {

namespace {
MainClass* current = nullptr;
}  // namespace

std::vector<std::string> MainClass::contract() {
    return {"exitPanel/Yes", "exitPanel/No", "privacy_bar", "close_privacy", "learn_more", "privacy_button",
            "privacy_panel/dispose", "settingsScreen", "xp_mc/level_text", "xp_mc/xp_text", "coins_mc/money_text",
            "diamonds_mc/diamonds_text", "stable_mc", "clean_mc", "horseShoe_mc", "facial_mc", "doctor_mc",
            "feed_mc", "reward_anim", "diamonds_anim", "xpAnim_mc", "fadeCover", "music_handler", "grownUpGate"};
}

MainClass* MainClass::instance() { return current; }

MainClass::MainClass() {
    current = this;
    for (int f = 1; f <= totalFrames(); ++f) addFrameScript(f, [this, f] { frameEntered(f); });
    stop();
    places::load();
    Data::initData();
    bedtime_ = std::make_unique<Bedtime>();
    // Buttons shrink a little while pressed; one listener serves every button of the game.
    if (auto* s = stage()) {
        s->root().on(stage::Ev::Down, this, &MainClass::pressLook);
        s->root().on(stage::Ev::Up, this, &MainClass::releaseLook);
        s->beforeTime(this, [this] { holdScreenUnderPanels(); });
    }
}

MainClass::~MainClass() {
    if (current == this) current = nullptr;
    if (bing_) bing_->stop();
}

bool MainClass::hasStatusDisplay(int frame) { return (frame >= 3 && frame <= 10) || (frame >= 12 && frame <= 24); }

void MainClass::frameChanging(int to) {
    // A child's tap often comes twice (a double tap, a tap that bounces): the first one changes the
    // screen, and the second would land on whatever the new screen has at that spot, a button
    // nobody has seen yet. For a moment the new screen takes no press where the finger just was.
    if (stage::Stage* st = stage() ? stage() : services().stage) {
        bool justTouched = st->lastTouchTick() > 0 &&
                           double(st->tickCount() - st->lastTouchTick()) <= kDoubleTapSeconds * st->fps();
        if (justTouched) st->holdPresses(kNewScreenSettleSeconds, st->lastTouchPoint(), kDoubleTapReach);
    }
    // Before the new frame's screen is made: it finds the status display as its frame shows it.
    bool status = hasStatusDisplay(to);
    shell::showStatusDisplay(status);
    if (!status) {
        // The title, the end screen and the house ad show none of the screens' panels.
        shell::showPanel(shell::Panel::DailyReward, false);
        shell::showPanel(shell::Panel::LuckyWheel, false);
    }
    if (to != 2) closePrivacyPage();
}

void MainClass::firstStatusScreen(int frame) {
    if (startUpRun_ || !hasStatusDisplay(frame)) return;
    startUpRun_ = true;
    // The status display, made with the title, first shows the state this screen finds.
    initInterface();
    if (auto* daily = dynamic_cast<shell::StartUpPanel*>(shell::panel(shell::Panel::DailyReward))) daily->startUp();
}

void MainClass::frameEntered(int frame) {
    // The first screen with the status display of this start: before the frame's own work.
    firstStatusScreen(frame);
    switch (frame) {
        case 1: stop(); break;
        case 2: startUp(); break;
        case 3: enterActivityMap(); break;
        case 11: enterEndScreen(); break;
        case 12: openScreen(int(Session::frameToGo)); break;
        case 14: openScreen("LS"); break;
        case 26: leaveRouting(); break;  // the house ad has had its turn: on from the title
        default: break;
    }
    // A forwarding frame has moved on: the frame it moved to told its own screen.
    if (currentFrame() != frame) return;
    // The screen is the frame's bottom child, made before the shell's nodes of the frame: only
    // now may it use them.
    if (Screen* s = currentScreen()) s->notifyFrameBuilt();
}

// Runs each tick after the input, so a panel opened by a tap holds a timed game from that very tick,
// and one closed lets it go on in the same tick.
// The screen's own questions ("stop?", "skip?") hold it as well; they keep time of their own, to
// grow in, answer and shrink away over the game that waits.
void MainClass::holdScreenUnderPanels() {
    Screen* s = currentScreen();
    if (!s || !s->timedGame()) return;
    bool asking = false;
    for (const char* question : kQuestionPanels)
        if (stage::Node* q = s->getChildByName(question)) {
            q->setOwnTime(showing(q));
            asking = asking || q->ownTime();
        }
    s->setHeld(shell::panelOverScreen() || asking);
}

void MainClass::startUp() {
    stop();
    crossPromotion();  // the more-games carousel and the rating prompt, made once
    initAds();
    if (Data::STABLE_CLEAN > 0) Data::STABLE_CLEAN -= 1;  // the stable gets one step dirtier each start
    Data::saveData();
    shell::showPanel(shell::Panel::Exit, false);
    stage::Node& root = stage()->root();
    root.on(stage::Ev::Key, this, &MainClass::onBackKey);
    // A silent loop that keeps the sound device awake for as long as the program runs
    // (one is enough: entering the title again does not start another).
    if (!bing_ || !bing_->playing()) {
        if (auto* a = services().audio) bing_ = a->play("Bing", 0, platform::kLoopForever);
    }
    root.on(stage::Ev::Activate, this, &MainClass::activateListener);
    root.on(stage::Ev::Deactivate, this, &MainClass::deactivateListener);
    if (Data::privacyNoticeAccepted()) hidePrivacyBar();
    onTap(getChildByName("close_privacy"), this, &MainClass::acceptPrivacy);
    for (const char* b : {"learn_more", "privacy_button"}) onTap(getChildByName(b), this, &MainClass::openPrivacyPage);
    if (auto* panel = shell::panel(shell::Panel::Privacy))
        onTap(panel->getChildByName("dispose"), this, &MainClass::hidePrivacyPage);
    bedtime_->atStartUp();
}

void MainClass::initAds() {
    // The title is entered again after every end screen: one service start, one set of listeners
    // and one interstitial are all the game ever needs.
    platform::AdService* ads = services().ads;
    if (adsStarted_ || !ads || !stage()) return;
    adsStarted_ = true;
    auto setting = [](const char* name) { return services().settings ? services().settings->get(name) : std::string(); };
    ads->start(stage()->root(), setting("ads_app_id"));
    ads->listen([ref = ref()](platform::AdNotice n, platform::AdKind) {
        auto* self = dynamic_cast<MainClass*>(ref.get());
        if (!self) return;
        switch (n) {
            case platform::AdNotice::Opened: self->onAdOpened(); break;
            case platform::AdNotice::LeftApplication: self->onAdLeftApp(); break;
            case platform::AdNotice::Closed: self->onAdClosed(); break;
            case platform::AdNotice::Failed:
            case platform::AdNotice::Loaded: break;
        }
    });
    ads->setUpInterstitial(setting("ads_interstitial_unit"));
    ads->loadInterstitial(platform::AdRequest{.childDirected = true});
}

void MainClass::onAdOpened() {
    if (auto* a = services().audio) a->setGlobalVolume(0);
}

void MainClass::onAdLeftApp() {
    if (auto* a = services().audio) a->setGlobalVolume(0);
}

void MainClass::onAdClosed() {
    if (auto* a = services().audio) a->setGlobalVolume(1);
    if (auto* ads = services().ads) ads->loadInterstitial(platform::AdRequest{.childDirected = true});
}

void MainClass::enterActivityMap() {
    if (Session::skipStep || Data::SKIPPED_STEP) {
        // A step skipped in an earlier start is known from the saved progress alone.
        if (!Session::skipStep) Session::stepToSkip = Data::SKIPPED_STEP;
        Session::skipStep = false;
        Data::SKIPPED_STEP = 0;
        giveReward();
    }
    onTap(getChildByName("daily"), this, &MainClass::showDaily);
    if (auto* wheel = dynamic_cast<shell::SpinButtonPanel*>(shell::panel(shell::Panel::LuckyWheel)))
        wheel->resetSpinButton();
}

void MainClass::giveReward() {
    // The advert watched instead of a step fills that step's bar, and pays a diamond.
    bool skipped = true;
    switch (int(Session::stepToSkip)) {
        case 1: Data::FACIAL_HEALTH = 100; break;
        case 2: Data::DOCTOR_HEALTH = 100; break;
        case 3: Data::STABLE_HEALTH = 100; break;
        case 4: Data::STABLE_CLEAN = 3; break;
        case 5: Data::HORSESHOE_HEALTH = 100; break;
        default: skipped = false; break;
    }
    if (skipped) Data::DIAMONDS = Data::addCount(Data::DIAMONDS, 1);
    Data::saveData();
    initInterface();
}

void MainClass::initInterface() { glimmer::initInterface(); }

void MainClass::showDaily() {
    Data::playButtonSound();
    shell::showPanel(shell::Panel::DailyReward, true);
}

void MainClass::enterEndScreen() {
    // The end screen's button may sit on the outer timeline or inside the end screen itself.
    stage::Node* n = getChildByName("next");
    if (!n && childAt(0)) n = childAt(0)->getChildByName("next");
    onTap(n, this, &MainClass::backToTitle);
    playSound("EndSound", 1.0);
}

void MainClass::backToTitle() { openScreen("TS"); }

void MainClass::gotoScreen(stage::Event& e) {
    stage::Node* link = e.current ? e.current : e.target;
    if (!link) return;
    if (auto* screen = dynamic_cast<stage::Clip*>(childAt(0)))
        if (auto* fl = dynamic_cast<stage::Clip*>(screen->getChildByName("butterflies"))) fl->stop();
    std::string label(nameField(link->name(), 1));
    if (!label.empty()) openScreen(label);
    Data::playButtonSound();
}

bool MainClass::gotoScreenLabel(const std::string& label) {
    if (!frameOfLabel(label)) {
        stage::logInfo("screen link to the missing label '" + label + "' ignored");
        return false;
    }
    return gotoAndStop(label);
}

void MainClass::onBackKey(stage::Event& e) {
    e.preventDefault();
    e.stopPropagation();
    bool exitKey = e.keyValue == 95 || e.key == stage::KeyCode::Back || e.key == stage::KeyCode::Menu ||
                   e.key == stage::KeyCode::Home;
    // Back on a full-screen advert closes it, as its cross does; nothing opens hidden behind it.
    if (auto* ads = services().ads; ads && ads->interstitialShowing()) {
        if (exitKey) ads->closeInterstitial();
        return;
    }
    // Back on the grown-up's gate closes the gate; the exit panel would open hidden behind it.
    if (auto* gate = dynamic_cast<GrownUpGate*>(shell::panel(shell::Panel::GrownUpGate)); gate && gate->showing()) {
        if (exitKey) gate->close();
        return;
    }
    stage::Node* exitPanel = shell::panel(shell::Panel::Exit);
    bool shown = exitPanel && exitPanel->visible();
    // Back again while the panel asks answers it as No does: a child who pressed back by mistake
    // gets out the way they came in.
    if (shown && e.key == stage::KeyCode::Back) exitKey = false;
    // Back does what the way back on screen does: a panel open over the screen closes, then the
    // screen goes back as its own back button would. Only a screen without one asks whether to
    // leave the game.
    if (!shown && e.key == stage::KeyCode::Back) {
        if (closeTopPanel()) return;
        if (Screen* screen = currentScreen(); screen && screen->backKey()) return;
    }
    // The privacy page lies over the whole stage and would hide Yes and No: it closes first.
    if (exitKey && !shown) closePrivacyPage();
    shell::showPanel(shell::Panel::Exit, exitKey);
}

bool MainClass::closeTopPanel() {
    stage::Node* privacy = shell::panel(shell::Panel::Privacy);
    if (showing(privacy) || (services().web && services().web->attached())) {
        hidePrivacyPage();
        return true;
    }
    // each panel closed by its own button, the topmost first
    const std::pair<shell::Panel, const char*> panels[] = {{shell::Panel::Settings, "back"},
                                                           {shell::Panel::Help, "close"},
                                                           {shell::Panel::LuckyWheel, "exit_button"},
                                                           {shell::Panel::DailyReward, "ok"}};
    for (auto [which, button] : panels) {
        stage::Node* p = shell::panel(which);
        if (!showing(p)) continue;
        pressAsTapped(p->getChildByName(button));
        return true;  // a panel that cannot close now (the wheel turning) keeps the key
    }
    if (auto* menu = dynamic_cast<BuyMenu*>(shell::panel(shell::Panel::BuyMenu)); menu && showing(menu)) {
        menu->hide();
        return true;
    }
    return false;
}

// Sent to the background (the window minimised or hidden) the game falls silent and waits for
// as long as it takes: on a desktop a parent who minimises the game for a minute comes back to it
// as it was, with nothing won lost. (The window stops the clock meanwhile.)
void MainClass::deactivateListener() {
    if (auto* a = services().audio) a->setGlobalVolume(0);
}

void MainClass::activateListener() {
    if (auto* a = services().audio) a->setGlobalVolume(1);
}

void MainClass::hidePrivacyBar() {
    for (const char* name : {"privacy_bar", "close_privacy", "learn_more"})
        if (auto* n = getChildByName(name)) n->setVisible(false);
}

void MainClass::acceptPrivacy() {
    Data::acceptPrivacyNotice();
    hidePrivacyBar();
}

void MainClass::openPrivacyPage() {
    shell::showPanel(shell::Panel::Privacy, true);
    if (stage::Node* page = shell::panel(shell::Panel::Privacy)) page->setCacheAsBitmap(true);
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

void MainClass::hidePrivacyPage() {
    if (auto* web = services().web) web->detach();
    shell::showPanel(shell::Panel::Privacy, false);
}

void MainClass::closePrivacyPage() {
    stage::Node* page = shell::panel(shell::Panel::Privacy);
    auto* web = services().web;
    if ((page && page->visible()) || (web && web->attached())) hidePrivacyPage();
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

void skipForLater(int step) {
    Session::skipStep = true;
    Session::stepToSkip = step;
    Data::SKIPPED_STEP = step;
    Data::saveData();
}

void leaveRouting() {
    if (!MainClass::instance()) return;
    if (Session::firstTime) {
        Session::firstTime = false;
        openScreen("view");
    } else if (Session::skipStep && Session::stepToSkip == 6) {
        Data::DIAMONDS = Data::addCount(Data::DIAMONDS, 1);
        Data::saveData();
        openScreen("LSRUN");
    } else {
        openScreen("view");
    }
}

}  // namespace glimmer
