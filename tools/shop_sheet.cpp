// Contact sheets of the shop's catalogue: every item of every category worn by the pony, put up
// in the stable or worn by the girl, one row per category, dressed the way the game dresses them.
// Also the category signs of every shop's list, a row per shop, as the lists show them.
//   shop_sheet OUT_DIR [SCALE]      writes OUT_DIR/horse.png, stable.png, girl.png and signs.png
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data.h"
#include "core/dressing.h"
#include "stage/clip.h"
#include "stage/content.h"
#include "stage/library.h"
#include "stage/render.h"
#include "stage/stage.h"

namespace {

struct Sheet {
    const char* file;
    const char* symbol;
    const char* backdrop;  // drawn behind every cell (nullptr: none)
    double x0, y0, w, h;   // the part of the symbol a cell shows, in the symbol's coordinates
};

// The number of items of category n: the frames of the scene's slot.
int itemsOf(stage::Node& scene, int n) {
    auto* holder = dynamic_cast<stage::Clip*>(scene.getChildByName("holder_" + std::to_string(n)));
    return holder ? holder->totalFrames() : 0;
}

bool makeSheet(stage::Stage& st, stage::Library& lib, const Sheet& s, const std::string& out, double scale) {
    st.root().removeChildren();
    auto probe = lib.create(s.symbol);
    if (!probe) return false;
    std::vector<int> counts;
    int cols = 0;
    for (int n = 1; n <= 13; ++n) {
        int c = itemsOf(*probe, n);
        if (!c) break;
        counts.push_back(c);
        cols = std::max(cols, c);
    }
    int rows = int(counts.size());
    double cellW = 1280.0 / cols, cellH = 800.0 / rows;
    double k = std::min(cellW / s.w, cellH / s.h) * 0.94;
    for (int r = 0; r < rows; ++r) {
        for (int item = 1; item <= counts[std::size_t(r)]; ++item) {
            double cx = cellW * (item - 1) + (cellW - s.w * k) / 2, cy = cellH * r + (cellH - s.h * k) / 2;
            if (s.backdrop) {
                if (auto back = lib.create(s.backdrop)) {
                    back->setX(cx - s.x0 * k);
                    back->setY(cy - s.y0 * k);
                    back->setScale(k);
                    if (auto* c = dynamic_cast<stage::Clip*>(back.get())) c->gotoAndStop(1);
                    st.root().addChild(back);
                }
            }
            auto cell = lib.create(s.symbol);
            std::array<int, 14> looks;
            looks.fill(1);
            looks[std::size_t(r + 1)] = item;
            glimmer::dress(cell.get(), looks);
            if (auto* c = dynamic_cast<stage::Clip*>(cell.get())) c->gotoAndStop(1);
            cell->setX(cx - s.x0 * k);
            cell->setY(cy - s.y0 * k);
            cell->setScale(k);
            st.root().addChild(cell);
        }
    }
    stage::Renderer ren(st.width(), st.height());
    ren.setOutput(int(1280 * scale), int(800 * scale), scale);
    const stage::Image& img = ren.render(st, 0xFFFFFFFF);
    bool ok = img.savePng(out);
    std::printf("%s: %d categories, %d columns%s\n", out.c_str(), rows, cols, ok ? "" : " (not written)");
    return ok;
}

// Every shop's category signs, a row per shop, in the order of its list.
bool makeSignSheet(stage::Stage& st, stage::Library& lib, const std::string& out, double scale) {
    st.root().removeChildren();
    const char* lists[] = {"ShopCatsHorse", "ShopCatsMakeup", "ShopCatsGirl", "ShopCatsStable"};
    int row = 0;
    for (const char* name : lists) {
        auto list = lib.create(name);
        if (!list) return false;
        int col = 0;
        for (const auto& c : list->children()) {
            if (c->name().rfind("cat_", 0) != 0) continue;
            std::string sign = "ShopCat" + std::string(name).substr(8) + "_" + c->name().substr(4);
            if (sign.rfind("ShopCatMakeup_", 0) == 0) sign = "ShopCatHorse_" + c->name().substr(4);
            auto b = lib.create(sign);
            if (!b) return false;
            b->setPos(70 + 125.0 * col++, 70 + 130.0 * row);
            st.root().addChild(b);
        }
        ++row;
    }
    stage::Renderer ren(st.width(), st.height());
    ren.setOutput(int(1280 * scale), int(800 * scale), scale);
    bool ok = ren.render(st, 0xFFC98B55).savePng(out);
    std::printf("%s: the signs of %d lists%s\n", out.c_str(), row, ok ? "" : " (not written)");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: shop_sheet OUT_DIR [SCALE]\n");
        return 2;
    }
    std::string dir = argv[1];
    double scale = argc > 2 ? std::atof(argv[2]) : 3;
    stage::Stage st;
    stage::Library lib(st);
    std::vector<std::string> errors;
    lib.loadDir(std::string(GLIMMER_ASSETS) + "/scenes", std::string(GLIMMER_ASSETS) + "/art", &errors);
    for (auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    const Sheet sheets[] = {
        // the pony stands on its (0,0): the cell shows it from the wings' tips to the hooves
        {"horse.png", "Horse", nullptr, -270, -510, 580, 540},
        {"stable.png", "Stable", "StableMaps", 0, 0, 1280, 800},
        {"girl.png", "Girl", nullptr, -200, -630, 400, 650},
    };
    bool ok = errors.empty();
    for (const Sheet& s : sheets) ok = makeSheet(st, lib, s, dir + "/" + s.file, scale) && ok;
    ok = makeSignSheet(st, lib, dir + "/signs.png", scale) && ok;
    return ok ? 0 : 1;
}
