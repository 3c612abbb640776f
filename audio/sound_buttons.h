#pragma once
// The music and sound toggles (frame 1 on, frame 2 off).
#include "core/buttons.h"

namespace glimmer {

class MusicButton : public GeneralButton {
public:
    MusicButton();
    void initGeneralButton() override;
    void initMusicButton();
    void tapped();
};

class SoundButton : public GeneralButton {
public:
    SoundButton();
    void initGeneralButton() override;
    void initSoundButton();
    void tapped();
};

}  // namespace glimmer
