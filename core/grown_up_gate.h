#pragma once
// The grown-up's gate: one shared panel in front of everything that leaves the game (web pages,
// stores, mail, ratings) and of the family settings.
//
// The gate asks a product of two numbers from 6 to 9 in words ("seven times eight") over a pad of
// nine number keys: a grown-up works it out at once and taps its two digits; a child of eight
// cannot, and one who cannot read yet passes only by luck (one chance in 81 per answer). A wrong
// answer draws a new question. After three wrong answers in a row the gate rests: a calm picture
// (an hourglass, no sound) takes the place of the question and the keys for a few seconds, and a
// tap meanwhile starts the wait again, so mashing gets nowhere; the wrong answers count on until
// a right one, closing and opening the gate again included. The big cross closes it; closing runs
// nothing and the game goes on as it was. The gate sits above every other panel (and hides the
// web view while it shows), so nothing below takes a tap meanwhile.
//
//     askGrownUp(this, [this] { showFamilySettings(); });
//     openOutside(settings.get("store_url"));        // gate, then the browser, once
#include <functional>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

/// Shows the gate. `onPassed` runs once, after the gate has closed, if a grown-up passed it; never
/// when the gate is closed with the cross or the back key, or when `owner` is gone by then. Asking
/// while the gate is already showing replaces the earlier request. Without a gate in the scenes
/// nothing runs: nothing leaves the game unasked.
void askGrownUp(stage::Object* owner, std::function<void()> onPassed);
void askGrownUp(std::function<void()> onPassed);

/// Opens an address outside the game (browser, store, mail) after the gate: passing it opens the
/// address once, closing it opens nothing. Every link of the game goes through here.
void openOutside(const std::string& url);

/// Whether the gate is showing.
bool grownUpGateShowing();

/// The gate panel (the outer timeline's `grownUpGate`).
class GrownUpGate : public stage::Clip {
public:
    static constexpr int kLowest = 6, kHighest = 9;  // the numbers multiplied
    static constexpr int kWrongBeforeRest = 3;
    static constexpr double kRestSeconds = 4;

    GrownUpGate();
    static std::vector<std::string> contract();
    /// The question for a × b, in words ("seven times eight"): the one place its words are made.
    static std::string question(int a, int b);

    void ask(stage::Object* owner, std::function<void()> onPassed);
    void pressKey(stage::Event& e);
    void close();
    bool showing() const { return visible(); }
    /// The digits a grown-up is asked for: the product `question` says in words ("56").
    const std::string& code() const { return code_; }
    /// Asks a × b from now on (tests).
    void setQuestion(int a, int b);
    /// Whether the gate is resting after wrong answers (the calm picture shows, no key is taken).
    bool resting() const { return resting_; }

private:
    void newCode();
    void drawSlots();
    void hide();
    void wrongAnswer();
    void startRest();
    void endRest();
    void watchRest();
    void pressWhileResting();
    void showPad(bool pad);
    double now() const;
    stage::Node* box() const;

    double boxX_ = 0;

    std::string code_;
    std::string entered_;
    int wrongInARow_ = 0;
    bool resting_ = false;
    double restUntil_ = 0;  // the stage's seconds
    std::function<void()> onPassed_;
    std::weak_ptr<void> owner_;
    bool owned_ = false;
    bool webHidden_ = false;
};

}  // namespace glimmer
