#include "core/dressing.h"

#include <string>
#include <vector>

#include "core/names.h"
#include "stage/clip.h"

namespace glimmer {

void dress(stage::Node* scene, const std::array<int, 14>& items, SlotRange slots) {
    if (!scene) return;
    // The slots are looked up first: showing a frame must not disturb the walk over the children.
    std::vector<stage::Clip*> holders;
    for (const auto& c : scene->children())
        if (nameField(c->name(), 0) == "holder")
            if (auto* clip = dynamic_cast<stage::Clip*>(c.get())) holders.push_back(clip);
    for (stage::Clip* holder : holders) {
        int n = nameNumber(holder->name());
        if (n < slots.first || n > slots.last || n >= int(items.size())) continue;
        int item = items[std::size_t(n)];
        holder->gotoAndStop(item);
        for (int k = 1; k <= 3; ++k)
            if (auto* extra = dynamic_cast<stage::Clip*>(
                    scene->getChildByName("extra_" + std::to_string(n) + "_" + std::to_string(k))))
                extra->gotoAndStop(item);
    }
}

}  // namespace glimmer
