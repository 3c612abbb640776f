#include "platform/memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void tuneAllocator() {
    // A fixed threshold: glibc would otherwise raise it after the first big block is freed, and
    // every later raster would stay in the heap, resident, after it was dropped. 64 KB takes the
    // small pictures (a button, a line of text) and parsed art's big blocks out of the heap too,
    // where they would leave holes that only a trim can give back.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
}

namespace {
// Free bytes the allocator held right after the last trim (or the fewest seen since): what is
// freed beyond that is new.
std::size_t gFreeAfterTrim = 0;
constexpr unsigned kLookEvery = 6;

std::size_t allocatorFreeBytes() {
    struct mallinfo2 mi = mallinfo2();
    return mi.fordblks;
}
}  // namespace

void releaseFreedMemory() {
    malloc_trim(0);
    gFreeAfterTrim = allocatorFreeBytes();
}

bool releaseFreedMemoryIfPiledUp(std::size_t bytes) {
    // Counting the free bytes walks every free block of the heap: at every tick of a still screen
    // that was a quarter of what the game did. A look every few calls (a fifth of a second at 30
    // ticks a second) keeps the count cheap; what piled up goes back as soon.
    static unsigned calls = 0;
    if (++calls % kLookEvery != 1 && kLookEvery > 1) return false;
    // Trimming leaves the freed blocks on the allocator's free lists (only their pages go back),
    // so the count to compare with is the free total just after the last trim. New allocations
    // use up free blocks first; the baseline follows them down.
    std::size_t free = allocatorFreeBytes();
    gFreeAfterTrim = std::min(gFreeAfterTrim, free);
    if (free < gFreeAfterTrim + bytes) return false;
    releaseFreedMemory();
    return true;
}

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
