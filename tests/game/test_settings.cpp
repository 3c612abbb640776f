/*
 * Works the settings panel as a child would: nodes are looked up by path, tapped or dragged, and
 * the result is read from the node's frame or position and from the values in Data and Session. A
 * second boot() inside a test stands for a restart over the same stores, so what is checked after
 * it must have been saved. Sounds are checked through takePlays(), which hands over what was
 * played since it was last called; a test that counts sounds therefore empties the log first.
 * Frames tell states apart, but frame 2 means off for the music and sound buttons, on for the
 * quiet button and chosen for a quality button.
 */
#include <gtest/gtest.h>

#include "audio/settings_panel.h"
#include "core/services.h"
#include "game_fixture.h"
#include "platform/store.h"

using glimmer::Data;
using glimmer::Session;

namespace {
struct SettingsTest : GameTest {
    glimmer::SettingsPanel& panel() { return *dynamic_cast<glimmer::SettingsPanel*>(node("settingsScreen")); }
    // The knob's y is the volume in its slider's own units: -260 at the top is full and 0 at the
    // bottom is silent, so dragging down lowers it.
    stage::Node* knob(const char* slider) { return node(std::string("settingsScreen/") + slider + "/slider"); }
    /// Presses the knob, moves the pointer by dy stage pixels over a few ticks, releases.
    void dragKnob(const char* slider, double dy, bool release = true) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        stage::Node* k = knob(slider);
        ASSERT_NE(k, nullptr);
        // Read once, before the press, because the knob moves with the drag and the offsets below
        // count from this fixed point.
        auto c = k->bounds().center();
        auto& st = game->stage();
        st.pointerDown(c.x, c.y);
        ticks(1);
        // The way is split in four with a tick after each move: a dy of 100 passes 25, 50, 75 and
        // 100, so the panel sees a drag and not one jump.
        for (int i = 1; i <= 4; ++i) {
            st.pointerMove(c.x, c.y + dy * i / 4);
            ticks(1);
        }
        // With release false the pointer stays down, and the caller has to send pointerUp itself.
        if (release) {
            st.pointerUp(c.x, c.y + dy);
            ticks(1);
        }
    }
};
}  // namespace

TEST_F(SettingsTest, FirstRunSeedsTheStoreAndShowsAllStarsAndHighQuality) {
    ASSERT_NE(node("settingsScreen"), nullptr);
    // Frame 1 is a lit star, frame 2 an unlit one.
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(frame("settingsScreen/star_" + std::to_string(d)), 1);
    EXPECT_EQ(frame("settingsScreen/quality_3"), 2);
    EXPECT_EQ(frame("settingsScreen/quality_1"), 1);
    EXPECT_DOUBLE_EQ(knob("musicSlider")->y(), -260);
    game.reset();  // the program ends: its stores are on disk
    auto s = platform::Store::open(dir, "glimmerpetsettings", platform::Store::Mode::Sync);
    // The json library compares numbers by value across integer and floating types, so 3 and 3.0
    // count as equal here.
    EXPECT_EQ(s->get("musicVolume"), nlohmann::json(1.0));
    EXPECT_EQ(s->get("quality"), nlohmann::json(3.0));
}

TEST_F(SettingsTest, KnobsSetTheVolumesWhileDraggedAndStopOnRelease) {
    node("settingsScreen")->setVisible(true);
    // The pointer moves in stage pixels and the knob in slider units, so distances below are given
    // in knob units and multiplied by this scale.
    double scale = knob("musicSlider")->globalMatrix().d;  // stage pixels per knob unit
    // Half of the 260 units of travel: 1 - 130/260 = 0.5. The tolerance of 0.01 is 2.6 units.
    dragKnob("musicSlider", 130 * scale);
    EXPECT_NEAR(Data::musicVolume, 0.5, 0.01);
    // 400 units is more than the whole travel, so the knob has to stop at the bottom and give
    // exactly 0.
    dragKnob("musicSlider", 400 * scale);
    EXPECT_DOUBLE_EQ(Data::musicVolume, 0);
    // A quarter of the travel: 1 - 65/260 = 0.75.
    dragKnob("effectsSlider", 65 * scale);
    double after = Data::effectsVolume;
    EXPECT_NEAR(after, 0.75, 0.01);
    // Far from where the knob was let go; a drag still held would change the volume here.
    game->stage().pointerMove(10, 10);
    ticks(3);
    EXPECT_EQ(Data::effectsVolume, after) << "released: the volume no longer follows";
    boot();
    EXPECT_DOUBLE_EQ(Data::musicVolume, 0) << "volumes persist across runs";
    EXPECT_NEAR(Data::effectsVolume, 0.75, 0.01);
}

TEST_F(SettingsTest, StarsAreForTheRunOnlyAndQualityIsKept) {
    // The stars show only when a store address is set, and the override is read at a start, hence
    // the second boot().
    settingsOverride = {{"rate_url", "https://store.example/glimmer"}};
    boot();
    node("settingsScreen")->setVisible(true);
    tap(node("settingsScreen/star_2"));
    EXPECT_EQ(frame("settingsScreen/star_2"), 1);
    // Tapping star 2 leaves the stars after it unlit.
    EXPECT_EQ(frame("settingsScreen/star_3"), 2);
    EXPECT_EQ(Session::rating, 2);
    tap(node("settingsScreen/quality_1"));
    EXPECT_EQ(Data::quality, 1);
    // The running game takes the new quality at once, without a restart.
    EXPECT_EQ(game->quality(), 1);
    EXPECT_EQ(frame("settingsScreen/quality_1"), 2);
    boot();
    EXPECT_EQ(frame("settingsScreen/star_5"), 1);
    EXPECT_EQ(game->quality(), 1) << "the next start applies the stored quality";
    EXPECT_EQ(frame("settingsScreen/quality_1"), 2);
}

// One tap has to do both halves, hiding one panel and showing the other.
TEST_F(SettingsTest, ExitButtonSwapsTheSettingsPanelForTheExitPanel) {
    toTitle();
    node("settingsScreen")->setVisible(true);
    tap(node("settingsScreen/exit_btn"));
    EXPECT_FALSE(node("settingsScreen")->visible());
    EXPECT_TRUE(node("exitPanel")->visible());
}

TEST_F(SettingsTest, MusicToggleSilencesAndRestoresFullVolume) {
    node("settingsScreen")->setVisible(true);
    // A value between 0 and 1, so that the second tap shows whether full volume or the old 0.4
    // comes back.
    Data::musicVolume = 0.4;
    tap(node("settingsScreen/music_btn"));
    EXPECT_EQ(Data::musicVolume, 0);
    EXPECT_EQ(frame("settingsScreen/music_btn"), 2);
    tap(node("settingsScreen/music_btn"));
    EXPECT_EQ(Data::musicVolume, 1) << "turning it on restores full volume, not the slider's";
    tap(node("settingsScreen/sound_btn"));
    EXPECT_EQ(Data::effectsVolume, 0);
    // Nothing here calls saveData(), so the tap itself must have had the volume stored.
    boot();
    EXPECT_EQ(frame("settingsScreen/sound_btn"), 2) << "the toggle shows the stored volume";
}

TEST_F(SettingsTest, TheStableViewsGearOpensThePanelAndItsCrossClosesIt) {
    toTitle();
    outer().gotoAndStop("view");
    stage::Node* gear = outer().findDescendant("settings_button");
    ASSERT_NE(gear, nullptr);
    tap(gear);
    EXPECT_FALSE(node("settingsScreen")->visible()) << "the settings are behind the grown-up's gate";
    passGate();
    EXPECT_TRUE(node("settingsScreen")->visible());
    tap(node("settingsScreen/back"));
    EXPECT_FALSE(node("settingsScreen")->visible());
    int buttons = 0;
    // The comparison adds 1 or 0. The gear and the cross make two; the check is "at least", so
    // sounds made while passing the gate do no harm.
    for (auto& p : audio->takePlays()) buttons += p.name == "ButtonSound";
    EXPECT_GE(buttons, 2);
}

TEST_F(SettingsTest, QuietModeSilencesEveryEffectButNotTheMusicAndSurvivesARestart) {
    toTitle();
    node("settingsScreen")->setVisible(true);
    tap(node("settingsScreen/quiet_btn"));
    EXPECT_TRUE(Data::quietMode);
    EXPECT_EQ(frame("settingsScreen/quiet_btn"), 2);
    // Drops what was played up to now, so only the three attempts below count: a tapped button, a
    // Data helper and a direct playEffect().
    audio->takePlays();
    tap(node("settingsScreen/quality_2"));  // a button sound
    Data::playPanelSound();
    glimmer::playEffect("Bell");
    EXPECT_TRUE(audio->takePlays().empty()) << "no effect in quiet mode";
    EXPECT_DOUBLE_EQ(Data::effectsVolume, 1) << "quiet mode leaves the volume alone";

    boot();
    EXPECT_TRUE(Data::quietMode) << "kept across a restart";
    EXPECT_EQ(frame("settingsScreen/quiet_btn"), 2);
    toTitle();
    bool music = false, effects = false;
    // Picks the flag by name, then sets it unless the sound is "Bing". Music sets one flag, any
    // other effect the other, and a Bing sets neither.
    for (auto& p : audio->takePlays()) (p.name == "Music" ? music : effects) |= p.name != "Bing";
    EXPECT_TRUE(music);
    EXPECT_FALSE(effects);

    node("settingsScreen")->setVisible(true);
    tap(node("settingsScreen/quiet_btn"));
    EXPECT_FALSE(Data::quietMode);
    // The tap that ends quiet mode must itself sound, which needs the flag cleared before the
    // button's sound is played.
    auto plays = audio->takePlays();
    ASSERT_FALSE(plays.empty()) << "turning quiet mode off is heard";
    EXPECT_EQ(plays.back().name, "ButtonSound");
}

TEST_F(SettingsTest, StartingOverAsksTwiceThenLeavesANewGameAndTheOldOneAside) {
    toTitle();
    // Accepts the notice first, so that the check after the reset can tell a kept choice from a
    // fresh one.
    tap(node("close_privacy"));
    // All three values differ from a new game's 6000, 20 and 1, so each check below can tell kept
    // from reset.
    Data::TOTAL_MONEY = 1234;
    Data::DIAMONDS = 99;
    Data::musicVolume = 0.4;
    Data::saveData();
    node("settingsScreen")->setVisible(true);
    tap(node("settingsScreen/reset_btn"));
    // Lets the question grow in before its buttons are tapped.
    ticks(10);
    EXPECT_TRUE(node("settingsScreen/reset_panel")->visible());
    tap(node("settingsScreen/reset_panel/no"));
    EXPECT_FALSE(node("settingsScreen/reset_panel")->visible());
    EXPECT_EQ(Data::TOTAL_MONEY, 1234) << "no changes nothing";

    tap(node("settingsScreen/reset_btn"));
    ticks(10);
    tap(node("settingsScreen/reset_panel/yes"));
    EXPECT_FALSE(node("settingsScreen")->visible());
    EXPECT_EQ(outer().currentFrame(), 1) << "the new game starts with the intro";
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    EXPECT_EQ(Data::DIAMONDS, 20);
    EXPECT_TRUE(Session::firstTime);
    EXPECT_DOUBLE_EQ(Data::musicVolume, 0.4) << "the family's settings stay";
    toTitle();
    EXPECT_FALSE(node("privacy_bar")->visible()) << "the privacy choice is the family's too";

    boot();  // after a restart it is still the new game
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // rfind with position 0 asks whether the name starts with the prefix. SQLite's -wal and
        // -shm side files share that prefix and are passed over.
        if (n.rfind("glimmerpet.sqlite.reset-", 0) != 0 || n.find("-wal") != std::string::npos ||
            n.find("-shm") != std::string::npos)
            continue;
        ++aside;
        // The game is ended before the file is copied, and the copy gets the plain name in a
        // folder of its own because Store::open() finds a store by folder and name.
        game.reset();
        fs::path copy = dir / "old";
        fs::create_directories(copy);
        fs::copy_file(e.path(), copy / "glimmerpet.sqlite");
        auto old = platform::Store::open(copy, "glimmerpet", platform::Store::Mode::Sync);
        EXPECT_EQ(old->get("TOTAL_MONEY"), nlohmann::json(1234)) << "the old game is kept whole";
        // One is enough, and the folder being walked has just gained "old".
        break;
    }
    EXPECT_EQ(aside, 1);
}

// The panel's controls stay inside its inner border, every one is big enough for a small finger,
// and each volume has one column: its on/off button heads the slider that sets it.
TEST_F(SettingsTest, EveryControlFitsInsideThePanelAndIsBigEnoughToTap) {
    node("settingsScreen")->setVisible(true);
    // Given as x, y, width and height: the right edge is 210 + 860 = 1070 and the bottom 80 + 650
    // = 730.
    const stage::Rect inner{210, 80, 860, 650};  // the inner border of the panel's art
    for (const char* name : {"musicSlider", "effectsSlider", "music_btn", "sound_btn", "quality_1", "quality_2",
                             "quality_3", "star_1", "star_2", "star_3", "star_4", "star_5", "exit_btn", "quiet_btn",
                             "reset_btn"}) {
        stage::Node* n = node(std::string("settingsScreen/") + name);
        ASSERT_NE(n, nullptr) << name;
        stage::Rect b = n->bounds();
        EXPECT_GE(b.x, inner.x) << name;
        EXPECT_GE(b.y, inner.y) << name;
        EXPECT_LE(b.x + b.w, inner.x + inner.w) << name;
        EXPECT_LE(b.y + b.h, inner.y + inner.h) << name;
        // A slider is held by its knob, so the size that matters is the knob's, measured in the
        // next loop.
        if (std::string(name).find("Slider") == std::string::npos) {
            EXPECT_GE(b.w, 96) << name;
            EXPECT_GE(b.h, 96) << name;
        }
    }
    for (const char* slider : {"musicSlider", "effectsSlider"}) {
        // The lowest place the knob can reach, where it would first stick out of the panel.
        knob(slider)->setY(0);
        stage::Rect low = knob(slider)->bounds();
        EXPECT_GE(low.w, 96) << slider;
        EXPECT_GE(low.h, 96) << slider;
        EXPECT_LE(low.y + low.h, inner.y + inner.h) << slider << " at volume 0";
    }
    for (auto [button, slider] : {std::pair{"music_btn", "musicSlider"}, std::pair{"sound_btn", "effectsSlider"}}) {
        stage::Rect b = node(std::string("settingsScreen/") + button)->bounds();
        stage::Rect s = node(std::string("settingsScreen/") + slider)->bounds();
        EXPECT_NEAR(b.center().x, s.center().x, 4) << button << " stands over " << slider;
        EXPECT_LE(b.y + b.h, s.y) << button << " above " << slider;
    }
}

TEST_F(SettingsTest, TheWindowsFullScreenChoiceIsKeptForTheNextStart) {
    EXPECT_FALSE(game->fullscreenWanted()) << "a first start opens a window";
    // Each value differs from the one before, so a choice that is not stored fails. Ending on true
    // matters too: false is what a first start gives and would prove nothing after startOver().
    for (bool on : {true, false, true}) {
        game->rememberFullscreen(on);
        boot();
        EXPECT_EQ(game->fullscreenWanted(), on);
    }
    Data::startOver();
    EXPECT_TRUE(game->fullscreenWanted()) << "a new game is not a new window";
}

// A star that leads nowhere is no star: without a store address there is no rating row.
TEST_F(SettingsTest, TheRatingStarsShowOnlyWithAStoreAddress) {
    for (bool address : {false, true}) {
        SCOPED_TRACE(address);
        // The override belongs to the fixture and is read by the next boot(), so it is set anew on
        // each pass before that.
        settingsOverride.clear();
        if (address) settingsOverride = {{"rate_url", "https://store.example/glimmer"}};
        boot();
        node("settingsScreen")->setVisible(true);
        ticks(1);
        for (const char* n : {"star_1", "star_3", "star_5", "rate_heading"})
            EXPECT_EQ(node(std::string("settingsScreen/") + n)->visible(), address) << n;
        // Without the stars the rows below close up: the first row stands where the stars would.
        double row = node("settingsScreen/playtime_btn")->y(), stars = node("settingsScreen/star_1")->y();
        // A hidden star keeps its position, so it still marks the place of the rating row that the
        // row below is measured against.
        if (address) EXPECT_GT(row, stars + 60);
        else EXPECT_LT(std::abs(row - stars), 60);
    }
}

// Each toggle shows what its slider says, and a toggle's tap moves its slider.
TEST_F(SettingsTest, TheMusicAndSoundIconsFollowTheirSliders) {
    node("settingsScreen")->setVisible(true);
    ticks(1);
    // Taken from the music slider and used for both, which holds as long as the two are drawn at
    // one scale.
    double scale = knob("musicSlider")->globalMatrix().d;
    for (auto [slider, toggle] : {std::pair{"musicSlider", "music_btn"}, std::pair{"effectsSlider", "sound_btn"}}) {
        SCOPED_TRACE(slider);
        std::string t = std::string("settingsScreen/") + toggle;
        ASSERT_EQ(frame(t), 1);
        dragKnob(slider, 400 * scale, false);  // down to 0, still held
        EXPECT_EQ(frame(t), 2) << "off as the knob reaches the bottom";
        // Let go in the stage's top left corner, far above the knob: the place of the release must
        // not raise the volume again.
        game->stage().pointerUp(0, 0);
        ticks(1);
        EXPECT_EQ(frame(t), 2);
        // 60 units up from the bottom is about 60/260 = 0.23, quiet but not off.
        dragKnob(slider, -60 * scale);
        EXPECT_EQ(frame(t), 1) << "on again as soon as it is up";
        dragKnob(slider, 400 * scale);
        ticks(2);
        EXPECT_EQ(frame(t), 2);
        tap(node(t));  // on: full volume, the knob at the top
        ticks(1);
        EXPECT_EQ(frame(t), 1);
        EXPECT_DOUBLE_EQ(knob(slider)->y(), -glimmer::SettingsPanel::sliderLength);
        tap(node(t));  // off: the knob at the bottom
        ticks(1);
        EXPECT_DOUBLE_EQ(knob(slider)->y(), 0);
        // Switched on again, so the pair ends at full volume as it began.
        tap(node(t));
        ticks(1);
    }
}
