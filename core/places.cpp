#include "core/places.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/data.h"
#include "core/dressing.h"
#include "core/services.h"
#include "platform/store.h"
#include "stage/log.h"

namespace glimmer::places {

namespace {

std::vector<int> used{1};
int playing = 1;

void saveList() {
    platform::Store* s = Data::placesStore();
    if (!s || s->readOnly()) return;
    s->setMany({{"places", used}, {"current", playing}});
    s->flush();
}

bool valid(int place) { return place >= 1 && place <= kMax; }

/// Puts a place's store in play with a state read afresh from it; the family's settings and the
/// run's own flags stay as they are.
void enter(int place) {
    Data::saveData();
    Data::flushSaves();
    const double music = Data::musicVolume, effects = Data::effectsVolume, picture = Data::quality;
    const bool quiet = Data::quietMode, calm = Data::calmMode, full = Data::fullscreen, ads = Session::adsDisplayed;
    Data::reset();
    Data::musicVolume = music;
    Data::effectsVolume = effects;
    Data::quality = picture;
    Data::quietMode = quiet;
    Data::calmMode = calm;
    Data::fullscreen = full;
    Session::adsDisplayed = ads;
    Data::useStore(storeName(place));
    playing = place;
    Data::initData();
}

}  // namespace

std::string storeName(int place) { return place <= 1 ? "glimmerpet" : "glimmerpet-" + std::to_string(place); }

void load() {
    used = {1};
    playing = 1;
    platform::Store* s = Data::placesStore();
    if (auto v = s ? s->get("places") : std::nullopt; v && v->is_array()) {
        std::vector<int> read;
        for (const auto& p : *v)
            if (p.is_number_integer() && valid(p.get<int>()) &&
                std::find(read.begin(), read.end(), p.get<int>()) == read.end())
                read.push_back(p.get<int>());
        std::sort(read.begin(), read.end());
        if (!read.empty()) used = read;
    } else {
        // No list (never written, or its file was damaged): the places whose stores are there.
        for (int p = 2; p <= kMax; ++p) {
            std::error_code ec;
            if (std::filesystem::exists(services().dataDir / (storeName(p) + ".sqlite"), ec)) used.push_back(p);
        }
    }
    if (auto v = s ? s->get("current") : std::nullopt; v && v->is_number_integer() && isInUse(v->get<int>()))
        playing = v->get<int>();
    else playing = used.front();
    Data::useStore(storeName(playing));
}

std::vector<int> inUse() { return used; }

bool isInUse(int place) { return std::find(used.begin(), used.end(), place) != used.end(); }

int current() { return playing; }

bool choose(int place) {
    if (!isInUse(place)) return false;
    if (place != playing) {
        enter(place);
        stage::logInfo("place " + std::to_string(place) + " in play");
    }
    saveList();
    return true;
}

int add(int place) {
    for (int p = 1; p <= kMax; ++p) {
        if (isInUse(p) || (valid(place) && !isInUse(place) && p != place)) continue;
        // A new place starts afresh: a store left under its number is set aside, not taken over.
        std::error_code ec;
        if (std::filesystem::exists(services().dataDir / (storeName(p) + ".sqlite"), ec))
            Data::openPlaceStore(storeName(p))->setAside("earlier");
        used.push_back(p);
        std::sort(used.begin(), used.end());
        saveList();
        stage::logInfo("place " + std::to_string(p) + " added");
        return p;
    }
    return 0;
}

bool remove(int place) {
    if (!isInUse(place) || used.size() <= 1) return false;
    if (place == playing) {
        // Another child's place in play first, so the store to set aside is closed.
        int next = 0;
        for (int p : used)
            if (p != place) {
                next = p;
                break;
            }
        enter(next);
    }
    {
        Data::openPlaceStore(storeName(place))->setAside("removed");
    }
    // Setting aside leaves an empty store under the place's name: the place is free, so it goes.
    for (const char* end : {".sqlite", ".sqlite-wal", ".sqlite-shm"}) {
        std::error_code ec;
        std::filesystem::remove(services().dataDir / (storeName(place) + end), ec);
    }
    used.erase(std::find(used.begin(), used.end(), place));
    saveList();
    stage::logInfo("place " + std::to_string(place) + " removed; its store is kept aside");
    return true;
}

std::array<int, 14> ponyLook(int place) {
    if (place == playing) return Data::DECO_ARRAY[kHorseRow];
    std::array<int, 14> look;
    look.fill(1);
    if (!isInUse(place)) return look;
    auto v = Data::openPlaceStore(storeName(place))->get("DECO_ARRAY");
    if (!v || !v->is_array() || v->size() != 3 || !(*v)[kHorseRow].is_array() || (*v)[kHorseRow].size() != 14)
        return look;
    for (std::size_t i = 0; i < 14; ++i) {
        const auto& item = (*v)[kHorseRow][i];
        if (item.is_number_integer()) look[i] = std::clamp(item.get<int>(), 1, 9999);
    }
    return look;
}

}  // namespace glimmer::places
