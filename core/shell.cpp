#include "core/shell.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_class.h"

namespace glimmer::shell {

namespace {
stage::Node* outer(const char* name) {
    MainClass* m = MainClass::instance();
    return m ? m->getChildByName(name) : nullptr;
}

constexpr const char* kPieces[] = {"xp_mc",    "reward_anim", "coins_mc", "diamonds_mc",   "stable_mc", "clean_mc",
                                   "horseShoe_mc", "facial_mc", "doctor_mc", "feed_mc", "diamonds_anim", "xpAnim_mc"};

bool isPiece(const std::string& name) {
    for (const char* p : kPieces)
        if (name == p) return true;
    return false;
}

// The pieces moved under a screen's question, each with its place among the outer timeline's
// children, and the question they stand under.
struct Moved {
    stage::Ref<stage::Node> node;
    int index;
};
std::vector<Moved>& moved() {
    static std::vector<Moved> m;
    return m;
}
stage::Ref<stage::Node>& movedUnder() {
    static stage::Ref<stage::Node> q;
    return q;
}

template <class T>
T* pieceAs(const char* name) {
    return dynamic_cast<T*>(statusPiece(name));
}

stage::TextField* textIn(const char* holder, const char* text) {
    stage::Node* h = statusPiece(holder);
    return h ? h->child<stage::TextField>(text) : nullptr;
}
}  // namespace

stage::Node* statusPiece(const char* name) {
    if (stage::Node* n = outer(name)) return n;
    for (auto& m : moved())
        if (stage::Node* n = m.node.get(); n && n->name() == name) return n;
    return nullptr;
}

void statusUnder(stage::Node& question) {
    MainClass* m = MainClass::instance();
    stage::Node* parent = question.parent();
    if (!m || !parent || !m->contains(parent) || parent == m) return;
    // Screens stand at the stage's origin, unscaled: the pieces keep their places there.
    stage::Point o = parent->localToGlobal({0, 0}), e = parent->localToGlobal({1, 1});
    if (o.x != 0 || o.y != 0 || e.x != 1 || e.y != 1) return;
    auto& mv = moved();
    // Pieces left in a screen that has gone since are no longer the status display.
    bool stale = mv.empty() || std::any_of(mv.begin(), mv.end(), [m](const Moved& p) {
                     return !p.node.get() || !m->contains(p.node.get());
                 });
    if (stale) {
        mv.clear();
        for (int i = 0; i < m->numChildren(); ++i)
            if (stage::Node* c = m->childAt(i); isPiece(c->name())) moved().push_back({c->ref(), i});
    }
    movedUnder() = question.ref();
    for (auto& piece : moved()) {
        stage::NodePtr n = piece.node.get() ? piece.node.get()->shared_from_this() : nullptr;
        if (!n) continue;
        if (n->parent()) n->parent()->removeChild(n.get());
        parent->addChildAt(n, parent->childIndex(&question));
    }
}

void statusBack() {
    MainClass* m = MainClass::instance();
    auto pieces = std::move(moved());
    moved().clear();
    movedUnder() = {};
    if (!m) return;
    for (auto& piece : pieces) {
        stage::Node* n = piece.node.get();
        // Gone with a screen that left, or already back: the outer timeline has its own.
        if (!n || n->parent() == m || !n->parent() || !m->contains(n->parent())) continue;
        stage::NodePtr keep = n->shared_from_this();
        n->parent()->removeChild(n);
        m->addChildAt(keep, std::min(piece.index, m->numChildren()));
    }
}

StatusDisplay status() {
    StatusDisplay s;
    s.level = textIn("xp_mc", "level_text");
    s.xp = textIn("xp_mc", "xp_text");
    s.coins = textIn("coins_mc", "money_text");
    s.diamonds = textIn("diamonds_mc", "diamonds_text");
    s.stableBar = pieceAs<stage::Clip>("stable_mc");
    s.cleanBar = pieceAs<stage::Clip>("clean_mc");
    s.horseshoeBar = pieceAs<stage::Clip>("horseShoe_mc");
    s.facialBar = pieceAs<stage::Clip>("facial_mc");
    s.doctorBar = pieceAs<stage::Clip>("doctor_mc");
    s.feedBar = pieceAs<stage::Clip>("feed_mc");
    s.rewardBurst = pieceAs<stage::Clip>("reward_anim");
    s.diamondSparkle = pieceAs<stage::Clip>("diamonds_anim");
    s.xpSparkle = pieceAs<stage::Clip>("xpAnim_mc");
    if (stage::Node* xp = pieceAs<stage::Node>("xp_mc")) s.levelUp = xp->child<stage::Clip>("level_up");
    return s;
}

void showStatusDisplay(bool shown) {
    // The screen is about to change: pieces standing under the old screen's question (answered
    // Yes, or left by a way out that did not close it) come home first, or they would go with
    // that screen and the next one would find the timeline's fresh, hidden ones.
    statusBack();
    for (const char* piece : kPieces)
        if (auto* n = statusPiece(piece)) n->setVisible(shown);
}

stage::Clip* wellDone() { return dynamic_cast<stage::Clip*>(outer("well_done")); }

stage::Node* overlay() { return outer("fadeCover"); }

stage::Node* backButton() { return outer("back"); }

stage::Node* panel(Panel p) {
    switch (p) {
        case Panel::Settings: return outer("settingsScreen");
        case Panel::Exit: return outer("exitPanel");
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
