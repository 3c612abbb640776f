#pragma once
// The bubble shooter's levels: how many colours and how many full rows each one starts with.
namespace glimmer::bubbles {

struct LevelInfo {
    int numColors = 5;
    int numRows = 2;
};

class Levels {
public:
    /// Level 1 is the first; every level past the table plays like its last entry. Levels below 1
    /// play like level 1.
    static LevelInfo getLevelInfo(int level);
    static constexpr int kEntries = 8;
};

}  // namespace glimmer::bubbles
