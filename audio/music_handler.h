#pragma once
// The background music: one track at a time, looping, following musicVolume every tick.
#include <memory>
#include <string>

#include "core/services.h"
#include "core/shell.h"
#include "stage/clip.h"

namespace glimmer {

class MusicHandler : public stage::Clip, public shell::MusicPlayer {
public:
    MusicHandler();
    ~MusicHandler() override;

    const std::string mainMusic = "Music";
    const std::string runMusic = "RunMusic";

    void changeMusic(const std::string& music);
    /// What the notices runMusic and mainMusic sent to this node do (screens reach it only so).
    void toRunMusic() { changeMusic(runMusic); }
    void toMainMusic() { changeMusic(mainMusic); }
    void setMusicVolumeToZero();
    void setMusicVolumeToNormal();
    /// Silent (whatever the music volume) while the pony sleeps, and back at the volume after.
    void rest();
    void endRest();
    bool resting() const { return resting_; }

    const std::string& currentMusic() const { return currentMusic_; }
    double currentVolume() const { return currentVolume_; }
    const Sound& sound() const { return musicChannel_; }
    const std::string& track() const override { return currentMusic_; }
    double trackVolume() const override { return musicChannel_.volume(); }

private:
    void playCurrent();
    void followVolume();

    std::string currentMusic_;
    Sound musicChannel_;
    double currentVolume_ = 1;
    unsigned serial_ = 0;
    bool resting_ = false;
};

}  // namespace glimmer
