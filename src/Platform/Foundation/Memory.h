#pragma once

#include <QtGlobal>

namespace platform {

// How the process's allocator holds freed memory. glibc keeps what large replies and floods
// freed: it raises its threshold for mapping blocks of their own after each large block is
// freed (so the next ones come from the heap, which keeps their pages), gives every busy thread
// an arena of its own, and returns a heap's free pages only from its top.
namespace Memory {

// Large blocks always mapped on their own, so that they go back whole when freed; few arenas;
// the heap's top given back past a megabyte. Once, at the application's start, before its
// services start their threads; later calls change nothing.
void configureAllocator();
bool isAllocatorConfigured();

// Blocks of this size and more are mapped on their own.
constexpr qint64 kOwnMappingBytes = qint64(256) << 10;
constexpr int kMaxArenas = 4;

// The free pages of every arena given back to the system, now, on the calling thread.
void giveFreedMemoryBack();
// The same once, off the main thread, a moment after the last of a run of calls (or 10 s
// into a run that never pauses): for the owners of large blocks and of many small ones, after
// they let them go.
void giveFreedMemoryBackSoon();
// Work of every kind frees small blocks the allocator keeps in its arenas. While the
// application runs, its resident size and what of it is not in use are looked at every few
// seconds; when either is kWatchGrowthBytes over where the last give-back left it, the freed
// memory is given back.
// Once, from the main thread, with the application object made.
void watchResidentSize();
constexpr int kWatchIntervalMs = 5000;
constexpr qint64 kWatchGrowthBytes = qint64(16) << 20;
// One look of the watch: true when it gave memory back.
bool giveBackIfGrown();
qint64 residentBytes();
// The resident size less what the allocator has handed out: code, stacks, caches of the
// system's libraries, and freed memory the allocator keeps (0 where it cannot be told).
qint64 keptBytes();
// For tests: how many times freed memory was given back.
int givenBackCount();

} // namespace Memory
} // namespace platform
