#pragma once
// The "decoration" chooser, opened from the map: four big doors into the shop's four screens
// (stable, pony, make-up, girl). The doors are screen links; this controller only wires back.
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class DecorationMenu : public Screen {
public:
    DecorationMenu();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void frameBuilt() override;
    void goBack();
};

}  // namespace glimmer
