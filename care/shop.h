#pragma once
// The decoration and dress-up shop, on the outer frames "stable", "horse", "makeup" and "girl":
// the frame's label picks the catalogue. A column of categories; a category opens its items, an
// item is tried on the scene at once, bought (when the coins cover it, after a confirmation) or
// put on when owned.
//
//   categories --cat_N--> opening (0.4 s, staggered) --> items --b_k--> tried on --buy/equip--> items
//   opening or items --b_0 or the back key--> categories at once (they grow back within 0.5 s)
//   categories --done or the back key--> leaveRouting
//
// The arrow back (b_0) grows in with the list, before its items are all in.
// The confirmation buys once, and only the item it was opened for: it checks again that the coins
// cover the price and that the item is not owned yet. While it shows, the lists behind it do not
// answer. A list shorter than four rows does not scroll.
#include <memory>
#include <string>
#include <vector>

#include "care/deco_prices.h"
#include "core/drag_scroller.h"
#include "core/screen.h"

namespace glimmer {

class Shop : public Screen {
public:
    Shop();
    ~Shop() override;
    static std::vector<std::string> contract();
    void frameBuilt() override;
    bool backKey() override;

    void chooseCategory(stage::Event& e);
    void openItemPanel();
    void chooseItem(stage::Event& e);
    void askToBuy();
    void openBuyPopup();
    void buyInPopup();
    void closeBuyPopup();
    void equip();
    void backToCategories();
    void goBack();

    Catalogue catalogue() const { return catalogue_; }
    int category() const { return category_; }
    int selectedItem() const { return selected_; }
    bool categoryTapsAllowed() const { return catTapsAllowed_; }
    bool popupOpen() const { return popupOpen_; }
    DragScroller* categoryScroller() const { return catScroll_.get(); }
    DragScroller* itemScroller() const { return itemScroll_.get(); }

    /// The row of DECO_ARRAY and BUYED_ARRAY this screen changes.
    int row() const { return int(catalogue_); }
    bool owned(int category, int item) const;

private:
    stage::Clip* clip(const char* name) const;
    bool pressWasDrag() const;
    /// The category buttons that exist, in the order of their numbers.
    std::vector<stage::Node*> categoryButtons() const;
    void armCategoryScroll();
    void armItemScroll();
    void showOnScene(int item);
    /// A tick on each owned item of the open list.
    void showOwnedTicks();
    void keepTagOffPreview(stage::Node* tag);
    static constexpr double kTagGap = 12;
    static constexpr double kTickX = 30, kTickY = -34;  // the tick's place on an item button
    void placeTag(stage::Node* tag, int item);
    void grow(stage::Node* n, double delay, double seconds = 0.4);
    void shrink(stage::Node* n, double delay, std::function<void()> then = nullptr);
    /// Every grow and shrink still to come or under way stops where it is.
    void stopMoving();
    void forgetSpentDelays();
    /// The category signs, the done arrow and the open list's buttons.
    std::vector<stage::Node*> movingButtons() const;
    void showCategories();

    enum class Phase { Categories, Opening, Items };
    Phase phase_ = Phase::Categories;
    std::vector<stage::Delayed> pending_;

    Catalogue catalogue_ = Catalogue::Stable;
    double tallest_ = 1125;  // the tallest item panel's height (M)
    int categories_ = 0;     // the largest N among cat_N
    int category_ = 0;
    int selected_ = 0;
    int price_ = 0;
    bool catTapsAllowed_ = true;
    double catHomeY_ = 0, panelHomeY_ = 0;
    std::unique_ptr<DragScroller> catScroll_, itemScroll_;

    // What the open confirmation buys; set when it opens, so nothing tapped meanwhile changes it.
    bool popupOpen_ = false, closing_ = false;
    int popupCategory_ = 0, popupItem_ = 0, popupPrice_ = 0;
};

}  // namespace glimmer
