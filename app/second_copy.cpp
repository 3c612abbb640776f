#include "app/second_copy.h"

#include <string>
#include <vector>

#include "platform/window.h"
#include "stage/library.h"
#include "stage/render.h"
#include "stage/stage.h"

namespace glimmer {

void showSecondCopy(const std::filesystem::path& assets) {
    stage::Stage stage(stage::StageConfig{.fps = 30, .seed = 1});
    stage::Library library(stage);
    std::vector<std::string> problems;  // other screens' controllers are not bound here
    library.loadDir(assets / "scenes", assets / "art", &problems);
    stage::NodePtr picture = library.create("SecondCopy");
    if (!picture) return;
    stage.root().addChild(picture);
    platform::Window window;
    if (!window.ok()) return;
    stage::Renderer renderer(stage.width(), stage.height());
    int ticks = 0;
    // Long enough to be seen, short enough not to be in the way; closing the window ends it too.
    window.run(stage, renderer, [&] {
        if (++ticks >= 6 * 30) window.requestQuit(0);
    });
}

}  // namespace glimmer
