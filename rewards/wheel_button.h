#pragma once
#include "core/buttons.h"

namespace glimmer {

/// Shows the lucky wheel (with the button sound).
class WheelButton : public TapButton {
public:
    void tapped() override;
};

}  // namespace glimmer
