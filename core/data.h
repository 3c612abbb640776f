#pragma once
// The whole game state: one record of class-level fields that every screen reads and writes.
// Upper-case fields are saved in the "glimmerpet" store by saveData; mixed-case ones live for
// the run only.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glimmer {

using DecoRows = std::array<std::array<int, 14>, 3>;
using OwnedRows = std::array<std::array<std::vector<int>, 14>, 3>;

struct Data {
    // --- persistent (saved in this order) ---
    static int TOTAL_MONEY;
    static int PLAYER_XP;
    static int STABLE_HEALTH;
    static int CLEAN_HEALTH;
    static int STABLE_CLEAN;
    static int HORSESHOE_HEALTH;
    static DecoRows DECO_ARRAY;
    static OwnedRows BUYED_ARRAY;
    static std::array<int, 9> BANDAID_ARRAY;
    static double count_1;
    static double count_2;
    static std::array<int, 3> FEED_HEALTH;
    static int DOCTOR_HEALTH;
    static int FACIAL_HEALTH;
    static double HIGHSCORE;
    static double BEST_DISTANCE;
    static double DIAMONDS;
    static double DAILY_TIME;
    static int DAY_NUMBER;
    static int LOTTERY_TICKETS;
    static bool FIRST_TIME;

    // --- run-time ---
    static bool firstTime;
    static bool skipStep;
    static double stepToSkip;
    static int frameToGo;
    static double LSX;
    static bool fromRunning;
    static int currentLevel;
    static bool showEndMc;
    static double currentLives;
    static double scrollSpeed;
    static int catchInstance;
    static double doctorInstance;
    static double selectedColor;
    static double musicVolume;
    static double effectsVolume;
    static double effectsVolMultiplier;
    static double rating;
    static double quality;
    /// The family's quiet mode: no sound effects at all, whatever their volume (music plays on).
    static bool quietMode;
    /// The family's calm mode: fewer flashes and sparkles, no shaking, slower panels (kept in the
    /// settings store; rules and rewards are the same).
    static bool calmMode;
    /// The window is full screen (kept in the settings store; the window reads it at start).
    static bool fullscreen;

    // --- constant tables ---
    static constexpr std::array<int, 10> levelsXp{0, 5, 13, 30, 50, 90, 160, 260, 450, 9999};
    static constexpr std::array<int, 8> playLevelsPrice{0, 1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<int, 7> coinsVal{0, 1, 2, 3, 5, 8, 9};
    static constexpr std::array<int, 6> levelDistance{0, 600, 600, 600, 600, 600};
    static constexpr std::array<bool, 7> unlockedLevels{true, true, true, true, true, true, true};
    /// LSX value meaning "no position remembered yet".
    static constexpr double kNoPosition = 4201337;

    /// Counts (coins, diamonds, experience, tickets, best scores) never go above this,
    /// nor below 0. It leaves room: two counts added in an int cannot overflow.
    static constexpr int kMaxCount = 999'999'999;
    /// The latest moment a saved time may hold, in Unix milliseconds (the end of the year 9999);
    /// a clock read past it is taken as this, so that it compares with what was saved.
    static constexpr double kLatestTimeMs = 253402300799000.0;

    static void initData();
    static void saveData();
    static int getLevel(int xp);
    static void playButtonSound();
    static void playPanelSound();

    /// `count + n`, held to 0..kMaxCount (arithmetic on counts saturates, never wraps).
    static int addCount(int count, long long n);
    static double addCount(double count, double n);
    /// Every saved field back into its sane range (bars 0..100, counts 0..kMaxCount, ...).
    static void clampToRanges();

    /// Every field back to its default (a new program start).
    static void reset();
    /// The persistent fields as saved, in order.
    static std::vector<std::pair<std::string, nlohmann::json>> persistent();
    /// Every field by name (persistent and run-time), for the automation driver.
    static nlohmann::json all();
    /// Sets one field by name; false (with a reason) for an unknown field or a wrong type.
    static bool setField(const std::string& name, const nlohmann::json& value, std::string* why = nullptr);
    /// A new game: the saved progress is kept aside (like an unreadable store) and every field
    /// goes back to its first-start value, except the family's settings (volumes, quality, quiet
    /// mode). Returns whether an old game was kept.
    static bool startOver();
    /// Waits until every save so far is on disk (the program is about to end).
    static void flushSaves();
    /// Drops the open store (tests restart the "program" with it).
    static void closeStore();
};

/// `Main` holds the one run-time flag of the house-ad screen.
struct Main {
    static bool adsDisplayed;
};

}  // namespace glimmer
