/*
 * Handles a tap without keeping state: Data plays the sound, the shell shows the panel.
 */
#include "rewards/wheel_button.h"

#include "core/data.h"
#include "core/shell.h"

namespace glimmer {

void WheelButton::tapped() {
    Data::playButtonSound();
    shell::showPanel(shell::Panel::LuckyWheel, true);
}

}  // namespace glimmer
