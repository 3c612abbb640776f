// Renders one symbol of the scene files to a PNG, printing every load problem:
//   scene_preview SYMBOL FRAME OUT.png [ASSETS_DIR] [--ticks N]
// FRAME is the frame shown (stopped); with --ticks the symbol plays N ticks from there instead.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stage/content.h"
#include "stage/library.h"
#include "stage/render.h"
#include "stage/stage.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: scene_preview SYMBOL FRAME OUT.png [ASSETS_DIR] [--ticks N]\n");
        return 2;
    }
    std::string symbol = argv[1];
    int frame = std::atoi(argv[2]);
    std::string out = argv[3];
    std::string assets = GLIMMER_ASSETS;
    int ticks = 0;
    for (int i = 4; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ticks" && i + 1 < argc) ticks = std::atoi(argv[++i]);
        else assets = a;
    }
    stage::Stage st;
    stage::Library lib(st);
    std::vector<std::string> errors;
    lib.loadDir(assets + "/scenes", assets + "/art", &errors);
    for (auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    auto node = lib.create(symbol);
    if (!node) {
        std::fprintf(stderr, "error: no symbol '%s'\n", symbol.c_str());
        return 1;
    }
    st.root().addChild(node);
    if (auto* c = dynamic_cast<stage::Clip*>(node.get())) {
        if (frame > 1) {
            if (ticks > 0) c->gotoAndPlay(frame);
            else c->gotoAndStop(frame);
        } else if (ticks == 0) {
            c->stop();
        }
    }
    for (int i = 0; i < ticks; ++i) st.tick();
    stage::Renderer r(st.width(), st.height());
    const stage::Image& img = r.render(st, 0xFFFFFFFF);
    if (!img.savePng(out)) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu load problems\n", out.c_str(), errors.size());
    return errors.empty() ? 0 : 3;
}
