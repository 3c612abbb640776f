/*
 * Loops one track through a single channel: playCurrent starts it and runs again when it ends,
 * while notices switch the track or silence it. currentVolume_ remembers the volume last taken
 * from the settings, so the check on each frame touches the channel only after a change.
 */
#include "audio/music_handler.h"

#include "core/data.h"
#include "core/notices.h"
#include "core/services.h"

namespace glimmer {

MusicHandler::MusicHandler() {
    stop();
    setMouseEnabled(false);
    currentMusic_ = mainMusic;
    playCurrent();
    on(stage::Ev::EnterFrame, this, &MusicHandler::followVolume);
    onNotice(notices::runMusic, this, &MusicHandler::toRunMusic);
    onNotice(notices::mainMusic, this, &MusicHandler::toMainMusic);
    onNotice(notices::musicRest, this, &MusicHandler::rest);
    onNotice(notices::musicBack, this, &MusicHandler::endRest);
}

void MusicHandler::rest() {
    // The flag keeps followVolume, and a track started meanwhile, from sounding during the rest.
    resting_ = true;
    musicChannel_.setVolume(0);
}

void MusicHandler::endRest() {
    if (!resting_) return;
    resting_ = false;
    currentVolume_ = Data::musicVolume;
    musicChannel_.setVolume(currentVolume_);
}

MusicHandler::~MusicHandler() {
    musicChannel_.stop();
}

void MusicHandler::playCurrent() {
    currentVolume_ = Data::musicVolume;
    // Numbers each start so that the end callback of a replaced track does nothing: after a second
    // start, a late first callback compares 1 with 2. Without this it would start the current
    // track again.
    unsigned mine = ++serial_;
    // When the track ends it starts again from the top at the then-current volume.
    musicChannel_ = playSoundThen(*this, currentMusic_, resting_ ? 0 : Data::musicVolume, [this, mine] {
        if (mine == serial_) playCurrent();
    });
}

void MusicHandler::followVolume() {
    if (resting_ || Data::musicVolume == currentVolume_) return;
    currentVolume_ = Data::musicVolume;
    musicChannel_.setVolume(currentVolume_);
}

void MusicHandler::changeMusic(const std::string& music) {
    musicChannel_.stop();
    currentMusic_ = music;
    playCurrent();
}

void MusicHandler::setMusicVolumeToZero() {
    Data::musicVolume = 0;
    currentVolume_ = 0;
    musicChannel_.setVolume(0);
}

void MusicHandler::setMusicVolumeToNormal() {
    Data::musicVolume = 1;
    currentVolume_ = 1;
    musicChannel_.setVolume(1);
}

}  // namespace glimmer
