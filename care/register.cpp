#include "care/register.h"

#include "care/catch_game.h"
#include "care/deco_engine.h"
#include "care/feed.h"
#include "care/jigsaw_page.h"
#include "care/doctor.h"
#include "care/minigame_puzzle.h"
#include "care/star_mc.h"
#include "care/vet_squish.h"
#include "core/registration.h"

namespace glimmer {

void registerCare(stage::Library& lib) {
    bindClass<Doctor>(lib, "Doctor");
    bindClass<VetSquish>(lib, "VetSquish");
    bindClass<MinigamePuzzle>(lib, "MinigamePuzzle");
    bindClass<JigsawPage>(lib, "JigsawPage");
    bindClass<StarMc>(lib, "StarMc");
    bindClass<StarMc2>(lib, "StarMc2");
    bindClass<Feed>(lib, "Feed");
    bindClass<Catch>(lib, "Catch");
    bindClass<DecoEngine>(lib, "DecoEngine");
    bindClass<FallingObj>(lib, "FallingObj");
}

}  // namespace glimmer
