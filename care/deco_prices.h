#pragma once
// What the shop's items cost. Item 1 of every category is free and owned from the start, so a
// category's list starts at item 2: prices(…)[0] is item 2's price.
#include <span>
#include <string>

namespace glimmer {

/// The shop's three catalogues, in the rows of DECO_ARRAY (the make-up screen sells from the
/// horse's catalogue).
enum class Catalogue { Stable = 0, Horse = 1, Girl = 2 };

/// Prices of items 2, 3, … of a category; empty for a category the catalogue lacks.
std::span<const int> prices(Catalogue c, int category);
/// How many items a category has, item 1 included (0 for none).
int itemCount(Catalogue c, int category);
/// The price of an item (0 for item 1 and for an item the category lacks).
int priceOf(Catalogue c, int category, int item);
/// "800", and from 1000 on thousands with a k: "1.5k", "5k", "100k".
std::string priceText(int price);
/// The experience an item gives: a hundredth of its price.
int experienceFor(int price);

}  // namespace glimmer
