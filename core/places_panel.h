#pragma once
// The card of the children's places in the family settings (behind the gate): the four places
// side by side, each the face of its pony with its rosette, or a free stall whose plus adds a
// place. The minus on a place asks once more (its pony, a big minus, yes or no) before the place
// goes; the last place has none. Taking away the place in play ends on the title, where the
// children choose again.
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class PlacesPanel : public stage::Clip {
public:
    PlacesPanel();
    static std::vector<std::string> contract();

    /// Shows the card (it grows in), drawn from the places as they are now.
    void open();
    void close();
    void addPlace(stage::Event& e);
    void askRemove(stage::Event& e);
    void confirmRemove();
    void keepPlace();
    /// The place the question is about (0 when none is asked).
    int asking() const { return asking_; }

private:
    void draw();
    int asking_ = 0;
};

}  // namespace glimmer
