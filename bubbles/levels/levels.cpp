/*
 * Looks a level up in a fixed table, clamping the number first so that every int has an entry:
 * level 9 gets the eighth, {10, 6}.
 */
#include "bubbles/levels/levels.h"

#include <algorithm>
#include <array>

namespace glimmer::bubbles {

namespace {
constexpr std::array<LevelInfo, Levels::kEntries> kTable{{
    {5, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 4}, {10, 4}, {10, 5}, {10, 6},
}};
}  // namespace

LevelInfo Levels::getLevelInfo(int level) { return kTable[std::clamp(level, 1, kEntries) - 1]; }

}  // namespace glimmer::bubbles
