#include <gtest/gtest.h>

#include <fstream>

#include "game_fixture.h"
#include "platform/store.h"

using glimmer::Data;

TEST(Level, Boundaries) {
    struct { int xp, level; } cases[] = {{-5, 1}, {0, 1}, {4, 1}, {5, 2}, {12, 2}, {13, 3}, {449, 8},
                                         {450, 9}, {9998, 9}, {9999, 10}, {100000, 10}};
    for (auto c : cases) EXPECT_EQ(Data::getLevel(c.xp), c.level) << c.xp;
}

TEST_F(GameTest, FirstStartHasTheNewGameValues) {
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    EXPECT_EQ(Data::DIAMONDS, 20);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1);
    EXPECT_EQ(Data::getLevel(Data::PLAYER_XP), 1);
    EXPECT_EQ((std::array{Data::STABLE_HEALTH, Data::CLEAN_HEALTH, Data::HORSESHOE_HEALTH, Data::DOCTOR_HEALTH,
                          Data::FACIAL_HEALTH}),
              (std::array{40, 40, 60, 60, 60}));
    EXPECT_EQ(Data::FEED_HEALTH[1], 1);
    EXPECT_EQ(Data::FEED_HEALTH[2], 1);
    EXPECT_EQ(Data::STABLE_CLEAN, 0);
    EXPECT_EQ(Data::BUYED_ARRAY[1][10], std::vector<int>{1});
}

TEST_F(GameTest, SaveThenRestartRestoresEveryPersistentFieldAndNoRunTimeOne) {
    Data::TOTAL_MONEY = 1234;
    Data::PLAYER_XP = 77;
    Data::DECO_ARRAY[1][4] = 3;
    Data::BUYED_ARRAY[1][4] = {1, 3, 5};
    Data::BANDAID_ARRAY[8] = 1;
    Data::count_1 = 2.5;
    Data::FEED_HEALTH = {0, 3, 0};
    Data::DIAMONDS = 42;
    Data::DAILY_TIME = 1766448000000.0;
    Data::FIRST_TIME = false;
    Data::CLEAN_HEALTH = 80;
    Data::firstTime = false;
    Data::skipStep = true;
    Data::LSX = -900;
    Data::saveData();
    auto before = Data::persistent();
    boot();
    EXPECT_EQ(Data::persistent(), before);
    EXPECT_TRUE(Data::firstTime);
    EXPECT_FALSE(Data::skipStep);
    EXPECT_EQ(Data::LSX, Data::kNoPosition);
}

TEST_F(GameTest, LoadingKeepsDefaultsForMissingWrongAndZeroCleanValues) {
    game.reset();  // no program holds the store while we write it
    {
        auto s = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
        s->setMany({{"TOTAL_MONEY", 99.9}, {"CLEAN_HEALTH", 0}, {"DIAMONDS", "lots"}, {"STABLE_HEALTH", 55.7},
                    {"FIRST_TIME", false}});
    }
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 99) << "integer fields drop the fraction";
    EXPECT_EQ(Data::STABLE_HEALTH, 55);
    EXPECT_EQ(Data::CLEAN_HEALTH, 40) << "a stored 0 leaves the default";
    EXPECT_EQ(Data::DIAMONDS, 20) << "a wrong type keeps the default";
    EXPECT_EQ(Data::HORSESHOE_HEALTH, 60) << "a missing later key keeps the default";
    EXPECT_FALSE(Data::FIRST_TIME);
}

TEST_F(GameTest, ACorruptSaveIsKeptAsideAndTheGameStartsNew) {
    Data::TOTAL_MONEY = 10;
    Data::saveData();
    game.reset();
    fs::path file = dir / "glimmerpet.sqlite";
    fs::remove(dir / "glimmerpet.sqlite-wal");
    fs::remove(dir / "glimmerpet.sqlite-shm");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database at all, just crumbs";
    }
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    bool aside = false;
    for (auto& e : fs::directory_iterator(dir))
        aside |= e.path().filename().string().rfind("glimmerpet.sqlite.broken-", 0) == 0;
    EXPECT_TRUE(aside);
}
