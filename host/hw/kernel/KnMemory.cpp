// Zeroed, guarded host memory for large pointer-free tables (KnMemory.h).
#include "kernel/KnMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void* KnMapZeroedTable(size_t size, size_t align, const char* who) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  const size_t span = (size + page - 1) / page * page;
  // One inaccessible page on each side of the table.
  void* p =
      mmap(nullptr, span + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  char* base = static_cast<char*>(p);
  if (p == MAP_FAILED || mprotect(base + page, span, PROT_READ | PROT_WRITE) != 0) {
    std::fprintf(stderr, "%s: the host refused %zu bytes\n", who, size);
    std::abort();
  }
  // The table's end lies on the upper guard page, as far as its alignment
  // allows.
  return base + page + (span - size) / align * align;
}
