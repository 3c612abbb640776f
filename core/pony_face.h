#pragma once
// The pony's portrait in its round medallion (UiPonyFace): the questions, the exit question, the
// runner's panels, the house ad, the cheer. It is the child's own pony, in the outfit the child
// has on it now: dressed as it is made and again as soon as the outfit changes while it shows (the
// exit question lives as long as the game). A portrait of another child's pony (a place's card)
// is given that pony's look and keeps it.
#include <array>
#include <optional>

#include "stage/clip.h"

namespace glimmer {

class PonyFace : public stage::Clip {
public:
    PonyFace();
    /// Shows this look from now on instead of the child's outfit.
    void showLook(const std::array<int, 14>& items);

private:
    void follow();
    void wear(const std::array<int, 14>& items);

    std::optional<std::array<int, 14>> own_;  // a look of its own, given by showLook
    std::array<int, 14> worn_{};
    bool dressed_ = false;
    bool stilled_ = false;  // its pony was stopped here while the portrait was hidden
};

}  // namespace glimmer
