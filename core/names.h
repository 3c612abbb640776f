#pragma once
// Node names that carry data: fields joined by '_' ("b_15", "holder_12", "goto_stable_1",
// "quality_2"). The one reader of them.
#include <string_view>

namespace glimmer {

/// Field k of a name split at '_' ("goto_stable_1": 0 "goto", 1 "stable", 2 "1"); "" past the end.
std::string_view nameField(std::string_view name, int k);
/// Field k read as a whole number 0 or more ("holder_12_b", k 1: 12); -1 when it is not one.
int nameNumber(std::string_view name, int k = 1);

}  // namespace glimmer
