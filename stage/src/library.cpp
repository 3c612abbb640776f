/*
 * Reads scene files into symbols, each with a timeline of child definitions, and builds live nodes
 * from them on request. parse turns each XML instance into child definitions whose make closure
 * creates the node later. Uses of other symbols are collected in refs_ and checked by link once
 * the files are in. create looks a symbol up by name, and the closures of nested uses come back to
 * create. Problems are gathered as located messages instead of stopping the load. deferArt_ and
 * translate_ are read during parsing, so they must be set beforehand.
 */
#include "stage/library.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "stage/content.h"
#include "stage/log.h"
#include "stage/stage.h"
#include "stage/tween.h"

namespace stage {

namespace fs = std::filesystem;

namespace {

// Sets ok to false only when the file cannot be opened; an empty file is a success with an empty
// string.
std::string readFile(const fs::path& p, bool* ok) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        *ok = false;
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    *ok = true;
    return ss.str();
}

// Names the place of a problem and leaves out the parts that are unset, as in "a.xml: symbol
// 'door', frame 3, node 'knob': ...". file is a reference, so a Where must not outlive the label
// it was built from.
struct Where {
    const std::string& file;
    std::string symbol;
    int frame = 0;
    std::string node;
    std::string str(const std::string& msg) const {
        std::string s = file;
        if (!symbol.empty()) s += ": symbol '" + symbol + "'";
        if (frame > 0) s += ", frame " + std::to_string(frame);
        if (!node.empty()) s += ", node '" + node + "'";
        return s + ": " + msg;
    }
};

// Takes the whole string or nothing, independent of locale: "1.5" passes, while "1.5px", " 2",
// "+3" and "inf" fail. out may be written even on failure, so read it only after true.
bool parseNumber(const char* s, double& out) {
    if (!s || !*s) return false;
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool parseEase(const std::string& s, Ease& e) {
    static const std::map<std::string, Ease> names = {
        {"linear", Ease::Linear},       {"quadOut", Ease::QuadOut},       {"cubicOut", Ease::CubicOut},
        {"quintOut", Ease::QuintOut},   {"quadIn", Ease::QuadIn},         {"cubicIn", Ease::CubicIn},
        {"quintIn", Ease::QuintIn},     {"quadInOut", Ease::QuadInOut},   {"cubicInOut", Ease::CubicInOut},
        {"quintInOut", Ease::QuintInOut}, {"backOut", Ease::BackOut},     {"backIn", Ease::BackIn},
        {"backInOut", Ease::BackInOut}, {"sineInOut", Ease::SineInOut}};
    auto it = names.find(s);
    if (it == names.end()) return false;
    e = it->second;
    return true;
}

bool parseBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}

/// Attribute reader that records every problem with its location.
struct Attrs {
    pugi::xml_node n;
    const Where& w;
    std::vector<std::string>& errs;
    std::set<std::string> allowed;

    // Reports each attribute outside allowed. The callers go on reading the element whatever this
    // returns; the recorded error is what makes the file fail.
    bool checkKnown() {
        bool ok = true;
        for (auto a : n.attributes()) {
            if (!allowed.count(a.name())) {
                errs.push_back(w.str(std::string("unknown attribute '") + a.name() + "' on <" + n.name() + ">"));
                ok = false;
            }
        }
        return ok;
    }
    bool has(const char* k) const { return bool(n.attribute(k)); }
    std::string str(const char* k, const std::string& def = {}) const {
        auto a = n.attribute(k);
        return a ? std::string(a.value()) : def;
    }
    // A missing attribute gives def silently; a bad one gives def and an error, so parsing can go
    // on and find further problems. The readers below follow the same scheme.
    double num(const char* k, double def) {
        auto a = n.attribute(k);
        if (!a) return def;
        double v;
        if (!parseNumber(a.value(), v)) {
            errs.push_back(w.str(std::string("attribute '") + k + "' is not a number: '" + a.value() + "'"));
            return def;
        }
        return v;
    }
    // Reads through num, so "2.0" counts as whole, and text that is no number yields one error, as
    // a whole def then passes the check in its place.
    int integer(const char* k, int def) {
        double v = num(k, def);
        if (v != std::floor(v)) {
            errs.push_back(w.str(std::string("attribute '") + k + "' must be a whole number"));
            return def;
        }
        return int(v);
    }
    bool boolean(const char* k, bool def) {
        auto a = n.attribute(k);
        if (!a) return def;
        bool v;
        if (!parseBool(a.value(), v)) {
            errs.push_back(w.str(std::string("attribute '") + k + "' must be true or false"));
            return def;
        }
        return v;
    }
    std::uint32_t color(const char* k, std::uint32_t def) {
        auto a = n.attribute(k);
        if (!a) return def;
        bool ok = false;
        std::uint32_t c = parseColor(a.value(), &ok);
        if (!ok) {
            errs.push_back(w.str(std::string("attribute '") + k + "' is not a colour: '" + a.value() + "'"));
            return def;
        }
        return c;
    }
};

const std::set<std::string> kCommon = {"name", "from", "to", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                                       "alpha", "visible", "mouse", "mouseChildren", "blend", "mask", "ease", "tween"};

std::set<std::string> with(std::initializer_list<const char*> extra) {
    std::set<std::string> s = kCommon;
    for (auto e : extra) s.insert(e);
    return s;
}

// An empty string means the default point and is no error. "12,8" is accepted but "12, 8" is not,
// because parseNumber takes no leading space.
Point parseOrigin(const std::string& s, bool& ok) {
    ok = true;
    if (s.empty()) return {};
    auto comma = s.find(',');
    double x, y;
    if (comma == std::string::npos || !parseNumber(s.substr(0, comma).c_str(), x) ||
        !parseNumber(s.substr(comma + 1).c_str(), y)) {
        ok = false;
        return {};
    }
    return {x, y};
}

// Replaces {{name}} in one pass, so inserted values are not scanned again: "w={{f}}px" with f = 3
// gives "w=3px". Names are matched with their spaces, an unknown name becomes nothing, and an
// unclosed {{ is copied as it stands.
std::string substitute(const std::string& tpl, const std::map<std::string, std::string>& vars) {
    std::string out;
    out.reserve(tpl.size());
    std::size_t i = 0;
    while (i < tpl.size()) {
        auto open = tpl.find("{{", i);
        if (open == std::string::npos) {
            out.append(tpl, i, std::string::npos);
            break;
        }
        auto close = tpl.find("}}", open + 2);
        if (close == std::string::npos) {
            out.append(tpl, i, std::string::npos);
            break;
        }
        out.append(tpl, i, open - i);
        std::string key = tpl.substr(open + 2, close - open - 2);
        auto it = vars.find(key);
        out += it != vars.end() ? it->second : "";
        i = close + 2;
    }
    return out;
}

std::string formatNumber(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

Library::Library(Stage& stage) : stage_(stage) {}

bool Library::loadDir(const fs::path& scenesDir, const fs::path& artDir, std::vector<std::string>* errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(scenesDir, ec))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    if (ec) {
        std::string m = "scenes: cannot read folder " + scenesDir.string() + ": " + ec.message();
        logError(m);
        if (errors) errors->push_back(m);
        return false;
    }
    // Folder order is unspecified; sorting fixes which file comes first when two define the same
    // symbol, and so which definition is kept.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // &= does not short-circuit, so the remaining files are read and link still runs after a
    // failure.
    for (auto& f : files) ok &= loadFile(f, artDir, errors);
    ok &= link(errors);
    return ok;
}

// A false result does not mean that nothing was loaded: symbols parsed beside the errors stay
// registered in symbols_.
bool Library::loadFile(const fs::path& file, const fs::path& artDir, std::vector<std::string>* errors) {
    bool readOk = false;
    std::string text = readFile(file, &readOk);
    std::vector<std::string> errs;
    if (!readOk) errs.push_back(file.filename().string() + ": cannot read the file");
    else parse(text, file.filename().string(), artDir, errs);
    for (auto& e : errs) logWarn("scenes: " + e);
    if (errors) errors->insert(errors->end(), errs.begin(), errs.end());
    return errs.empty();
}

// Walks symbol, then label or layer, then instance, then key. Structural errors skip the element;
// bad values are replaced by defaults or clamped so that the rest can be checked. The result
// reflects the whole of errs, so it speaks for this text only if errs came in empty.
bool Library::parse(const std::string& text, const std::string& fileLabel, const fs::path& artDir,
                    std::vector<std::string>& errs) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(text.data(), text.size());
    Where top{fileLabel};
    if (!res) {
        errs.push_back(top.str(std::string("not valid XML at byte ") + std::to_string(res.offset) + ": " +
                               res.description()));
        return false;
    }
    auto rootEl = doc.child("scenes");
    if (!rootEl) {
        errs.push_back(top.str("the root element must be <scenes>"));
        return false;
    }
    for (auto el : rootEl.children()) {
        if (el.type() != pugi::node_element) continue;
        if (std::string(el.name()) != "symbol") {
            errs.push_back(top.str(std::string("unexpected <") + el.name() + "> (only <symbol> here)"));
            continue;
        }
        Where w{fileLabel, el.attribute("name").value()};
        Attrs sa{el, w, errs, {"name", "frames", "class", "stopped"}};
        sa.checkKnown();
        Symbol sym;
        sym.name = sa.str("name");
        sym.className = sa.str("class");
        sym.file = fileLabel;
        if (sym.name.empty()) {
            errs.push_back(w.str("a symbol needs a name"));
            continue;
        }
        // symbols_ spans the files loaded so far, so the first definition stays and a later one is
        // dropped with an error.
        if (symbols_.count(sym.name)) {
            errs.push_back(w.str("defined twice (first in " + symbols_[sym.name].file + ")"));
            continue;
        }
        auto tl = std::make_shared<Timeline>();
        tl->totalFrames = sa.integer("frames", 1);
        if (tl->totalFrames < 1) {
            errs.push_back(w.str("frames must be at least 1"));
            // The clamps on spans below need 1 <= total, so a bad count becomes 1.
            tl->totalFrames = 1;
        }
        tl->stopped = sa.boolean("stopped", false);
        const int total = tl->totalFrames;

        for (auto part : el.children()) {
            if (part.type() != pugi::node_element) continue;
            std::string tag = part.name();
            if (tag == "label") {
                Attrs la{part, w, errs, {"frame", "name"}};
                la.checkKnown();
                int f = la.integer("frame", 0);
                std::string nm = la.str("name");
                if (f < 1 || f > total) errs.push_back(w.str("label '" + nm + "' on frame " + std::to_string(f) + " outside 1.." + std::to_string(total)));
                else if (nm.empty()) errs.push_back(w.str("a label needs a name"));
                else tl->labels.push_back({f, nm});
                continue;
            }
            if (tag != "layer") {
                errs.push_back(w.str("unexpected <" + tag + "> (expected <label> or <layer>)"));
                continue;
            }
            // Layers only group: the instances of all layers land in one children list, in
            // document order.
            for (auto inst : part.children()) {
                if (inst.type() != pugi::node_element) continue;
                std::string kind = inst.name();
                Where iw{fileLabel, sym.name, 0, inst.attribute("name").value()};
                iw.frame = inst.attribute("from") ? inst.attribute("from").as_int() : 1;

                // Expands into one child per frame of the symbol, each present for that single
                // frame and each with its own text made from the template.
                if (kind == "generate") {
                    Attrs ga{inst, iw, errs, {"name", "template", "id", "origin", "x", "y", "scale", "mouse"}};
                    ga.checkKnown();
                    bool ok = false;
                    fs::path tplPath = artDir / ga.str("template");
                    std::string tpl = readFile(tplPath, &ok);
                    if (!ok) {
                        errs.push_back(iw.str("template '" + ga.str("template") + "' not found"));
                        continue;
                    }
                    bool originOk;
                    Point origin = parseOrigin(ga.str("origin"), originOk);
                    if (!originOk) errs.push_back(iw.str("origin must be 'x,y'"));
                    // A variable either runs evenly between its two end values over the timeline
                    // or, when values is filled, steps through that list.
                    struct Var {
                        std::string name;
                        double from = 0, to = 0;
                        int digits = 2;
                        std::vector<std::string> values;
                    };
                    std::vector<Var> vars;
                    for (auto v : inst.children("var")) {
                        Attrs va{v, iw, errs, {"name", "from", "to", "digits", "values"}};
                        va.checkKnown();
                        Var var;
                        var.name = va.str("name");
                        if (va.has("values")) {
                            std::stringstream ss(va.str("values"));
                            std::string item;
                            while (std::getline(ss, item, ',')) var.values.push_back(item);
                        } else {
                            var.from = va.num("from", 0);
                            var.to = va.num("to", 0);
                            var.digits = va.integer("digits", 2);
                        }
                        vars.push_back(var);
                    }
                    ChildDef::Key key0;
                    key0.t.x = ga.num("x", 0);
                    key0.t.y = ga.num("y", 0);
                    key0.t.scaleX = key0.t.scaleY = ga.num("scale", 1);
                    bool mouse = ga.boolean("mouse", true);
                    std::string id = ga.str("id");
                    for (int f = 1; f <= total; ++f) {
                        std::map<std::string, std::string> values{{"f", std::to_string(f)}};
                        // Position along the timeline: with 5 frames, f = 1, 3 and 5 give 0, 0.5
                        // and 1, so a var from 0 to 100 with digits 0 reads "50" on frame 3. A
                        // single frame gives 0 and avoids dividing by zero.
                        double t = total > 1 ? double(f - 1) / (total - 1) : 0;
                        for (auto& v : vars) {
                            // The list repeats when shorter than the timeline: with 3 values,
                            // frame 4 uses index 3 % 3 = 0.
                            if (!v.values.empty()) values[v.name] = v.values[(f - 1) % v.values.size()];
                            else values[v.name] = formatNumber(v.from + (v.to - v.from) * t, v.digits);
                        }
                        // Frames are parsed when first shown: a 101-frame bar costs one parse at load.
                        // The first and last frames are checked now so that errors still surface.
                        auto text = std::make_shared<std::string>(substitute(tpl, values));
                        std::string key = tplPath.string() + "@" + std::to_string(f);
                        // Shared by the check below and by copies of the make closure, so that a
                        // frame's art, once loaded, is reused.
                        auto memo = std::make_shared<ArtPtr>();
                        if (f == 1 || f == total) {
                            *memo = loadSvgText(*text, key, id, origin);
                            if (!*memo) {
                                errs.push_back(Where{fileLabel, sym.name, f, ga.str("name")}.str("generated art did not load"));
                                // Stops at the first bad frame so that one broken template gives
                                // one error; frames already added stay.
                                break;
                            }
                        }
                        ChildDef def;
                        def.name = ga.str("name");
                        def.from = def.to = f;
                        def.keys.push_back(key0);
                        if (!mouse) def.mouseEnabled = false;
                        // A frame whose art fails here gets an empty Art, and the next call tries
                        // again because memo is still null.
                        def.make = [memo, text, key, id, origin]() -> NodePtr {
                            if (!*memo) *memo = loadSvgText(*text, key, id, origin);
                            return *memo ? make<Art>(*memo) : make<Art>();
                        };
                        tl->children.push_back(std::move(def));
                        // childSymbols must stay index for index with the timeline's children,
                        // since hasPath reads both with one index; a child that uses no symbol
                        // gets an empty entry.
                        sym.childSymbols.push_back({});
                    }
                    continue;
                }

                std::set<std::string> allowed;
                if (kind == "use") allowed = with({"symbol", "frame"});
                else if (kind == "art") allowed = with({"src", "origin"});
                else if (kind == "text") allowed = with({"w", "h", "font", "size", "color", "bold", "align", "outline", "outlineColor", "wrap", "fit"});
                else if (kind == "bitmap") allowed = with({"src"});
                else if (kind == "rect") allowed = with({"w", "h", "color", "radius"});
                else {
                    errs.push_back(iw.str("unknown instance kind <" + kind + ">"));
                    continue;
                }
                Attrs a{inst, iw, errs, allowed};
                a.checkKnown();
                ChildDef def;
                def.name = a.str("name");
                def.from = a.integer("from", 1);
                def.to = a.integer("to", a.has("from") && !a.has("to") ? total : total);
                // A bad span is reported and then pulled into range: with 10 frames, 0..14 becomes
                // 1..10 and 8..3 becomes 8..8. from is clamped first, as it is the lower limit for
                // to.
                if (def.from < 1 || def.to > total || def.from > def.to) {
                    errs.push_back(iw.str("span " + std::to_string(def.from) + ".." + std::to_string(def.to) +
                                          " is outside the timeline 1.." + std::to_string(total)));
                    def.from = std::clamp(def.from, 1, total);
                    def.to = std::clamp(def.to, def.from, total);
                }
                ChildDef::Key k0;
                k0.frame = def.from;
                k0.t.x = a.num("x", 0);
                k0.t.y = a.num("y", 0);
                double sc = a.num("scale", 1);
                // The per-axis values win over scale, which only supplies their default.
                k0.t.scaleX = a.num("scaleX", sc);
                k0.t.scaleY = a.num("scaleY", sc);
                k0.t.rotation = a.num("rotation", 0);
                k0.t.alpha = a.num("alpha", 1);
                k0.tween = a.boolean("tween", false);
                Ease e0 = Ease::Linear;
                if (a.has("ease") && !parseEase(a.str("ease"), e0)) errs.push_back(iw.str("unknown ease '" + a.str("ease") + "'"));
                k0.ease = int(e0);
                def.keys.push_back(k0);
                for (auto kel : inst.children()) {
                    if (kel.type() != pugi::node_element) continue;
                    if (std::string(kel.name()) != "key") {
                        errs.push_back(iw.str(std::string("unexpected <") + kel.name() + "> inside an instance"));
                        continue;
                    }
                    Attrs ka{kel, iw, errs, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "tween", "ease"}};
                    ka.checkKnown();
                    // A key on the span's first frame restates (or refines) the instance's own values.
                    int kf = ka.integer("frame", 0);
                    bool restart = def.keys.size() == 1 && kf == def.from;
                    // A copy, because pop_back below would leave a reference dangling. Its
                    // transform also supplies the defaults for the new key.
                    const ChildDef::Key prev = def.keys.back();
                    if (restart) def.keys.pop_back();
                    ChildDef::Key k;
                    k.frame = kf;
                    // Frames must rise strictly: in a span 5..20 after a key at 10, both 10 and 21
                    // are refused, and so is a key without a frame, which reads as 0. A restart
                    // cannot fail here, so the key popped above is always replaced.
                    if ((!restart && k.frame <= prev.frame) || k.frame > def.to) {
                        errs.push_back(Where{fileLabel, sym.name, k.frame, def.name}.str(
                            "key frames must rise inside the span " + std::to_string(def.from) + ".." + std::to_string(def.to)));
                        continue;
                    }
                    k.t.x = ka.num("x", prev.t.x);
                    k.t.y = ka.num("y", prev.t.y);
                    // NaN stands for "scale not given"; a file cannot supply it, because
                    // parseNumber accepts finite values only. With scale 2 and scaleX 3 the key
                    // gets 3 and 2.
                    double ks = ka.num("scale", std::numeric_limits<double>::quiet_NaN());
                    k.t.scaleX = ka.num("scaleX", std::isnan(ks) ? prev.t.scaleX : ks);
                    k.t.scaleY = ka.num("scaleY", std::isnan(ks) ? prev.t.scaleY : ks);
                    k.t.rotation = ka.num("rotation", prev.t.rotation);
                    k.t.alpha = ka.num("alpha", prev.t.alpha);
                    // Unlike the transform, tween and ease are not carried over from the previous
                    // key, nor from the instance when its first key is restated.
                    k.tween = ka.boolean("tween", false);
                    Ease ke = Ease::Linear;
                    if (ka.has("ease") && !parseEase(ka.str("ease"), ke)) errs.push_back(iw.str("unknown ease '" + ka.str("ease") + "'"));
                    k.ease = int(ke);
                    def.keys.push_back(k);
                }
                if (!a.boolean("mouse", true)) def.mouseEnabled = false;
                if (!a.boolean("mouseChildren", true)) def.mouseChildren = false;
                if (a.has("blend")) {
                    static const std::map<std::string, Blend> blends = {{"normal", Blend::Normal}, {"layer", Blend::Layer},
                        {"erase", Blend::Erase}, {"multiply", Blend::Multiply}, {"add", Blend::Add}, {"screen", Blend::Screen}, {"alpha", Blend::Alpha}};
                    auto it = blends.find(a.str("blend"));
                    if (it == blends.end()) errs.push_back(iw.str("unknown blend '" + a.str("blend") + "'"));
                    else def.blend = it->second;
                }
                def.maskOf = a.str("mask");
                bool visible = a.boolean("visible", true);
                std::string childSymbol;

                std::function<NodePtr()> maker;
                if (kind == "use") {
                    childSymbol = a.str("symbol");
                    int frame = a.integer("frame", 0);
                    // The target may be in a file not read yet, so it is only noted here for link.
                    refs_.push_back({sym.name, childSymbol, fileLabel, def.from, def.name});
                    // Looks the symbol up when the node is built, not now. The closure holds this,
                    // so the Library must outlive any timeline that uses it.
                    maker = [this, childSymbol, frame]() -> NodePtr {
                        NodePtr n = create(childSymbol);
                        // Frame 0 means that no frame was asked for. The cast also copes with a
                        // null node from a failed create.
                        if (frame > 0)
                            if (auto* c = dynamic_cast<Clip*>(n.get())) c->gotoAndStop(frame);
                        return n;
                    };
                } else if (kind == "art") {
                    std::string src = a.str("src");
                    // "icons.svg#door" splits into the file icons.svg and the element id door;
                    // without # the whole string is the file.
                    auto hash = src.find('#');
                    std::string file = src.substr(0, hash);
                    std::string id = hash == std::string::npos ? std::string() : src.substr(hash + 1);
                    bool originOk;
                    Point origin = parseOrigin(a.str("origin"), originOk);
                    if (!originOk) errs.push_back(iw.str("origin must be 'x,y'"));
                    ArtPtr art;
                    // The empty name is tested first because artDir / "" is the folder itself and
                    // would pass the exists check. That check precedes deferSvg, so a missing file
                    // is reported at load even when art is deferred.
                    if (file.empty()) errs.push_back(iw.str("art needs src"));
                    else if (!fs::exists(artDir / file)) errs.push_back(iw.str("art file '" + file + "' not found"));
                    else if (deferArt_) art = deferSvg((artDir / file).string(), id, origin);
                    else if (!(art = loadSvg((artDir / file).string(), id, origin)))
                        errs.push_back(iw.str("art '" + src + "' did not load (bad file or element id)"));
                    maker = [art]() -> NodePtr { return art ? make<Art>(art) : make<Art>(); };
                } else if (kind == "text") {
                    TextFormat fmt;
                    fmt.font = a.str("font", fmt.font);
                    fmt.size = a.num("size", fmt.size);
                    fmt.color = a.color("color", fmt.color);
                    fmt.bold = a.boolean("bold", false);
                    std::string al = a.str("align", "left");
                    fmt.align = al == "center" ? Align::Center : al == "right" ? Align::Right : Align::Left;
                    if (al != "left" && al != "center" && al != "right") errs.push_back(iw.str("align must be left, center or right"));
                    fmt.outline = a.num("outline", 0);
                    fmt.outlineColor = a.color("outlineColor", fmt.outlineColor);
                    fmt.fit = a.boolean("fit", false);
                    double w = a.num("w", 100), h = a.num("h", 30);
                    bool wrap = a.boolean("wrap", false);
                    std::string initial = inst.text().get();
                    // Translated once at load, so the nodes made later share this text and a later
                    // change to translate_ does not reach them.
                    if (translate_ && !initial.empty()) initial = translate_(initial);
                    maker = [fmt, w, h, wrap, initial]() -> NodePtr {
                        auto t = make<TextField>();
                        t->setFormat(fmt);
                        t->setBox(w, h);
                        t->setWordWrap(wrap);
                        t->setText(initial);
                        return t;
                    };
                } else if (kind == "bitmap") {
                    std::string src = a.str("src");
                    // Loaded once and shared by the nodes this closure makes. After a failure it
                    // is an empty image, not a null pointer, and Bitmap gives that no bounds.
                    auto img = std::make_shared<Image>(Image::loadPng((artDir / src).string()));
                    if (img->empty()) errs.push_back(iw.str("bitmap '" + src + "' did not load"));
                    maker = [img]() -> NodePtr { return make<Bitmap>(img); };
                } else {  // rect
                    double w = a.num("w", 0), h = a.num("h", 0), radius = a.num("radius", 0);
                    std::uint32_t c = a.color("color", 0xFF000000);
                    maker = [w, h, radius, c]() -> NodePtr {
                        auto s = make<Shape>();
                        // Splits AARRGGBB into the separate colour and alpha that beginFill takes:
                        // 0x80FF0000 becomes 0xFF0000 at 128 / 255, which is packed again as 0x80.
                        s->beginFill(c & 0xFFFFFF, ((c >> 24) & 0xFF) / 255.0);
                        if (radius > 0) s->drawRoundRect(0, 0, w, h, radius);
                        else s->drawRect(0, 0, w, h);
                        s->endFill();
                        return s;
                    };
                }
                // Wraps the maker so that visible is applied in one place; n is null when a use
                // names a symbol that cannot be created.
                def.make = [maker, visible]() -> NodePtr {
                    NodePtr n = maker();
                    if (n && !visible) n->setVisible(false);
                    return n;
                };
                tl->children.push_back(std::move(def));
                sym.childSymbols.push_back(childSymbol);
            }
        }
        sym.timeline = tl;
        symbols_[sym.name] = std::move(sym);
    }
    return errs.empty();
}

// Checks the uses gathered since the last call, then searches the symbols for cycles. It only
// reports: the symbols at fault stay in symbols_.
bool Library::link(std::vector<std::string>* errors) {
    std::vector<std::string> errs;
    for (auto& r : refs_) {
        if (!symbols_.count(r.to))
            errs.push_back(Where{r.file, r.from, r.frame, r.node}.str("uses the unknown symbol '" + r.to + "'"));
    }
    // A symbol that contains itself (directly or not) would never finish being built.
    std::function<bool(const std::string&, std::set<std::string>&)> cyclic = [&](const std::string& s, std::set<std::string>& path) {
        // path holds the symbols on the current chain, so meeting one again means a loop.
        if (path.count(s)) return true;
        auto it = symbols_.find(s);
        if (it == symbols_.end()) return false;
        path.insert(s);
        for (auto& c : it->second.childSymbols)
            if (!c.empty() && cyclic(c, path)) return true;
        // Taken off when leaving the chain, because a symbol used twice side by side is no cycle.
        path.erase(s);
        return false;
    };
    for (auto& [name, sym] : symbols_) {
        std::set<std::string> path;
        if (cyclic(name, path)) errs.push_back(Where{sym.file, name}.str("contains itself"));
    }
    // Emptied so that a later link does not report the same uses again.
    refs_.clear();
    for (auto& e : errs) logWarn("scenes: " + e);
    if (errors) errors->insert(errors->end(), errs.begin(), errs.end());
    return errs.empty();
}

const Symbol* Library::symbol(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
}

// Scans the symbols and returns the first match, so when several share a class the order of
// symbols_ decides.
const Symbol* Library::symbolOfClass(const std::string& className) const {
    for (auto& [n, s] : symbols_)
        if (s.className == className) return &s;
    return nullptr;
}

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> v;
    for (auto& [n, s] : symbols_) v.push_back(n);
    return v;
}

// Builds without the bound factories. Symbols created while this call runs are plain too; children
// whose make closure runs after it follow the flag as it is then. The old value is restored, not
// false, so nested calls work.
NodePtr Library::createPlain(const std::string& name) {
    bool was = plain_;
    plain_ = true;
    NodePtr n = create(name);
    plain_ = was;
    return n;
}

// A factory bound to the symbol's class builds the node from the same timeline and stage; with no
// class, no binding or plain_ set, a plain Clip is made. A missing binding is logged, not treated
// as a failure.
NodePtr Library::instantiate(const Symbol& s) {
    ClipBuild b{s.timeline, &stage_, {}};
    if (!s.className.empty() && !plain_) {
        auto it = factories_.find(s.className);
        if (it != factories_.end()) return it->second(b);
        logOnce("scenes: class '" + s.className + "' of symbol '" + s.name + "' is not bound; using a plain clip");
    }
    return makeClip<Clip>(b);
}

NodePtr Library::create(const std::string& name) {
    auto it = symbols_.find(name);
    if (it == symbols_.end()) {
        logOnce("scenes: no symbol named '" + name + "'");
        return nullptr;
    }
    // Counts create calls nested on this thread, allowing 49 levels (depth 0 to 48). Symbols that
    // contain themselves would otherwise recurse without end, as link leaves them in place.
    static thread_local int depth = 0;
    if (depth > 48) {
        logOnce("scenes: symbol '" + name + "' nests too deep");
        return nullptr;
    }
    ++depth;
    NodePtr n = instantiate(it->second);
    --depth;
    return n;
}

// Repeated calls for a class add to its list and skip paths already there.
void Library::declare(const std::string& className, std::vector<std::string> nodes) {
    auto& v = contracts_[className];
    for (auto& n : nodes)
        if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
}

// Tells whether parts from i on name a chain of children, as in door then knob. A name may occur
// on several children, so a match that leads nowhere does not end the search. parts[i] is read
// without a check: parts must not be empty.
bool Library::hasPath(const Symbol& s, const std::vector<std::string>& parts, std::size_t i, int depth) const {
    if (depth > 32 || !s.timeline) return false;
    const auto& defs = s.timeline->children;
    for (std::size_t k = 0; k < defs.size(); ++k) {
        if (defs[k].name != parts[i]) continue;
        if (i + 1 == parts.size()) return true;
        const std::string& childSym = s.childSymbols[k];
        // Only a use has a symbol to descend into; any other child can match just the last part.
        if (childSym.empty()) continue;
        if (const Symbol* c = symbol(childSym); c && hasPath(*c, parts, i + 1, depth + 1)) return true;
    }
    return false;
}

// Returns one message per missing path, or a single one when no symbol has the class. A path such
// as "door/knob" is split at the slashes.
std::vector<std::string> Library::checkContract(const std::string& className, const std::vector<std::string>& nodes) const {
    std::vector<std::string> missing;
    const Symbol* s = symbolOfClass(className);
    if (!s) {
        missing.push_back("class '" + className + "': no symbol is bound to it");
        return missing;
    }
    for (auto& path : nodes) {
        std::vector<std::string> parts;
        std::stringstream ss(path);
        std::string p;
        while (std::getline(ss, p, '/')) parts.push_back(p);
        if (parts.empty() || !hasPath(*s, parts, 0, 0))
            missing.push_back("class '" + className + "' (symbol '" + s->name + "' in " + s->file + "): missing node '" + path + "'");
    }
    return missing;
}

// Symbols must be loaded before this, or each declared class is reported as having no symbol bound
// to it.
std::vector<std::string> Library::checkContracts() const {
    std::vector<std::string> all;
    for (auto& [cls, nodes] : contracts_) {
        auto m = checkContract(cls, nodes);
        all.insert(all.end(), m.begin(), m.end());
    }
    return all;
}

}  // namespace stage
