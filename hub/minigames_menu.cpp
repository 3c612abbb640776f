/*
 * Switches between small games laid out as labelled frames of one timeline. A tab's name carries
 * the label of its page, and since tabs are looked up among the children now on show, they are
 * unwired before a jump and wired again by a script on the page reached. Leaving goes through the
 * shared question, whose callback saves first.
 */
#include "hub/minigames_menu.h"

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
}

std::vector<std::string> MinigamesMenu::contract() {
    std::vector<std::string> c = LeaveQuestion::contract();
    for (const auto& p : kPages) c.push_back("goTo_" + p);
    return c;
}

MinigamesMenu::MinigamesMenu() {
    stop();
    // Each page change wires the tabs of the page it shows.
    for (const auto& p : kPages)
        if (int f = frameOfLabel(p)) addFrameScript(f, [this] { wireTabs(); });
    if (!gotoAndStop(std::string("bubbles"))) stage::logWarn("minigames: no page \"bubbles\"");
    // Called directly too, so the tabs on show respond even when the bubbles page was not found.
    wireTabs();
    leaveQuestion_.emplace(*this, [this] { leaveUnfinished(); });
}

void MinigamesMenu::frameBuilt() { glimmer::initInterface(); }

std::vector<stage::Node*> MinigamesMenu::tabs() const {
    std::vector<stage::Node*> out;
    for (auto& c : children())
        if (c->name().find("goTo") != std::string::npos) out.push_back(c.get());
    return out;
}

void MinigamesMenu::wireTabs() {
    for (auto* t : tabs()) onTap(t, this, &MinigamesMenu::onGoToClick);
}

void MinigamesMenu::unwireTabs() {
    for (auto* t : tabs()) offTap(t, this, &MinigamesMenu::onGoToClick);
}

void MinigamesMenu::onGoToClick(stage::Event& e) {
    if (!e.current) return;
    std::string name = e.current->name();
    auto cut = name.find('_');
    if (cut == std::string::npos) return;
    // The tab goTo_match gives "match", the frame label to jump to.
    std::string page = name.substr(cut + 1);
    // The page on show: going there would change nothing (and rewire nothing).
    if (page == currentLabel()) return;
    // This has to precede the jump, because afterwards tabs() would list the new page's children.
    // A failed jump wires the tabs again, so the menu stays usable.
    unwireTabs();
    if (!gotoAndStop(page)) {
        stage::logWarn("minigames: no page for tab " + name);
        wireTabs();
    }
    Data::playButtonSound();
}

void MinigamesMenu::leaveUnfinished() {
    Data::saveData();
    leaveRouting();
    Data::playButtonSound();
}

}  // namespace glimmer
