/*
 * Pairs each hub screen class with the name it is bound under in the library, so a renamed class
 * needs its string here checked too.
 */
#include "hub/register.h"

#include "core/registration.h"
#include "hub/activity_map.h"
#include "hub/decoration_menu.h"
#include "hub/minigames_menu.h"
#include "hub/sleep_screen.h"
#include "hub/stable_view.h"

namespace glimmer {

void registerHub(stage::Library& lib) {
    bindClass<StableView>(lib, "StableView");
    bindClass<ActivityMap>(lib, "ActivityMap");
    bindClass<DecorationMenu>(lib, "DecorationMenu");
    bindClass<MinigamesMenu>(lib, "MinigamesMenu");
    bindClass<SleepScreen>(lib, "SleepScreen");
}

}  // namespace glimmer
