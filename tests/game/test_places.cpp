// The children's places on the real game and real stores: a store saved before there were places
// is place 1 unchanged, and the rules of a store (damaged files, new games, the folder's lock)
// hold for each place on its own.
#include <gtest/gtest.h>

#include <fstream>

#include "core/places.h"
#include "core/services.h"
#include "game_fixture.h"
#include "platform/store.h"

using glimmer::Data;
namespace places = glimmer::places;

namespace {

// A test copies this store into its own folder before opening it, so the file in the source tree
// is read but not written.
const fs::path kSavedGame = fs::path(GLIMMER_SOURCE) / "tests/game/fixtures/saved_game/glimmerpet.sqlite";

// The tests look at two things: the place in play through Data, and the files in the test's folder
// through filesLike. A place's number shows in its file names, so counting files by prefix tells
// which place was touched.
struct PlacesTest : GameTest {
    std::vector<fs::path> filesLike(const std::string& start) {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(start, 0) == 0) out.push_back(e.path());
        return out;
    }
    /// Two places, the second with coins of its own, both saved; place 1 in play.
    void twoPlaces() {
        toTitle();
        ASSERT_EQ(places::add(), 2);
        ASSERT_TRUE(places::choose(2));
        // Data holds one place at a time, so the coins are set after choose and saved before the
        // next choose. Place 1 comes last and so is the one in play afterwards.
        Data::TOTAL_MONEY = 222;
        Data::saveData();
        ASSERT_TRUE(places::choose(1));
        Data::TOTAL_MONEY = 111;
        Data::saveData();
        // The tests go on to restart the game or damage its files, so both saves have to be on
        // disk by now.
        Data::flushSaves();
    }
};

}  // namespace

TEST_F(PlacesTest, AStoreSavedByTheGameBeforePlacesIsPlaceOneUnchanged) {
    game.reset();
    // The game was let go first so that its store is not open while the file is replaced. Without
    // overwrite_existing the copy would throw if that game had already written a store of this
    // name.
    fs::copy_file(kSavedGame, dir / "glimmerpet.sqlite", fs::copy_options::overwrite_existing);
    std::vector<std::pair<std::string, nlohmann::json>> saved;
    {
        // Reads the raw values without going through Data, to have something independent to
        // compare with. The block ends the store's life before boot() opens the same file.
        auto s = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
        for (const auto& k : s->keys()) saved.emplace_back(k, *s->get(k));
    }
    ASSERT_FALSE(saved.empty());
    boot();  // the game state is read as the outer timeline is made; nothing has run yet
    EXPECT_EQ(places::inUse(), std::vector<int>{1});
    EXPECT_EQ(places::current(), 1);
    EXPECT_EQ(Data::storeName(), "glimmerpet");
    const auto now = Data::persistent();
    for (const auto& [key, value] : saved) {
        // The comparison runs from the saved keys to the present ones, so a field added to Data
        // later does not fail the test, while a lost or changed one does.
        auto it = std::find_if(now.begin(), now.end(), [&](const auto& f) { return f.first == key; });
        ASSERT_NE(it, now.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    EXPECT_EQ(filesLike("glimmerpet-").size(), 0u) << "no other place made by itself";
}

TEST_F(PlacesTest, EachPlaceKeepsItsOwnProgressAcrossRestartsAndTheLastPlayedComesFirst) {
    twoPlaces();
    ASSERT_TRUE(places::choose(2));
    boot();
    EXPECT_EQ(places::inUse(), (std::vector<int>{1, 2}));
    EXPECT_EQ(places::current(), 2);
    EXPECT_EQ(Data::TOTAL_MONEY, 222);
    ASSERT_TRUE(places::choose(1));
    EXPECT_EQ(Data::TOTAL_MONEY, 111);
    EXPECT_FALSE(places::choose(3)) << "a place not in use";
    EXPECT_EQ(Data::TOTAL_MONEY, 111);
}

TEST_F(PlacesTest, TheFamilysSettingsStayWhenAnotherChildsPlaceComesIntoPlay) {
    twoPlaces();
    Data::musicVolume = 0.25;
    Data::quietMode = true;
    Data::calmMode = true;
    // Place 2 was saved before these three settings were changed, so taking its settings along
    // with its progress would undo them here.
    ASSERT_TRUE(places::choose(2));
    EXPECT_DOUBLE_EQ(Data::musicVolume, 0.25);
    EXPECT_TRUE(Data::quietMode);
    EXPECT_TRUE(Data::calmMode);
}

TEST_F(PlacesTest, ADamagedStoreCostsOnlyItsOwnPlace) {
    twoPlaces();
    game.reset();
    {
        std::ofstream f(dir / "glimmerpet-2.sqlite", std::ios::binary | std::ios::trunc);
        f << "this is not a database at all, only words where a store should be";
    }
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 111) << "place 1 is untouched";
    ASSERT_TRUE(places::choose(2));
    EXPECT_EQ(Data::TOTAL_MONEY, 6000) << "place 2 starts over";
    EXPECT_EQ(filesLike("glimmerpet-2.sqlite.broken-").size(), 1u) << "its damaged file kept aside";
    EXPECT_EQ(filesLike("glimmerpet.sqlite.broken-").size(), 0u);
    ASSERT_TRUE(places::choose(1));
    EXPECT_EQ(Data::TOTAL_MONEY, 111);
}

TEST_F(PlacesTest, ADamagedListOfPlacesFindsThePlacesByTheirStores) {
    twoPlaces();
    game.reset();
    {
        std::ofstream f(dir / "glimmerpetplaces.sqlite", std::ios::binary | std::ios::trunc);
        f << "garbage";
    }
    boot();
    EXPECT_EQ(places::inUse(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(places::choose(2));
    EXPECT_EQ(Data::TOTAL_MONEY, 222);
}

TEST_F(PlacesTest, ANewGameSetsAsideOnlyItsOwnPlace) {
    twoPlaces();
    ASSERT_TRUE(places::choose(2));
    // Place 2 has 222 coins until now. Its old store must turn up once under a reset name, and the
    // save that follows writes the new game with its 6000 coins.
    EXPECT_TRUE(Data::startOver());
    Data::saveData();
    Data::flushSaves();
    EXPECT_EQ(filesLike("glimmerpet-2.sqlite.reset-").size(), 1u);
    EXPECT_EQ(filesLike("glimmerpet.sqlite.reset-").size(), 0u);
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    ASSERT_TRUE(places::choose(1));
    EXPECT_EQ(Data::TOTAL_MONEY, 111);
}

TEST_F(PlacesTest, TheFolderLockHoldsEveryPlace) {
    twoPlaces();
    ASSERT_TRUE(places::choose(2));
    auto mine = platform::FolderLock::acquire(dir);
    ASSERT_NE(mine, nullptr);
    // The second attempt fails while `mine` is still alive. The lock takes the folder and no place
    // number, so which place is in play makes no difference.
    EXPECT_EQ(platform::FolderLock::acquire(dir), nullptr) << "a second copy plays no place of this folder";
}

TEST_F(PlacesTest, PlacesAreFourAtMostAndTheLastCannotGo) {
    toTitle();
    EXPECT_FALSE(places::remove(1)) << "the only place";
    EXPECT_EQ(places::add(3), 3) << "the place asked for";
    EXPECT_EQ(places::add(), 2) << "else the lowest free";
    EXPECT_EQ(places::add(), 4);
    EXPECT_EQ(places::add(), 0) << "four at most";
    // Places 1 to 4 are in use here. Taking away 1 leaves 2, 3 and 4 with 2 in play; after 3 and 4
    // go as well, 2 is the last and is refused.
    EXPECT_TRUE(places::remove(1));
    EXPECT_EQ(places::current(), 2) << "the first left comes into play";
    EXPECT_TRUE(places::remove(3));
    EXPECT_TRUE(places::remove(4));
    EXPECT_FALSE(places::remove(2));
    EXPECT_EQ(places::inUse(), std::vector<int>{2});
    EXPECT_EQ(places::add(), 1) << "place 1 again, as a new pony";
    ASSERT_TRUE(places::choose(1));
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
}
