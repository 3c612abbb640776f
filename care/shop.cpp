/*
 * Runs the shop as a small state machine over one row of the saved looks, picked from the outer
 * frame's label in frameBuilt. A category tap shrinks the signs and, when the last has gone, opens
 * that category's item list; an item tap dresses the scene from a copy of the looks. Only buying
 * or equipping writes the saved arrays, so going back can undo a try-on by dressing from them
 * again. Delayed starts are kept in pending_ so that a change of direction can cancel them, and
 * phase_ turns away callbacks that arrive too late.
 */
#include "care/shop.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/names.h"
#include "core/services.h"
#include "core/shell.h"
#include "stage/content.h"
#include "stage/library.h"
#include "stage/log.h"

namespace glimmer {

namespace {
// Four rows of 125 px are on show; the lists' middle is at y 465.
constexpr double kShown = 500;
// Seconds between the starts of neighbouring buttons: with six categories the last sign begins to
// shrink at 0.25 s.
constexpr double kStagger = 0.05;
// The way back to the categories: the list goes at once and the signs grow back quickly.
constexpr double kBackStagger = 0.02, kBackGrow = 0.25;

// Gives null for a null node as well as for one that is not a clip, so lookups can be passed
// straight in.
stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }

// "makeup" shares the horse's row of looks and purchases. Any other label, the empty one included,
// falls through to the stable.
Catalogue catalogueOf(const std::string& label) {
    if (label == "horse" || label == "makeup") return Catalogue::Horse;
    if (label == "girl") return Catalogue::Girl;
    return Catalogue::Stable;
}

// Keep these cases in step with catalogueOf. At 125 px a row the heights are 12, 8 and 9 rows;
// armItemScroll hands the value to the item list's scroller.
double tallestPanel(const std::string& label) {
    if (label == "horse" || label == "makeup") return 1500;
    if (label == "girl") return 1000;
    return 1125;
}
}  // namespace

// A slash steps into a child. butterflies and cat_holder's background are looked up as well but
// not listed here, since goBack and armCategoryScroll manage without them.
std::vector<std::string> Shop::contract() {
    return {"deco_mc", "cat_holder", "buttons_mc", "buttons_mc/background", "buttons_mc/buy_button",
            "buttons_mc/buy_button/price_text", "buttons_mc/equip_button", "b_0", "buy_pop", "buy_pop/xp_text",
            "buy_pop/back", "buy_pop/buy_in_popup", "buy_pop/buy_in_popup/price_text", "done"};
}

Shop::Shop() { stop(); }

Shop::~Shop() = default;

// The outer timeline names its frame only once the whole frame is made: the shop opens then.
void Shop::frameBuilt() {
    // Stays empty when there is no MainClass instance, which selects the stable catalogue.
    std::string label;
    if (MainClass* outer = MainClass::instance()) label = outer->currentFrameLabel();
    catalogue_ = catalogueOf(label);
    tallest_ = tallestPanel(label);

    if (auto* pop = getChildByName("buy_pop")) {
        pop->setVisible(false);
        pop->setScale(0);
        onTap(pop->getChildByName("back"), this, &Shop::closeBuyPopup);
        onTap(pop->getChildByName("buy_in_popup"), this, &Shop::buyInPopup);
    }

    // The second scene beside the one being decorated wears all its own looks: the same pony and
    // the same stable as on every other screen.
    stage::Node* second = getChildByName("deco_mc2");
    // deco_mc2 shows the row that is not being changed: the stable frame gets the horse's looks
    // and the horse frame the stable's. The other labels leave it as it is.
    if (label == "stable") dress(second, Data::DECO_ARRAY[kHorseRow]);
    else if (label == "horse") dress(second, Data::DECO_ARRAY[kStableRow]);

    if (auto* panel = clip("buttons_mc")) {
        panel->gotoAndStop(1);
        // Taken before any scrolling can move the panel; openItemPanel puts each newly opened list
        // back at this height.
        panelHomeY_ = panel->y();
        if (auto* buy = asClip(panel->getChildByName("buy_button"))) {
            buy->gotoAndStop(1);
            buy->setVisible(false);
            onTap(buy, this, &Shop::askToBuy);
        }
        if (auto* eq = panel->getChildByName("equip_button")) {
            eq->setVisible(false);
            onTap(eq, this, &Shop::equip);
        }
        panel->setVisible(false);
    }
    onTap(getChildByName("done"), this, &Shop::goBack);
    if (auto* back = getChildByName("b_0")) back->setVisible(false);

    if (auto* cats = getChildByName("cat_holder")) {
        catHomeY_ = cats->y();
        // Keeps the largest number, not a count, so gaps do no harm: with cat_1, cat_2 and cat_5
        // it becomes 5, and categoryButtons skips the missing 3 and 4.
        for (const auto& c : cats->children())
            if (nameField(c->name(), 0) == "cat") categories_ = std::max(categories_, nameNumber(c->name()));
        for (stage::Node* b : categoryButtons()) onTap(b, this, &Shop::chooseCategory);
    }
    armCategoryScroll();
    dress(getChildByName("deco_mc"), Data::DECO_ARRAY[std::size_t(row())]);

    RewardCounters(*this).restRewardAnim();
    initInterface();
    if (auto* xp = shell::status().xpSparkle) {
        xp->gotoAndStop(1);
        xp->setVisible(false);
    }
}

stage::Clip* Shop::clip(const char* name) const { return asClip(getChildByName(name)); }

// The range check comes before the indexing. Category 0, the value before anything is opened,
// therefore owns nothing.
bool Shop::owned(int category, int item) const {
    if (category < 1 || category > 13) return false;
    const auto& list = Data::BUYED_ARRAY[std::size_t(row())][std::size_t(category)];
    return std::find(list.begin(), list.end(), item) != list.end();
}

// True when the press moved either list, so that letting go after a scroll does not also count as
// a tap on the button under the pointer.
bool Shop::pressWasDrag() const {
    return (itemScroll_ && itemScroll_->mouseMoved) || (catScroll_ && catScroll_->mouseMoved);
}

std::vector<stage::Node*> Shop::categoryButtons() const {
    std::vector<stage::Node*> out;
    stage::Node* cats = getChildByName("cat_holder");
    if (!cats) return out;
    for (int i = 1; i <= categories_; ++i)
        if (auto* b = cats->getChildByName("cat_" + std::to_string(i))) out.push_back(b);
    return out;
}

// The old scroller goes first, so a short list ends up with none at all. The height comes from the
// background if there is one, otherwise from the whole holder.
void Shop::armCategoryScroll() {
    catScroll_.reset();
    stage::Node* cats = getChildByName("cat_holder");
    stage::Node* bg = cats ? cats->getChildByName("background") : nullptr;
    double h = bg ? bg->height() : cats ? cats->height() : 0;
    // Four rows or fewer are all on show at once: such a list stays where it is.
    if (!cats || h <= kShown) return;
    catScroll_ = std::make_unique<DragScroller>(decorationShopScroller(*cats, *this, h));
}

// Must run after the panel has gone to its category's frame, because the background measured here
// is the one on that frame. Without a background the list does not scroll.
void Shop::armItemScroll() {
    itemScroll_.reset();
    stage::Node* panel = getChildByName("buttons_mc");
    stage::Node* bg = panel ? panel->getChildByName("background") : nullptr;
    if (!panel || !bg || bg->height() <= kShown) return;
    itemScroll_ = std::make_unique<DragScroller>(decorationShopScroller(*panel, *this, bg->height(), tallest_));
}

// Tweens from whatever scale the node has now up to 1. The node is held by a ref because it may be
// gone when a delayed start comes due; the start then does nothing.
void Shop::grow(stage::Node* n, double delay, double seconds) {
    stage::Stage* st = stage();
    if (!n || !st) return;
    auto ref = n->ref();
    auto run = [this, ref, seconds] {
        if (auto* node = ref.get())
            if (stage::Stage* s = node->stage()) s->tween(this, node, stage::Prop::Scale, 1, stage::Duration::seconds(seconds));
    };
    if (delay <= 0) run();
    else {
        // Drops the starts that have already fired, so pending_ does not keep growing while the
        // player moves between lists.
        forgetSpentDelays();
        pending_.push_back(st->delay(this, delay, run));
    }
}

// The callback runs when the tween completes, after the delay plus 0.4 s. With no node or no stage
// it is dropped uncalled, which is why chooseCategory opens the panel itself when there is no done
// arrow.
void Shop::shrink(stage::Node* n, double delay, std::function<void()> then) {
    stage::Stage* st = stage();
    if (!n || !st) return;
    auto ref = n->ref();
    auto run = [this, ref, then] {
        stage::Node* node = ref.get();
        stage::Stage* s = node ? node->stage() : nullptr;
        if (!s) return;
        auto t = s->tween(this, node, stage::Prop::Scale, 0, stage::Duration::seconds(0.4));
        if (then) t.onComplete(then);
    };
    if (delay <= 0) run();
    else {
        forgetSpentDelays();
        pending_.push_back(st->delay(this, delay, run));
    }
}

void Shop::forgetSpentDelays() {
    std::erase_if(pending_, [](const stage::Delayed& d) { return !d.pending(); });
}

// The item buttons are those on the panel's current frame. buy_pop is not in the list, so a popup
// that is still closing keeps its tween and gets hidden at the end.
std::vector<stage::Node*> Shop::movingButtons() const {
    std::vector<stage::Node*> out = categoryButtons();
    for (const char* name : {"done", "b_0"})
        if (stage::Node* n = getChildByName(name)) out.push_back(n);
    if (stage::Node* panel = getChildByName("buttons_mc"))
        for (const auto& c : panel->children())
            if (nameField(c->name(), 0) == "b") out.push_back(c.get());
    return out;
}

// Both steps are needed: cancelling alone leaves running tweens going, and killing tweens alone
// lets a delayed one start later and pull a button the wrong way. Buttons keep the scale they had
// reached.
void Shop::stopMoving() {
    for (auto& d : pending_) d.cancel();
    pending_.clear();
    if (stage::Stage* st = stage())
        for (stage::Node* n : movingButtons()) st->killTween(n, stage::Prop::Scale);
}

void Shop::chooseCategory(stage::Event& e) {
    if (phase_ != Phase::Categories || !catTapsAllowed_ || popupOpen_ || (catScroll_ && catScroll_->mouseMoved) || !e.current)
        return;
    int n = nameNumber(e.current->name());
    // Checked before anything moves or changes, so a button without prices leaves the category
    // page as it was.
    if (prices(catalogue_, n).empty()) {
        stage::logWarn("shop: category button " + e.current->name() + " has no price list; ignored");
        return;
    }
    Data::playButtonSound();
    // The signs may still be growing in after a return from a list; that growth has to end before
    // they shrink.
    stopMoving();
    // Blocks category and item taps until openItemPanel or showCategories allows them again.
    catTapsAllowed_ = false;
    phase_ = Phase::Opening;
    category_ = n;
    double delay = 0;
    auto buttons = categoryButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        delay = kStagger * double(i);
        shrink(buttons[i], delay);
    }
    // The done arrow starts together with the last sign, so when it has shrunk all the signs have
    // too. With six signs that is 0.25 + 0.4 = 0.65 s after the tap.
    if (auto* done = getChildByName("done")) shrink(done, delay, [this] { openItemPanel(); });
    else openItemPanel();
}

void Shop::openItemPanel() {
    auto* panel = clip("buttons_mc");
    // The phase test lets the panel open once per choice: if the player went back meanwhile, the
    // phase is Categories and a late call ends here.
    if (!panel || phase_ != Phase::Opening) return;
    phase_ = Phase::Items;
    // The panel's frame number is the category number.
    panel->gotoAndStop(category_);
    panel->setY(panelHomeY_);
    armItemScroll();
    if (auto* cats = getChildByName("cat_holder")) cats->setVisible(false);
    panel->setVisible(true);
    // The child count is an upper bound for the item numbers, as the background and the two tags
    // are children too. Twelve items and those three make 15, so i runs to 14 and the numbers
    // without a button are skipped.
    int children = panel->numChildren();
    for (int i = 1; i < children; ++i) {
        stage::Node* b = panel->getChildByName("b_" + std::to_string(i));
        if (!b) continue;
        b->setScale(0);
        grow(b, kStagger * i);
        onTap(b, this, &Shop::chooseItem);
    }
    showOwnedTicks();
    if (auto* back = getChildByName("b_0")) {
        back->setVisible(true);
        back->setScale(0);
        onTap(back, this, &Shop::backToCategories);
        grow(back, 0, kBackGrow);  // the way back is there at once, before the items are all in
    }
    catTapsAllowed_ = true;
}

void Shop::showOwnedTicks() {
    // Every item of the open list that is owned wears a tick in its corner.
    stage::Node* panel = getChildByName("buttons_mc");
    stage::Library* lib = services().library;
    if (!panel || !lib) return;
    for (int i = 1; i <= itemCount(catalogue_, category_); ++i) {
        stage::Node* b = panel->getChildByName("b_" + std::to_string(i));
        if (!b) continue;
        // A button gets its tick at most once: it is found again by its name, and afterwards only
        // its visibility changes.
        stage::Node* tick = b->getChildByName("owned");
        if (!tick && owned(category_, i)) {
            auto made = lib->create("ShopOwnedTick");
            if (!made) return;
            made->setName("owned");
            // The tick takes no mouse input, leaving the press to the item button it sits on.
            made->setMouseEnabled(false);
            made->setMouseChildren(false);
            made->setPos(kTickX, kTickY);
            b->addChild(made);
            tick = made.get();
        }
        if (tick) tick->setVisible(owned(category_, i));
    }
}

// Changes a copy of the row, so trying on saves nothing. The pair at the end limits the dressing
// to this one category.
void Shop::showOnScene(int item) {
    auto looks = Data::DECO_ARRAY[std::size_t(row())];
    looks[std::size_t(category_)] = item;
    dress(getChildByName("deco_mc"), looks, {category_, category_});
}

void Shop::placeTag(stage::Node* tag, int item) {
    stage::Node* panel = getChildByName("buttons_mc");
    stage::Node* b = panel ? panel->getChildByName("b_" + std::to_string(item)) : nullptr;
    if (!tag || !b) return;
    tag->setX(b->x());
    tag->setY(b->y());
    // Full size is set just for the measuring in keepTagOffPreview: at scale 0 the tag would have
    // no extent and never seem to cover the item. Then it goes to 0 to pop up.
    tag->setScale(1);
    keepTagOffPreview(tag);
    tag->setScale(0);
    tag->setVisible(true);
    if (stage::Stage* st = stage())
        st->tween(this, tag, stage::Prop::Scale, 1, stage::Duration::seconds(0.5), stage::Ease::BackOut);
}

void Shop::keepTagOffPreview(stage::Node* tag) {
    // The tag points at the list from beside the item tried on, never over it: where it would
    // cover the item it moves up or down the list's edge, below the item where there is room.
    stage::Node* scene = getChildByName("deco_mc");
    stage::Node* item = scene ? scene->getChildByName("holder_" + std::to_string(category_)) : nullptr;
    stage::Node* parent = tag->parent();
    if (!item || !parent || !item->visible()) return;
    stage::Rect covered = item->bounds(), t = tag->bounds();
    if (covered.empty() || !t.intersects(covered)) return;
    const double h = stage() ? stage()->height() : 800;
    // For a tag 60 high and an item ending at 500, the centre is 500 + 12 + 30 = 542. On a stage
    // 800 high an item ending at 750 would put the tag's lower edge at 822, so it goes above the
    // item instead.
    double centre = covered.bottom() + kTagGap + t.h / 2;
    if (centre + t.h / 2 > h) centre = covered.y - kTagGap - t.h / 2;
    if (centre - t.h / 2 < kStatusBand) return;  // no room above or below: it stays by its row
    // Both centres are converted to the parent's space and only their difference is added, so the
    // tag's own origin need not be at its middle.
    stage::Point now = parent->globalToLocal({0, t.y + t.h / 2});
    stage::Point want = parent->globalToLocal({0, centre});
    tag->setY(tag->y() + want.y - now.y);
}

void Shop::chooseItem(stage::Event& e) {
    // Not while the list changes: an item tried on as the panel shrinks away would stay on show.
    if (!catTapsAllowed_ || popupOpen_ || pressWasDrag() || !e.current) return;
    int n = nameNumber(e.current->name());
    // Also turns away number 0, which belongs to the arrow back, and numbers beyond the price
    // list.
    if (n < 1 || n > itemCount(catalogue_, category_)) return;
    Data::playButtonSound();
    showOnScene(n);
    selected_ = n;
    price_ = priceOf(catalogue_, category_, n);
    stage::Node* panel = getChildByName("buttons_mc");
    auto* buy = panel ? asClip(panel->getChildByName("buy_button")) : nullptr;
    stage::Node* eq = panel ? panel->getChildByName("equip_button") : nullptr;
    if (owned(category_, n)) {
        if (buy) buy->setVisible(false);
        placeTag(eq, n);
    } else {
        if (buy) {
            if (auto* t = dynamic_cast<stage::TextField*>(buy->getChildByName("price_text"))) t->setText(priceText(price_));
            // Returns the tag to its resting frame in case askToBuy had set it playing for an item
            // the coins did not cover.
            buy->gotoAndStop(1);
        }
        if (eq) eq->setVisible(false);
        placeTag(buy, n);
    }
}

void Shop::askToBuy() {
    // Item 1 is never sold here, and 0 means nothing is selected; equip, by contrast, accepts item
    // 1.
    if (popupOpen_ || pressWasDrag() || selected_ < 2 || owned(category_, selected_)) return;
    if (Data::TOTAL_MONEY >= price_) {
        openBuyPopup();
        return;
    }
    // Too few coins: the tag plays on from frame 2 and no popup opens.
    if (auto* panel = getChildByName("buttons_mc"))
        if (auto* buy = asClip(panel->getChildByName("buy_button"))) buy->gotoAndPlay(2);
}

void Shop::openBuyPopup() {
    stage::Node* pop = getChildByName("buy_pop");
    if (!pop) return;
    Data::playPanelSound();
    popupOpen_ = true;
    // A popup opened again while still shrinking must be closable, and closeBuyPopup returns early
    // as long as closing_ is set.
    closing_ = false;
    popupCategory_ = category_;
    popupItem_ = selected_;
    popupPrice_ = price_;
    // The same formula on the same price is used in buyInPopup, so the experience shown is the
    // amount added.
    if (auto* xp = dynamic_cast<stage::TextField*>(pop->getChildByName("xp_text")))
        xp->setText("+" + std::to_string(experienceFor(popupPrice_)));
    if (auto* buy = pop->getChildByName("buy_in_popup"))
        if (auto* t = dynamic_cast<stage::TextField*>(buy->getChildByName("price_text"))) t->setText(priceText(popupPrice_));
    pop->setVisible(true);
    pop->setScale(0);
    if (stage::Stage* st = stage())
        st->tween(this, pop, stage::Prop::Scale, 1, stage::Duration::seconds(0.5), stage::Ease::BackOut);
}

void Shop::buyInPopup() {
    if (!popupOpen_) return;
    popupOpen_ = false;  // one tap buys; the panel shrinking away takes no more
    Data::playButtonSound();
    int cat = popupCategory_, item = popupItem_, price = popupPrice_;
    // A price of zero or less buys nothing; a negative one would add coins when subtracted.
    if (owned(cat, item) || Data::TOTAL_MONEY < price || price <= 0) {
        stage::logInfo("shop: item " + std::to_string(item) + " of category " + std::to_string(cat) +
                         " is owned or no longer affordable; nothing bought");
    } else {
        Data::TOTAL_MONEY = Data::addCount(Data::TOTAL_MONEY, -price);
        if (auto* panel = getChildByName("buttons_mc"))
            if (auto* buy = panel->getChildByName("buy_button")) buy->setVisible(false);
        // A bought item is put on as well as owned, so no separate equip is needed.
        Data::DECO_ARRAY[std::size_t(row())][std::size_t(cat)] = item;
        Data::BUYED_ARRAY[std::size_t(row())][std::size_t(cat)].push_back(item);
        if (cat == category_) showOwnedTicks();
        Data::PLAYER_XP = Data::addCount(Data::PLAYER_XP, experienceFor(price));
        // The new balance, level and experience at once: no rolling counter for spending.
        initInterface();
        // Saved once, after coins, looks, ownership and experience have all changed, so the save
        // holds the purchase as a whole.
        Data::saveData();
        playEffect("Bell");
    }
    closeBuyPopup();
}

void Shop::closeBuyPopup() {
    // Cleared before the animation, so the lists answer again at once and not only when the popup
    // has gone. Whether there is anything to close is judged by visibility and closing_, which is
    // why buyInPopup may clear the flag first.
    popupOpen_ = false;
    stage::Node* pop = getChildByName("buy_pop");
    if (!pop || !pop->visible() || closing_) return;
    Data::playPanelSound();
    stage::Stage* st = stage();
    if (!st) {
        pop->setVisible(false);
        return;
    }
    closing_ = true;
    auto ref = pop->ref();
    st->tween(this, pop, stage::Prop::Scale, 0, stage::Duration::seconds(0.5), stage::Ease::BackIn).onComplete([this, ref] {
        closing_ = false;
        if (auto* p = ref.get()) p->setVisible(false);
    });
}

// The scene needs no dressing here, as chooseItem has already put the selected item on it.
void Shop::equip() {
    if (popupOpen_ || pressWasDrag() || selected_ < 1 || !owned(category_, selected_)) return;
    Data::playButtonSound();
    if (auto* panel = getChildByName("buttons_mc"))
        if (auto* eq = panel->getChildByName("equip_button")) eq->setVisible(false);
    Data::DECO_ARRAY[std::size_t(row())][std::size_t(category_)] = selected_;
    Data::saveData();
}

// The back key is the shop's own way back of the moment, whatever is moving: the buy question
// closes as its cross does, a category opening or open goes back to the categories as the arrow
// over its list does, and the categories (still growing in or not) leave the shop as the done
// arrow does.
bool Shop::backKey() {
    if (popupOpen_) {
        closeBuyPopup();
        return true;
    }
    if (phase_ != Phase::Categories) {
        backToCategories();
        return true;
    }
    stopMoving();
    // stopMoving can leave signs part way grown, so they are set to full size before the base
    // class takes over.
    for (stage::Node* b : categoryButtons()) b->setScale(1);
    if (stage::Node* done = getChildByName("done")) done->setScale(1);
    return Screen::backKey();
}

void Shop::backToCategories() {
    if (phase_ == Phase::Categories || popupOpen_) return;
    Data::playButtonSound();
    // Comes first so that a category still opening loses its delayed shrinks before the signs are
    // told to grow.
    stopMoving();
    auto* panel = clip("buttons_mc");
    if (panel) {
        if (auto* buy = panel->getChildByName("buy_button")) buy->setVisible(false);
        if (auto* eq = panel->getChildByName("equip_button")) eq->setVisible(false);
        panel->setVisible(false);
    }
    // Takes off an item that was tried on but neither bought nor equipped. In the Opening phase
    // nothing has been tried on yet.
    if (phase_ == Phase::Items)
        dress(getChildByName("deco_mc"), Data::DECO_ARRAY[std::size_t(row())], {category_, category_});
    // With nothing selected, askToBuy and equip both refuse until another item is tapped.
    selected_ = 0;
    if (auto* back = getChildByName("b_0")) back->setVisible(false);
    itemScroll_.reset();
    showCategories();
}

void Shop::showCategories() {
    phase_ = Phase::Categories;
    if (auto* cats = getChildByName("cat_holder")) {
        // Undoes any scrolling before a new scroller is attached.
        cats->setY(catHomeY_);
        cats->setVisible(true);
    }
    armCategoryScroll();
    // Taps count while the signs are still growing; chooseCategory stops that growth itself.
    catTapsAllowed_ = true;
    // Each sign grows back from where it stands (a category only just opening left its signs
    // part way shrunk), one soon after another.
    auto buttons = categoryButtons();
    // The done arrow comes last: after six signs it starts at 0.12 s and is full size at 0.37 s.
    if (stage::Node* done = getChildByName("done")) buttons.push_back(done);
    for (std::size_t i = 0; i < buttons.size(); ++i) grow(buttons[i], kBackStagger * double(i), kBackGrow);
}

void Shop::goBack() {
    if (popupOpen_) return;
    if (auto* fl = clip("butterflies")) fl->stop();
    // Unhooked before leaving, so a second tap on the arrow cannot start the way out twice.
    offTap(getChildByName("done"), this, &Shop::goBack);
    Data::saveData();
    leaveRouting();
    Data::playButtonSound();
}

}  // namespace glimmer
