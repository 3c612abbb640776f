/*
 * Ties the minigame classes to the string names under which the stage library knows them, with one
 * bindClass call for each pair. Code that creates objects through the library has to ask by
 * exactly these names.
 */
#include "minigames/register.h"

#include "core/registration.h"
#include "minigames/flappy_flight.h"
#include "minigames/jump_race.h"
#include "minigames/memory_match.h"
#include "minigames/running.h"
#include "minigames/running_maps.h"
#include "minigames/shadow_pairs.h"

namespace glimmer {

void registerMinigames(stage::Library& lib) {
    bindClass<RunningMaps>(lib, "RunningMaps");
    bindClass<MemoryMatch>(lib, "MemoryMatch");
    bindClass<ShadowPairs>(lib, "ShadowPairs");
    bindClass<FlappyFlight>(lib, "FlappyFlight");
    bindClass<Running>(lib, "Running");
    bindClass<RunHorse>(lib, "RunHorse");
    // Running creates its pickups and obstacles with createAs under these two names and drops the
    // spawn when it gets null, so a changed string here would leave the track empty without an
    // error.
    bindClass<RunPickup>(lib, "RunPickup");
    bindClass<RunObstacle>(lib, "RunObstacle");
    bindClass<RunGround>(lib, "RunGround");
    bindClass<RunFarLayer>(lib, "RunFarLayer");
    // the jump race
    bindClass<race::JumpRaceScreen>(lib, "JumpRaceScreen");
    bindClass<race::JumpRace>(lib, "JumpRace");
    bindClass<race::JumpRaceHud>(lib, "JumpRaceHud");
    bindClass<race::RacePony>(lib, "RacePony");
    bindClass<race::RaceObstacle>(lib, "RaceObstacle");
    bindClass<race::RacePickup>(lib, "RacePickup");
    bindClass<race::RaceShield>(lib, "RaceShield");
    bindClass<race::RaceTrack>(lib, "RaceTrack");
    bindClass<race::RaceHills>(lib, "RaceHills");
    bindClass<race::RaceSky>(lib, "RaceSky");
}

}  // namespace glimmer
