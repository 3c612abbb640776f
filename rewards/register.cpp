/*
 * Registers three classes with the scene library under their own names; registerClasses() calls it
 * before any scene is loaded.
 */
#include "rewards/register.h"

#include "core/registration.h"
#include "rewards/daily_reward.h"
#include "rewards/lucky_wheel.h"
#include "rewards/wheel_button.h"

namespace glimmer {

void registerRewards(stage::Library& lib) {
    bindClass<DailyReward>(lib, "DailyReward");
    bindClass<LuckyWheel>(lib, "LuckyWheel");
    bindClass<WheelButton>(lib, "WheelButton");
}

}  // namespace glimmer
