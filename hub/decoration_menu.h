#pragma once
// The "decoration" chooser, opened from the map: four big doors into the shop's four screens
// (stable, pony, make-up, girl). The doors are screen links; this controller only wires back.
#include "stage/clip.h"

namespace glimmer {

class DecorationMenu : public stage::Clip {
public:
    DecorationMenu();
    void goBack();
};

}  // namespace glimmer
