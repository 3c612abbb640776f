#include "root/window_play.h"

#include "platform/window.h"
#include "root/game.h"
#include "stage/render.h"

namespace glimmer {

int playInWindow(Game& game, platform::Window& window, std::function<void()> afterStep) {
    if (!window.ok()) return 1;
    window.onFullscreenToggled([&game](bool on) { game.rememberFullscreen(on); });
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    game.showThrough(&renderer);
    int code = window.run(game.stage(), renderer, [&] {
        game.tick();
        if (afterStep) afterStep();
        if (game.exitRequested()) window.requestQuit(game.exitCode());
    });
    game.showThrough(nullptr);
    window.onFullscreenToggled({});
    if (window.closedByUser()) game.close();
    return code;
}

}  // namespace glimmer
