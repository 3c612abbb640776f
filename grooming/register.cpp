#include "grooming/register.h"

#include "core/registration.h"
#include "grooming/clear_horse_engine.h"

namespace glimmer {

void registerGrooming(stage::Library& lib) { bindClass<ClearHorseEngine>(lib, "ClearHorseEngine"); }

}  // namespace glimmer
