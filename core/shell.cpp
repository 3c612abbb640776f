#include "core/shell.h"

#include "core/main_class.h"

namespace glimmer::shell {

namespace {
stage::Node* outer(const char* name) {
    MainClass* m = MainClass::instance();
    return m ? m->getChildByName(name) : nullptr;
}

template <class T>
T* outerAs(const char* name) {
    return dynamic_cast<T*>(outer(name));
}

stage::TextField* textIn(const char* holder, const char* text) {
    stage::Node* h = outer(holder);
    return h ? h->child<stage::TextField>(text) : nullptr;
}
}  // namespace

StatusDisplay status() {
    StatusDisplay s;
    s.level = textIn("xp_mc", "level_text");
    s.xp = textIn("xp_mc", "xp_text");
    s.coins = textIn("coins_mc", "money_text");
    s.diamonds = textIn("diamonds_mc", "diamonds_text");
    s.stableBar = outerAs<stage::Clip>("stable_mc");
    s.cleanBar = outerAs<stage::Clip>("clean_mc");
    s.horseshoeBar = outerAs<stage::Clip>("horseShoe_mc");
    s.facialBar = outerAs<stage::Clip>("facial_mc");
    s.doctorBar = outerAs<stage::Clip>("doctor_mc");
    s.feedBar = outerAs<stage::Clip>("feed_mc");
    s.rewardBurst = outerAs<stage::Clip>("reward_anim");
    s.diamondSparkle = outerAs<stage::Clip>("diamonds_anim");
    s.xpSparkle = outerAs<stage::Clip>("xpAnim_mc");
    return s;
}

void showStatusDisplay(bool shown) {
    for (const char* piece : {"xp_mc", "reward_anim", "coins_mc", "diamonds_mc", "stable_mc", "clean_mc", "horseShoe_mc",
                              "facial_mc", "doctor_mc", "feed_mc", "diamonds_anim", "xpAnim_mc"})
        if (auto* n = outer(piece)) n->setVisible(shown);
}

stage::Node* overlay() { return outer("tranz_mc"); }

stage::Node* backButton() { return outer("back"); }

stage::Node* panel(Panel p) {
    switch (p) {
        case Panel::Settings: return outer("settingsScreen");
        case Panel::Exit: return outer("mcExitAnim");
        case Panel::Privacy: return outer("privacy_panel");
        case Panel::DailyReward: return outer("day_reward");
        case Panel::GrownUpGate: return outer("grownUpGate");
        case Panel::LuckyWheel: return outer("wheelScreen");
        case Panel::Help: return outer("helpScreen");
        case Panel::BuyMenu: return outer("buy_menu");
        case Panel::Yawn: return outer("yawn_pony");
    }
    return nullptr;
}

void showPanel(Panel p, bool shown) {
    if (auto* n = panel(p)) n->setVisible(shown);
}

bool panelOverScreen() {
    for (Panel p : {Panel::Exit, Panel::DailyReward, Panel::GrownUpGate, Panel::Settings, Panel::Privacy,
                    Panel::LuckyWheel, Panel::Help})
        if (stage::Node* n = panel(p); n && n->visible()) return true;
    return false;
}

stage::Node* music() { return outer("music_handler"); }

}  // namespace glimmer::shell
