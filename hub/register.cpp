#include "hub/register.h"

#include "core/registration.h"
#include "hub/decoration_menu.h"
#include "hub/level_select.h"
#include "hub/minigames_menu.h"
#include "hub/sleep_screen.h"
#include "hub/view_screen.h"

namespace glimmer {

void registerHub(stage::Library& lib) {
    bindClass<ViewScreen>(lib, "ViewScreen");
    bindClass<LevelSelect>(lib, "LevelSelect");
    bindClass<DecorationMenu>(lib, "DecorationMenu");
    bindClass<MiniGamesMenu>(lib, "MiniGamesMenu");
    bindClass<SleepScreen>(lib, "SleepScreen");
}

}  // namespace glimmer
