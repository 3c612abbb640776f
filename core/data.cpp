#include "core/data.h"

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

bool Data::firstTime;
bool Data::skipStep;
double Data::stepToSkip;
int Data::frameToGo;
double Data::LSX;
bool Data::fromRunning;
int Data::currentLevel;
bool Data::showEndMc;
double Data::currentLives;
double Data::scrollSpeed;
int Data::catchInstance;
double Data::doctorInstance;
double Data::selectedColor;
double Data::musicVolume;
double Data::effectsVolume;
double Data::effectsVolMultiplier;
double Data::rating;
double Data::quality;
bool Data::quietMode;
bool Data::fullscreen;

bool Main::adsDisplayed;

namespace {

std::unique_ptr<platform::Store> store;

platform::Store* gameStore() {
    if (!store) store = platform::Store::open(services().dataDir, "glimmerpet");
    return store.get();
}

/// A value stored into an integer field drops its fraction (and saturates instead of wrapping).
bool toInt(const json& v, int& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    d = std::trunc(d);
    d = std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    out = int(d);
    return true;
}

bool toReal(const json& v, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

template <std::size_t N>
bool toIntArray(const json& v, std::array<int, N>& out) {
    if (!v.is_array() || v.size() != N) return false;
    std::array<int, N> tmp{};
    for (std::size_t i = 0; i < N; ++i)
        if (!toInt(v[i], tmp[i])) return false;
    out = tmp;
    return true;
}

bool toDeco(const json& v, DecoRows& out) {
    if (!v.is_array() || v.size() != 3) return false;
    DecoRows tmp{};
    for (std::size_t r = 0; r < 3; ++r)
        if (!toIntArray(v[r], tmp[r])) return false;
    out = tmp;
    return true;
}

bool toOwned(const json& v, OwnedRows& out) {
    if (!v.is_array() || v.size() != 3) return false;
    OwnedRows tmp{};
    for (std::size_t r = 0; r < 3; ++r) {
        if (!v[r].is_array() || v[r].size() != 14) return false;
        for (std::size_t c = 0; c < 14; ++c) {
            if (!v[r][c].is_array()) return false;
            for (auto& item : v[r][c]) {
                int k;
                if (!toInt(item, k)) return false;
                tmp[r][c].push_back(k);
            }
        }
    }
    out = tmp;
    return true;
}

json fromOwned(const OwnedRows& o) {
    json rows = json::array();
    for (auto& row : o) {
        json r = json::array();
        for (auto& cell : row) r.push_back(cell);
        rows.push_back(r);
    }
    return rows;
}

/// One field: how it is read from and written to JSON.
struct Field {
    const char* name;
    bool persistent;
    std::function<json()> get;
    std::function<bool(const json&)> set;
};

Field intField(const char* n, int& f, bool p = true) {
    return {n, p, [&f] { return json(f); }, [&f](const json& v) { return toInt(v, f); }};
}
Field realField(const char* n, double& f, bool p = true) {
    return {n, p, [&f] { return json(f); }, [&f](const json& v) { return toReal(v, f); }};
}
Field boolField(const char* n, bool& f, bool p = true) {
    return {n, p, [&f] { return json(f); }, [&f](const json& v) {
                if (!v.is_boolean()) return false;
                f = v.get<bool>();
                return true;
            }};
}

const std::vector<Field>& fields() {
    static const std::vector<Field> f = {
        intField("TOTAL_MONEY", Data::TOTAL_MONEY),
        intField("PLAYER_XP", Data::PLAYER_XP),
        intField("STABLE_HEALTH", Data::STABLE_HEALTH),
        intField("CLEAN_HEALTH", Data::CLEAN_HEALTH),
        intField("STABLE_CLEAN", Data::STABLE_CLEAN),
        intField("HORSESHOE_HEALTH", Data::HORSESHOE_HEALTH),
        {"DECO_ARRAY", true, [] { return json(Data::DECO_ARRAY); }, [](const json& v) { return toDeco(v, Data::DECO_ARRAY); }},
        {"BUYED_ARRAY", true, [] { return fromOwned(Data::BUYED_ARRAY); }, [](const json& v) { return toOwned(v, Data::BUYED_ARRAY); }},
        {"BANDAID_ARRAY", true, [] { return json(Data::BANDAID_ARRAY); }, [](const json& v) { return toIntArray(v, Data::BANDAID_ARRAY); }},
        realField("count_1", Data::count_1),
        realField("count_2", Data::count_2),
        {"FEED_HEALTH", true, [] { return json(Data::FEED_HEALTH); }, [](const json& v) { return toIntArray(v, Data::FEED_HEALTH); }},
        intField("DOCTOR_HEALTH", Data::DOCTOR_HEALTH),
        intField("FACIAL_HEALTH", Data::FACIAL_HEALTH),
        realField("HIGHSCORE", Data::HIGHSCORE),
        realField("BEST_DISTANCE", Data::BEST_DISTANCE),
        realField("DIAMONDS", Data::DIAMONDS),
        realField("DAILY_TIME", Data::DAILY_TIME),
        intField("DAY_NUMBER", Data::DAY_NUMBER),
        intField("LOTTERY_TICKETS", Data::LOTTERY_TICKETS),
        boolField("FIRST_TIME", Data::FIRST_TIME),
        // run-time
        boolField("firstTime", Data::firstTime, false),
        boolField("skipStep", Data::skipStep, false),
        realField("stepToSkip", Data::stepToSkip, false),
        intField("frameToGo", Data::frameToGo, false),
        realField("LSX", Data::LSX, false),
        boolField("fromRunning", Data::fromRunning, false),
        intField("currentLevel", Data::currentLevel, false),
        boolField("showEndMc", Data::showEndMc, false),
        realField("currentLives", Data::currentLives, false),
        realField("scrollSpeed", Data::scrollSpeed, false),
        intField("catchInstance", Data::catchInstance, false),
        realField("doctorInstance", Data::doctorInstance, false),
        realField("selectedColor", Data::selectedColor, false),
        realField("musicVolume", Data::musicVolume, false),
        realField("effectsVolume", Data::effectsVolume, false),
        realField("effectsVolMultiplier", Data::effectsVolMultiplier, false),
        realField("rating", Data::rating, false),
        realField("quality", Data::quality, false),
        boolField("quietMode", Data::quietMode, false),
        boolField("fullscreen", Data::fullscreen, false),
    };
    return f;
}

}  // namespace

void Data::reset() {
    TOTAL_MONEY = 6000;
    PLAYER_XP = 0;
    STABLE_HEALTH = 2 * 20;
    CLEAN_HEALTH = 2 * 20;
    STABLE_CLEAN = 0;
    HORSESHOE_HEALTH = 3 * 20;
    for (auto& row : DECO_ARRAY) row.fill(1);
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

    firstTime = true;
    skipStep = false;
    stepToSkip = 0;
    frameToGo = 0;
    LSX = kNoPosition;
    fromRunning = false;
    currentLevel = 1;
    showEndMc = false;
    currentLives = 5;
    scrollSpeed = 20;
    catchInstance = 1;
    doctorInstance = 1;
    selectedColor = 1;
    musicVolume = 1;
    effectsVolume = 1;
    effectsVolMultiplier = 1;
    rating = 5;
    quality = 3;
    quietMode = false;
    fullscreen = false;
    Main::adsDisplayed = false;
}

namespace {
struct Defaults {
    Defaults() { Data::reset(); }
} defaultsAtStart;
}  // namespace

void Data::initData() {
    platform::Store* s = gameStore();
    if (!s || !s->has("TOTAL_MONEY")) return;  // a new game: nothing is written
    for (auto& f : fields()) {
        if (!f.persistent) continue;
        auto v = s->get(f.name);
        if (!v) continue;  // a later key missing from an older store keeps its default
        if (std::string(f.name) == "CLEAN_HEALTH") {
            // A stored 0 leaves the default: the bar never starts a run empty by accident.
            int k;
            if (!toInt(*v, k) || k == 0) continue;
        }
        if (!f.set(*v)) {  // a setter changes nothing unless the value fits
            stage::logWarn(std::string("save: '") + f.name + "' has a value of the wrong type (" + v->dump() +
                           "); keeping the default");
        }
    }
}

std::vector<std::pair<std::string, json>> Data::persistent() {
    std::vector<std::pair<std::string, json>> out;
    for (auto& f : fields())
        if (f.persistent) out.emplace_back(f.name, f.get());
    return out;
}

void Data::saveData() {
    platform::Store* s = gameStore();
    if (!s) return;
    if (!s->setMany(persistent())) stage::logWarn("save: the game state could not be written; play goes on");
}

bool Data::startOver() {
    // The family's settings are not progress: they stay as they are.
    const double music = musicVolume, effects = effectsVolume, picture = quality;
    const bool quiet = quietMode, full = fullscreen;
    platform::Store* s = gameStore();
    const bool kept = s && s->setAside("reset");
    reset();
    musicVolume = music;
    effectsVolume = effects;
    quality = picture;
    quietMode = quiet;
    fullscreen = full;
    stage::logInfo(kept ? "a new game: the old one is kept aside" : "a new game (there was no saved game to keep)");
    return kept;
}

void Data::flushSaves() {
    if (store) store->flush();
}

void Data::closeStore() { store.reset(); }

int Data::getLevel(int xp) {
    int idx = 0;
    for (int i = 0; i < int(levelsXp.size()); ++i)
        if (levelsXp[i] <= xp) idx = i;
    return idx + 1;
}

void Data::playButtonSound() { playEffect("ButtonSound"); }
void Data::playPanelSound() { playEffect("PanelSound"); }

json Data::all() {
    json j = json::object();
    for (auto& f : fields()) j[f.name] = f.get();
    return j;
}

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
