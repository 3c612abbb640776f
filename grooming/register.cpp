/*
 * Ties the grooming classes to their names in the stage library it is given. A class added to
 * these activities needs its include and its own bindClass line here.
 */
#include "grooming/register.h"

#include "core/registration.h"
#include "grooming/clear_horse_engine.h"
#include "grooming/engine_mobile.h"
#include "grooming/facial_horse.h"
#include "grooming/minigame_squish2.h"
#include "grooming/potcoava_engine.h"

namespace glimmer {

void registerGrooming(stage::Library& lib) {
    bindClass<ClearHorseEngine>(lib, "ClearHorseEngine");
    bindClass<EngineMobile>(lib, "EngineMobile");
    bindClass<PotcoavaEngine>(lib, "PotcoavaEngine");
    bindClass<FacialHorse>(lib, "FacialHorse");
    bindClass<EyeDropAnim>(lib, "EyeDropAnim");
    bindClass<MinigameSquish2>(lib, "MinigameSquish2");
    bindClass<SquishObj2>(lib, "SquishObj2");
}

}  // namespace glimmer
