// Host model of the handset CPU's memory system (see cpu/CpuModel.h): the
// coprocessor registers, the table walk, the TLB with its lockdown part,
// access checks, accesses with abort entry and retry, software interrupts,
// the log of maintenance operations and the observers of translation
// changes.
//
// All state is one static record, and the log's ring, host memory mapped on
// the first record; nothing here runs from a static constructor. Relies on
// the host kernel for the interrupt mask (status register) and the tick of
// each log record, and on mmap for the ring.
#include "cpu/CpuModel.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "kernel/Kernel.h"

namespace {

struct Context {
  uint32_t pc = 0x80100000u;
  uint32_t sp = 0x81A00000u;
  uint32_t lr = 0;
};
thread_local Context tContext;

struct CpuState {
  uint32_t control;
  uint32_t ttb;
  uint32_t dacr;
  uint32_t fsr;
  uint32_t far;
  uint32_t ifsr;
  uint32_t lockdown;
  uint32_t mode;
  CpuTlbEntry tlb[CPU_TLB_ENTRIES];
  CpuTlbEntry locked[CPU_TLB_LOCKDOWN_ENTRIES];
  int nextVictim;
  int lastHit;  // index into tlb of the last hit (a lookup shortcut), -1 none
  CpuPhysResolver resolver;
  CpuAbortVector vectors[2];
  CpuSwiHandler swi;
  CpuTlbObserver observers[CPU_TLB_OBSERVER_MAX];
  int observerCount;
  size_t logNext;   // next slot of gOpLog to write
  size_t logCount;  // records held (at most CPU_OP_LOG_MAX)
  uint64_t counts[CPU_OP_COUNT];
  CpuRealAbort realAbort;
};

CpuState gCpu = {CPU_CTRL_SBO, 0,  0,  0, 0,  0,       0,
                 CPU_MODE_SYS, {}, {}, 0, -1, nullptr, {nullptr, nullptr},
                 nullptr,      {}, 0,  0, 0,  {},      {}};
// The log's ring, host memory mapped on the first record (not a global: the
// leak check at the end of every test process reads all of the program's
// globals, and the 1.3 MB ring holds no pointers). NULL until then, or when
// the host refused the memory (the counts are kept all the same).
CpuOpRecord* gOpLog = nullptr;
bool gOpLogRefused = false;

CpuOpRecord* OpLogRing() {
  if (gOpLog == nullptr && !gOpLogRefused) {
    void* p = mmap(nullptr, sizeof(CpuOpRecord) * CPU_OP_LOG_MAX, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
      gOpLogRefused = true;
    else
      gOpLog = static_cast<CpuOpRecord*>(p);
  }
  return gOpLog;
}

enum Access : int { ACCESS_LOAD = 0, ACCESS_STORE, ACCESS_FETCH };

constexpr uint32_t kLockdownVictimShift = 26;
constexpr uint32_t kLockdownVictimMask = 0x3Fu << kLockdownVictimShift;
constexpr uint32_t kLockdownPreserve = 1u;

void Record(CpuOp op, uint32_t a, uint32_t b) {
  gCpu.counts[op]++;
  CpuOpRecord* ring = OpLogRing();
  if (ring == nullptr) return;
  ring[gCpu.logNext] = {op, a, b, KnGetTicks()};
  gCpu.logNext = (gCpu.logNext + 1) % CPU_OP_LOG_MAX;
  if (gCpu.logCount < CPU_OP_LOG_MAX) gCpu.logCount++;
}

void Notify(bool all, uint32_t va) {
  for (int i = 0; i < gCpu.observerCount; ++i) gCpu.observers[i](all, va);
}

bool ReadPhys32(uint32_t pa, uint32_t* value) {
  void* h = gCpu.resolver != nullptr ? gCpu.resolver(pa, 4) : nullptr;
  if (h == nullptr) return false;
  std::memcpy(value, h, 4);
  return true;
}

bool MmuOn() { return (gCpu.control & CPU_CTRL_M) != 0; }

void WalkNow(uint32_t va, CpuWalk* w) {
  std::memset(w, 0, sizeof(*w));
  if (!MmuOn()) {
    w->kind = CPU_MAP_FLAT;
    w->pa = va;
    w->ap = 3;
    return;
  }
  w->l1Address = (gCpu.ttb & 0xFFFFC000u) | ((va >> 20) << 2);
  uint32_t d1 = 0;
  if (!ReadPhys32(w->l1Address, &d1)) {
    w->kind = CPU_MAP_FAULT;
    w->faultStatus = CPU_FSR_WALK_EXTERNAL_L1;
    return;
  }
  w->l1Descriptor = d1;
  w->domain = (d1 >> 5) & 0xF;
  switch (d1 & 3) {
    case 0:
      w->kind = CPU_MAP_FAULT;
      w->faultStatus = CPU_FSR_SECTION_TRANSLATION;
      return;
    case 2:
      w->kind = CPU_MAP_SECTION;
      w->pa = (d1 & 0xFFF00000u) | (va & 0x000FFFFFu);
      w->ap = (d1 >> 10) & 3;
      w->cacheable = (d1 & 8) != 0;
      w->bufferable = (d1 & 4) != 0;
      return;
    case 1:
      w->l2Address = (d1 & 0xFFFFFC00u) | (((va >> 12) & 0xFF) << 2);
      break;
    default:
      w->l2Address = (d1 & 0xFFFFF000u) | (((va >> 10) & 0x3FF) << 2);
      break;
  }
  w->hasL2 = true;
  uint32_t d2 = 0;
  if (!ReadPhys32(w->l2Address, &d2)) {
    w->kind = CPU_MAP_FAULT;
    w->faultStatus = CPU_FSR_WALK_EXTERNAL_L2;
    return;
  }
  w->l2Descriptor = d2;
  w->cacheable = (d2 & 8) != 0;
  w->bufferable = (d2 & 4) != 0;
  switch (d2 & 3) {
    case 1:
      w->kind = CPU_MAP_LARGE;
      w->pa = (d2 & 0xFFFF0000u) | (va & 0xFFFFu);
      w->ap = (d2 >> (4 + 2 * ((va >> 14) & 3))) & 3;
      return;
    case 2:
      w->kind = CPU_MAP_SMALL;
      w->pa = (d2 & 0xFFFFF000u) | (va & 0xFFFu);
      w->ap = (d2 >> (4 + 2 * ((va >> 10) & 3))) & 3;
      return;
    case 3:
      if ((d1 & 3) == 3) {  // tiny pages exist only in fine tables
        w->kind = CPU_MAP_TINY;
        w->pa = (d2 & 0xFFFFFC00u) | (va & 0x3FFu);
        w->ap = (d2 >> 4) & 3;
        return;
      }
      [[fallthrough]];
    default:
      w->kind = CPU_MAP_FAULT;
      w->faultStatus = CPU_FSR_PAGE_TRANSLATION;
      w->cacheable = w->bufferable = false;
      return;
  }
}

// Turns a successful walk into a TLB entry.
CpuTlbEntry EntryOf(uint32_t va, const CpuWalk& w) {
  CpuTlbEntry e;
  std::memset(&e, 0, sizeof(e));
  e.valid = true;
  e.kind = w.kind;
  e.domain = w.domain;
  e.cacheable = w.cacheable;
  e.bufferable = w.bufferable;
  switch (w.kind) {
    case CPU_MAP_SECTION:
      e.size = 0x100000u;
      break;
    case CPU_MAP_LARGE:
      e.size = 0x10000u;
      break;
    case CPU_MAP_SMALL:
      e.size = 0x1000u;
      break;
    default:
      e.size = 0x400u;
      break;
  }
  e.va = va & ~(e.size - 1);
  e.pa = w.pa & ~(e.size - 1);
  if (w.kind == CPU_MAP_LARGE || w.kind == CPU_MAP_SMALL) {
    for (int i = 0; i < 4; ++i) e.ap[i] = (uint8_t)((w.l2Descriptor >> (4 + 2 * i)) & 3);
  } else {
    for (int i = 0; i < 4; ++i) e.ap[i] = (uint8_t)w.ap;
  }
  return e;
}

bool Holds(const CpuTlbEntry& e, uint32_t va) { return e.valid && va - e.va < e.size; }

const CpuTlbEntry* Lookup(uint32_t va) {
  if (gCpu.lastHit >= 0 && Holds(gCpu.tlb[gCpu.lastHit], va)) return &gCpu.tlb[gCpu.lastHit];
  for (const CpuTlbEntry& e : gCpu.locked)
    if (Holds(e, va)) return &e;
  for (int i = 0; i < CPU_TLB_ENTRIES; ++i)
    if (Holds(gCpu.tlb[i], va)) {
      gCpu.lastHit = i;
      return &gCpu.tlb[i];
    }
  return nullptr;
}

const CpuTlbEntry* Fill(const CpuTlbEntry& e) {
  if (gCpu.lockdown & kLockdownPreserve) {
    uint32_t victim =
        ((gCpu.lockdown & kLockdownVictimMask) >> kLockdownVictimShift) % CPU_TLB_LOCKDOWN_ENTRIES;
    gCpu.locked[victim] = e;
    gCpu.locked[victim].locked = true;
    uint32_t next = (victim + 1) % CPU_TLB_LOCKDOWN_ENTRIES;
    gCpu.lockdown = (gCpu.lockdown & ~kLockdownVictimMask) | (next << kLockdownVictimShift);
    return &gCpu.locked[victim];
  }
  int i = gCpu.nextVictim;
  gCpu.nextVictim = (gCpu.nextVictim + 1) % CPU_TLB_ENTRIES;
  gCpu.tlb[i] = e;
  gCpu.lastHit = i;
  return &gCpu.tlb[i];
}

uint8_t SubpageAp(const CpuTlbEntry& e, uint32_t va) {
  if (e.kind == CPU_MAP_SMALL) return e.ap[(va >> 10) & 3];
  if (e.kind == CPU_MAP_LARGE) return e.ap[(va >> 14) & 3];
  return e.ap[0];
}

bool IsSectionLevel(CpuMapKind k) { return k == CPU_MAP_SECTION; }

// Access check of a client domain's AP bits.
bool Permitted(uint8_t ap, Access a) {
  const bool priv = gCpu.mode != CPU_MODE_USR;
  const bool write = a == ACCESS_STORE;
  switch (ap) {
    case 0: {
      const bool s = (gCpu.control & CPU_CTRL_S) != 0;
      const bool r = (gCpu.control & CPU_CTRL_R) != 0;
      if (write || s == r) return false;  // S and R both set is reserved
      return r || priv;                   // R: read-only for all; S: privileged read-only
    }
    case 1:
      return priv;
    case 2:
      return priv || !write;
    default:
      return true;
  }
}

// Translates va for an access; on failure *status and *domain say why.
bool Translate(uint32_t va, Access a, uint32_t* pa, uint32_t* status, uint32_t* domain) {
  if (!MmuOn()) {
    *pa = va;
    return true;
  }
  const CpuTlbEntry* e = Lookup(va);
  if (e == nullptr) {
    CpuWalk w;
    WalkNow(va, &w);
    if (w.kind == CPU_MAP_FAULT) {
      *status = w.faultStatus;
      *domain = w.domain;
      return false;
    }
    e = Fill(EntryOf(va, w));
  }
  *domain = e->domain;
  const uint32_t access = (gCpu.dacr >> (2 * e->domain)) & 3;
  if (access == 0 || access == 2) {
    *status = IsSectionLevel(e->kind) ? CPU_FSR_SECTION_DOMAIN : CPU_FSR_PAGE_DOMAIN;
    return false;
  }
  if (access == 1 && !Permitted(SubpageAp(*e, va), a)) {
    *status = IsSectionLevel(e->kind) ? CPU_FSR_SECTION_PERMISSION : CPU_FSR_PAGE_PERMISSION;
    return false;
  }
  *pa = e->pa + (va - e->va);
  return true;
}

// Enters the abort vector for a fault; true when the access may be retried.
bool TakeAbort(Access a, uint32_t va, uint32_t n, uint32_t status, uint32_t domain) {
  CpuAbortFrame f;
  std::memset(&f, 0, sizeof(f));
  f.kind = a == ACCESS_FETCH ? CPU_ABORT_PREFETCH : CPU_ABORT_DATA;
  f.write = a == ACCESS_STORE;
  f.faultStatus = ((domain & 0xF) << 4) | (status & 0xF);
  f.faultAddress = va;
  if (f.kind == CPU_ABORT_DATA) {
    gCpu.fsr = f.faultStatus;
    gCpu.far = va;
  } else {
    gCpu.ifsr = f.faultStatus;
  }
  f.regs.r[0] = va;
  f.regs.r[1] = n;
  f.regs.sp = tContext.sp;
  f.regs.lr = tContext.lr;
  f.regs.pc = f.kind == CPU_ABORT_PREFETCH ? va : tContext.pc;
  f.regs.spsr = CpuReadCpsr();
  const uint32_t interrupted = gCpu.mode;
  gCpu.mode = CPU_MODE_ABT;
  f.regs.cpsr = CPU_MODE_ABT | CPU_PSR_I | CPU_PSR_F;
  CpuAbortVector v = gCpu.vectors[f.kind];
  CpuAbortResult r = v != nullptr ? v(&f) : CPU_ABORT_FAIL;
  gCpu.mode = interrupted;
  if (r == CPU_ABORT_RETRY) return true;
  gCpu.realAbort.count++;
  gCpu.realAbort.last = f;
  return false;
}

bool DoAccess(uint32_t va, uint8_t* buf, uint32_t n, Access a) {
  uint32_t done = 0;
  int retries = 0;
  while (done < n) {
    const uint32_t cur = va + done;  // wraps modulo 2^32 like the address bus
    uint32_t chunk = 0x400u - (cur & 0x3FFu);
    if (chunk > n - done) chunk = n - done;
    uint32_t pa = 0, status = 0, domain = 0;
    void* host = nullptr;
    if (Translate(cur, a, &pa, &status, &domain)) {
      host = gCpu.resolver != nullptr ? gCpu.resolver(pa, chunk) : nullptr;
      if (host == nullptr) status = CPU_FSR_EXTERNAL;
    }
    if (host == nullptr) {
      if (!TakeAbort(a, cur, n - done, status, domain)) return false;
      if (++retries > CPU_ABORT_RETRY_MAX) {
        // The vector claims the fault resolved but the access keeps failing.
        gCpu.realAbort.count++;
        return false;
      }
      continue;
    }
    if (a == ACCESS_STORE)
      std::memcpy(host, buf + done, chunk);
    else
      std::memcpy(buf + done, host, chunk);
    done += chunk;
    retries = 0;
  }
  return true;
}

void DropAll() {
  for (CpuTlbEntry& e : gCpu.tlb) e.valid = false;
  gCpu.lastHit = -1;
}

}  // namespace

// ---- Physical memory and registers -------------------------------------------------

void CpuSetPhysResolver(CpuPhysResolver resolver) { gCpu.resolver = resolver; }

bool CpuReadPhys(uint32_t pa, void* dst, uint32_t n) {
  void* h = gCpu.resolver != nullptr ? gCpu.resolver(pa, n) : nullptr;
  if (h == nullptr) return false;
  std::memcpy(dst, h, n);
  return true;
}

uint32_t CpuReadControl() { return gCpu.control; }
void CpuWriteControl(uint32_t value) {
  const bool was = MmuOn();
  gCpu.control = value | CPU_CTRL_SBO;
  if (was != MmuOn()) Notify(true, 0);
}
uint32_t CpuReadTtb() { return gCpu.ttb; }
void CpuWriteTtb(uint32_t value) {
  gCpu.ttb = value & 0xFFFFC000u;
  Notify(true, 0);
}
uint32_t CpuReadDomainAccess() { return gCpu.dacr; }
void CpuWriteDomainAccess(uint32_t value) { gCpu.dacr = value; }
uint32_t CpuReadFaultStatus() { return gCpu.fsr; }
void CpuWriteFaultStatus(uint32_t value) { gCpu.fsr = value & 0xFF; }
uint32_t CpuReadFaultAddress() { return gCpu.far; }
void CpuWriteFaultAddress(uint32_t value) { gCpu.far = value; }
uint32_t CpuReadInstFaultStatus() { return gCpu.ifsr; }
void CpuWriteInstFaultStatus(uint32_t value) { gCpu.ifsr = value & 0xFF; }
uint32_t CpuReadTlbLockdown() { return gCpu.lockdown; }
void CpuWriteTlbLockdown(uint32_t value) {
  gCpu.lockdown = value & (kLockdownVictimMask | kLockdownPreserve);
}

uint32_t CpuReadCpsr() { return gCpu.mode | (KnInterruptsMasked() ? (CPU_PSR_I | CPU_PSR_F) : 0); }
void CpuSetMode(uint32_t modeBits) { gCpu.mode = modeBits & CPU_PSR_MODE_MASK; }

// ---- Accesses -------------------------------------------------------------------------

bool CpuLoad(uint32_t va, void* dst, uint32_t n) {
  return DoAccess(va, static_cast<uint8_t*>(dst), n, ACCESS_LOAD);
}
bool CpuStore(uint32_t va, const void* src, uint32_t n) {
  return DoAccess(va, static_cast<uint8_t*>(const_cast<void*>(src)), n, ACCESS_STORE);
}
bool CpuFetch(uint32_t va, void* dst, uint32_t n) {
  return DoAccess(va, static_cast<uint8_t*>(dst), n, ACCESS_FETCH);
}
bool CpuLoad32(uint32_t va, uint32_t* value) {
  uint8_t b[4];
  if (!CpuLoad(va, b, 4)) return false;
  *value = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
  return true;
}

void CpuSetContext(uint32_t pc, uint32_t sp, uint32_t lr) {
  tContext.pc = pc;
  tContext.sp = sp;
  tContext.lr = lr;
}
void CpuGetContext(uint32_t* pc, uint32_t* sp, uint32_t* lr) {
  if (pc != nullptr) *pc = tContext.pc;
  if (sp != nullptr) *sp = tContext.sp;
  if (lr != nullptr) *lr = tContext.lr;
}

void CpuSetAbortVector(CpuAbortKind kind, CpuAbortVector vector) {
  if (kind == CPU_ABORT_DATA || kind == CPU_ABORT_PREFETCH) gCpu.vectors[kind] = vector;
}
CpuRealAbort CpuLastRealAbort() { return gCpu.realAbort; }

// ---- Software interrupts ---------------------------------------------------------------

void CpuSetSwiHandler(CpuSwiHandler handler) { gCpu.swi = handler; }
CpuSwiHandler CpuGetSwiHandler() { return gCpu.swi; }
uintptr_t CpuSwi(uint32_t number, uintptr_t a1, uintptr_t a2) {
  Record(CPU_OP_SWI, number & 0xFFFFFFu, 0);
  const uint32_t interrupted = gCpu.mode;
  gCpu.mode = CPU_MODE_SVC;
  uintptr_t r = gCpu.swi != nullptr ? gCpu.swi(number & 0xFFFFFFu, a1, a2) : 0;
  gCpu.mode = interrupted;
  return r;
}

// ---- Maintenance ---------------------------------------------------------------------------

void CpuDrainWriteBuffer() { Record(CPU_OP_DRAIN_WRITE_BUFFER, 0, 0); }
void CpuCleanDLine(uint32_t va) { Record(CPU_OP_CLEAN_D_LINE, va & ~(CPU_CACHE_LINE - 1), 0); }
void CpuInvalidateDLine(uint32_t va) {
  Record(CPU_OP_INVALIDATE_D_LINE, va & ~(CPU_CACHE_LINE - 1), 0);
}
void CpuCleanInvalidateDLine(uint32_t va) {
  Record(CPU_OP_CLEAN_INVALIDATE_D_LINE, va & ~(CPU_CACHE_LINE - 1), 0);
}
void CpuInvalidateILine(uint32_t va) {
  Record(CPU_OP_INVALIDATE_I_LINE, va & ~(CPU_CACHE_LINE - 1), 0);
}
void CpuLineOps(CpuOp op, uint32_t va, uint32_t len) {
  if (op != CPU_OP_CLEAN_D_LINE && op != CPU_OP_INVALIDATE_D_LINE &&
      op != CPU_OP_CLEAN_INVALIDATE_D_LINE && op != CPU_OP_INVALIDATE_I_LINE)
    return;
  uint64_t line = va & ~(CPU_CACHE_LINE - 1);
  uint64_t end = (uint64_t)va + len;
  if (end > 0x100000000ull) end = 0x100000000ull;
  // A page's maintenance is a hundred lines or more: the clock is read once,
  // not per line.
  // The records are written in runs up to the ring's end, with the ring's
  // position and count updated once.
  CpuOpRecord* ring = OpLogRing();
  const uint64_t lines = line < end ? (end - line + CPU_CACHE_LINE - 1) / CPU_CACHE_LINE : 1;
  gCpu.counts[op] += lines;
  if (ring == nullptr) return;
  const uint32_t tick = KnGetTicks();
  size_t next = gCpu.logNext;
  for (uint64_t left = lines; left > 0;) {
    const size_t run = (size_t)std::min<uint64_t>(left, CPU_OP_LOG_MAX - next);
    for (size_t i = 0; i < run; ++i, line += CPU_CACHE_LINE)
      ring[next + i] = {op, (uint32_t)line, 0, tick};
    next = (next + run) % CPU_OP_LOG_MAX;
    left -= run;
  }
  gCpu.logNext = next;
  gCpu.logCount = (size_t)std::min<uint64_t>(CPU_OP_LOG_MAX, gCpu.logCount + lines);
}
void CpuCleanDSetWay(uint32_t operand) { Record(CPU_OP_CLEAN_D_SETWAY, operand, 0); }
void CpuCleanInvalidateDSetWay(uint32_t operand) {
  Record(CPU_OP_CLEAN_INVALIDATE_D_SETWAY, operand, 0);
}
bool CpuTestCleanD() {
  Record(CPU_OP_TEST_CLEAN_D, 0, 0);
  return true;
}
void CpuCleanDRange(uint32_t start, uint32_t end) { Record(CPU_OP_CLEAN_D_RANGE, start, end); }
void CpuInvalidateDRange(uint32_t start, uint32_t end) {
  Record(CPU_OP_INVALIDATE_D_RANGE, start, end);
}
void CpuCleanInvalidateDRange(uint32_t start, uint32_t end) {
  Record(CPU_OP_CLEAN_INVALIDATE_D_RANGE, start, end);
}
void CpuInvalidateIRange(uint32_t start, uint32_t end) {
  Record(CPU_OP_INVALIDATE_I_RANGE, start, end);
}
void CpuInvalidateDAll() { Record(CPU_OP_INVALIDATE_D_ALL, 0, 0); }
void CpuInvalidateIAll() { Record(CPU_OP_INVALIDATE_I_ALL, 0, 0); }

void CpuInvalidateTlbI() {
  Record(CPU_OP_INVALIDATE_TLB_I_ALL, 0, 0);
  DropAll();
  Notify(true, 0);
}
void CpuInvalidateTlbD() {
  Record(CPU_OP_INVALIDATE_TLB_D_ALL, 0, 0);
  DropAll();
  Notify(true, 0);
}
void CpuInvalidateTlb() {
  Record(CPU_OP_INVALIDATE_TLB_ALL, 0, 0);
  DropAll();
  Notify(true, 0);
}
void CpuInvalidateTlbMva(uint32_t va) {
  Record(CPU_OP_INVALIDATE_TLB_MVA, va & ~0x3FFu, 0);
  for (CpuTlbEntry& e : gCpu.tlb)
    if (Holds(e, va)) e.valid = false;
  for (CpuTlbEntry& e : gCpu.locked)
    if (Holds(e, va)) e.valid = false;
  gCpu.lastHit = -1;
  Notify(false, va);
}
void CpuFlushPrefetchBuffer() { Record(CPU_OP_FLUSH_PREFETCH_BUFFER, 0, 0); }
void CpuFlushBtcAll() { Record(CPU_OP_FLUSH_BTC_ALL, 0, 0); }
void CpuFlushBtcMva(uint32_t va) { Record(CPU_OP_FLUSH_BTC_MVA, va, 0); }

std::vector<CpuOpRecord> CpuOpLog() {
  std::vector<CpuOpRecord> out;
  out.reserve(gCpu.logCount);
  size_t first = (gCpu.logNext + CPU_OP_LOG_MAX - gCpu.logCount) % CPU_OP_LOG_MAX;
  for (size_t i = 0; i < gCpu.logCount; ++i) out.push_back(gOpLog[(first + i) % CPU_OP_LOG_MAX]);
  return out;
}
uint64_t CpuOpCount(CpuOp op) { return op >= 0 && op < CPU_OP_COUNT ? gCpu.counts[op] : 0; }
void CpuOpLogClear() {
  gCpu.logNext = 0;
  gCpu.logCount = 0;
  std::memset(gCpu.counts, 0, sizeof(gCpu.counts));
}

bool CpuAddTlbObserver(CpuTlbObserver observer) {
  if (observer == nullptr) return false;
  for (int i = 0; i < gCpu.observerCount; ++i)
    if (gCpu.observers[i] == observer) return true;
  if (gCpu.observerCount >= CPU_TLB_OBSERVER_MAX) return false;
  gCpu.observers[gCpu.observerCount++] = observer;
  return true;
}

// ---- Inspection -------------------------------------------------------------------------

void CpuWalkTables(uint32_t va, CpuWalk* out) {
  if (out != nullptr) WalkNow(va, out);
}

bool CpuTlbLookup(uint32_t va, CpuTlbEntry* out) {
  for (const CpuTlbEntry& e : gCpu.locked)
    if (Holds(e, va)) {
      if (out != nullptr) *out = e;
      return true;
    }
  for (const CpuTlbEntry& e : gCpu.tlb)
    if (Holds(e, va)) {
      if (out != nullptr) *out = e;
      return true;
    }
  return false;
}

int CpuTlbValidCount() {
  int n = 0;
  for (const CpuTlbEntry& e : gCpu.tlb) n += e.valid ? 1 : 0;
  for (const CpuTlbEntry& e : gCpu.locked) n += e.valid ? 1 : 0;
  return n;
}

// ---- Board boot and reset -------------------------------------------------------------------

void CpuReset() {
  const bool was = MmuOn();
  gCpu.control = CPU_CTRL_SBO;
  gCpu.ttb = gCpu.dacr = gCpu.fsr = gCpu.far = gCpu.ifsr = gCpu.lockdown = 0;
  gCpu.mode = CPU_MODE_SYS;
  DropAll();
  for (CpuTlbEntry& e : gCpu.locked) e.valid = false;
  gCpu.nextVictim = 0;
  CpuOpLogClear();
  gCpu.realAbort = CpuRealAbort();
  if (was) Notify(true, 0);
}

bool CpuBoardBootMmu(void (*ramInit)(), uint32_t* (*initTable)(uint32_t* l1Table)) {
  if (ramInit != nullptr) ramInit();
  void* host = gCpu.resolver != nullptr ? gCpu.resolver(CPU_BOARD_TTB_ADDR, 4096 * 4) : nullptr;
  if (host == nullptr) return false;
  uint32_t* table = static_cast<uint32_t*>(host);
  for (uint32_t i = 0; i < 4096; ++i) table[i] = CpuBoardDefaultL1(i);
  if (initTable != nullptr) initTable(table);
  CpuWriteTtb(CPU_BOARD_TTB_ADDR);
  CpuWriteDomainAccess(CPU_BOARD_DOMAIN_ACCESS);
  CpuInvalidateTlb();
  CpuWriteControl(CpuReadControl() | CPU_CTRL_M | CPU_CTRL_C | CPU_CTRL_W | CPU_CTRL_R |
                  CPU_CTRL_I);
  return true;
}
