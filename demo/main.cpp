// glimmer_demo: the runtime's demo scene in a window, or headless to a screenshot.
//
//   glimmer_demo [--still] [--fullscreen] [--size WxH] [--seconds S]
//   glimmer_demo --headless [--frames N] [--shot out.png]
//
// --seconds stops after S seconds and prints the process's CPU use ("NAME VALUE UNIT").
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/window.h"
#include "scene.h"
#include "stage/render.h"
#include "stage/stage.h"

namespace {

// Zero in width, height or seconds means the option was not given.
struct Args {
    bool headless = false, still = false, fullscreen = false;
    int frames = 60;
    int width = 0, height = 0;
    double seconds = 0;
    std::string shot;
};

// Returns false after printing the usage line for an unknown option or one whose value is missing:
// with "--frames" as the last word, value() gives nullptr, the condition fails and the chain falls
// through to the final else.
bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Steps i past the value, so the loop does not read it as an option.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (s == "--headless") a.headless = true;
        else if (s == "--still") a.still = true;
        else if (s == "--fullscreen") a.fullscreen = true;
        else if (s == "--frames" && (v = value())) a.frames = std::atoi(v);
        else if (s == "--seconds" && (v = value())) a.seconds = std::atof(v);
        else if (s == "--shot" && (v = value())) a.shot = v;
        else if (s == "--size" && (v = value()) && std::sscanf(v, "%dx%d", &a.width, &a.height) == 2) {}
        else {
            std::fprintf(stderr, "usage: glimmer_demo [--still] [--fullscreen] [--size WxH] [--seconds S] | --headless [--frames N] [--shot out.png]\n");
            return false;
        }
    }
    return true;
}

// User and system time of the whole process, all threads together: 2.3 s user and 1.5 s system
// give 3.8.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Ticks count from 1 to match scriptedInput, whose last step is at tick 46, so the default 60
// frames play the whole script. Only the final state is rendered.
int headless(const Args& a) {
    stage::Stage s;
    demo::Scene scene(s, !a.still);
    for (int t = 1; t <= a.frames; ++t) {
        scene.scriptedInput(t);
        s.tick();
    }
    stage::Renderer r(s.width(), s.height());
    const stage::Image& img = r.render(s);
    if (!a.shot.empty() && !img.savePng(a.shot)) {
        std::fprintf(stderr, "glimmer_demo: cannot write %s\n", a.shot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Exit code 2 means bad arguments and 1 a window or picture that failed; otherwise the window
// loop's own code is returned.
int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) return 2;
    if (a.headless) return headless(a);

    platform::Window win({.width = a.width, .height = a.height, .fullscreen = a.fullscreen});
    if (!win.ok()) return 1;
    stage::Stage s;
    stage::Renderer r(s.width(), s.height());
    // Declared after the stage it refers to, so it is destroyed first.
    demo::Scene scene(s, !a.still);
    scene.onBack = [&] { win.requestQuit(0); };

    // The time limit becomes a count of ticks: at 30 fps, 2.5 seconds would be 75. -1 means no
    // limit.
    const long long limit = a.seconds > 0 ? (long long)(a.seconds * s.fps()) : -1;
    long long ticks = 0;
    // Both clocks start after the window and scene are made, so setup is not measured.
    double cpu0 = cpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    int rc = win.run(s, r, [&] {
        if (limit >= 0 && ++ticks >= limit) win.requestQuit(0);
    });
    if (a.seconds > 0) {
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        auto st = win.stats();
        const char* what = a.still ? "still" : "animated";
        // Percent of one core: 0.5 s of CPU over 10 s of wall time prints 5.00, and several busy
        // threads can pass 100.
        std::printf("demo_cpu_%s %.2f %%core\n", what, 100.0 * (cpuSeconds() - cpu0) / wall);
        std::printf("demo_ticks_%s %llu ticks\n", what, st.ticks);
        std::printf("demo_frames_%s %llu frames\n", what, st.frames);
        std::printf("demo_tick_rate_%s %.2f Hz\n", what, st.ticks / wall);
    }
    return rc;
}
