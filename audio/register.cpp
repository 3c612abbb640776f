/*
 * Ties four audio classes to string names in the given library, with one bindClass call for each
 * class.
 */
#include "audio/register.h"

#include "audio/music_handler.h"
#include "audio/settings_panel.h"
#include "audio/sound_buttons.h"
#include "core/registration.h"

namespace glimmer {

void registerAudio(stage::Library& lib) {
    bindClass<MusicHandler>(lib, "MusicHandler");
    bindClass<SettingsPanel>(lib, "SettingsPanel");
    bindClass<MusicButton>(lib, "MusicButton");
    bindClass<SoundButton>(lib, "SoundButton");
}

}  // namespace glimmer
