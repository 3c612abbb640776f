/*
 * Holds the game's state in static members and moves it between memory and JSON stores. The table
 * in fields() ties each name to its variable with a getter and a checking setter; loading, saving,
 * clamping, all() and setField() walk that table. reset() gives the defaults, initData() lays the
 * stored progress over them, and saveData() clamps and writes it back. The family's settings
 * travel apart from that, through loadSettings() and saveSettings(). Each store opens on first use
 * from services().dataDir, which therefore has to be set before the first access.
 */
#include "core/data.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "core/services.h"
#include "platform/store.h"
#include "stage/log.h"

namespace glimmer {

using nlohmann::json;

int Data::TOTAL_MONEY;
int Data::PLAYER_XP;
int Data::STABLE_HEALTH;
int Data::CLEAN_HEALTH;
int Data::STABLE_CLEAN;
int Data::HORSESHOE_HEALTH;
DecoRows Data::DECO_ARRAY;
OwnedRows Data::BUYED_ARRAY;
std::array<int, 9> Data::BANDAID_ARRAY;
double Data::count_1;
double Data::count_2;
std::array<int, 3> Data::FEED_HEALTH;
int Data::DOCTOR_HEALTH;
int Data::FACIAL_HEALTH;
double Data::HIGHSCORE;
double Data::BEST_DISTANCE;
double Data::DIAMONDS;
double Data::DAILY_TIME;
int Data::DAY_NUMBER;
int Data::LOTTERY_TICKETS;
bool Data::FIRST_TIME;
int Data::SKIPPED_STEP;

double Data::musicVolume;
double Data::effectsVolume;
double Data::quality;
bool Data::quietMode;
bool Data::calmMode;
bool Data::fullscreen;

bool Session::firstTime;
bool Session::skipStep;
double Session::stepToSkip;
int Session::frameToGo;
bool Session::fromRunning;
bool Session::showEndMc;
double Session::LSX;
int Session::currentLevel;
double Session::currentLives;
double Session::scrollSpeed;
int Session::catchInstance;
double Session::doctorInstance;
double Session::selectedColor;
double Session::effectsVolMultiplier;
double Session::rating;
// Not in the fields() table, so all() and setField() do not know it; reset() alone sets it here.
bool Session::adsDisplayed;

namespace {

// The game's stores, each opened on first use: the progress (of the child's place in play), the
// family's settings, the answer to the privacy notice, the bedtime's play time and the list of the
// children's places.
std::unique_ptr<platform::Store> store, settingsStore, privacyStore, sleepStore, placesListStore;
// The name gameStore() opens. useStore() changes it and drops the open store in the same step, so
// the two cannot disagree.
std::string currentStoreName = "glimmerpet";

// Opens on the first call and hands out the same store after that; if opening gave null, the next
// call tries again. The unique_ptr keeps ownership, so a pointer from here must not be held across
// useStore() or closeStore().
platform::Store* gameStore() {
    if (!store) store = platform::Store::open(services().dataDir, currentStoreName);
    return store.get();
}

platform::Store* familyStore() {
    if (!settingsStore) settingsStore = platform::Store::open(services().dataDir, "glimmerpetsettings");
    return settingsStore.get();
}

platform::Store* noticeStore() {
    if (!privacyStore) privacyStore = platform::Store::open(services().dataDir, "nocookiesvar");
    return privacyStore.get();
}

/// A value stored into an integer field drops its fraction and is held to the field's range.
bool toInt(const json& v, int& out, double lo = std::numeric_limits<int>::min(),
           double hi = std::numeric_limits<int>::max()) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // NaN would pass through the clamp unchanged, so it is refused here and out keeps its old
    // value.
    if (!std::isfinite(d)) return false;
    // The fraction goes first, then the range applies: for 0 to 100, 57.9 gives 57 and 250 gives
    // 100. Clamping has to precede the cast, since converting a double outside int's range is
    // undefined.
    d = std::clamp(std::trunc(d), lo, hi);
    out = int(d);
    return true;
}

// The same checks as toInt(), but the fraction is kept.
bool toReal(const json& v, double& out, double lo = std::numeric_limits<double>::lowest(),
            double hi = std::numeric_limits<double>::max()) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = std::clamp(d, lo, hi);
    return true;
}

template <std::size_t N>
bool toIntArray(const json& v, std::array<int, N>& out, double lo, double hi) {
    if (!v.is_array() || v.size() != N) return false;
    // Filled apart from out, so a bad element halfway leaves the old array whole. Numbers out of
    // range are held to it rather than refused: with 0 to 3, [0, 7, 1] becomes [0, 3, 1].
    std::array<int, N> tmp{};
    for (std::size_t i = 0; i < N; ++i)
        if (!toInt(v[i], tmp[i], lo, hi)) return false;
    out = tmp;
    return true;
}

constexpr double kCount = Data::kMaxCount;
// Item frames: 1 is the default look; no slot has anywhere near this many items.
constexpr double kMaxItem = 9999;

// Needs exactly three rows, each as long as a DecoRows row; one bad row refuses them all.
bool toDeco(const json& v, DecoRows& out) {
    if (!v.is_array() || v.size() != 3) return false;
    DecoRows tmp{};
    for (std::size_t r = 0; r < 3; ++r)
        if (!toIntArray(v[r], tmp[r], 1, kMaxItem)) return false;
    out = tmp;
    return true;
}

// Needs exactly three rows of 14 cells, each cell a list of item numbers that may be empty. One
// item that is not a number refuses the whole table, while a 0 is raised to 1. Order and
// duplicates are kept.
bool toOwned(const json& v, OwnedRows& out) {
    if (!v.is_array() || v.size() != 3) return false;
    OwnedRows tmp{};
    for (std::size_t r = 0; r < 3; ++r) {
        if (!v[r].is_array() || v[r].size() != 14) return false;
        for (std::size_t c = 0; c < 14; ++c) {
            if (!v[r][c].is_array() || v[r][c].size() > kMaxItem) return false;
            for (auto& item : v[r][c]) {
                int k;
                if (!toInt(item, k, 1, kMaxItem)) return false;
                tmp[r][c].push_back(k);
            }
        }
    }
    out = tmp;
    return true;
}

// The inverse of toOwned(): rows, cells and items nest the same way, and an empty cell is written
// as an empty list.
json fromOwned(const OwnedRows& o) {
    json rows = json::array();
    for (auto& row : o) {
        json r = json::array();
        for (auto& cell : row) r.push_back(cell);
        rows.push_back(r);
    }
    return rows;
}

// Counts as a range only when lo is below hi. The default {0, 0} of arrays and booleans therefore
// means none, which also keeps them away from the get<double>() comparison in initData(), as that
// throws on such types.
struct Range {
    double lo, hi;
};

/// One field: how it is read from and written to JSON.
struct Field {
    // Both the key in the store and the name setField() looks for. Renaming it makes stored values
    // under the old name unfindable.
    const char* name;
    // True for the child's progress, which initData() and saveData() handle; false for the
    // family's settings and the session values.
    bool persistent;
    std::function<json()> get;
    std::function<bool(const json&)> set;
    // Scalars: the sane range a loaded or set value is held to (arrays check their own).
    Range range{0, 0};
};

constexpr Range kAnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
constexpr Range kAnyReal{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
constexpr Range kCounts{0, kCount};
constexpr Range kBar{0, 100};

// The setter captures the variable by reference, which holds because it is a static that outlives
// the table, and the range by value, because the parameter ends with this call.
Field intField(const char* n, int& f, Range r = kAnyInt, bool p = true) {
    return {n, p, [&f] { return json(f); }, [&f, r](const json& v) { return toInt(v, f, r.lo, r.hi); }, r};
}
Field realField(const char* n, double& f, Range r = kAnyReal, bool p = true) {
    return {n, p, [&f] { return json(f); }, [&f, r](const json& v) { return toReal(v, f, r.lo, r.hi); }, r};
}
Field boolField(const char* n, bool& f, bool p = true) {
    return {n, p, [&f] { return json(f); }, [&f](const json& v) {
                if (!v.is_boolean()) return false;
                f = v.get<bool>();
                return true;
            }};
}

// Built on the first call, so it does not depend on the order of static initialisation. A new
// saved value needs a row here and a default in reset(); an older store without its key then
// leaves that default in place.
const std::vector<Field>& fields() {
    static const std::vector<Field> f = {
        intField("TOTAL_MONEY", Data::TOTAL_MONEY, kCounts),
        intField("PLAYER_XP", Data::PLAYER_XP, kCounts),
        intField("STABLE_HEALTH", Data::STABLE_HEALTH, kBar),
        intField("CLEAN_HEALTH", Data::CLEAN_HEALTH, kBar),
        intField("STABLE_CLEAN", Data::STABLE_CLEAN, {0, 3}),
        intField("HORSESHOE_HEALTH", Data::HORSESHOE_HEALTH, kBar),
        {"DECO_ARRAY", true, [] { return json(Data::DECO_ARRAY); }, [](const json& v) { return toDeco(v, Data::DECO_ARRAY); }},
        {"BUYED_ARRAY", true, [] { return fromOwned(Data::BUYED_ARRAY); }, [](const json& v) { return toOwned(v, Data::BUYED_ARRAY); }},
        {"BANDAID_ARRAY", true, [] { return json(Data::BANDAID_ARRAY); }, [](const json& v) { return toIntArray(v, Data::BANDAID_ARRAY, 0, 1); }},
        realField("count_1", Data::count_1, {0, 10}),
        realField("count_2", Data::count_2, {0, 10}),
        {"FEED_HEALTH", true, [] { return json(Data::FEED_HEALTH); }, [](const json& v) { return toIntArray(v, Data::FEED_HEALTH, 0, 3); }},
        intField("DOCTOR_HEALTH", Data::DOCTOR_HEALTH, kBar),
        intField("FACIAL_HEALTH", Data::FACIAL_HEALTH, kBar),
        realField("HIGHSCORE", Data::HIGHSCORE, kCounts),
        realField("BEST_DISTANCE", Data::BEST_DISTANCE, kCounts),
        realField("DIAMONDS", Data::DIAMONDS, kCounts),
        // A Unix time in milliseconds; 0 until first set, never before 1970 nor past 9999.
        realField("DAILY_TIME", Data::DAILY_TIME, {0, Data::kLatestTimeMs}),
        intField("DAY_NUMBER", Data::DAY_NUMBER, {1, 29}),  // 29: every card claimed
        intField("LOTTERY_TICKETS", Data::LOTTERY_TICKETS, kCounts),
        boolField("FIRST_TIME", Data::FIRST_TIME),
        intField("SKIPPED_STEP", Data::SKIPPED_STEP, {0, 5}),
        // the family's settings: their own store (saveSettings)
        realField("musicVolume", Data::musicVolume, kAnyReal, false),
        realField("effectsVolume", Data::effectsVolume, kAnyReal, false),
        realField("quality", Data::quality, kAnyReal, false),
        boolField("quietMode", Data::quietMode, false),
        boolField("calmMode", Data::calmMode, false),
        boolField("fullscreen", Data::fullscreen, false),
        // Session: never saved
        boolField("firstTime", Session::firstTime, false),
        boolField("skipStep", Session::skipStep, false),
        realField("stepToSkip", Session::stepToSkip, kAnyReal, false),
        intField("frameToGo", Session::frameToGo, kAnyInt, false),
        boolField("fromRunning", Session::fromRunning, false),
        boolField("showEndMc", Session::showEndMc, false),
        realField("LSX", Session::LSX, kAnyReal, false),
        intField("currentLevel", Session::currentLevel, kAnyInt, false),
        realField("currentLives", Session::currentLives, kAnyReal, false),
        realField("scrollSpeed", Session::scrollSpeed, kAnyReal, false),
        intField("catchInstance", Session::catchInstance, kAnyInt, false),
        realField("doctorInstance", Session::doctorInstance, kAnyReal, false),
        realField("selectedColor", Session::selectedColor, kAnyReal, false),
        realField("effectsVolMultiplier", Session::effectsVolMultiplier, kAnyReal, false),
        realField("rating", Session::rating, kAnyReal, false),
    };
    return f;
}

}  // namespace

// Changes memory only; the stores stay as they are until the next save. It covers settings and
// session values as well as progress, so a caller that wants to keep the settings has to put them
// back, as startOver() does.
void Data::reset() {
    TOTAL_MONEY = 6000;
    PLAYER_XP = 0;
    STABLE_HEALTH = 2 * 20;
    CLEAN_HEALTH = 2 * 20;
    STABLE_CLEAN = 0;
    HORSESHOE_HEALTH = 3 * 20;
    for (auto& row : DECO_ARRAY) row.fill(1);
    // Item 1 is the default look, so each slot begins by owning what the rows above have it wear.
    for (auto& row : BUYED_ARRAY)
        for (auto& cell : row) cell = {1};
    BANDAID_ARRAY = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    count_1 = 0;
    count_2 = 0;
    FEED_HEALTH = {0, 1, 1};
    DOCTOR_HEALTH = 3 * 20;
    FACIAL_HEALTH = 3 * 20;
    HIGHSCORE = 0;
    BEST_DISTANCE = 0;
    DIAMONDS = 20;
    DAILY_TIME = 0;
    DAY_NUMBER = 1;
    LOTTERY_TICKETS = 1;
    FIRST_TIME = true;
    SKIPPED_STEP = 0;

    musicVolume = 1;
    effectsVolume = 1;
    quality = 3;
    quietMode = false;
    calmMode = false;
    fullscreen = false;

    Session::firstTime = true;
    Session::skipStep = false;
    Session::stepToSkip = 0;
    Session::frameToGo = 0;
    Session::fromRunning = false;
    Session::showEndMc = false;
    Session::LSX = kNoPosition;
    Session::currentLevel = 1;
    Session::currentLives = 5;
    Session::scrollSpeed = 20;
    Session::catchInstance = 1;
    Session::doctorInstance = 1;
    Session::selectedColor = 1;
    Session::effectsVolMultiplier = 1;
    Session::rating = 5;
    Session::adsDisplayed = false;
}

namespace {
// Runs reset() during static initialisation. It stands after the definitions above because statics
// of one file are initialised in order, so the arrays exist by then. Static initialisers in other
// files may run earlier and must not count on the defaults.
struct Defaults {
    Defaults() { Data::reset(); }
} defaultsAtStart;
}  // namespace

// Lays stored values over whatever memory holds and does not call reset() itself. When another
// child's place is opened, reset() has to come first, or keys missing from that store would keep
// the earlier child's values.
void Data::initData() {
    platform::Store* s = gameStore();
    if (!s) return;
    // A store written by the game holds every field; one whose TOTAL_MONEY was damaged
    // still holds the rest of a child's progress.
    bool stored = false;
    for (auto& f : fields())
        stored |= f.persistent && (s->has(f.name) || s->unreadable().count(f.name));
    if (!stored) return;  // a new game: nothing is written
    for (auto& f : fields()) {
        if (!f.persistent) continue;
        if (auto bad = s->unreadable().find(f.name); bad != s->unreadable().end()) {
            stage::logWarn(std::string("save: '") + f.name + "' has a value that cannot be read (" + bad->second +
                           "); keeping the default");
            continue;
        }
        auto v = s->get(f.name);
        if (!v) continue;  // a later key missing from an older store keeps its default
        if (std::string(f.name) == "CLEAN_HEALTH") {
            // A stored 0 leaves the default: the bar never starts a run empty by accident.
            int k;
            // The fraction is dropped first, so 0.4 counts as 0 too. A value that is not a number
            // also leaves the default, without a line in the log.
            if (!toInt(*v, k) || k == 0) continue;
        }
        if (!f.set(*v)) {  // a setter changes nothing unless the value fits
            stage::logWarn(std::string("save: '") + f.name + "' has a value of the wrong type (" +
                           v->dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 200) +
                           "); keeping the default");
        } else if (f.range.lo < f.range.hi && (v->get<double>() < f.range.lo || v->get<double>() > f.range.hi)) {
            // The setter has already held the value to its range: a stored STABLE_HEALTH of 250 is
            // logged as 250 and used as 100.
            stage::logWarn(std::string("save: '") + f.name + "' is out of range (" + v->dump() + "); using " +
                           f.get().dump());
        }
    }
}

// Sends each ranged scalar through its own setter. Arrays carry no range in the table, so
// DECO_ARRAY and FEED_HEALTH follow by hand, with the same limits their setters use.
void Data::clampToRanges() {
    for (auto& f : fields()) {
        if (f.range.lo < f.range.hi) f.set(f.get());  // the setters hold values to their range
    }
    for (auto* row : {&DECO_ARRAY[0], &DECO_ARRAY[1], &DECO_ARRAY[2]})
        for (int& v : *row) v = std::clamp(v, 1, int(kMaxItem));
    for (int& v : FEED_HEALTH) v = std::clamp(v, 0, 3);
}

// Adds in 64 bits, so a count near int's limit does not overflow before the clamp. The result
// stops at 0: 30 plus -50 gives 0, so a caller taking a price has to check first that there is
// enough.
int Data::addCount(int count, long long n) {
    return int(std::clamp<long long>(static_cast<long long>(count) + n, 0, kMaxCount));
}

// Truncates the sum, not the amount: 4 plus 0.6 stays 4, while 4.5 plus 0.6 gives 5. If the sum is
// infinite or NaN the old count is returned unchanged.
double Data::addCount(double count, double n) {
    const double sum = std::trunc(count + n);
    return std::isfinite(sum) ? std::clamp(sum, 0.0, kCount) : count;
}

// A snapshot of all progress fields in table order; saveData() writes the full set each time, not
// just what changed.
std::vector<std::pair<std::string, json>> Data::persistent() {
    std::vector<std::pair<std::string, json>> out;
    for (auto& f : fields())
        if (f.persistent) out.emplace_back(f.name, f.get());
    return out;
}

void Data::saveData() {
    platform::Store* s = gameStore();
    if (!s) return;
    // Clamps the live variables, not a copy, so saving can change the values in play. It happens
    // even when the store turns out to be read-only.
    clampToRanges();
    if (s->readOnly()) return;  // said once when the store was opened
    if (!s->setMany(persistent())) stage::logWarn("save: the game state could not be written; play goes on");
}

void Data::loadSettings() {
    platform::Store* s = familyStore();
    if (!s) return;
    if (auto q = s->get("quietMode"); q && q->is_boolean()) quietMode = q->get<bool>();
    if (auto c = s->get("calmMode"); c && c->is_boolean()) calmMode = c->get<bool>();
    if (auto f = s->get("fullscreen"); f && f->is_boolean()) fullscreen = f->get<bool>();
    struct Entry {
        const char* key;
        double* field;
        double lo, hi;
        // When set, the fraction is dropped before the clamp: a quality of 2.7 becomes 2, and 0
        // becomes 1. Volumes keep theirs, so 0.35 stays and 1.5 becomes 1.
        bool whole;
    } entries[] = {{"musicVolume", &musicVolume, 0, 1, false},
                   {"effectsVolume", &effectsVolume, 0, 1, false},
                   {"quality", &quality, 1, 3, true}};
    for (auto& e : entries) {
        auto v = s->get(e.key);
        if (v && v->is_number()) {
            double d = v->get<double>();
            *e.field = std::clamp(e.whole ? double(int(d)) : d, e.lo, e.hi);
        } else {
            // A missing or non-numeric entry is written at once with the value in memory, so the
            // next run finds it. The three booleans above are left unwritten in that case.
            s->setMany({{e.key, *e.field}});
        }
    }
}

// saveData() does not cover these six, so a changed setting needs this call to outlast the run.
// They are written as they stand; the ranges are applied on loading.
void Data::saveSettings() {
    platform::Store* s = familyStore();
    if (!s) return;
    s->setMany({{"musicVolume", musicVolume},
                {"effectsVolume", effectsVolume},
                {"quality", quality},
                {"quietMode", quietMode},
                {"calmMode", calmMode},
                {"fullscreen", fullscreen}});
}

// Bedtime keeps this pointer for its whole life and flushes through it in its destructor, so it
// has to be destroyed before closeStore() runs.
platform::Store* Data::bedtimeStore() {
    if (!sleepStore) sleepStore = platform::Store::open(services().dataDir, "glimmerpetbedtime");
    return sleepStore.get();
}

platform::Store* Data::placesStore() {
    if (!placesListStore) placesListStore = platform::Store::open(services().dataDir, "glimmerpetplaces");
    return placesListStore.get();
}

// Opens a store of its own on each call and gives it to the caller. flushSaves() and closeStore()
// do not reach it, and the place in play stays the same.
std::unique_ptr<platform::Store> Data::openPlaceStore(const std::string& name) {
    return platform::Store::open(services().dataDir, name, platform::Store::Mode::Sync);
}

// Only the presence of the key counts, not its value. Without a store the answer is no.
bool Data::privacyNoticeAccepted() {
    platform::Store* s = noticeStore();
    return s && s->has("user");
}

void Data::acceptPrivacyNotice() {
    if (platform::Store* s = noticeStore()) s->setMany({{"user", "fara"}});
}

bool Data::startOver() {
    // The family's settings are not progress: they stay as they are.
    const double music = musicVolume, effects = effectsVolume, picture = quality;
    const bool quiet = quietMode, calm = calmMode, full = fullscreen;
    platform::Store* s = gameStore();
    // False when there is no store or setting the old one aside did not succeed; the new game
    // starts in memory either way.
    const bool kept = s && s->setAside("reset");
    // Resets the settings too, which is why they were copied out above and are put back below. The
    // fresh state reaches the store with the next saveData(), not here.
    reset();
    musicVolume = music;
    effectsVolume = effects;
    quality = picture;
    quietMode = quiet;
    calmMode = calm;
    fullscreen = full;
    stage::logInfo(kept ? "a new game: the old one is kept aside" : "a new game (there was no saved game to keep)");
    return kept;
}

// Covers only stores that are already open, and only what they were given. Progress still in the
// variables needs saveData() first.
void Data::flushSaves() {
    for (auto* s : {&store, &settingsStore, &privacyStore, &sleepStore, &placesListStore})
        if (*s) (*s)->flush();
}

// Ends every pointer the store functions above have handed out. The next access opens the store
// again, and the progress opens under the same name, since currentStoreName stays.
void Data::closeStore() {
    store.reset();
    settingsStore.reset();
    privacyStore.reset();
    sleepStore.reset();
    placesListStore.reset();
}

// Switches the store but not the state: the variables still hold the earlier child's progress. The
// caller saves before this and calls reset() and initData() after it, or the next saveData()
// writes one child's progress into the other's place.
void Data::useStore(const std::string& name) {
    if (name == currentStoreName) return;
    // Flushes what the old store was already given before letting it go.
    if (store) store->flush();
    store.reset();
    currentStoreName = name;
}

const std::string& Data::storeName() { return currentStoreName; }

// Takes the last threshold that is not above xp. If the table began 0, 100, 250, then 120 would
// stop at index 1 and give level 2. With xp below every threshold the level is 1, and past the
// last one it stays at the table's size.
int Data::getLevel(int xp) {
    int idx = 0;
    for (int i = 0; i < int(levelsXp.size()); ++i)
        if (levelsXp[i] <= xp) idx = i;
    return idx + 1;
}

void Data::playButtonSound() { playEffect("ButtonSound"); }
void Data::playPanelSound() { playEffect("PanelSound"); }

// Unlike persistent(), this includes the settings and the session values in the table.
json Data::all() {
    json j = json::object();
    for (auto& f : fields()) j[f.name] = f.get();
    return j;
}

// Uses the same setters as loading, so an out-of-range number succeeds but is clamped:
// STABLE_HEALTH set to 250 returns true and holds 100. Nothing is saved here. The reason is
// written only on failure, and why may be null.
bool Data::setField(const std::string& name, const json& value, std::string* why) {
    for (auto& f : fields()) {
        if (name != f.name) continue;
        if (f.set(value)) return true;
        if (why) *why = "wrong type for " + name;
        return false;
    }
    if (why) *why = "unknown field " + name;
    return false;
}

}  // namespace glimmer
