/*
 * Ties the classes of the care screens to the names a stage library knows them by, one flat list
 * run through a single call. Each name is spelled exactly like its class.
 */
#include "care/register.h"

#include "care/catch_game.h"
#include "care/doctor.h"
#include "care/feeding.h"
#include "care/jigsaw_page.h"
#include "care/picture_puzzle.h"
#include "care/shop.h"
#include "care/shrinking_star.h"
#include "care/vet_squish.h"
#include "core/registration.h"

namespace glimmer {

void registerCare(stage::Library& lib) {
    bindClass<Doctor>(lib, "Doctor");
    bindClass<VetSquish>(lib, "VetSquish");
    bindClass<PicturePuzzle>(lib, "PicturePuzzle");
    bindClass<JigsawPage>(lib, "JigsawPage");
    bindClass<ShrinkingStar>(lib, "ShrinkingStar");
    // Declared in shrinking_star.h next to its base class, so it needs no include of its own.
    bindClass<SlowShrinkingStar>(lib, "SlowShrinkingStar");
    bindClass<Feeding>(lib, "Feeding");
    bindClass<CatchGame>(lib, "CatchGame");
    bindClass<Shop>(lib, "Shop");
    bindClass<FallingThing>(lib, "FallingThing");
}

}  // namespace glimmer
