// Host memory for large pointer-free tables of the system and the host
// layer: zeroed memory mapped at start-up instead of global arrays. The leak
// check at the end of every test process reads through all of a program's
// globals, so tables of several hundred kilobytes that hold no heap pointers
// (RAM images, pools, frame buffers) cost every process a scan; mapped, they
// cost nothing until touched. Each table ends where an inaccessible page
// starts, so a run past its end faults at once.
//
// Belongs to the host kernel; relies on the host's mmap.
#pragma once

#include <cstddef>

// `size` zeroed bytes aligned to `align`, never freed. Never returns null:
// the process ends with a message naming `who` when the host refuses the
// memory.
void* KnMapZeroedTable(size_t size, size_t align, const char* who);
