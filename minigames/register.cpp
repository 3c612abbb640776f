#include "minigames/register.h"

#include "core/registration.h"
#include "minigames/level_select_run.h"
#include "minigames/running.h"

namespace glimmer {

void registerMinigames(stage::Library& lib) {
    bindClass<LevelSelectRun>(lib, "LevelSelectRun");
    bindClass<Running>(lib, "Running");
    bindClass<RunHorse>(lib, "RunHorse");
    bindClass<Item>(lib, "Item");
    bindClass<Obstacle>(lib, "Obstacle");
    bindClass<LevelBackground>(lib, "LevelBackground");
    bindClass<BackDetails>(lib, "BackDetails");
}

}  // namespace glimmer
