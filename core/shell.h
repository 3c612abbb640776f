#pragma once
// Typed access to the shell: the nodes of the outer timeline that outlive single screens (status
// display, the fade overlay, the panels, the map's back button). A screen reaches them only
// through these calls; their names in the scene live here alone. The shell is made once, with the
// title, and lives for the whole run (one node of each, whatever the screen); each call answers
// nullptr before then, and for the nodes that belong to one frame (the map's back button, the
// stable view's shop menu) on the other frames.
#include <string>

#include "stage/clip.h"
#include "stage/content.h"

namespace glimmer::shell {

/// The status display above the screens of frames 3-10 and 12-24 (hidden on the others).
struct StatusDisplay {
    stage::TextField* level = nullptr;     // xp_mc/level_text
    stage::TextField* xp = nullptr;        // xp_mc/xp_text
    stage::TextField* coins = nullptr;     // coins_mc/money_text
    stage::TextField* diamonds = nullptr;  // diamonds_mc/diamonds_text
    stage::Clip* stableBar = nullptr;      // the washing bar (STABLE_HEALTH)
    stage::Clip* cleanBar = nullptr;
    stage::Clip* horseshoeBar = nullptr;
    stage::Clip* facialBar = nullptr;
    stage::Clip* doctorBar = nullptr;
    stage::Clip* feedBar = nullptr;
    stage::Clip* rewardBurst = nullptr;    // reward_anim, over the coins
    stage::Clip* diamondSparkle = nullptr; // diamonds_anim
    stage::Clip* xpSparkle = nullptr;      // xpAnim_mc
    stage::Clip* levelUp = nullptr;        // xp_mc/level_up: the star that grows when a level is reached
};
StatusDisplay status();
/// Shows or hides the whole status display: the outer timeline does as the screens change, so each
/// screen finds it whole. A screen that hides a piece does so from frameBuilt() and shows it again
/// as it leaves.
void showStatusDisplay(bool shown);

/// A piece of the status display by its name ("coins_mc"), wherever it stands just now.
stage::Node* statusPiece(const char* name);
/// A screen's own question (leaving, skipping: a panel of the screen) stands above the status
/// display, which the outer timeline draws over the screen: while it shows, the status display is
/// moved into the question's parent just under it, and statusBack() puts it back over the screen.
/// A screen that leaves meanwhile takes the moved pieces with it, and the outer timeline makes the
/// next screen's own.
void statusUnder(stage::Node& question);
void statusBack();

/// well_done: the celebration at the end of whatever the child finishes (core/well_done.h plays
/// it), over the screens and under the panels.
stage::Clip* wellDone();

/// fadeCover: the cover that fades in and out between the steps of an activity.
stage::Node* overlay();
/// The outer back button of the activity map's frame.
stage::Node* backButton();

enum class Panel {
    Settings,     // settingsScreen (the settings panel, class SettingsPanel)
    Exit,         // exitPanel (the exit confirmation)
    Privacy,      // privacy_panel (the full privacy notice)
    DailyReward,  // day_reward
    GrownUpGate,  // grownUpGate (class GrownUpGate: the question before anything leaves the game)
    LuckyWheel,   // wheelScreen (class LuckyWheel of rewards/)
    Help,         // helpScreen (class HelpPanel: the picture pages of how to play)
    BuyMenu,      // buy_menu (class BuyMenu: the way into the three shops)
    Yawn,         // yawn_pony (class YawnPony: bedtime's warning yawn in the corner)
};
stage::Node* panel(Panel p);
/// Shows or hides a panel (nothing when the frame lacks it).
void showPanel(Panel p, bool shown);
/// A panel lies over the screen (the exit question, the daily reward, the grown-up's gate, the
/// settings, the privacy notice, the lucky wheel, the help pages): the screen's time stands still
/// until it closes, so nothing a timed game does happens unseen.
bool panelOverScreen();

/// What the lucky wheel's panel offers the shell: the map's entry sets its spin button from the
/// ticket count (tickets may have come from elsewhere since).
class SpinButtonPanel {
public:
    virtual ~SpinButtonPanel() = default;
    virtual void resetSpinButton() = 0;
};

/// What the daily reward's panel offers the shell: its start-up rule, run once per start of the
/// program, on the first screen with the status display (it may open the panel by itself).
class StartUpPanel {
public:
    virtual ~StartUpPanel() = default;
    virtual void startUp() = 0;
};

/// The background music's node (class MusicHandler of audio/).
stage::Node* music();

/// What the background music's node tells the rest of the game (the driver reports it).
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    /// The track playing ("" before the first).
    virtual const std::string& track() const = 0;
    /// Its volume now (0 when nothing plays).
    virtual double trackVolume() const = 0;
};

}  // namespace glimmer::shell
