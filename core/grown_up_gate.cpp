/*
 * Holds back a requested action until a multiplication has been answered on the panel's keys. A
 * request is kept as a callback with a weak token of its owner; key taps gather digits until there
 * are as many as in the product. A match closes the panel and then runs the callback, while a
 * mismatch draws a new question and, from the third in a row, starts a rest. The rest has no timer
 * of its own: the stage's clock is compared with a stored end time on each frame and at each new
 * request.
 */
#include "core/grown_up_gate.h"

#include "core/data.h"
#include "core/effects.h"
#include "core/screen.h"
#include "core/shell.h"
#include "core/words.h"
#include "core/services.h"
#include "platform/links.h"
#include "platform/webview.h"
#include "stage/content.h"
#include "stage/log.h"
#include "stage/stage.h"
#include "stage/tween.h"

namespace glimmer {

namespace {

// Sets only how many slots are handled; pressKey takes its length from code_, so a wider range of
// factors must keep the two equal.
constexpr int kAnswerLength = 2;  // every product of 6 to 9 has two digits, none of them 0
constexpr double kGrowSeconds = 0.3;

// Null both when there is no such panel and when it is of another class, so callers test the
// result.
GrownUpGate* theGate() { return dynamic_cast<GrownUpGate*>(shell::panel(shell::Panel::GrownUpGate)); }

}  // namespace

void askGrownUp(stage::Object* owner, std::function<void()> onPassed) {
    if (auto* g = theGate()) {
        g->ask(owner, std::move(onPassed));
    } else {
        stage::logWarn("no grown-up's gate in the scenes: the request to leave the game is dropped");
    }
}

void askGrownUp(std::function<void()> onPassed) { askGrownUp(nullptr, std::move(onPassed)); }

void openOutside(const std::string& url) {
    // A gate that leads nowhere would only teach a grown-up that passing it does nothing.
    if (!platform::isAllowedLink(url)) {
        stage::logWarn("link \"" + url + "\" is not an address the game opens; no gate shown");
        return;
    }
    // The address is captured by value because the callback runs long after this call has
    // returned.
    askGrownUp([url] {
        if (auto* l = services().links) l->open(url);
    });
}

bool grownUpGateShowing() {
    auto* g = theGate();
    return g && g->showing();
}

GrownUpGate::GrownUpGate() {
    stop();
    stage::Node* b = box();
    if (!b) return;
    // The authored place of the box, kept because the wrong answer's shake moves x.
    boxX_ = b->x();
    for (int d = 1; d <= 9; ++d) onTap(b->getChildByName("key_" + std::to_string(d)), this, &GrownUpGate::pressKey);
    onTap(b->getChildByName("close"), this, &GrownUpGate::close);
    // While the gate rests, any tap on it (the calm picture, the card, the dim) starts the wait
    // again; the cross still closes it.
    on(stage::Ev::Down, this, &GrownUpGate::pressWhileResting);
    on(stage::Ev::EnterFrame, this, &GrownUpGate::watchRest);
    showPad(true);
}

std::vector<std::string> GrownUpGate::contract() {
    std::vector<std::string> names{"box/title", "box/question", "box/close", "box/rest"};
    for (int i = 1; i <= kAnswerLength; ++i) names.push_back("box/slot_" + std::to_string(i));
    for (int d = 1; d <= 9; ++d) names.push_back("box/key_" + std::to_string(d));
    return names;
}

namespace {
// The numbers in the family's language, each written out for the catalogues to find.
std::string numberWord(int n) {
    switch (n) {
        case 0: return tr("zero");
        case 1: return tr("one");
        case 2: return tr("two");
        case 3: return tr("three");
        case 4: return tr("four");
        case 5: return tr("five");
        case 6: return tr("six");
        case 7: return tr("seven");
        case 8: return tr("eight");
        case 9: return tr("nine");
        default: return {};
    }
}
}  // namespace

std::string GrownUpGate::question(int a, int b) {
    // numberWord has words for 0 to 9 only; anything else gives an empty question.
    if (a < 0 || a > 9 || b < 0 || b > 9) return {};
    return trFormat("{} times {}", {numberWord(a), numberWord(b)});
}

stage::Node* GrownUpGate::box() const { return getChildByName("box"); }

double GrownUpGate::now() const { return stage() ? stage()->now() : 0; }

void GrownUpGate::ask(stage::Object* owner, std::function<void()> onPassed) {
    onPassed_ = std::move(onPassed);
    // An expired token looks the same as one never set, so this flag tells a request without an
    // owner from one whose owner is gone.
    owned_ = owner != nullptr;
    owner_ = owner ? owner->aliveToken() : std::weak_ptr<void>{};
    entered_.clear();
    watchRest();  // a rest that ran out while the gate was closed is over
    newCode();
    drawSlots();
    // The web view is drawn above the whole game; the gate must not sit under a page.
    if (auto* web = services().web; web && web->attached() && web->node() && web->node()->visible()) {
        // Noted only when the gate itself hid the page, so hide() never brings up one that was
        // already out of sight.
        web->node()->setVisible(false);
        webHidden_ = true;
    }
    // A request made while the gate shows changes only the callback and the question: no second
    // sound or growth.
    if (!visible()) {
        setVisible(true);
        Data::playPanelSound();
        if (auto* b = box(); b && stage()) {
            b->setX(boxX_);
            stage()->tweenFromTo(this, b, stage::Prop::Scale, 0, 1, stage::Duration::seconds(panelSeconds(kGrowSeconds)),
                                 panelEase(stage::Ease::BackOut));
        }
    }
}

void GrownUpGate::newCode() {
    int a = stage() ? stage()->random().between(kLowest, kHighest) : 7;
    int b = stage() ? stage()->random().between(kLowest, kHighest) : 8;
    setQuestion(a, b);
}

void GrownUpGate::setQuestion(int a, int b) {
    // Kept as text to compare with the tapped digits: 7 and 8 give "56".
    code_ = std::to_string(a * b);
    entered_.clear();
    if (auto* bx = box())
        if (auto* q = bx->child<stage::TextField>("question")) q->setText(question(a, b));
    drawSlots();
}

void GrownUpGate::drawSlots() {
    stage::Node* b = box();
    if (!b) return;
    for (int i = 1; i <= kAnswerLength; ++i)
        if (auto* s = b->child<stage::Clip>("slot_" + std::to_string(i))) s->gotoAndStop(i <= int(entered_.size()) ? 2 : 1);
}

void GrownUpGate::pressKey(stage::Event& e) {
    if (!visible() || resting_ || !e.current) return;
    const std::string& name = e.current->name();
    // The digit is the last character of the key's name: "key_7" gives '7'. An empty name gives
    // '?', which the range check refuses.
    char digit = name.empty() ? '?' : name.back();
    if (digit < '1' || digit > '9') return;
    entered_.push_back(digit);
    drawSlots();
    // Nothing is judged before the last digit: for "56", a first tap of 4 is accepted just like a
    // 5.
    if (entered_.size() < code_.size()) {
        Data::playButtonSound();
        return;
    }
    if (entered_ != code_) {
        wrongAnswer();
        return;
    }
    Data::playButtonSound();
    wrongInARow_ = 0;
    // Taken out of the member before anything runs, so the callback runs once and may itself ask
    // again without its new request being wiped.
    std::function<void()> passed = std::move(onPassed_);
    onPassed_ = {};
    bool ownerGone = owned_ && owner_.expired();
    // Closing comes first, so the callback finds the gate gone and the web page back.
    hide();
    if (passed && !ownerGone) passed();
}

void GrownUpGate::wrongAnswer() {
    // A new question each time, so tapping through the pad gets nowhere.
    ++wrongInARow_;
    // Drawn before the rest is decided, so a fresh question is waiting when the pad returns.
    newCode();
    // A rest does not reset the count: after the third wrong answer, a fourth in a row rests again
    // at once.
    if (wrongInARow_ >= kWrongBeforeRest) {
        startRest();
        return;
    }
    playEffect("WrongSound");
    if (auto* b = box(); b && stage() && shakesAllowed())
        stage()->tweenFromTo(this, b, stage::Prop::X, boxX_ - 28, boxX_, stage::Duration::seconds(kGrowSeconds),
                             stage::Ease::BackOut);
}

void GrownUpGate::startRest() {
    // Quietly: no sound, no shake, only the hourglass.
    resting_ = true;
    restUntil_ = now() + kRestSeconds;
    if (auto* b = box()) b->setX(boxX_);
    showPad(false);
}

void GrownUpGate::pressWhileResting() {
    // A tap 3 seconds into the 4 second rest moves its end to 7 seconds after the start.
    if (resting_) restUntil_ = now() + kRestSeconds;
}

void GrownUpGate::watchRest() {
    if (resting_ && now() >= restUntil_) endRest();
}

void GrownUpGate::endRest() {
    resting_ = false;
    entered_.clear();
    drawSlots();
    showPad(true);
}

// The pad and the rest picture are always switched to opposite states; "close" is left alone, so
// it stays usable in both.
void GrownUpGate::showPad(bool pad) {
    stage::Node* b = box();
    if (!b) return;
    for (const char* n : {"title", "question", "panel"})
        if (auto* c = b->getChildByName(n)) c->setVisible(pad);
    for (int i = 1; i <= kAnswerLength; ++i)
        if (auto* c = b->getChildByName("slot_" + std::to_string(i))) c->setVisible(pad);
    for (int d = 1; d <= 9; ++d)
        if (auto* c = b->getChildByName("key_" + std::to_string(d))) c->setVisible(pad);
    if (auto* r = b->getChildByName("rest")) r->setVisible(!pad);
}

void GrownUpGate::close() {
    if (!visible()) return;
    // Dropping the callback also releases whatever it captured. The rest and the count of wrong
    // answers stay as they are.
    onPassed_ = {};
    Data::playPanelSound();
    hide();
}

void GrownUpGate::hide() {
    setVisible(false);
    entered_.clear();
    if (webHidden_) {
        webHidden_ = false;
        // Looked up afresh, since the web view may have been detached while the gate showed.
        if (auto* web = services().web; web && web->attached() && web->node()) web->node()->setVisible(true);
    }
}

}  // namespace glimmer
