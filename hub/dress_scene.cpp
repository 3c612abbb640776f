/*
 * Turns one row of the decoration state into frames on a scene's slot clips, taking each slot's
 * category from its name.
 */
#include "hub/dress_scene.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/data.h"
#include "stage/clip.h"

namespace glimmer {

// Only the text after the first underscore is parsed, and parsing stops at the first non-digit.
// "my_holder_2" therefore gives -1, as "holder_2" does not start with a number; a number too big
// for int gives -1 too.
int slotNumber(std::string_view name) {
    auto first = name.find('_');
    if (first == std::string_view::npos) return -1;
    std::string_view rest = name.substr(first + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    return ec == std::errc() && end != rest.data() ? n : -1;
}

void dressScene(stage::Node* scene, int row) {
    if (!scene || row < 0 || row >= int(Data::DECO_ARRAY.size())) return;
    const auto& items = Data::DECO_ARRAY[row];
    // The slots are looked up first: showing a frame must not disturb the walk over the children.
    std::vector<stage::Clip*> holders;
    for (const auto& c : scene->children())
        if (c->name().find("holder") != std::string::npos)
            if (auto* clip = dynamic_cast<stage::Clip*>(c.get())) holders.push_back(clip);
    for (stage::Clip* holder : holders) {
        int n = slotNumber(holder->name());
        // Also drops the -1 of a name without a number.
        if (n < 0 || n >= int(items.size())) continue;
        int item = items[n];
        holder->gotoAndStop(item);
        // Companions are looked up on the scene, beside the holder, not inside it.
        for (int k = 1; k <= 3; ++k)
            if (auto* extra = dynamic_cast<stage::Clip*>(
                    scene->getChildByName("extra_" + std::to_string(n) + "_" + std::to_string(k))))
                extra->gotoAndStop(item);
    }
}

}  // namespace glimmer
