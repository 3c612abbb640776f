#pragma once
// The names of the notices small editor clips send to their controllers (node->notify(name),
// heard with onNotice(name, owner, method)). Sender and listener both use these constants, so a
// misspelt notice is a compile error, not a game that silently waits.
namespace glimmer::notices {

inline constexpr const char* finished = "finished";        // a minigame panel is over
inline constexpr const char* gotSquished = "gotSquished";  // a squish creature's fade ended
inline constexpr const char* pickedUp = "pickedUp";        // a runner pickup was taken
inline constexpr const char* hitObstacle = "hitObstacle";  // the runner hit an obstacle
inline constexpr const char* removeThis = "removeThis";    // a falling or running object left the screen
inline constexpr const char* fireCannon = "fireCannon";    // the bubble cannon shot
inline constexpr const char* gotGood = "gotGood";          // the catcher caught a good thing
inline constexpr const char* gotBad = "gotBad";            // the catcher caught a bad thing
inline constexpr const char* startRun = "start_run";       // the runner's horse ended its intro
inline constexpr const char* gotUp = "gotUp";              // the runner's horse got up again
inline constexpr const char* runMusic = "runMusic";        // to the music node: the run's track
inline constexpr const char* mainMusic = "mainMusic";      // to the music node: the main track again
inline constexpr const char* musicRest = "musicRest";      // to the music node: silent while the pony sleeps
inline constexpr const char* musicBack = "musicBack";      // to the music node: playing again after a rest

}  // namespace glimmer::notices
