#pragma once
// How a folder makes its classes known to the scene files. bindClass<T>(lib, "T") binds the
// class name the scenes use to T and, where T lists the nodes it looks up (a static contract()
// beside the class), declares them: the content test then names any node the scenes lack.
#include <concepts>
#include <string>
#include <vector>

#include "stage/library.h"

namespace glimmer {

template <class T>
void bindClass(stage::Library& lib, const std::string& className) {
    lib.bind<T>(className);
    if constexpr (requires {
                      { T::contract() } -> std::convertible_to<std::vector<std::string>>;
                  })
        lib.declare(className, T::contract());
}

}  // namespace glimmer
