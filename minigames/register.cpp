/*
 * Ties each minigame class to the name under which the stage library knows it. The runner creates
 * its pickups and obstacles by such names, so "Item" and "Obstacle" must stay the same here and
 * there.
 */
#include "minigames/register.h"

#include "core/registration.h"
#include "minigames/jump_race.h"
#include "minigames/flappy_flight.h"
#include "minigames/level_select_run.h"
#include "minigames/memory_match.h"
#include "minigames/running.h"
#include "minigames/shadow_pairs.h"

namespace glimmer {

void registerMinigames(stage::Library& lib) {
    bindClass<LevelSelectRun>(lib, "LevelSelectRun");
    bindClass<MemoryMatch>(lib, "MemoryMatch");
    bindClass<ShadowPairs>(lib, "ShadowPairs");
    bindClass<FlappyFlight>(lib, "FlappyFlight");
    bindClass<Running>(lib, "Running");
    bindClass<RunHorse>(lib, "RunHorse");
    bindClass<Item>(lib, "Item");
    bindClass<Obstacle>(lib, "Obstacle");
    bindClass<LevelBackground>(lib, "LevelBackground");
    bindClass<BackDetails>(lib, "BackDetails");
    // the jump race
    bindClass<race::Init>(lib, "Init");
    bindClass<race::GameEngine2>(lib, "GameEngine2");
    bindClass<race::UI>(lib, "UI");
    bindClass<race::Horse1>(lib, "Horse1");
    bindClass<race::Obstacol>(lib, "Obstacol");
    bindClass<race::Extras>(lib, "Extras");
    bindClass<race::ShieldClass>(lib, "ShieldClass");
    // LevelBackground and BackDetails also exist for the runner, bound above under their plain
    // names; the Race prefix keeps the library names apart.
    bindClass<race::LevelBackground>(lib, "RaceLevelBackground");
    bindClass<race::BackDetails>(lib, "RaceBackDetails");
    bindClass<race::BackDetails2>(lib, "RaceBackDetails2");
}

}  // namespace glimmer
