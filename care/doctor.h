#pragma once
// The vet visit (outer frame 19). Each opening of the screen is one page: Doctor shows its own
// frame doctorInstance, and at the end of a step leaves through "Replay" (frameToGo 19), so the
// next page starts with a fresh Doctor. Pages 1-6 are the steps, one tool (`item`) each; page 7
// pays the diamond and waits for finish_btn (its back button finishes too, asking nothing).
//
// A page, in order:
//   opening  - own page; the tool hides whenever it is in the top band (y < 175); skip offer and
//              hint; on the finish page the horse neighs and a diamond follows 0.1 s later; the
//              tool armed, its home kept; the x-ray variant drawn (1-4); the overlay fades in from
//              the previous page; the pony dressed; the spots counted; back button; status display.
//   grab     - the tool follows the pointer (keeping the grab offset) and takes no taps; the page's
//              rule runs every tick (table in doctor.cpp); a release anywhere lets it go.
//   release  - the tool glides home over 1 s (page 6: it stays, the x-ray window on it, if on the
//              stage below the status display) and the rule stops (page 5: the bug zone test
//              runs on until it fires).
//   step end - once per page: 10 coins, the overlay fades in over 1 s after 1 s, then the next page.
//
// Once a game has opened on a page, its tool cannot be picked up again. Leaving the page by any
// way (finish, back, skip) cancels what would lead on: the rules, the delayed puzzle opening, the
// 3 s wait of the plaster page and the step-end fade, and the overlay ends hidden. The finish
// page's diamond belongs to the outer timeline, so it is paid even when the page is left sooner.
//
// The scanner stays where it is let go, its x-ray window on it, but for where it could not be taken
// again: let go under the status display (where it hides) or off the stage (a window's pointer
// reaches beyond it), it glides home with its x-ray window.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hud.h"
#include "core/leave_question.h"
#include "core/screen.h"
#include "core/skip_question.h"
#include "core/services.h"
#include "stage/clip.h"
#include "stage/stage.h"

namespace glimmer {

class Doctor : public Screen {
public:
    static constexpr int kPages = 7;
    static constexpr int kSkipCode = 2;
    static constexpr double kTopBand = 175;

    Doctor();
    ~Doctor() override;
    static std::vector<std::string> contract();

    int page() const { return page_; }

    // --- the page ------------------------------------------------------------------------------
    void frameBuilt() override;
    bool timedGame() const override { return true; }  // the bug-spray page
    void initInterface();
    void checkTool();
    void removeCheck();
    void grabTool(stage::Event& e);
    void releaseTool();
    void pageRule();
    void dimForGame();
    void openSquish();
    void closeSquish();
    void openPuzzle();
    void closePuzzle();
    void closeGame(const char* panel);
    void finishStep();
    void goNextPage();
    void finishVisit();
    // --- the activity frame --------------------------------------------------------------------
    /// back asks, No stays, Yes leaves the visit unfinished.
    LeaveQuestion& leaveQuestion() { return *leaveQuestion_; }
    void leaveUnfinished();
    void acceptSkip();
    void removeListeners();

    // --- page state ----------------------------------------------------------------------------
    stage::Point toolHome;
    int spotCount = 0;
    int spotsDone = 0;
    int xrayVariant = 1;
    stage::Point lastPointer;
    /// How far the tool has been rubbed over the spots since the page's rule last looked (px): the
    /// wipe and the pad rub by the distance, one fade step per kRubStep px, however many pointer
    /// events carried it.
    double rubPath = 0;
    static constexpr double kRubStep = 10;

    bool holding() const { return held_; }
    bool canGrab() const { return canGrab_; }
    bool stepFinished() const { return stepFinished_; }
    bool gameOpened() const { return gameOpened_; }
    RewardCounters& rewards();

protected:
    void onRemovedFromStage() override;

private:
    stage::Clip* tool() const;
    stage::Node* spot(int i) const;
    bool toolOn(const stage::Node* n) const;
    void startRule();
    void stopRule();
    void fingerMoved();
    bool onRubSpot(stage::Point p) const;
    stage::Point lastToolPoint_;
    void letGo(bool armAgain);
    void goHome(stage::Node& n, stage::Point to);
    void rub(int i, double by);
    void playRubSound();
    void leave();
    stage::Stage* st() const { return stage_; }

    int page_ = 1;
    stage::Stage* stage_ = nullptr;
    bool held_ = false;
    bool canGrab_ = true;
    bool ruleOn_ = false;
    bool stepFinished_ = false;
    bool gameOpened_ = false;
    bool left_ = false;
    Sound rubSound_;
    std::unique_ptr<RewardCounters> rewards_;
    std::optional<LeaveQuestion> leaveQuestion_;
    std::optional<SkipQuestion> skipQuestion_;
    stage::Delayed puzzleOpening_, plasterWait_, fadeWait_;
};

}  // namespace glimmer
