// What the media-services host's files share: the kit-heap calls with the
// allocator's file name, and the host semaphore.
//
// Relies on the chip kit's heap and the kernel port (the host semaphore).
#pragma once

#include <cstddef>

// A block of the kit heap recorded under the allocator's file and `line`;
// null (and a logged check) when the heap has none.
void* vmcs_heap_alloc(size_t size, int line);
void vmcs_heap_free(void* block);

// The host semaphore "VMCS": serialises creation, clean-up and posting.
void vmcs_lock();
void vmcs_unlock();
