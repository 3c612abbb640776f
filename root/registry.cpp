#include "root/registry.h"

#include "audio/register.h"
#include "bubbles/register.h"
#include "care/register.h"
#include "core/register.h"
#include "grooming/register.h"
#include "hub/register.h"
#include "minigames/register.h"
#include "promo/register.h"
#include "rewards/register.h"

namespace glimmer {

void registerClasses(stage::Library& lib) {
    registerCore(lib);
    registerHub(lib);
    registerGrooming(lib);
    registerCare(lib);
    registerMinigames(lib);
    registerBubbles(lib);
    registerAudio(lib);
    registerPromo(lib);
    registerRewards(lib);
}

std::vector<std::string> warmUpList() {
    // The stable view shows one of six backdrops at random.
    return {"TitleScreen",  "StableView",   "StableMaps@2", "StableMaps@3",     "StableMaps@4",
            "StableMaps@5", "StableMaps@6", "ActivityMap",  "HorseWashing"};
}

}  // namespace glimmer
