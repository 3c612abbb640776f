/*
 * Holds the price tables for three catalogues and answers lookups on them by category and item.
 * Each lookup starts in prices, which picks the catalogue's table and lets pick check the
 * category, so an unknown category gives an empty list and the callers turn that into 0. The
 * tables are constant, so the spans handed out stay valid while the program runs.
 */
#include "care/deco_prices.h"

#include <array>
#include <vector>

namespace glimmer {

namespace {

using List = std::vector<int>;

// Index = category number (0 unused).
const std::array<List, 7> kStable = {
    List{},
    {100, 300, 800, 800, 1500, 3000, 4000, 5000},
    {100, 300, 800, 800, 1500, 3000, 4000, 5000},
    {100, 100, 800, 800, 1500, 2500, 3000, 4000},
    {100, 100, 800, 800, 1500, 2500, 3000, 4000},
    {300, 800, 1500, 1500, 1500, 3000, 4000, 5000},
    {800, 1500, 2000, 3000},
};

// Must stay above kHorse, which copies it: objects in one source file are built in the order they
// are defined.
const List kOutfit = {300, 400, 500, 800, 1000, 1000, 1500, 2000, 3000, 4000, 5000};
const List kMakeup = {200, 800, 1500, 1500, 3000, 3000};
const std::array<List, 14> kHorse = {
    List{},
    {100, 200, 300, 800, 800, 1500, 1500, 3000, 4000, 4000},
    {100, 200, 300, 800, 800, 1500, 1500, 3000, 4000, 4000},
    {100, 200, 300, 800, 800, 1500, 2000, 2500, 3000, 4000},
    {100, 200, 300, 800, 800, 800, 1500, 1500, 2000, 3000, 4000},
    {200, 200, 200, 800, 800, 800, 1500, 1500, 2000, 3000, 4000},
    kOutfit,
    kOutfit,
    {200, 800, 800, 1500, 1500, 2000},
    {200, 200, 600, 800, 1500, 1500, 2000, 2500},
    {5000, 10000, 10000, 15000, 15000, 25000, 25000, 30000, 50000, 70000, 100000},
    kOutfit,
    kMakeup,
    kMakeup,
};

const List kDress = {200, 200, 800, 1500, 2500};
const List kTrinkets = {100, 100, 200, 200, 500, 800, 800};
const std::array<List, 11> kGirl = {
    List{}, kDress, kDress, kDress, kDress, kDress, kTrinkets, kTrinkets, kDress, kDress, kDress,
};

template <std::size_t N>
std::span<const int> pick(const std::array<List, N>& table, int category) {
    // Category 0 is the unused slot, so it is refused along with negative and too large numbers.
    if (category < 1 || category >= int(N)) return {};
    return table[std::size_t(category)];
}

}  // namespace

std::span<const int> prices(Catalogue c, int category) {
    switch (c) {
        case Catalogue::Stable: return pick(kStable, category);
        case Catalogue::Horse: return pick(kHorse, category);
        case Catalogue::Girl: return pick(kGirl, category);
    }
    return {};
}

int itemCount(Catalogue c, int category) {
    auto p = prices(c, category);
    return p.empty() ? 0 : int(p.size()) + 1;
}

int priceOf(Catalogue c, int category, int item) {
    auto p = prices(c, category);
    // Stable category 6, item 5 reads index 3, so 3000; item 6 would be index 4 of a four-price
    // list and gives 0.
    if (item < 2 || item - 2 >= int(p.size())) return 0;
    return p[std::size_t(item - 2)];
}

std::string priceText(int price) {
    if (price < 1000) return std::to_string(price);
    // Tenths are cut, not rounded: 2550 gives whole 2 and tenths 5, so "2.5k"; 3000 has no tenths
    // and gives "3k".
    int whole = price / 1000, tenths = price % 1000 / 100;
    return std::to_string(whole) + (tenths ? "." + std::to_string(tenths) : "") + "k";
}

int experienceFor(int price) { return price / 100; }

}  // namespace glimmer
