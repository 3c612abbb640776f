/*
 * Ties six grooming classes to names in the stage library, each string spelled exactly like its
 * class; a further class to be bound this way needs its own line here.
 */
#include "grooming/register.h"

#include "core/registration.h"
#include "grooming/facial_spa.h"
#include "grooming/horse_washing.h"
#include "grooming/horseshoe_care.h"
#include "grooming/spa_squish.h"
#include "grooming/stable_cleaning.h"

namespace glimmer {

void registerGrooming(stage::Library& lib) {
    bindClass<HorseWashing>(lib, "HorseWashing");
    bindClass<StableCleaning>(lib, "StableCleaning");
    bindClass<HorseshoeCare>(lib, "HorseshoeCare");
    bindClass<FacialSpa>(lib, "FacialSpa");
    bindClass<EyeDropAnim>(lib, "EyeDropAnim");
    bindClass<SpaSquish>(lib, "SpaSquish");
}

}  // namespace glimmer
