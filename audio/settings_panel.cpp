/*
 * Runs the family's settings screen as a clip over the shared state in Data. The constructor loads
 * the stored settings first, then draws the controls from them and attaches the handlers. The
 * quality, quiet and calm handlers each change Data, save it and redraw their button. Volumes
 * travel both ways through followKnob, which runs on every frame: during a drag the knob sets the
 * volume, and at other times the volumes set the knobs and toggles. Closing only hides the panel,
 * so its listeners stay attached.
 */
#include "audio/settings_panel.h"

#include <algorithm>
#include <string>

#include "core/bedtime.h"
#include "core/buttons.h"
#include "core/data.h"
#include "core/effects.h"
#include "core/names.h"
#include "core/places_panel.h"
#include "core/promo_buttons.h"
#include "core/screen.h"
#include "core/services.h"
#include "core/shell.h"
#include "stage/stage.h"

namespace glimmer {

std::vector<std::string> SettingsPanel::contract() {
    return {"musicSlider/slider", "effectsSlider/slider", "quality_1", "quality_2", "quality_3", "star_1", "star_2",
            "star_3", "star_4", "star_5", "back", "music_btn", "sound_btn", "exit_btn", "quiet_btn", "calm_btn",
            "playtime_btn", "places_btn", "places_panel", "reset_btn", "rate_heading",
            "reset_panel/yes", "reset_panel/no"};
}

SettingsPanel::SettingsPanel() {
    stop();
    // Must come before the drawing and knob placement below, which read the loaded values from
    // Data.
    loadFamilySettings();
    drawStars();
    drawQuality();
    // Puts the loaded quality into effect at once, without waiting for a tap. The service may be
    // unset, hence the test.
    if (services().applyQuality) services().applyQuality(int(Data::quality));
    // A knob's y runs from 0 at the bottom to -260 at the top, so a volume of 0.5 puts it at -130.
    if (auto* k = knob("musicSlider")) k->setY(-sliderLength * Data::musicVolume);
    if (auto* k = knob("effectsSlider")) k->setY(-sliderLength * Data::effectsVolume);
    if (auto* k = knob("musicSlider")) {
        k->setButtonMode(true);
        k->on(stage::Ev::Down, this, &SettingsPanel::startMusicDrag);
    }
    if (auto* k = knob("effectsSlider")) {
        k->setButtonMode(true);
        k->on(stage::Ev::Down, this, &SettingsPanel::startEffectsDrag);
    }
    // A release anywhere ends the drag: a knob must never stay stuck to the pointer.
    if (stage()) stage()->root().on(stage::Ev::Up, this, &SettingsPanel::stopDragging);
    // One handler serves the whole row: it reads the number back from the tapped button's name, so
    // "quality_2" selects 2.
    for (int b = 1; b <= 3; ++b) onTap(getChildByName("quality_" + std::to_string(b)), this, &SettingsPanel::setQuality);
    for (int d = 1; d <= 5; ++d) onTap(getChildByName("star_" + std::to_string(d)), this, &SettingsPanel::setStars);
    // The stars rate the game in its store: without a store address they would lead nowhere.
    for (const char* n : {"star_1", "star_2", "star_3", "star_4", "star_5", "rate_heading"})
        if (auto* c = getChildByName(n)) c->setVisible(ratingOffered());
    // Without them the two rows of buttons below spread up into their place, so no empty band is left.
    if (!ratingOffered()) {
        // The shift is relative to the current position, so it may run only once for a panel; a
        // second run would move the rows up again.
        for (const char* n : {"playtime_btn", "social_btn", "download_btn", "places_btn"})
            if (auto* c = getChildByName(n)) c->setY(c->y() - 70);
        for (const char* n : {"quiet_btn", "calm_btn", "exit_btn", "reset_btn"})
            if (auto* c = getChildByName(n)) c->setY(c->y() - 35);
    }
    onTap(getChildByName("back"), this, &SettingsPanel::close);
    onTap(getChildByName("exit_btn"), this, &SettingsPanel::openExit);
    wireFamilyButtons();
    // The toggles were made with the panel, before the stored volumes were read: redraw them.
    for (const char* t : {"music_btn", "sound_btn"})
        if (auto* g = dynamic_cast<GeneralButton*>(getChildByName(t))) g->initGeneralButton();
    on(stage::Ev::EnterFrame, this, &SettingsPanel::followKnob);
}

void SettingsPanel::close() {
    Data::playButtonSound();
    setVisible(false);
}

void SettingsPanel::openExit() {
    Data::playButtonSound();
    shell::showPanel(shell::Panel::Exit, true);
    setVisible(false);
}

SettingsPanel::~SettingsPanel() = default;

// Brings knobs and toggles in line with Data, for changes that did not come from a drag. Nodes are
// written only where they differ, because this runs on each idle frame while the panel is visible.
void SettingsPanel::showVolumes() {
    const std::pair<const char*, const char*> columns[] = {{"musicSlider", "music_btn"}, {"effectsSlider", "sound_btn"}};
    for (auto [slider, toggle] : columns) {
        // The comparison is of pointers, not text. It holds because slider is a copy of the
        // pointer kept in columns.
        double v = std::clamp(slider == columns[0].first ? Data::musicVolume : Data::effectsVolume, 0.0, 1.0);
        if (auto* k = knob(slider); k && k->y() != -sliderLength * v) k->setY(-sliderLength * v);
        if (auto* b = child<stage::Clip>(toggle); b && b->currentFrame() != (v == 0 ? 2 : 1)) b->gotoAndStop(v == 0 ? 2 : 1);
    }
}

// Finds the movable part inside a named slider; null if either the slider or its inner node is
// absent, so callers test the result.
stage::Node* SettingsPanel::knob(const char* slider) const {
    stage::Node* s = getChildByName(slider);
    return s ? s->getChildByName("slider") : nullptr;
}

void SettingsPanel::loadFamilySettings() { Data::loadSettings(); }

void SettingsPanel::wireFamilyButtons() {
    drawQuiet();
    drawCalm();
    drawPlaytime();
    onTap(getChildByName("quiet_btn"), this, &SettingsPanel::toggleQuiet);
    onTap(getChildByName("calm_btn"), this, &SettingsPanel::toggleCalm);
    onTap(getChildByName("playtime_btn"), this, &SettingsPanel::stepPlaytime);
    onTap(getChildByName("places_btn"), this, &SettingsPanel::openPlaces);
    onTap(getChildByName("reset_btn"), this, &SettingsPanel::askStartOver);
    if (auto* panel = getChildByName("reset_panel")) {
        onTap(panel->getChildByName("yes"), this, &SettingsPanel::startOver);
        onTap(panel->getChildByName("no"), this, &SettingsPanel::keepGame);
    }
}

// Frame 2 means quiet mode is on, whereas on music_btn and sound_btn frame 2 means silent.
void SettingsPanel::drawQuiet() {
    if (auto* q = child<stage::Clip>("quiet_btn")) q->gotoAndStop(Data::quietMode ? 2 : 1);
}

void SettingsPanel::toggleQuiet() {
    Data::quietMode = !Data::quietMode;
    Data::saveSettings();
    drawQuiet();
    Data::playButtonSound();  // after the switch: the sounds coming back are heard, going quiet is not
}

void SettingsPanel::drawCalm() {
    if (auto* c = child<stage::Clip>("calm_btn")) c->gotoAndStop(Data::calmMode ? 2 : 1);
}

void SettingsPanel::toggleCalm() {
    Data::calmMode = !Data::calmMode;
    Data::saveSettings();
    drawCalm();
    Data::playButtonSound();
}

// The frame is the place of the current minutes in kChoices plus one, so a match at index 2 shows
// frame 3. Without a Bedtime the minutes count as 0, and a value not in the list leaves frame 1.
void SettingsPanel::drawPlaytime() {
    auto* b = child<stage::Clip>("playtime_btn");
    Bedtime* bed = Bedtime::current();
    if (!b) return;
    const int m = bed ? bed->minutes() : 0;
    int frame = 1;
    for (std::size_t i = 0; i < Bedtime::kChoices.size(); ++i)
        if (Bedtime::kChoices[i] == m) frame = int(i) + 1;
    b->gotoAndStop(frame);
}

// The button is redrawn from what the Bedtime reports after the change. With no Bedtime the tap
// only redraws and plays its sound.
void SettingsPanel::stepPlaytime() {
    if (auto* bed = Bedtime::current()) bed->setMinutes(Bedtime::nextChoice(bed->minutes()));
    drawPlaytime();
    Data::playButtonSound();
}

void SettingsPanel::openPlaces() {
    Data::playButtonSound();
    // The card is a child of this panel, so the panel stays visible while it is open.
    if (auto* p = dynamic_cast<PlacesPanel*>(getChildByName("places_panel"))) p->open();
}

void SettingsPanel::askStartOver() {
    Data::playButtonSound();
    auto* panel = getChildByName("reset_panel");
    if (!panel) return;
    panel->setVisible(true);
    Data::playPanelSound();
    // Starts from nothing so that the question grows to full size, also when it is asked again.
    panel->setScale(0);
    scaleQuestion(this, panel, 1, panelSeconds(0.3), panelEase(stage::Ease::BackOut));
}

void SettingsPanel::keepGame() {
    Data::playButtonSound();
    if (auto* panel = getChildByName("reset_panel")) panel->setVisible(false);
}

void SettingsPanel::startOver() {
    Data::playButtonSound();
    // Hidden separately from its parent: left visible, the question would reappear as soon as this
    // panel was shown again.
    if (auto* panel = getChildByName("reset_panel")) panel->setVisible(false);
    setVisible(false);
    Data::startOver();
    // A new game begins as the first one did: with the intro, then the title and its start-up.
    openScreen(1);
}

// Changes no volume itself: callers put the new value in Data first, and this stores it.
void SettingsPanel::setSounds() { Data::saveSettings(); }

// Frame 1 is a lit star, so a rating of 3 lights stars 1 to 3 and leaves 4 and 5 on frame 2.
void SettingsPanel::drawStars() {
    for (int d = 1; d <= 5; ++d)
        if (auto* s = child<stage::Clip>("star_" + std::to_string(d))) s->gotoAndStop(d <= Session::rating ? 1 : 2);
}

// Here frame 2 marks the chosen button, the reverse of the stars.
void SettingsPanel::drawQuality() {
    for (int b = 1; b <= 3; ++b)
        if (auto* q = child<stage::Clip>("quality_" + std::to_string(b))) q->gotoAndStop(b == int(Data::quality) ? 2 : 1);
}

void SettingsPanel::setQuality(stage::Event& e) {
    int q = nameNumber(e.current->name());
    if (q < 1 || q > 3) return;
    Data::quality = q;
    Data::saveSettings();
    drawQuality();
    if (services().applyQuality) services().applyQuality(q);
    Data::playButtonSound();
}

void SettingsPanel::setStars(stage::Event& e) {
    int n = nameNumber(e.current->name());
    if (n < 1 || n > 5) return;
    Session::rating = n;
    drawStars();
    Data::playButtonSound();
}

void SettingsPanel::startMusicDrag() {
    if (auto* k = knob("musicSlider")) {
        // Keeps the knob on a vertical line between -260 and 0, the range that followKnob turns
        // into volumes from 1 to 0.
        k->startDrag(false, stage::Rect{0, -sliderLength, 0, sliderLength});
        dragKnob_ = k->ref();
        draggingMusic_ = true;
        dragging_ = true;
    }
}

void SettingsPanel::startEffectsDrag() {
    if (auto* k = knob("effectsSlider")) {
        k->startDrag(false, stage::Rect{0, -sliderLength, 0, sliderLength});
        dragKnob_ = k->ref();
        // Makes followKnob write the effects volume and redraw sound_btn instead of the music
        // pair.
        draggingMusic_ = false;
        dragging_ = true;
    }
}

void SettingsPanel::stopDragging() {
    // The listener sits on the stage root, so releases that have nothing to do with a knob arrive
    // here too.
    if (!dragging_) return;
    if (auto* k = dragKnob_.get()) k->stopDrag();
    dragKnob_.reset();
    dragging_ = false;
}

void SettingsPanel::followKnob() {
    // The bedtime is made after this panel: its choice shows once the panel does.
    if (visible())
        if (auto* b = child<stage::Clip>("playtime_btn"); b && Bedtime::current()) {
            int want = 1;
            for (std::size_t i = 0; i < Bedtime::kChoices.size(); ++i)
                if (Bedtime::kChoices[i] == Bedtime::current()->minutes()) want = int(i) + 1;
            // Compared first so that the button is redrawn only when the choice has changed.
            if (b->currentFrame() != want) drawPlaytime();
        }
    // Outside a drag the volumes lead and the knobs follow. During one this branch must be
    // skipped, or showVolumes would pull the knob back to the old volume.
    if (!dragging_) {
        // the toggles set the volumes too: knobs and toggles show the volumes as they are
        if (visible()) showVolumes();
        return;
    }
    stage::Node* k = dragKnob_.get();
    if (!k) return;
    // The inverse of the placement in the constructor: y = -195 gives 195 / 260 = 0.75. The clamp
    // keeps the volume within 0 to 1.
    double v = std::clamp(-k->y() / sliderLength, 0.0, 1.0);
    (draggingMusic_ ? Data::musicVolume : Data::effectsVolume) = v;
    // Stored on each frame of the drag, since stopDragging reads no position: the volume that
    // remains is the one from the last frame before the release.
    Data::saveSettings();
    // each toggle shows what its slider says: off at the bottom, on above it
    if (auto* b = child<stage::Clip>(draggingMusic_ ? "music_btn" : "sound_btn")) b->gotoAndStop(v == 0 ? 2 : 1);
}

}  // namespace glimmer
