// The automation driver: one JSON command per line on stdin, one JSON answer per line on stdout.
//
// Time stands still between commands; only "tick" (and "drag" with ticks) moves the virtual
// clock, so a script with a fixed --seed replays byte for byte. Input commands dispatch their
// events at once (as the next tick would) so their answers can say what was hit.
#include "app/driver.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data.h"
#include "root/game.h"
#include "core/main_class.h"
#include "core/shell.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "stage/content.h"
#include "stage/log.h"
#include "stage/render.h"

namespace glimmer {

namespace {

using json = nlohmann::json;

// Longer lines are answered with an error without being kept in memory.
constexpr std::size_t kMaxLine = 1 << 20;
// Bounds that keep one command from stalling a script for hours.
constexpr long long kMaxTicks = 100000;
// Needed besides the limit on steps × ticks: with "ticks" 0 that product is 0 whatever the step
// count, so this bound alone limits such a drag.
constexpr long long kMaxDragSteps = 10000;
// The device clock starts at a fixed moment so unseeded dates cannot creep into a replay:
// 2024-06-01 09:00:00 UTC.
constexpr double kDefaultUnixMs = 1717232400000.0;

// Thrown by the argument readers below and by commands that refuse a value; handle() turns it into
// an error answer. It does not derive from std::exception, so it needs a catch clause of its own.
struct BadArgument {
    std::string why;
};

/// Reads one line into `out`; false at end of input. `tooLong` tells that the line was cut.
bool readLine(std::FILE* in, std::string& out, bool& tooLong) {
    out.clear();
    tooLong = false;
    int c;
    bool any = false;
    // The loop reads on to the newline even after the buffer is full, so the rest of an overlong
    // line is swallowed here and the next call starts at a real line beginning.
    while ((c = std::getc(in)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (out.size() < kMaxLine) out.push_back(char(c));
        else tooLong = true;
    }
    // Lets scripts with CRLF line ends work; the newline itself was never stored.
    if (!out.empty() && out.back() == '\r') out.pop_back();
    // True for an empty line too, which is then answered as malformed JSON, and for a last line
    // that lacks its newline. False needs end of input before a single byte.
    return any;
}

// The reference points into `cmd`, so it is good for as long as the parsed command lives. A
// missing key throws instead of yielding null, which spares the callers a check.
const json& arg(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end()) throw BadArgument{std::string("missing \"") + name + "\""};
    return *it;
}

std::string stringArg(const json& cmd, const char* name) {
    const json& v = arg(cmd, name);
    if (!v.is_string()) throw BadArgument{std::string("\"") + name + "\" must be a string"};
    return v.get<std::string>();
}

double numberArg(const json& cmd, const char* name) {
    const json& v = arg(cmd, name);
    if (!v.is_number()) throw BadArgument{std::string("\"") + name + "\" must be a number"};
    double d = v.get<double>();
    if (!std::isfinite(d)) throw BadArgument{std::string("\"") + name + "\" must be finite"};
    return d;
}

// The default applies just when the key is absent; a key that is present with null or a string is
// refused. Both bounds are inclusive.
long long countArg(const json& cmd, const char* name, long long lo, long long hi, std::optional<long long> dflt = {}) {
    if (dflt && !cmd.contains(name)) return *dflt;
    const json& v = arg(cmd, name);
    // A float without a fraction counts as whole: 3.0 passes and becomes 3, while 3.5 is refused.
    bool whole = v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                           v.get<double>() == std::floor(v.get<double>()));
    if (!whole) throw BadArgument{std::string("\"") + name + "\" must be a whole number"};
    // The range is checked on the double, before the cast, because converting a value such as 1e30
    // to long long would be undefined.
    double d = v.get<double>();
    if (d < double(lo) || d > double(hi))
        throw BadArgument{std::string("\"") + name + "\" must be " + std::to_string(lo) + ".." + std::to_string(hi)};
    return (long long)d;
}

stage::Point pointArg(const json& cmd, const char* name) {
    const json& v = arg(cmd, name);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw BadArgument{std::string("\"") + name + "\" must be [x, y]"};
    double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) throw BadArgument{std::string("\"") + name + "\" must be finite"};
    return {x, y};
}

// Keeps empty parts, so "a//b" gives "a", "", "b" and an empty string gives one empty part. The
// result therefore has at least one element, and find() can look at parts[0] and reject empty
// names itself.
std::vector<std::string> splitPath(const std::string& p) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = p.find('/', start);
        parts.push_back(p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

class Driver {
public:
    Driver(const GameOptions& opts, const std::filesystem::path& soundsDir, platform::Settings& settings,
           std::FILE* out)
        : audio_(soundsDir.string()),
          clock_(kDefaultUnixMs, [this] { return live_ ? live_->stage().now() : 0.0; }),
          out_(out) {
        // While the game is being built live_ is still null, so a clock read made during
        // construction sees 0 as the virtual time. From the next line on it follows the stage.
        game_.emplace(opts, audio_, links_, clock_, settings);
        live_ = &*game_;
    }

    ~Driver() {
        // The game goes first: its nodes hold channels of the audio and read the clock.
        live_ = nullptr;
        // live_ is cleared before this reset so that a clock read made while the game is torn down
        // gets 0 instead of reaching into a half-destroyed object.
        game_.reset();
    }

    bool start() { return game_->start(); }

    /// Runs until quit, end of input or the game ending by itself; returns the exit code.
    int run(std::FILE* in) {
        std::string line;
        bool tooLong = false;
        // Each line gets its answer before the loop looks at quit or at the game's own end. A
        // command that ends the game thus yields two lines, its answer and then the exit event,
        // whereas "quit" yields its answer alone and returns 0.
        while (readLine(in, line, tooLong)) {
            json answer;
            if (tooLong) answer = error("line longer than 1 MB");
            else answer = handle(line);
            // A failed write means the reader has gone, so the run stops with code 1.
            if (!write(answer)) return 1;
            if (quit_) return 0;
            if (game_->exitRequested()) {
                write(json{{"event", "exit"}, {"code", game_->exitCode()}});
                return game_->exitCode();
            }
        }
        return 0;
    }

    bool write(const json& j) {
        // The compact dump escapes newlines inside strings, so one answer stays one line. The
        // replace handler substitutes bytes that are not valid UTF-8, where the default handler
        // would throw.
        std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
        s += '\n';
        if (std::fwrite(s.data(), 1, s.size(), out_) != s.size()) return false;
        // Flushed per answer, since a script waiting for it before sending its next command would
        // otherwise hang on a full-buffered pipe.
        return std::fflush(out_) == 0;
    }

private:
    static json error(const std::string& why) { return json{{"ok", false}, {"error", why}}; }

    json handle(const std::string& line) {
        // Parsing with exceptions off reports bad input as a discarded value, which is tested
        // first because it is not an object either and would get the less exact message.
        json cmd = json::parse(line, nullptr, false);
        if (cmd.is_discarded()) return error("malformed JSON");
        if (!cmd.is_object()) return error("expected a JSON object");
        auto c = cmd.find("cmd");
        if (c == cmd.end() || !c->is_string()) return error("missing \"cmd\"");
        try {
            return dispatch(c->get<std::string>(), cmd);
        } catch (const BadArgument& b) {
            return error(b.why);
        } catch (const std::exception& e) {
            // Nothing a line says may end the program; a game fault shows up as an answer.
            stage::logError(std::string("driver: command failed: ") + e.what());
            return error(std::string("command failed: ") + e.what());
        }
    }

    json dispatch(const std::string& name, const json& cmd) {
        if (name == "tick") return tick(cmd);
        if (name == "state") return state();
        if (name == "set") return set(cmd);
        if (name == "node") return node(cmd);
        if (name == "tap") return tap(cmd);
        if (name == "pointer") return pointer(cmd);
        if (name == "drag") return drag(cmd);
        if (name == "key") return key(cmd);
        if (name == "lifecycle") return lifecycle(cmd);
        if (name == "clock") return clock(cmd);
        if (name == "sounds") return sounds();
        if (name == "opened") return opened();
        if (name == "screenshot") return screenshot(cmd);
        if (name == "compare") return compare(cmd);
        if (name == "quit") {
            quit_ = true;
            return ok();
        }
        return error("unknown command \"" + name + "\"");
    }

    static json ok() { return json{{"ok", true}}; }

    stage::Stage& stage() { return game_->stage(); }
    stage::Node* outer() { return game_->main(); }

    void addTimeline(json& j) {
        MainClass* m = game_->main();
        // With no main timeline the answer keeps its shape, with frame 0 and an empty label.
        j["frame"] = m ? m->currentFrame() : 0;
        j["label"] = m ? m->currentLabel() : std::string();
    }

    /// Ticks until `n` are done or the game asks to end (the caller then reports the exit).
    void runTicks(long long n) {
        for (long long i = 0; i < n && !game_->exitRequested(); ++i) game_->tick();
    }

    /// A screen just opened takes no press near the touch that opened it for a moment; `tap` and
    /// `drag` press there as a child who looks first would, once it does. Returns the ticks waited.
    long long waitForPresses(stage::Point p) {
        stage().flushInput();
        long long n = 0;
        for (; n < 60 && stage().pressHeldAt(p) && !game_->exitRequested(); ++n) game_->tick();
        return n;
    }

    json tick(const json& cmd) {
        // "n" defaults to 1; 0 is allowed and reports the timeline without moving time. The answer
        // does not say how many ticks ran, and there can be fewer than asked if the game wants to
        // end.
        long long n = countArg(cmd, "n", 0, kMaxTicks, 1);
        runTicks(n);
        json j = ok();
        addTimeline(j);
        return j;
    }

    json state() {
        json j = ok();
        addTimeline(j);
        j["data"] = Data::all();
        j["main"] = json{{"adsDisplayed", Session::adsDisplayed}};
        return j;
    }

    json set(const json& cmd) {
        std::string field = stringArg(cmd, "field");
        const json& value = arg(cmd, "value");
        std::string why;
        // setField judges both the name and the value; its reason goes back to the script word for
        // word.
        if (!Data::setField(field, value, &why)) return error(why);
        return ok();
    }

    /// Resolves a path: names from the outer timeline, or `**/name[/more]` from anywhere.
    stage::Node* find(const std::string& path) {
        stage::Node* n = outer();
        if (!n) return nullptr;
        // The empty path means the outer timeline itself. It must be handled before splitting,
        // which would turn it into one empty name and an error.
        if (path.empty()) return n;
        std::vector<std::string> parts = splitPath(path);
        std::size_t i = 0;
        if (parts[0] == "**") {
            if (parts.size() < 2 || parts[1].empty()) throw BadArgument{"\"**/\" needs a name after it"};
            i = 1;
        }
        for (std::size_t k = i; k < parts.size(); ++k)
            if (parts[k].empty()) throw BadArgument{"empty name in path \"" + path + "\""};
        if (i == 1) {
            n = stage().root().findDescendant(parts[1]);
            i = 2;
        }
        // Stops at the first name that is not found and returns null, so a missing node is a
        // normal result, while a badly formed path throws.
        for (; n && i < parts.size(); ++i) n = n->getChildByName(parts[i]);
        return n;
    }

    /// A node's path in the syntax the commands take (null for the bare stage).
    json pathJson(const stage::Node* n) {
        if (!n || n == &stage().root()) return nullptr;
        std::vector<std::string> parts;
        const stage::Node* m = outer();
        const stage::Node* p = n;
        // Collects names from the node upwards, stopping at the outer timeline or at the topmost
        // node, whose own name is left out. For a button "yes" in "panel" on the outer timeline it
        // gathers "yes", "panel", and the reversed loop below writes "panel/yes". The outer
        // timeline itself gives an empty string.
        for (; p && p != m && p->parent(); p = p->parent()) parts.push_back(p->name());
        std::string s = p == m ? "" : "/";  // outside the outer timeline: from the stage itself
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (it != parts.rbegin()) s += "/";
            s += *it;
        }
        return s;
    }

    // A node counts as shown if it and its whole chain of parents are visible; its own flag says
    // nothing about a hidden parent. Alpha is not considered, and being on the stage is tested
    // separately by node().
    static bool shown(const stage::Node* n) {
        for (; n; n = n->parent())
            if (!n->visible()) return false;
        return true;
    }

    json node(const json& cmd) {
        std::string path = stringArg(cmd, "path");
        stage::Node* n = find(path);
        json j = ok();
        // A missing node is still an "ok" answer with "exists" false, so a script can ask whether
        // something is there without treating it as a failure.
        j["exists"] = n != nullptr;
        if (!n) return j;
        j["name"] = n->name();
        j["visible"] = shown(n) && n->onStage();
        j["x"] = n->x();
        j["y"] = n->y();
        j["scaleX"] = n->scaleX();
        j["scaleY"] = n->scaleY();
        j["rotation"] = n->rotation();
        j["alpha"] = n->alpha();
        // Nodes that are not clips report one frame and no label, so the frame fields are present
        // for every node found.
        if (auto* c = dynamic_cast<stage::Clip*>(n)) {
            j["frame"] = c->currentFrame();
            j["totalFrames"] = c->totalFrames();
            j["label"] = c->currentLabel();
        } else {
            j["frame"] = 1;
            j["totalFrames"] = 1;
            j["label"] = "";
        }
        if (auto* t = dynamic_cast<stage::TextField*>(n)) j["text"] = t->text();
        stage::Rect b = n->bounds();
        j["bounds"] = json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}};
        json kids = json::array();
        for (auto& k : n->children()) kids.push_back(k->name());
        j["children"] = kids;
        return j;
    }

    json tap(const json& cmd) {
        std::string path = stringArg(cmd, "path");
        stage::Node* n = find(path);
        if (!n) return error("no node at \"" + path + "\"");
        stage::Point p = n->bounds().center();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return error("the node has no place on the stage");
        long long waited = waitForPresses(p);
        stage().pointerDown(p.x, p.y);
        stage().flushInput();
        json hit = pathJson(stage().lastDownTarget());
        stage().pointerUp(p.x, p.y);
        stage().flushInput();
        json j = ok();
        j["x"] = p.x;
        j["y"] = p.y;
        j["hit"] = hit;
        j["waited"] = waited;
        return j;
    }

    // Sends one raw pointer event at stage coordinates. "hit" is null when the event lands on the
    // bare stage.
    json pointer(const json& cmd) {
        std::string action = stringArg(cmd, "action");
        double x = numberArg(cmd, "x"), y = numberArg(cmd, "y");
        json hit;
        // For a press the target is read after the dispatch, from what the stage recorded; the
        // other actions ask hitTest beforehand.
        if (action == "down") {
            stage().pointerDown(x, y);
            stage().flushInput();
            hit = pathJson(stage().lastDownTarget());
        } else if (action == "move" || action == "up") {
            // Who receives it is decided before it is dispatched (a click may change the screen).
            stage().flushInput();
            hit = pathJson(stage().hitTest({x, y}));
            if (action == "move") stage().pointerMove(x, y);
            else stage().pointerUp(x, y);
            stage().flushInput();
        } else if (action == "wheel") {
            double notches = numberArg(cmd, "notches");
            // Input that is still queued is dispatched first, so the hit test sees the scene as
            // this event will meet it.
            stage().flushInput();
            hit = pathJson(stage().hitTest({x, y}));
            stage().pointerWheel(x, y, notches);
            stage().flushInput();
        } else {
            throw BadArgument{"\"action\" must be down, move, up or wheel"};
        }
        json j = ok();
        j["hit"] = hit;
        return j;
    }

    json drag(const json& cmd) {
        stage::Point from = pointArg(cmd, "from"), to = pointArg(cmd, "to");
        long long steps = countArg(cmd, "steps", 1, kMaxDragSteps, 10);
        long long ticks = countArg(cmd, "ticks", 0, kMaxTicks, 1);
        if (steps * ticks > kMaxTicks) throw BadArgument{"steps × ticks must be at most " + std::to_string(kMaxTicks)};
        long long waited = waitForPresses(from);
        stage().pointerDown(from.x, from.y);
        stage().flushInput();
        json hit = pathJson(stage().lastDownTarget());
        for (long long i = 1; i <= steps && !game_->exitRequested(); ++i) {
            double t = double(i) / double(steps);
            stage().pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            stage().flushInput();
            runTicks(ticks);
        }
        if (!game_->exitRequested()) {
            stage().pointerUp(to.x, to.y);
            stage().flushInput();
        }
        json j = ok();
        j["hit"] = hit;
        j["waited"] = waited;
        addTimeline(j);
        return j;
    }

    json key(const json& cmd) {
        std::string k = stringArg(cmd, "key");
        stage::KeyCode code;
        if (k == "back") code = stage::KeyCode::Back;
        else if (k == "menu") code = stage::KeyCode::Menu;
        else if (k == "home") code = stage::KeyCode::Home;
        else if (k == "other") code = stage::KeyCode::Other;
        else throw BadArgument{"\"key\" must be back, menu, home or other"};
        stage().key(code);
        stage().flushInput();
        return ok();
    }

    json lifecycle(const json& cmd) {
        std::string e = stringArg(cmd, "event");
        // Checked before the stage is told, since the comparison below would otherwise take a
        // misspelt event for "deactivate".
        if (e != "activate" && e != "deactivate") throw BadArgument{"\"event\" must be activate or deactivate"};
        stage().lifecycle(e == "activate");
        stage().flushInput();
        return ok();
    }

    json clock(const json& cmd) {
        double t = numberArg(cmd, "unix_ms");
        // Bounds the date handed to the clock; 0 is accepted.
        if (t < 0 || t > 1e16) throw BadArgument{"\"unix_ms\" out of range"};
        clock_.set(t);
        return ok();
    }

    json sounds() {
        json played = json::array();
        for (const auto& p : audio_.takePlays()) played.push_back(json{{"name", p.name}, {"volume", p.volume}});
        json music = nullptr;
        if (auto* m = dynamic_cast<shell::MusicPlayer*>(shell::music()))
            music = json{{"track", m->track()}, {"volume", m->trackVolume()}};
        json j = ok();
        j["played"] = played;
        j["music"] = music;
        j["globalVolume"] = audio_.globalVolume();
        return j;
    }

    json opened() {
        const auto& all = links_.opened();
        json urls = json::array();
        // The opener's list keeps growing, so the driver remembers how far it has reported. With 1
        // link already seen and 3 in the list, this answer holds the second and third and the next
        // one starts empty.
        for (std::size_t i = openedSeen_; i < all.size(); ++i) urls.push_back(all[i]);
        openedSeen_ = all.size();
        json j = ok();
        j["urls"] = urls;
        return j;
    }

    json screenshot(const json& cmd) {
        std::string path = stringArg(cmd, "path");
        if (path.empty()) throw BadArgument{"\"path\" must not be empty"};
        // Made on the first screenshot and kept, so runs that never ask for a picture do not pay
        // for a renderer and later shots reuse it.
        if (!renderer_) renderer_.emplace(1280, 800);
        if (!renderer_->render(stage()).savePng(path)) return error("could not write " + path);
        return ok();
    }

    /// The current frame beside a screenshot taken before (by another build, say): how many
    /// pixels differ in some channel by more than `tolerance`, how many differ at all, the largest
    /// difference and the mean one (per channel, 0..255).
    json compare(const json& cmd) {
        std::string path = stringArg(cmd, "path");
        if (path.empty()) throw BadArgument{"\"path\" must not be empty"};
        int tolerance = 0;
        if (auto t = cmd.find("tolerance"); t != cmd.end()) {
            if (!t->is_number_integer() || t->get<int>() < 0 || t->get<int>() > 255)
                throw BadArgument{"\"tolerance\" must be a whole number 0..255"};
            tolerance = t->get<int>();
        }
        stage::Image before = stage::Image::loadPng(path);
        if (before.empty()) return error("could not read " + path);
        if (!renderer_) renderer_.emplace(1280, 800);
        const stage::Image& now = renderer_->render(stage());
        if (before.width != now.width || before.height != now.height) return error(path + " is another size");
        std::size_t differ = 0, changed = 0;
        int worst = 0;
        double sum = 0;
        for (std::size_t i = 0; i < now.pixels.size(); ++i) {
            std::uint32_t a = now.pixels[i], b = before.pixels[i];
            if (a == b) continue;
            ++changed;
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                most = std::max(most, d);
                sum += d;
            }
            worst = std::max(worst, most);
            if (most > tolerance) ++differ;
        }
        return json{{"ok", true}, {"differ", differ}, {"changed", changed}, {"max", worst}, {"mean", sum / (4.0 * double(now.pixels.size()))}};
    }

    // The order of these members matters. Audio, links and clock stand before the game that is
    // handed references to them, and live_ stands before the clock, whose function reads it.
    platform::HeadlessAudio audio_;
    platform::RecordingLinkOpener links_;
    // The clock reads the game's virtual time through this; it asks already while it is made.
    Game* live_ = nullptr;
    platform::SettableClock clock_;
    std::optional<Game> game_;
    std::optional<stage::Renderer> renderer_;
    std::FILE* out_;
    std::size_t openedSeen_ = 0;
    bool quit_ = false;
};

}  // namespace

int runDriver(const GameOptions& opts, const std::filesystem::path& soundsDir, platform::Settings& settings) {
    // Answers get a private copy of stdout; anything else that writes to stdout (a library, a
    // stray print) lands on stderr, so a script only ever reads answers.
    int answerFd = ::dup(STDOUT_FILENO);
    // The stream is opened on the duplicate, so it keeps pointing at the script after descriptor 1
    // is redirected below.
    std::FILE* out = answerFd >= 0 ? ::fdopen(answerFd, "w") : nullptr;
    if (!out) {
        std::fprintf(stderr, "driver: cannot open the answer stream\n");
        return 1;
    }
    // Text already buffered in stdout goes out to its old destination; left until after the
    // redirection, it would come out on stderr.
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // A script that stops reading ends us through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    // Stays 1 when the game cannot start; the script then gets an exit event in place of answers.
    int code = 1;
    {
        // The inner block destroys the driver, which holds the raw stream pointer, before the
        // stream is closed.
        Driver d(opts, soundsDir, settings, out);
        if (!d.start()) {
            stage::logError("driver: the game could not start");
            d.write(json{{"event", "exit"}, {"code", 1}});
        } else {
            code = d.run(stdin);
        }
    }
    std::fclose(out);
    return code;
}

}  // namespace glimmer
