#pragma once
// The game in a desktop window: the window pumps events and presents, the game's own frame step
// runs every tick, exactly as in the headless runner, the driver and the benchmarks.
#include <functional>

namespace platform {
class Window;
}

namespace glimmer {

class Game;

/// Plays `game` in `window` until the game ends it or the family closes the window (then what
/// was won is kept, as the exit panel's Yes keeps it). Returns the program's exit code.
/// `afterStep`, for tests, runs after each frame step.
int playInWindow(Game& game, platform::Window& window, std::function<void()> afterStep = {});

}  // namespace glimmer
