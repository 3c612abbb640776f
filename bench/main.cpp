// Runs every registered benchmark (or those whose name contains an argument) on one core.
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench.h"

namespace bench {
namespace {
// The name is kept as a pointer, so it must outlive the run; string literals do.
struct Entry {
    const char* name;
    void (*fn)(const Report&);
};
// Registrations in other source files run before main in no fixed order. A static inside the
// function is built on first use, so the list exists whichever comes first.
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
}  // namespace
Registration::Registration(const char* name, void (*fn)(const Report&)) { entries().push_back({name, fn}); }

namespace {
// fn receives the arguments after the name, and its result becomes the exit status of the process.
struct ChildEntry {
    const char* name;
    int (*fn)(int, char**);
};
std::vector<ChildEntry>& children() {
    static std::vector<ChildEntry> c;
    return c;
}
}  // namespace
ChildRegistration::ChildRegistration(const char* name, int (*fn)(int, char**)) { children().push_back({name, fn}); }

// Starts this same executable again with --child and returns what it prints. The text is empty if
// the pipe or the spawn fails, or if the child dies or exits with a nonzero status.
std::string runChild(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> all{"glimmer_bench", "--child", name};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must not change until the spawn. The list
    // has to end with a null.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // While the parent holds this write end open, the read loop never sees the end of the output.
    close(out[1]);
    std::string text;
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, std::size_t(n));
        // Waiting comes after reading: a child blocked on a full pipe would never exit.
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
    }
    close(out[0]);
    return text;
}
}  // namespace bench

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        for (auto& c : bench::children())
            if (std::strcmp(c.name, argv[2]) == 0) return c.fn(argc - 3, argv + 3);
        // An unknown name ends with a nonzero status, which runChild turns into empty text.
        return 2;
    }
    // Pin to one core so the figures mean "on one core".
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &set);
    // Processes started by runChild inherit this pin.
    sched_setaffinity(0, sizeof set, &set);
    std::printf("cores %ld count\n", sysconf(_SC_NPROCESSORS_ONLN));
    bench::Report report = [](const std::string& n, double v, const std::string& u) {
        std::printf("%s %.4f %s\n", n.c_str(), v, u.c_str());
        std::fflush(stdout);
    };
    for (auto& e : bench::entries()) {
        bool wanted = argc < 2;
        // A part of the name is enough, and one matching argument will do: "vet" also selects
        // "vet_open".
        for (int i = 1; i < argc; ++i) wanted |= std::strstr(e.name, argv[i]) != nullptr;
        if (wanted) e.fn(report);
    }
    return 0;
}
