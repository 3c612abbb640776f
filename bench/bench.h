#pragma once
// Benchmarks print one figure per line as "NAME VALUE UNIT". Each bench file registers itself.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string>
#include <vector>

namespace bench {

using Report = std::function<void(const std::string& name, double value, const std::string& unit)>;

struct Registration {
    Registration(const char* name, void (*fn)(const Report&));
};

/// Work that must run in a fresh process of its own (start-up time, peak memory): the bench
/// starts itself again as `glimmer_bench --child NAME ARGS...`, and fn's standard output is the
/// answer.
struct ChildRegistration {
    ChildRegistration(const char* name, int (*fn)(int argc, char** argv));
};
/// Runs child NAME with `args` in a new process and returns what it printed ("" on failure).
std::string runChild(const std::string& name, const std::vector<std::string>& args = {});

/// Milliseconds taken by fn.
template <class F>
double timeMs(F&& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
inline double maximum(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace bench
