// The shared allocator trace (MemBenchTrace.h) through jemalloc. jemalloc
// cannot be opened late (static TLS), so this program links it: in this
// process alone it is the malloc, and the replay calls malloc/realloc/free.
#include "MemBenchTrace.h"

using namespace membench;

namespace {
void* JeAlloc(size_t n) { return ::malloc(n); }
void JeFree(void* p) { ::free(p); }
void* JeRealloc(void* p, size_t n) { return ::realloc(p, n); }
const Allocator kJemalloc = {"jemalloc", nullptr, nullptr, JeAlloc, JeFree, JeRealloc};
}  // namespace

int main(int argc, char** argv) {
  Trace();
  printf("%-10s %20ld\n", "jemalloc", Footprint(kJemalloc, nullptr));
  fflush(stdout);
  benchmark::RegisterBenchmark("Replay/jemalloc", BM_Replay, &kJemalloc);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
