#pragma once
// The grown-up's gate: one shared panel in front of everything that leaves the game (web pages,
// stores, mail, ratings) and of the family settings.
//
// The gate shows three numbers written as words ("seven, two, five") over a pad of nine number
// keys: a grown-up reads them and taps them in order; a child who cannot read yet cannot pass
// except by luck (one chance in 729 per try, and a wrong key draws new words). The big cross
// closes it; closing runs nothing and the game goes on as it was. The gate sits above every other
// panel (and hides the web view while it shows), so nothing below takes a tap meanwhile.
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
    GrownUpGate();
    static std::vector<std::string> contract();

    void ask(stage::Object* owner, std::function<void()> onPassed);
    void pressKey(stage::Event& e);
    void close();
    bool showing() const { return visible(); }
    /// The three digits a grown-up is asked for (what `question` says in words).
    const std::string& code() const { return code_; }

private:
    void newCode();
    void drawSlots();
    void hide();
    stage::Node* box() const;

    double boxX_ = 0;

    std::string code_;
    std::string entered_;
    std::function<void()> onPassed_;
    std::weak_ptr<void> owner_;
    bool owned_ = false;
    bool webHidden_ = false;
};

}  // namespace glimmer
