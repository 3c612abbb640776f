// Runs every registered benchmark (or those whose name contains an argument) on one core.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench.h"

namespace bench {
namespace {
struct Entry {
    const char* name;
    void (*fn)(const Report&);
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
}  // namespace
Registration::Registration(const char* name, void (*fn)(const Report&)) { entries().push_back({name, fn}); }
}  // namespace bench

int main(int argc, char** argv) {
    // Pin to one core so the figures mean "on one core".
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &set);
    sched_setaffinity(0, sizeof set, &set);
    std::printf("cores %ld count\n", sysconf(_SC_NPROCESSORS_ONLN));
    bench::Report report = [](const std::string& n, double v, const std::string& u) {
        std::printf("%s %.4f %s\n", n.c_str(), v, u.c_str());
        std::fflush(stdout);
    };
    for (auto& e : bench::entries()) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted |= std::strstr(e.name, argv[i]) != nullptr;
        if (wanted) e.fn(report);
    }
    return 0;
}
