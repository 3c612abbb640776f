#include "platform/memory.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void tuneAllocator() {
    // A fixed threshold: glibc would otherwise raise it after the first big block is freed, and
    // every later raster would stay in the heap, resident, after it was dropped.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void releaseFreedMemory() { malloc_trim(0); }

namespace {
std::size_t statusKb(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    std::size_t kb = 0, n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) {
            kb = std::size_t(std::strtoull(line + n, nullptr, 10));
            break;
        }
    std::fclose(f);
    return kb * 1024;
}
}  // namespace

std::size_t residentBytes() { return statusKb("VmRSS:"); }
std::size_t peakResidentBytes() { return statusKb("VmHWM:"); }

}  // namespace platform
