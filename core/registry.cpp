/*
 * Ties the class names used in the scenes to their C++ classes, then records which nodes some of
 * those classes look up. Both steps fill the Library passed in and are joined only by the
 * class-name string, so a renamed class needs the same spelling in its bind and its declare. Node
 * paths are relative to the class's own symbol.
 */
#include "core/registry.h"

#include "audio/music_handler.h"
#include "audio/settings_panel.h"
#include "audio/sound_buttons.h"
#include "core/buttons.h"
#include "core/effects.h"
#include "core/main_class.h"
#include "core/screens.h"
#include "grooming/clear_horse_engine.h"
#include "hub/decoration_menu.h"
#include "hub/level_select.h"
#include "hub/view_screen.h"
#include "promo/promo_screen.h"
#include "stage/library.h"

namespace glimmer {

void registerClasses(stage::Library& lib) {
    // The compiler checks the type but not the string, so a misspelt name here still builds.
    lib.bind<MainClass>("MainClass");
    lib.bind<PlayOnce>("PlayOnce");
    lib.bind<Intro>("Intro");
    lib.bind<Titlescreen>("Titlescreen");
    lib.bind<ExitSubPanel>("ExitSubPanel");
    lib.bind<PlaceholderScreen>("PlaceholderScreen");
    lib.bind<MusicHandler>("MusicHandler");
    lib.bind<Settings>("Settings");
    lib.bind<MusicButton>("MusicButton");
    lib.bind<SoundButton>("SoundButton");
    lib.bind<GeneralButton>("GeneralButton");
    lib.bind<ScreenLink>("ScreenLink");
    lib.bind<SettingsButton>("SettingsButton");
    lib.bind<SettingsCloseButton>("SettingsCloseButton");
    lib.bind<SettingsExitButton>("SettingsExitButton");
    lib.bind<ViewScreen>("ViewScreen");
    lib.bind<LevelSelect>("LevelSelect");
    lib.bind<DecorationMenu>("DecorationMenu");
    lib.bind<PromoScreen>("PromoScreen");
    lib.bind<ClearHorseEngine>("ClearHorseEngine");

    // The shell finds the status display and the overlay by these same names and answers nullptr
    // for a missing one, so a rename in the scenes has to be made here and in the shell.
    lib.declare("MainClass", {"mcExitAnim/Yes", "mcExitAnim/No", "privacy_bar", "close_privacy", "learn_more",
                              "privacy_button", "privacy_panel/dispose", "settingsScreen", "xp_mc/level_text",
                              "xp_mc/xp_text", "coins_mc/money_text", "diamonds_mc/diamonds_text", "stable_mc",
                              "clean_mc", "horseShoe_mc", "facial_mc", "doctor_mc", "feed_mc", "reward_anim",
                              "diamonds_anim", "xpAnim_mc", "tranz_mc", "music_handler"});
    lib.declare("Titlescreen", {"play_button"});
    // The same two buttons stand under MainClass as mcExitAnim/Yes and mcExitAnim/No; here the
    // path starts at the panel itself.
    lib.declare("ExitSubPanel", {"Yes", "No"});
    lib.declare("PlaceholderScreen", {"back"});
    lib.declare("ViewScreen", {"maps", "deco_mc", "deco_mc/dirt_stable", "decoHorse_mc", "play_button", "fluturi"});
    // The button numbers have gaps (1-6, 15-19, 44), so they are written out instead of built in a
    // loop.
    lib.declare("LevelSelect", {"map/b_1", "map/b_2", "map/b_3", "map/b_4", "map/b_5", "map/b_6", "map/b_15",
                                "map/b_16", "map/b_17", "map/b_18", "map/b_19", "map/b_44", "map/goPromo",
                                "map/fluturi", "drag_area"});
    lib.declare("DecorationMenu", {"goto_stable_1", "goto_horse_2", "goto_makeup_3", "goto_girl_4", "back"});
    lib.declare("PromoScreen", {"back"});
    {
        // These strings must match the scene's node names letter for letter: changing "pannel"
        // here alone would declare a different node.
        std::vector<std::string> washing{"horse", "deco_mc2", "hitZone", "hint_mc", "cursor", "item_holder",
                                         "galeata", "fluturi", "back", "back_pannel/yes", "back_pannel/no",
                                         "skip", "skip_pannel/yes", "skip_pannel/no", "done"};
        for (int k = 1; k <= 5; ++k) washing.push_back("deco_mc2/holder_" + std::to_string(k));
        // Five parts for each of six numbers give 30 names, drawTool_1 to aaa_6; with the 15 above
        // and the five holders the list has 50.
        for (int n = 1; n <= 6; ++n)
            for (const char* part : {"drawTool_", "myObj_", "draw_holder_", "maskMc_", "aaa_"})
                washing.push_back(part + std::to_string(n));
        lib.declare("ClearHorseEngine", washing);
    }
    // Both sliders have a child called slider, so only the full path tells them apart.
    lib.declare("Settings", {"musicSlider/slider", "effectsSlider/slider", "quality_1", "quality_2", "quality_3",
                             "star_1", "star_2", "star_3", "star_4", "star_5", "back", "music_btn", "sound_btn",
                             "exit_btn"});
}

}  // namespace glimmer
