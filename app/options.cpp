/*
 * Turns the command line into an AppOptions value. It reports trouble through the error field
 * instead of printing or exiting, so the caller must look at that field before using the rest.
 */
#include "app/options.h"

#include <charconv>

namespace glimmer {

namespace {
// Accepts a string just when all of it is a number: "12x" stops early and fails, as do "" and a
// minus sign for an unsigned type.
template <class T>
bool number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

AppOptions parseOptions(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following word whatever it looks like, even another option, and moves i past
        // it so the main loop does not read it again.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                o.error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--drive") o.drive = true;
        else if (a == "--strict") o.strict = true;
        else if (a == "--data-dir") {
            // An empty value is a mistake in a script, not a wish for the default folder.
            if (value(o.dataDir) && o.dataDir.empty()) o.error = "--data-dir needs a folder";
        }
        else if (a == "--assets") value(o.assetsDir);
        else if (a == "--sounds") value(o.soundsDir);
        else if (a == "--shot") value(o.shot);
        else if (a == "--seed") {
            if (value(v) && !number(v, o.seed)) o.error = "--seed needs a whole number";
            o.seeded = true;
        } else if (a == "--fps") {
            if (value(v) && (!number(v, o.fps) || o.fps < 1 || o.fps > 240)) o.error = "--fps needs 1..240";
        } else if (a == "--frames") {
            if (value(v) && (!number(v, o.frames) || o.frames < 0)) o.error = "--frames needs a count";
        } else if (a == "--set") {
            // Both words are kept as they came, name and value as two entries, while the --set=
            // form stays one.
            o.rest.push_back(a);
            if (value(v)) o.rest.push_back(v);
        } else if (a.rfind("--set=", 0) == 0) {
            o.rest.push_back(a);
        } else {
            o.error = "unknown option " + a;
        }
        // Stops at the first problem, so a later option cannot overwrite its message.
        if (!o.error.empty()) break;
    }
    if (o.drive) o.headless = true;
    return o;
}

}  // namespace glimmer
