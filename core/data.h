#pragma once
// The game state, in two records that say what becomes of each field:
//   Data     what is kept between starts: the child's progress (saved in the store of the
//            child's place, "glimmerpet" or "glimmerpet-N", by saveData(), with the daily
//            reward's calendar and the two bandage counters count_1 and count_2) and the
//            family's settings (saved in their own store, "glimmerpetsettings", by
//            saveSettings()); the bedtime's play time and the list of places have stores of their
//            own too (core/bedtime.h, core/places.h);
//   Session  what lives for this start only: where play goes next, what one screen hands the
//            next, the map's remembered position, the runner's lives. Never saved.
// Every store the game keeps is opened here (data.cpp), and nowhere else.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Store;
}

namespace glimmer {

using DecoRows = std::array<std::array<int, 14>, 3>;
using OwnedRows = std::array<std::array<std::vector<int>, 14>, 3>;

struct Data {
    // --- the child's progress (saved in this order; saveData) ---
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
    /// A care step skipped (1-5, as Session::stepToSkip) whose full bar and diamond the next
    /// visit to the map pays; 0 when none. Kept with the progress, so a game left before that
    /// visit still pays them.
    static int SKIPPED_STEP;

    // --- the family's settings (their own store; saveSettings) ---
    static double musicVolume;
    static double effectsVolume;
    static double quality;
    /// The family's quiet mode: no sound effects at all, whatever their volume (music plays on).
    static bool quietMode;
    /// The family's calm mode: fewer flashes and sparkles, no shaking, slower panels (rules and
    /// rewards are the same).
    static bool calmMode;
    /// The window is full screen (the window reads it at start).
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

    /// Loads the child's progress (a new game keeps the defaults).
    static void initData();
    static void saveData();
    /// Reads the family's settings (a setting never stored is written with its default).
    static void loadSettings();
    static void saveSettings();
    /// The privacy notice was answered with OK once (kept in its own store, "nocookiesvar").
    static bool privacyNoticeAccepted();
    static void acceptPrivacyNotice();
    /// The bedtime's own record (core/bedtime.cpp reads and writes it).
    static platform::Store* bedtimeStore();
    /// The list of the children's places ("glimmerpetplaces"; core/places.cpp reads and writes it).
    static platform::Store* placesStore();
    /// Another child's place's store, opened for a moment (core/places.cpp: its pony's look is
    /// read, or the store is set aside as the place goes); Sync, closed when dropped.
    static std::unique_ptr<platform::Store> openPlaceStore(const std::string& name);
    static int getLevel(int xp);
    static void playButtonSound();
    static void playPanelSound();

    /// `count + n`, held to 0..kMaxCount (arithmetic on counts saturates, never wraps).
    static int addCount(int count, long long n);
    static double addCount(double count, double n);
    /// Every saved field back into its sane range (bars 0..100, counts 0..kMaxCount, ...).
    static void clampToRanges();

    /// Every field, and every field of Session, back to its default (a new program start).
    static void reset();
    /// The progress fields as saved, in order.
    static std::vector<std::pair<std::string, nlohmann::json>> persistent();
    /// Every field by name (progress, settings and Session's), for the automation driver.
    static nlohmann::json all();
    /// Sets one field by name; false (with a reason) for an unknown field or a wrong type.
    static bool setField(const std::string& name, const nlohmann::json& value, std::string* why = nullptr);
    /// A new game: the saved progress is kept aside (like an unreadable store) and every field
    /// goes back to its first-start value, except the family's settings (volumes, quality, quiet
    /// mode). Returns whether an old game was kept.
    static bool startOver();
    /// Waits until every save so far is on disk (the program is about to end).
    static void flushSaves();
    /// Drops the open stores (tests restart the "program" with them).
    static void closeStore();
    /// The store the saved fields are read from and written to: "glimmerpet" (the first child's
    /// place, and every store written before there were places) unless core/places.h chose
    /// another child's. Changing it drops the open store; the next read opens the new one.
    static void useStore(const std::string& name);
    static const std::string& storeName();
};

/// What lives for this start of the program only (never saved; Data::reset sets it back).
struct Session {
    // --- where play goes next ---
    /// The first leaving of this start (the title's play) is still to come: it goes to the
    /// stable view whatever else is pending.
    static bool firstTime;
    /// An advert was watched instead of a step (stepToSkip 1-5: a care step, paid on the next
    /// map entry; 6: the running map's offer, paid by the shared routing).
    static bool skipStep;
    static double stepToSkip;
    /// Where the replay frame forwards to.
    static int frameToGo;
    /// A run was played since the running map opened: its back button takes the shared routing.
    static bool fromRunning;
    /// The jump race has reached its goal: the finish comes next.
    static bool showEndMc;

    // --- what one screen hands the next ---
    static double LSX;  // the activity map's scroll position (Data::kNoPosition: none yet)
    static int currentLevel;  // the running map chosen
    static double currentLives;
    static double scrollSpeed;
    static int catchInstance;  // which catching game the feeding opens
    static double doctorInstance;  // which visit of the vet
    static double selectedColor;
    static double effectsVolMultiplier;  // a factor on the effects of the runner, the vet, the wheel (1)
    static double rating;  // the stars given in the settings
    static bool adsDisplayed;  // the house ad has had its turn
};

}  // namespace glimmer
