#pragma once
// The process's memory: allocator tuning and what the system says we hold.
#include <cstddef>

namespace platform {

/// Big, short-lived blocks (rasters) each get a mapping of their own and go back to the system
/// when freed, so resident memory follows what is cached rather than what once was. Call once,
/// first thing in main.
void tuneAllocator();

/// Hands memory that was freed back to the system (the allocator keeps it otherwise).
void releaseFreedMemory();

/// Hands freed memory back once enough of it has piled up in the allocator since the last time
/// (a screen left, pictures or parsed art dropped), and does nothing otherwise. Cheap enough to
/// call every tick (it looks at the allocator every sixth call only); returns whether it gave
/// memory back.
bool releaseFreedMemoryIfPiledUp(std::size_t bytes = std::size_t(2) << 20);

/// Resident memory now and at its peak since the process began, in bytes (0 if unknown).
std::size_t residentBytes();
std::size_t peakResidentBytes();

}  // namespace platform
