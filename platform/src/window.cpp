// The SDL window, its software presentation and the fixed-step loop.
#include "platform/window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "stage/log.h"
#include "stage/render.h"
#include "stage/stage.h"

namespace platform {

Letterbox computeLetterbox(int winW, int winH, int drawW, int drawH, int stageW, int stageH) {
    Letterbox lb;
    if (drawW <= 0 || drawH <= 0 || stageW <= 0 || stageH <= 0) return lb;
    if (winW > 0 && winH > 0) {
        lb.pixelsPerPointX = double(drawW) / winW;
        lb.pixelsPerPointY = double(drawH) / winH;
    }
    lb.scale = std::min(double(drawW) / stageW, double(drawH) / stageH);
    lb.w = std::min(drawW, int(std::lround(stageW * lb.scale)));
    lb.h = std::min(drawH, int(std::lround(stageH * lb.scale)));
    lb.x = (drawW - lb.w) / 2;
    lb.y = (drawH - lb.h) / 2;
    return lb;
}

stage::Point windowToStage(const Letterbox& lb, double winX, double winY) {
    return {(winX * lb.pixelsPerPointX - lb.x) / lb.scale, (winY * lb.pixelsPerPointY - lb.y) / lb.scale};
}

namespace {

stage::KeyCode keyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return stage::KeyCode::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION: return stage::KeyCode::Menu;
        case SDLK_AC_HOME: return stage::KeyCode::Home;
        default: return stage::KeyCode::Other;
    }
}

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// Seconds since this process was started (negative when the system does not say).
double sinceStart() {
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    timespec now{};
    if (close == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    std::istringstream rest(stat.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20 && rest >> field; ++i) {
    }  // the start time is the 20th field after the name
    long hz = sysconf(_SC_CLK_TCK);
    if (!rest || hz <= 0) return -1;
    return double(now.tv_sec) + now.tv_nsec / 1e9 - std::stod(field) / double(hz);
}

}  // namespace

struct Window::Impl {
    WindowConfig cfg;
    bool videoInit = false;
    SDL_Window* win = nullptr;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    enum class Cursor { Unset, Arrow, Hand, Hidden } cursor = Cursor::Unset;

    std::atomic<bool> quit{false};
    std::atomic<int> exitCode{0};
    bool closed = false;  // the last run ended by the window being closed
    bool sawEvent = false;  // an event arrived since the last pass (ends a rest)
    bool active = true;
    bool needPresent = true;   // the window needs repainting (expose, resize, new frame)
    bool barsDirty = true;     // the bars need filling (new layout or lost surface)
    bool staleFrame = false;   // the stage changed while we were not drawing, or the size did
    Letterbox lb;
    int drawW = 0, drawH = 0;  // the framebuffer size lb was made for
    std::function<void(bool)> onToggled;
    int stageW = 1280, stageH = 800;
    const stage::Image* frame = nullptr;  // what the window shows (the renderer's framebuffer)
    int outW = 0, outH = 0;               // the size the renderer draws at
    // Drawing straight into the window's framebuffer (a 32-bit one): no second copy of the frame
    // in memory and none to blit. `direct` is the surface drawn into, null when not (yet) set.
    SDL_Surface* direct = nullptr;
    bool retarget = true;  // the surface or the layout changed: point the renderer at it again
    std::vector<SDL_Rect> damaged;        // parts of the frame drawn again since the last present
    bool wholeFrame = true;               // the whole frame was drawn again

    // One pointer: the mouse, or the first finger down.
    bool mouseDown = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    std::optional<stage::Point> pendingMove;
    Stats stats;

    ~Impl();
    bool open();
    bool isFullscreen() const {
        return win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    void setFullscreen(bool on) {
        if (!win || on == isFullscreen()) return;
        if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            stage::logOnce(std::string("window: cannot switch fullscreen (") + SDL_GetError() + ")");
        relayout();
    }
    void relayout();
    void fillBars(SDL_Surface* ws);
    bool useDirect(stage::Renderer& r);
    void draw(stage::Stage& s, stage::Renderer& r);
    void present();
    void setActive(stage::Stage& s, bool a);
    void updateCursor(const stage::Stage& s);
    void handle(const SDL_Event& e, stage::Stage& s);
    void flushMove(stage::Stage& s) {
        if (pendingMove) s.pointerMove(pendingMove->x, pendingMove->y);
        pendingMove.reset();
    }
    stage::Point fromWindow(double x, double y) const { return windowToStage(lb, x, y); }
    stage::Point fromFinger(const SDL_TouchFingerEvent& f) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(win, &w, &h);
        return fromWindow(double(f.x) * w, double(f.y) * h);
    }
};

Window::Impl::~Impl() {
    if (arrow) SDL_FreeCursor(arrow);
    if (hand) SDL_FreeCursor(hand);
    if (win) SDL_DestroyWindow(win);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Impl::open() {
    // Software presentation only: the window's own framebuffer, never an OpenGL path behind our
    // back. (SDL2 picks X11 before Wayland, whose SDL2 back end has no native framebuffer.)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Losing focus in fullscreen must not minimise (that would pause the game on every alt-tab).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Touch arrives as finger events; mouse events are never turned into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, cfg.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        stage::logError(std::string("window: no display (") + SDL_GetError() + ")");
        return false;
    }
    videoInit = true;

    int w = cfg.width, h = cfg.height;
    if (w <= 0 || h <= 0) {
        // The stage's own size if it fits the screen, else the largest stage-shaped size that does.
        w = stageW, h = stageH;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            double k = std::min({1.0, 0.92 * usable.w / w, 0.92 * usable.h / h});
            w = int(w * k), h = int(h * k);
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        stage::logError(std::string("window: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    SDL_SetWindowMinimumSize(win, 320, 200);
    if (!SDL_GetWindowSurface(win)) {
        stage::logError(std::string("window: no window framebuffer (") + SDL_GetError() + ")");
        return false;
    }
    arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    // No text entry in this game: keep the input method out of the way.
    SDL_StopTextInput();
    SDL_ShowWindow(win);
    return true;
}

void Window::Impl::relayout() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    // The framebuffer is the drawable: its size is in real pixels, the window's in points.
    SDL_Surface* surf = SDL_GetWindowSurface(win);
    int dw = surf ? surf->w : ww, dh = surf ? surf->h : wh;
    drawW = dw;
    drawH = dh;
    Letterbox next = computeLetterbox(ww, wh, dw, dh, stageW, stageH);
    if (next.w != lb.w || next.h != lb.h) staleFrame = true;  // redraw at the new scale
    if (direct) staleFrame = true;  // a new surface holds nothing of the old picture
    lb = next;
    retarget = barsDirty = needPresent = true;
}

void Window::Impl::fillBars(SDL_Surface* ws) {
    std::uint32_t c = cfg.barColor;
    Uint32 color = SDL_MapRGB(ws->format, Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
    // Only around the picture, which a direct surface keeps from frame to frame.
    SDL_Rect bars[4] = {{0, 0, ws->w, lb.y},
                        {0, lb.y + lb.h, ws->w, ws->h - lb.y - lb.h},
                        {0, lb.y, lb.x, lb.h},
                        {lb.x + lb.w, lb.y, ws->w - lb.x - lb.w, lb.h}};
    for (auto& b : bars)
        if (b.w > 0 && b.h > 0) SDL_FillRect(ws, &b, color);
}

// The window's own 32-bit framebuffer takes the renderer's drawing as is (our words are
// 0xAARRGGBB and opaque: XRGB8888 or ARGB8888 alike); any other kind gets a copy blitted.
bool Window::Impl::useDirect(stage::Renderer& r) {
    if (!retarget) return direct != nullptr;
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    bool fits = ws && !SDL_MUSTLOCK(ws) && ws->pixels && ws->format->BytesPerPixel == 4 &&
                (ws->format->format == SDL_PIXELFORMAT_RGB888 || ws->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                lb.x >= 0 && lb.y >= 0 && lb.x + lb.w <= ws->w && lb.y + lb.h <= ws->h;
    if (fits) {
        auto* px = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(ws->pixels) +
                                                    std::ptrdiff_t(lb.y) * ws->pitch + std::ptrdiff_t(lb.x) * 4);
        fits = r.setOutputPixels(px, lb.w, lb.h, ws->pitch, lb.scale);
    }
    if (!fits && direct) {
        outW = outH = 0;  // back to a framebuffer of the renderer's own
        stage::logOnce("window: drawing into a copy of the frame");
    }
    direct = fits ? ws : nullptr;
    if (direct) {
        outW = lb.w;
        outH = lb.h;
        fillBars(ws);
        barsDirty = false;
        wholeFrame = true;
    }
    retarget = false;
    return direct != nullptr;
}

// Drawn at the window's scale, the stage stays sharp at any size (and on HiDPI screens); scaling
// a stage-sized picture would blur it and cost a full-screen filter per frame besides. The
// renderer draws again only what changed, and only that is copied to the window.
void Window::Impl::draw(stage::Stage& s, stage::Renderer& r) {
    if (lb.w <= 0 || lb.h <= 0) return;
    if (!useDirect(r) && (lb.w != outW || lb.h != outH)) {
        r.setOutput(lb.w, lb.h, lb.scale);
        outW = lb.w;
        outH = lb.h;
    }
    frame = &r.render(s, cfg.stageColor);
    if (r.changedAll()) {
        wholeFrame = true;
    } else {
        for (auto& c : r.changed()) {
            SDL_Rect rr{int(c.x), int(c.y), int(c.w), int(c.h)};
            if (rr.w > 0 && rr.h > 0) damaged.push_back(rr);
        }
    }
    ++stats.frames;
    if (wholeFrame || !damaged.empty()) needPresent = true;
}

void Window::Impl::present() {
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    if (ws && (ws->w != drawW || ws->h != drawH)) {
        // The framebuffer changed size without a size event yet (full screen switches do that):
        // a layout made for the old size would crop the picture or leave part of it unpainted.
        relayout();
        ws = SDL_GetWindowSurface(win);
    }
    if (!ws) {
        stage::logOnce(std::string("window: lost the window framebuffer (") + SDL_GetError() + ")");
        return;
    }
    SDL_Rect dst{lb.x, lb.y, lb.w, lb.h};
    bool whole = barsDirty || !frame || wholeFrame;
    if (direct && ws != direct) retarget = staleFrame = true;
    if (direct && retarget) return;  // the next frame draws into the new surface
    if (barsDirty) {
        fillBars(ws);
        barsDirty = false;
    }
    std::vector<SDL_Rect> shown;
    if (direct) {
        for (auto r : damaged) shown.push_back({lb.x + r.x, lb.y + r.y, r.w, r.h});
    } else if (frame && !frame->empty() && lb.w > 0) {
        // Our pixels are 0xAARRGGBB words and opaque, so they are the window's XRGB8888 as is.
        Uint32 fmt = ws->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame->pixels.data()),
                                                              frame->width, frame->height, 32, frame->width * 4, fmt);
        if (src) {
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            bool sameSize = frame->width == lb.w && frame->height == lb.h;
            if (!sameSize) {
                whole = true;
                if (fmt == ws->format->format) SDL_SoftStretchLinear(src, nullptr, ws, &dst);  // until redrawn
                else SDL_BlitScaled(src, nullptr, ws, &dst);
            } else if (whole) {
                SDL_BlitSurface(src, nullptr, ws, &dst);
            } else {
                for (auto r : damaged) {
                    SDL_Rect to{lb.x + r.x, lb.y + r.y, r.w, r.h};
                    SDL_BlitSurface(src, &r, ws, &to);
                    shown.push_back(to);
                }
            }
            SDL_FreeSurface(src);
        }
    }
    if (whole) SDL_UpdateWindowSurface(win);
    else if (!shown.empty()) SDL_UpdateWindowSurfaceRects(win, shown.data(), int(shown.size()));
    if (stats.presents == 0) {
        double at = sinceStart();
        if (at >= 0) {
            char line[96];
            std::snprintf(line, sizeof line, "window: first picture on screen %.2f s after the start", at);
            stage::logInfo(line);
        }
    }
    damaged.clear();
    wholeFrame = false;
    ++stats.presents;
    needPresent = false;
}

void Window::Impl::setActive(stage::Stage& s, bool a) {
    if (a == active) return;
    active = a;
    s.lifecycle(a);
    if (a) barsDirty = needPresent = staleFrame = true;  // the window may have lost what it showed
}

void Window::Impl::updateCursor(const stage::Stage& s) {
    Cursor want = s.systemPointerHidden() ? Cursor::Hidden : s.handCursor() ? Cursor::Hand : Cursor::Arrow;
    if (want == cursor) return;
    if (want == Cursor::Hidden) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        if (cursor == Cursor::Hidden || cursor == Cursor::Unset) SDL_ShowCursor(SDL_ENABLE);
        SDL_SetCursor(want == Cursor::Hand ? hand : arrow);
    }
    cursor = want;
}

void Window::Impl::handle(const SDL_Event& e, stage::Stage& s) {
    sawEvent = true;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: relayout(); break;
                case SDL_WINDOWEVENT_EXPOSED: barsDirty = needPresent = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: setActive(s, false); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: setActive(s, true); break;
                default: break;  // focus gained/lost: the game keeps running
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: setActive(s, false); break;
        case SDL_APP_DIDENTERFOREGROUND: setActive(s, true); break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                setFullscreen(!isFullscreen());
                if (onToggled) onToggled(isFullscreen());
                break;
            }
            s.key(keyFor(e.key.keysym.sym), int(e.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) break;
            pendingMove = fromWindow(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown || mouseDown) break;
            flushMove(s);
            mouseDown = true;
            {
                auto p = fromWindow(e.button.x, e.button.y);
                s.pointerDown(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            flushMove(s);
            mouseDown = false;
            {
                auto p = fromWindow(e.button.x, e.button.y);
                s.pointerUp(p.x, p.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            flushMove(s);
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            auto p = fromWindow(mx, my);
            // SDL counts away from the user as positive; pages count towards their end.
            double notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : double(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            s.pointerWheel(p.x, p.y, -notches);
            break;
        }
        case SDL_FINGERDOWN:
            if (fingerDown || mouseDown) break;
            flushMove(s);
            fingerDown = true;
            finger = e.tfinger.fingerId;
            {
                auto p = fromFinger(e.tfinger);
                s.pointerDown(p.x, p.y);
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger) pendingMove = fromFinger(e.tfinger);
            break;
        case SDL_FINGERUP:
            if (!fingerDown || e.tfinger.fingerId != finger) break;
            flushMove(s);
            fingerDown = false;
            {
                auto p = fromFinger(e.tfinger);
                s.pointerUp(p.x, p.y);
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------

Window::Window(WindowConfig cfg) : impl_(std::make_unique<Impl>()) {
    impl_->cfg = cfg;
    if (!impl_->open()) {
        // Keep nothing half-made: ok() is false and run() returns at once.
        impl_ = std::make_unique<Impl>();
        impl_->cfg = std::move(cfg);
    }
}

Window::~Window() = default;

bool Window::ok() const { return impl_->win != nullptr; }

void Window::requestQuit(int code) {
    impl_->exitCode = code;
    impl_->quit = true;
}

bool Window::closedByUser() const { return impl_->closed; }

bool Window::fullscreen() const { return impl_->isFullscreen(); }
void Window::setFullscreen(bool on) { impl_->setFullscreen(on); }

Window::Stats Window::stats() const { return impl_->stats; }

void Window::onFullscreenToggled(std::function<void(bool)> fn) { impl_->onToggled = std::move(fn); }

Window::Layout Window::layout() const {
    Layout l{impl_->lb, 0, 0};
    if (impl_->win)
        if (SDL_Surface* s = SDL_GetWindowSurface(impl_->win)) l.surfaceW = s->w, l.surfaceH = s->h;
    return l;
}

int Window::run(stage::Stage& s, stage::Renderer& renderer, std::function<void()> frameStep) {
    if (!ok()) return 1;
    Impl& m = *impl_;
    m.stageW = s.width();
    m.stageH = s.height();
    m.closed = false;
    m.relayout();

    double last = seconds();
    double acc = 1.0 / std::max(1, s.fps());  // the first tick runs at once
    // How smoothly it runs, said once a second in the debug log (GLIMMER_LOG=debug): the passes
    // that ran steps, what was drawn and presented, and the longest wait between two such passes
    // (a frame that took too long shows as a wait well over a tick).
    struct Pace {
        double since = 0, lastPass = 0, longest = 0;
        int passes = 0, over = 0;
        unsigned long long frames = 0, presents = 0, ticks = 0;
    } pace;
    pace.since = last;
    const bool paced = stage::logLevelEnabled(stage::LogLevel::Debug);
    int still = 0;        // ticks in a row that drew nothing and had no event
    bool rested = false;  // the last wait was a rest's (its length is no stall)
    while (!m.quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) m.handle(e, s);
        if (m.quit) break;
        const double step = 1.0 / std::max(1, s.fps());
        if (!m.active) {
            // Minimised or hidden: the game stands still and costs nothing until it is back.
            if (SDL_WaitEventTimeout(&e, 250)) m.handle(e, s);
            ++m.stats.pausedWakeups;
            last = seconds();
            acc = 0;
            pace.lastPass = 0;
            continue;
        }

        double t = seconds();
        acc += t - last;
        last = t;
        int ran = 0;
        while (acc >= step && ran < kMaxCatchUp && !m.quit) {
            m.flushMove(s);
            if (frameStep) frameStep();
            acc -= step;
            ++ran;
            ++m.stats.ticks;
        }
        if (acc >= step) {
            // A stall (debugger, suspend, slow disk): drop the backlog rather than fast-forward.
            m.stats.dropped += (unsigned long long)(acc / step);
            acc = std::fmod(acc, step);
        }
        if (ran > 0) {
            bool changed = s.takeDirty() || m.staleFrame || renderer.settling();
            if (changed) {
                m.draw(s, renderer);
                m.staleFrame = false;
            }
            m.updateCursor(s);
            still = changed || m.sawEvent ? 0 : still + ran;
            m.sawEvent = false;
        }
        if (m.needPresent) m.present();
        if (paced) {
            if (ran > 0) {
                if (pace.lastPass > 0 && !rested) {
                    pace.longest = std::max(pace.longest, t - pace.lastPass);
                    pace.over += t - pace.lastPass > 0.05;
                }
                pace.lastPass = t;
                ++pace.passes;
            }
            if (t - pace.since >= 1) {
                char line[200];
                std::snprintf(line, sizeof line,
                              "window: pace: %llu steps, %llu drawn, %llu presented, longest wait %.0f ms, %d over 50 ms",
                              m.stats.ticks - pace.ticks, m.stats.frames - pace.frames, m.stats.presents - pace.presents,
                              pace.longest * 1000, pace.over);
                stage::log(stage::LogLevel::Debug, line);
                pace = {t, pace.lastPass, 0, 0, 0, m.stats.frames, m.stats.presents, m.stats.ticks};
            }
        }

        // Sleep to the next tick. Input waits for the tick anyway, so nothing is gained by waking
        // earlier; rounding up avoids a second wake-up a fraction of a millisecond short.
        double wait = step - acc;
        rested = false;
        if (still >= kRestTicks && !m.needPresent && !m.quit) {
            // At rest: until an event comes or a few ticks are due (they then run together).
            wait += (kRestBatch - 1) * step;
            rested = true;
            if (SDL_WaitEventTimeout(&e, int(std::ceil(wait * 1000.0)))) {
                m.handle(e, s);
                still = 0;
            } else {
                ++m.stats.restingWaits;
            }
        } else if (wait > 0) {
            SDL_Delay(Uint32(std::ceil(wait * 1000.0)));
        }
    }
    m.frame = nullptr;  // the renderer may not outlive this call
    if (m.direct) {
        // Nor may it keep drawing into this window's pixels after it.
        renderer.setOutput(std::max(1, m.lb.w), std::max(1, m.lb.h), m.lb.scale);
        m.direct = nullptr;
    }
    m.outW = m.outH = 0;
    // The quit request is used up: a later run() runs until the next one.
    m.quit = false;
    return m.exitCode.exchange(0);
}

}  // namespace platform
