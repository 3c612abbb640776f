/*
 * Implements the two on/off toggles for music and effects. A tap reads the current frame as the
 * state, switches frame and volume together, then has the settings panel store the result. Music
 * goes through the MusicHandler when the shell has one, while effects are written straight to
 * Data.
 */
#include "audio/sound_buttons.h"

#include "audio/music_handler.h"
#include "audio/settings_panel.h"
#include "core/data.h"
#include "core/shell.h"

namespace glimmer {

namespace {
void storeVolumes() {
    // The cast gives null when the shell holds no settings panel, and then nothing is stored.
    if (auto* s = dynamic_cast<SettingsPanel*>(shell::panel(shell::Panel::Settings))) s->setSounds();
}
MusicHandler* musicHandler() { return dynamic_cast<MusicHandler*>(shell::music()); }
}  // namespace

// A virtual call from a base constructor would not reach the subclass, so each toggle runs its
// own set-up after the base has stopped it.
MusicButton::MusicButton() { MusicButton::initGeneralButton(); }

void MusicButton::initGeneralButton() {
    GeneralButton::initGeneralButton();
    initMusicButton();
}

void MusicButton::initMusicButton() {
    // Only a volume of exactly 0 shows as off; 0.1 still shows frame 1.
    gotoAndStop(Data::musicVolume == 0 ? 2 : 1);
    on(stage::Ev::Click, this, &MusicButton::tapped);
}

void MusicButton::tapped() {
    Data::playButtonSound();
    MusicHandler* h = musicHandler();
    // The frame decides, not the volume, so whoever changes the volume elsewhere must also update
    // the frame.
    if (currentFrame() == 1) {
        gotoAndStop(2);
        if (h) h->setMusicVolumeToZero();
        else Data::musicVolume = 0;
    } else {
        gotoAndStop(1);
        if (h) h->setMusicVolumeToNormal();
        else Data::musicVolume = 1;
    }
    storeVolumes();
}

SoundButton::SoundButton() { SoundButton::initGeneralButton(); }

void SoundButton::initGeneralButton() {
    GeneralButton::initGeneralButton();
    initSoundButton();
}

void SoundButton::initSoundButton() {
    gotoAndStop(Data::effectsVolume == 0 ? 2 : 1);
    on(stage::Ev::Click, this, &SoundButton::tapped);
}

void SoundButton::tapped() {
    if (currentFrame() == 1) {
        gotoAndStop(2);
        Data::effectsVolume = 0;
    } else {
        gotoAndStop(1);
        // Switching on gives full volume, not the level before the mute. It is set before the
        // click sound so that the click is heard.
        Data::effectsVolume = 1;
        Data::playButtonSound();
    }
    storeVolumes();
}

}  // namespace glimmer
