// Allocator benchmark: the shared trace (MemBenchTrace.h) replayed through
// the platform's traced allocator, glibc malloc, jemalloc and mimalloc, all
// in this one program. The platform runs inside a kernel task with the OS
// layer up, so every traced call takes the heap lock "MemMgrMutex"; a
// second run with the lock switched off (_MemDisableMutex) shows the
// allocator's own share. jemalloc cannot be opened late (its thread-local
// data is static), so this program links it and it is the process's
// malloc: its replay calls malloc, realloc and free, and glibc's replay
// calls glibc's own entry points (__libc_malloc, __libc_realloc,
// __libc_free), whose heap nothing else in the process then uses. mimalloc
// is opened with dlopen(RTLD_LOCAL) through its mi_ API. glibc runs as it
// ships: no mallopt, so it trims its heap top and maps large blocks as it
// would in any program, and that kernel work counts in its CPU time as the
// platform's give-backs count in the platform's. Prints CPU ns per
// operation and the peak footprint of each on the same trace (and how often
// the platform heap gave free top-of-heap memory back to the host
// meanwhile), then the replays' CPU times as ratios to glibc's, from the
// medians of the repetitions (--benchmark_repetitions with
// --benchmark_enable_random_interleaving interleaves the contenders). Before
// any timing every contender replays the trace once filling and checking
// every block; a contender that loses a byte stops the program.
#include <dlfcn.h>

#include <cstdio>

#include "BenchFigures.h"
#include "MemBenchTrace.h"
#include "MemMgrPriv.h"
#include "MemTestHooks.h"
#include "OsAL.h"
#include "kernel/Kernel.h"

using namespace membench;

namespace {

void* PlatAlloc(size_t n) { return MemAllocTraceEx(HEAP_APP, n, __FILE__, __LINE__); }
void PlatFree(void* p) { MemFreeTraceMultiHeap(p, __FILE__, __LINE__); }
void* PlatRealloc(void* p, size_t n) {
  return MemReAllocTraceEx(HEAP_APP, p, n, __FILE__, __LINE__);
}
void PlatPrepare() { MemDispatch(DLL_CREATE, 0, 0, nullptr); }
long PlatHeldKb() {
  // Runs in the footprint child, which ends with _exit: unbuffered output.
  fprintf(stderr, "platform: %u give-backs of free top-of-heap memory, %u KB, during the replay\n",
          _OemMemTrimCount(), _OemMemTrimmedKb());
  return (long)(memMgr.heapState[HEAP_APP].MemStat.maxUsedMemSize +
                (UINT32)MemTestZonePeakBigBlocks() * SEG_BIG_BLOCK_SIZE) /
         1024;
}

}  // namespace

// glibc's allocator by its own names, whichever allocator malloc is.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {

void* GlibcAlloc(size_t n) { return __libc_malloc(n); }
void GlibcFree(void* p) { __libc_free(p); }
void* GlibcRealloc(void* p, size_t n) { return __libc_realloc(p, n); }

#if HANDSET_BENCH_JEMALLOC
// jemalloc is linked in: it is malloc.
void* JeAlloc(size_t n) { return ::malloc(n); }
void JeFree(void* p) { ::free(p); }
void* JeRealloc(void* p, size_t n) { return ::realloc(p, n); }
#endif

void* (*gMiMalloc)(size_t);
void (*gMiFree)(void*);
void* (*gMiRealloc)(void*, size_t);
void* MiAlloc(size_t n) { return gMiMalloc(n); }
void MiFree(void* p) { gMiFree(p); }
void* MiRealloc(void* p, size_t n) { return gMiRealloc(p, n); }

bool OpenMimalloc() {
  void* h = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) return false;
  gMiMalloc = reinterpret_cast<void* (*)(size_t)>(dlsym(h, "mi_malloc"));
  gMiFree = reinterpret_cast<void (*)(void*)>(dlsym(h, "mi_free"));
  gMiRealloc = reinterpret_cast<void* (*)(void*, size_t)>(dlsym(h, "mi_realloc"));
  return gMiMalloc && gMiFree && gMiRealloc;
}

const Allocator kPlatform = {"platform", PlatPrepare, PlatHeldKb, PlatAlloc, PlatFree, PlatRealloc};
const Allocator kGlibc = {"glibc", nullptr, nullptr, GlibcAlloc, GlibcFree, GlibcRealloc};
const Allocator kMimalloc = {"mimalloc", nullptr, nullptr, MiAlloc, MiFree, MiRealloc};
#if HANDSET_BENCH_JEMALLOC
const Allocator kJemalloc = {"jemalloc", nullptr, nullptr, JeAlloc, JeFree, JeRealloc};
#endif

void BM_PlatformLocked(benchmark::State& state) {
  _MemDisableMutex(FALSE);
  if (memMgr.hMutex < 0) state.SkipWithError("heap lock not created");
  BM_Replay(state, &kPlatform);
}

void BM_PlatformUnlocked(benchmark::State& state) {
  _MemDisableMutex(TRUE);
  BM_Replay(state, &kPlatform);
  _MemDisableMutex(FALSE);
}

// The heap lock alone: one acquire and release of "MemMgrMutex" through the
// OS layer, the price every traced call pays on top of the allocator.
void BM_HeapLockPair(benchmark::State& state) {
  _MemDisableMutex(FALSE);
  if (memMgr.hMutex < 0) state.SkipWithError("heap lock not created");
  for (auto _ : state) {
    __MemAcquireMutex();
    __MemReleaseMutex();
  }
}

FigureReporter* gReporter = nullptr;
bool gVerified = false;
bool gHaveMi = false;

// Every contender replays the trace once, untimed, filling and checking
// every block, before any is timed: all serve the same requests and keep
// the same bytes.
bool VerifyAll(const std::vector<const Allocator*>& all) {
  bool ok = true;
  for (const Allocator* a : all) {
    long failed = VerifyReplay(*a);
    if (failed >= 0) {
      printf("%s: operation %ld of the trace lost or changed a block's bytes\n", a->name, failed);
      ok = false;
    }
  }
  if (ok) printf("every contender kept every block's bytes on the trace\n");
  fflush(stdout);
  return ok;
}

void BenchTask(unsigned long, void*) {
  // Bring the OS layer up so every traced call takes the heap lock.
  __OsSetOsInitilized();
  OsDispatch(DLL_CREATE, 0, 0, nullptr);
  OsCreateTaskEx("BenchMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
  SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
  MemDispatch(DLL_CREATE, 0, 0, nullptr);
  MemFreeTraceMultiHeap(MemAllocTraceEx(HEAP_APP, 1, __FILE__, __LINE__), __FILE__, __LINE__);
  std::vector<const Allocator*> all = {&kPlatform, &kGlibc};
#if HANDSET_BENCH_JEMALLOC
  all.push_back(&kJemalloc);
#endif
  if (gHaveMi) all.push_back(&kMimalloc);
  gVerified = VerifyAll(all);
  if (gVerified) benchmark::RunSpecifiedBenchmarks(gReporter);
}

// The replays against glibc's, medians of the repetitions in CPU time (the
// thread's own, so a loaded machine's waits for a core stay out of it).
void PrintRatios(const FigureReporter& r) {
  const double glibc = r.CpuNs("Replay/glibc");
  if (glibc <= 0) return;
  std::printf("\nreplay CPU time / glibc's (medians of %zu repetitions):\n",
              r.Count("Replay/glibc"));
  for (const char* name : {"Replay/platform(lock,trace)", "Replay/platform(no lock)",
                           "Replay/jemalloc", "Replay/mimalloc"})
    if (r.CpuNs(name) > 0) std::printf("  %-28s %.2f\n", name, r.CpuNs(name) / glibc);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Op>& trace = Trace();
  bool haveMi = OpenMimalloc();
  gHaveMi = haveMi;
  size_t requests = 0, small = 0, reallocs = 0;
  for (const Op& op : trace) {
    if (op.kind == OP_FREE) continue;
    ++requests;
    if (op.size <= 512) ++small;
    if (op.kind == OP_REALLOC) ++reallocs;
  }
  printf("trace: %zu operations, %zu reallocations, %.1f%% of requests at or below 512 bytes\n",
         trace.size(), reallocs, 100.0 * (double)small / (double)requests);

  printf("peak live bytes requested: %zu KB\n", TracePeakLiveBytes(trace) / 1024);
  // Footprints first, from single-threaded child processes.
  printf("%-10s %20s %s\n", "allocator", "peak RSS growth (KB)", "");
  long held = 0;
  long rss = Footprint(kPlatform, &held);
  printf("%-10s %20ld   heap chunks + zone big blocks at peak: %ld KB\n", "platform", rss, held);
  printf("%-10s %20ld\n", "glibc", Footprint(kGlibc, nullptr));
#if HANDSET_BENCH_JEMALLOC
  printf("%-10s %20ld\n", "jemalloc", Footprint(kJemalloc, nullptr));
#endif
  if (haveMi) printf("%-10s %20ld\n", "mimalloc", Footprint(kMimalloc, nullptr));
  fflush(stdout);

  benchmark::RegisterBenchmark("Replay/platform(lock,trace)", BM_PlatformLocked);
  benchmark::RegisterBenchmark("Replay/platform(no lock)", BM_PlatformUnlocked);
  benchmark::RegisterBenchmark("HeapLock/acquire+release", BM_HeapLockPair);
  benchmark::RegisterBenchmark("Replay/glibc", BM_Replay, &kGlibc);
#if HANDSET_BENCH_JEMALLOC
  benchmark::RegisterBenchmark("Replay/jemalloc", BM_Replay, &kJemalloc);
#endif
  if (haveMi) benchmark::RegisterBenchmark("Replay/mimalloc", BM_Replay, &kMimalloc);
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  gReporter = &reporter;
  KnConfig cfg;
  KnRun(cfg, BenchTask, 0, nullptr, 100);
  if (!gVerified) return 1;
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
