// Trace of the allocator benchmark and its replay: one deterministic sequence of allocations,
// reallocations and frees (most requests at or below 512 bytes), the allocator shape every
// contender is driven through, the untimed replay that checks every contender keeps the
// blocks' bytes as the trace asks, the CPU ns-per-operation figure with its kernel part, and
// the peak footprint measured by replaying once in a fresh child process.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace membench {

enum OpKind : uint8_t { OP_ALLOC, OP_FREE, OP_REALLOC };
struct Op {
  OpKind kind;
  uint32_t slot;
  uint32_t size;
};

constexpr int kSlots = 4096;  // live blocks at most
constexpr int kOps = 200000;

inline size_t TraceSize(std::mt19937& rng) {
  unsigned r = rng() % 100;
  if (r < 85) return 8 + rng() % 505;     // at or below 512 bytes
  if (r < 98) return 513 + rng() % 7680;  // up to 8 KB
  return 8192 + rng() % (256 * 1024);     // a few large ones
}

// Allocations fill free slots, frees and reallocations hit live ones; one
// operation in five is a reallocation to between half and twice the size.
inline std::vector<Op> MakeTrace() {
  std::mt19937 rng(12345);
  std::vector<Op> ops;
  std::vector<uint32_t> sizes(kSlots, 0);
  std::vector<uint32_t> live, freeSlots;
  for (uint32_t s = 0; s < kSlots; ++s) freeSlots.push_back(s);
  ops.reserve(kOps + kSlots);
  while ((int)ops.size() < kOps) {
    unsigned r = rng() % 100;
    bool wantAlloc = live.size() < 64 || (r < 45 && !freeSlots.empty());
    if (wantAlloc && !freeSlots.empty()) {
      size_t k = rng() % freeSlots.size();
      uint32_t slot = freeSlots[k];
      freeSlots[k] = freeSlots.back();
      freeSlots.pop_back();
      sizes[slot] = (uint32_t)TraceSize(rng);
      ops.push_back({OP_ALLOC, slot, sizes[slot]});
      live.push_back(slot);
    } else if (r < 65) {
      size_t k = rng() % live.size();
      uint32_t slot = live[k];
      // Half to one and a half times the old size: churn without drift.
      uint32_t n = (uint32_t)(sizes[slot] / 2 + rng() % (sizes[slot] + 1));
      if (n == 0) n = 1;
      sizes[slot] = n;
      ops.push_back({OP_REALLOC, slot, n});
    } else {
      size_t k = rng() % live.size();
      uint32_t slot = live[k];
      live[k] = live.back();
      live.pop_back();
      ops.push_back({OP_FREE, slot, 0});
      freeSlots.push_back(slot);
    }
  }
  for (uint32_t slot : live) ops.push_back({OP_FREE, slot, 0});
  return ops;
}

// Most bytes the trace's live blocks hold at once (what any allocator must hold).
inline size_t TracePeakLiveBytes(const std::vector<Op>& ops) {
  std::vector<uint32_t> sizes(kSlots, 0);
  size_t live = 0, peak = 0;
  for (const Op& op : ops) {
    live -= sizes[op.slot];
    sizes[op.slot] = op.kind == OP_FREE ? 0 : op.size;
    live += sizes[op.slot];
    if (live > peak) peak = live;
  }
  return peak;
}

inline const std::vector<Op>& Trace() {
  static const std::vector<Op> trace = MakeTrace();
  return trace;
}

struct Allocator {
  const char* name;
  void (*prepare)();  // runs in the footprint child before the replay (may be NULL)
  long (*heldKb)();   // bytes the allocator itself reports at peak (may be NULL)
  void* (*alloc)(size_t);
  void (*release)(void*);
  void* (*resize)(void*, size_t);
};

// Replays the trace; touches the first byte of every block as a user would.
inline void Replay(const Allocator& a, std::vector<void*>& slots) {
  for (const Op& op : Trace()) {
    switch (op.kind) {
      case OP_ALLOC:
        slots[op.slot] = a.alloc(op.size);
        static_cast<char*>(slots[op.slot])[0] = 1;
        break;
      case OP_REALLOC:
        slots[op.slot] = a.resize(slots[op.slot], op.size);
        static_cast<char*>(slots[op.slot])[0] = 2;
        break;
      case OP_FREE:
        a.release(slots[op.slot]);
        slots[op.slot] = nullptr;
        break;
    }
  }
}

// Byte slot `slot` holds in its gen-th block: what the verifying replay
// writes and expects back.
inline unsigned char Mark(uint32_t slot, uint32_t gen) {
  return (unsigned char)(slot * 31u + gen * 7u + 1u);
}

inline bool Holds(const void* p, size_t n, unsigned char v) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != v) return false;
  return true;
}

// Replays the trace once, untimed, as a user who fills every block: every
// request gets a block, a reallocation keeps the bytes both sizes share, a
// block keeps every byte until it is freed (no two live blocks overlap).
// Answers the first failing operation's index, or -1 when the allocator
// kept every block as the trace asks.
inline long VerifyReplay(const Allocator& a) {
  const std::vector<Op>& trace = Trace();
  std::vector<void*> slots(kSlots, nullptr);
  std::vector<uint32_t> sizes(kSlots, 0), gens(kSlots, 0);
  long failed = -1;
  for (size_t i = 0; i < trace.size() && failed < 0; ++i) {
    const Op& op = trace[i];
    const uint32_t s = op.slot;
    const unsigned char old = Mark(s, gens[s]);
    switch (op.kind) {
      case OP_ALLOC:
      case OP_REALLOC: {
        void* p = op.kind == OP_ALLOC ? a.alloc(op.size) : a.resize(slots[s], op.size);
        size_t kept = op.kind == OP_REALLOC ? (sizes[s] < op.size ? sizes[s] : op.size) : 0;
        if (p == nullptr || !Holds(p, kept, old)) {
          failed = (long)i;
          break;
        }
        slots[s] = p;
        sizes[s] = op.size;
        std::memset(p, Mark(s, ++gens[s]), op.size);
        break;
      }
      case OP_FREE:
        if (!Holds(slots[s], sizes[s], old)) failed = (long)i;
        a.release(slots[s]);
        slots[s] = nullptr;
        sizes[s] = 0;
        break;
    }
  }
  for (uint32_t s = 0; s < (uint32_t)kSlots; ++s)
    if (slots[s] != nullptr) a.release(slots[s]);
  return failed;
}

inline double SystemNs() {
  struct rusage ru;
  getrusage(RUSAGE_THREAD, &ru);
  return (double)ru.ru_stime.tv_sec * 1e9 + (double)ru.ru_stime.tv_usec * 1e3;
}

inline void BM_Replay(benchmark::State& state, const Allocator* a) {
  std::vector<void*> slots(kSlots, nullptr);
  const double sys0 = SystemNs();
  for (auto _ : state) {
    Replay(*a, slots);
    benchmark::ClobberMemory();
  }
  // The kernel's part of that CPU time (page faults, memory given back and
  // mapped again), per operation in ns: on a loaded machine it is the
  // noisiest part of the figure.
  const double ops = (double)state.iterations() * (double)Trace().size();
  if (ops > 0) state.counters["sys_per_op"] = (SystemNs() - sys0) / ops;
  // CPU seconds of the replaying thread per operation, shown in ns (a rate
  // counter divides by the CPU time, not the wall time).
  state.counters["per_op"] =
      benchmark::Counter((double)Trace().size(), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// ---- footprint -------------------------------------------------------------------
inline long CurrentRssKb() {
  FILE* f = fopen("/proc/self/statm", "r");
  long pages = 0, rss = 0;
  if (f != nullptr) {
    if (fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
    fclose(f);
  }
  return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

// Replays once in a child; answers the peak RSS growth in KB, and for the
// platform allocator the peak bytes its heap and zone held.
inline long Footprint(const Allocator& a, long* heldKb) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    long result[2] = {0, 0};
    if (a.prepare != nullptr) a.prepare();
    std::vector<void*> slots(kSlots, nullptr);
    long before = CurrentRssKb();
    Replay(a, slots);
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    result[0] = ru.ru_maxrss - before;
    if (a.heldKb != nullptr) result[1] = a.heldKb();
    if (write(fds[1], result, sizeof result) != (ssize_t)sizeof result) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  long result[2] = {-1, -1};
  if (read(fds[0], result, sizeof result) != (ssize_t)sizeof result) result[0] = -1;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  if (heldKb != nullptr) *heldKb = result[1];
  return result[0];
}

}  // namespace membench
