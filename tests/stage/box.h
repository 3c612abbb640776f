#pragma once
// A node that "draws" a plain rectangle: enough for hit tests without the renderer.
#include "stage/node.h"

struct Box : stage::Node {
    stage::Rect r;
    explicit Box(stage::Rect rr = {0, 0, 100, 100}) : r(rr) {}
    stage::Rect contentBounds() const override { return r; }
};

inline std::shared_ptr<Box> box(const char* name, double x, double y, double w = 100, double h = 100) {
    auto b = std::make_shared<Box>(stage::Rect{0, 0, w, h});
    b->setName(name);
    b->setPos(x, y);
    return b;
}
