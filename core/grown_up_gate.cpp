#include "core/grown_up_gate.h"

#include "core/data.h"
#include "core/effects.h"
#include "core/screen.h"
#include "core/shell.h"
#include "core/services.h"
#include "platform/links.h"
#include "platform/webview.h"
#include "stage/content.h"
#include "stage/log.h"
#include "stage/stage.h"
#include "stage/tween.h"

namespace glimmer {

namespace {

constexpr const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr int kCodeLength = 3;
constexpr double kGrowSeconds = 0.3;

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
    boxX_ = b->x();
    for (int d = 1; d <= 9; ++d) onTap(b->getChildByName("key_" + std::to_string(d)), this, &GrownUpGate::pressKey);
    onTap(b->getChildByName("close"), this, &GrownUpGate::close);
}

std::vector<std::string> GrownUpGate::contract() {
    std::vector<std::string> names{"box/question", "box/close", "box/slot_1", "box/slot_2", "box/slot_3"};
    for (int d = 1; d <= 9; ++d) names.push_back("box/key_" + std::to_string(d));
    return names;
}

stage::Node* GrownUpGate::box() const { return getChildByName("box"); }

void GrownUpGate::ask(stage::Object* owner, std::function<void()> onPassed) {
    onPassed_ = std::move(onPassed);
    owned_ = owner != nullptr;
    owner_ = owner ? owner->aliveToken() : std::weak_ptr<void>{};
    entered_.clear();
    newCode();
    drawSlots();
    // The web view is drawn above the whole game; the gate must not sit under a page.
    if (auto* web = services().web; web && web->attached() && web->node() && web->node()->visible()) {
        web->node()->setVisible(false);
        webHidden_ = true;
    }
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
    code_.clear();
    std::string words;
    for (int i = 0; i < kCodeLength; ++i) {
        int d = stage() ? stage()->random().between(1, 9) : i + 1;
        code_.push_back(char('0' + d));
        if (i) words += ", ";
        words += kWords[d];
    }
    if (auto* b = box())
        if (auto* q = b->child<stage::TextField>("question")) q->setText(words);
}

void GrownUpGate::drawSlots() {
    stage::Node* b = box();
    if (!b) return;
    for (int i = 1; i <= kCodeLength; ++i)
        if (auto* s = b->child<stage::Clip>("slot_" + std::to_string(i))) s->gotoAndStop(i <= int(entered_.size()) ? 2 : 1);
}

void GrownUpGate::pressKey(stage::Event& e) {
    if (!visible() || !e.current) return;
    const std::string& name = e.current->name();
    char digit = name.empty() ? '?' : name.back();
    if (entered_.size() < code_.size() && digit == code_[entered_.size()]) {
        Data::playButtonSound();
        entered_.push_back(digit);
        drawSlots();
        if (entered_.size() < code_.size()) return;
        std::function<void()> passed = std::move(onPassed_);
        onPassed_ = {};
        bool ownerGone = owned_ && owner_.expired();
        hide();
        if (passed && !ownerGone) passed();
        return;
    }
    // A wrong key starts over with new words, so tapping through the pad gets nowhere.
    playEffect("WrongSound");
    entered_.clear();
    newCode();
    drawSlots();
    if (auto* b = box(); b && stage() && shakesAllowed())
        stage()->tweenFromTo(this, b, stage::Prop::X, boxX_ - 28, boxX_, stage::Duration::seconds(kGrowSeconds),
                             stage::Ease::BackOut);
}

void GrownUpGate::close() {
    if (!visible()) return;
    onPassed_ = {};
    Data::playPanelSound();
    hide();
}

void GrownUpGate::hide() {
    setVisible(false);
    entered_.clear();
    if (webHidden_) {
        webHidden_ = false;
        if (auto* web = services().web; web && web->attached() && web->node()) web->node()->setVisible(true);
    }
}

}  // namespace glimmer
