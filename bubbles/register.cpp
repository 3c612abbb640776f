/*
 * Registers the bubble shooter's page class with the stage library as BubblesHost.
 */
#include "bubbles/register.h"

#include "bubbles/bubbles.h"
#include "core/registration.h"

namespace glimmer {

void registerBubbles(stage::Library& lib) { bindClass<bubbles::BubblesHost>(lib, "BubblesHost"); }

}  // namespace glimmer
