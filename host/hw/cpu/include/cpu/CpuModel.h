// Host model of the handset CPU's memory system: the application core's
// memory-management unit as software sees it through its system control
// coprocessor. ARM code does not run on this host; system code that on the
// phone would simply touch a virtual address calls CpuLoad / CpuStore /
// CpuFetch here, and the model does what the hardware does:
//
// - Translation: the two-level page-table walk over the first-level table
//   (4096 entries, one per MB: fault, coarse table, section, fine table) and
//   the second-level tables (coarse: 256 entries, fine: 1024; large 64 KB,
//   small 4 KB and tiny 1 KB pages). Small and large pages carry four access
//   permissions, one per quarter (subpage). Tables are read from physical
//   memory at the addresses the descriptors hold.
// - Access control: 16 domains in the domain access register (no access,
//   client = check the permissions, manager = no checks), AP bits with the
//   S and R bits of the control register, privileged or user mode.
// - Faults: the fault status register (domain in bits 7:4, status in 3:0),
//   the fault address register (data aborts), the instruction fault status
//   register (prefetch aborts). Status values: 0x5 / 0x7 translation
//   (section / page), 0x9 / 0xB domain, 0xD / 0xF permission, 0x8 external
//   abort on the access, 0xC / 0xE external abort on the first- / second-
//   level walk. Alignment faults are not modelled (the host reads any
//   alignment).
// - TLB: one unified TLB of 64 entries filled round robin by the walk, plus
//   8 lockdown entries. An entry stays until it is invalidated (or replaced
//   by a later fill): a page-table change without TLB maintenance is not
//   seen, exactly as on the hardware, and the old translation keeps being
//   used. Invalidate-all keeps the lockdown entries; invalidate by address
//   removes every entry that maps the address, locked or not.
// - Caches, write buffer, prefetch buffer and branch target cache: host
//   memory is coherent, so they hold no data here; every maintenance
//   operation is recorded, with its address operand, in a log that tests
//   read (CpuMaintLog). The whole-TLB and by-address TLB operations act on
//   the TLB model and are logged too.
//
// Physical memory is whatever the registered resolver maps to host memory
// (the memory map object of the platform registers itself); a physical
// address with no host memory behind it is an external abort. Nothing is
// ever mapped at a target address itself.
//
// Aborts: a faulting access sets the fault registers and enters the abort
// vector the platform installed (CpuSetAbortVector) on the faulting task's
// own host thread, with a synthetic register file built from the calling
// thread's context (CpuSetContext). The vector answers RETRY (the fault was
// resolved, e.g. a page was brought in: the access is executed again) or
// FAIL (a real abort: the access does not complete, CpuLoad & co. return
// false, and the board's own abort record (CpuLastRealAbort) holds it).
// Without a vector every abort is real. An access retried more than
// CPU_ABORT_RETRY_MAX times without progress is also failed as real abort.
//
// Software interrupts: CpuSwi enters supervisor mode, records the number and
// calls the handler installed with CpuSetSwiHandler.
//
// One CPU: the platform runs one kernel task at a time, so the model holds
// no lock; kernel switches (which happen inside the abort vector, e.g. while
// a page is copied) order every access. Host threads that are not kernel
// tasks must not call it.
//
// Relies on the host kernel (interrupt mask for the status register, ticks
// for the maintenance log) only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- Fixed facts ---------------------------------------------------------
constexpr uint32_t CPU_MAIN_ID = 0x41069265u;     // ARM926EJ-S r0p5
constexpr uint32_t CPU_JAZELLE_ID = 0x64100004u;  // Jazelle identification
// Separate 16 KB caches, 4-way, 32-byte lines, write-back, format C lockdown.
constexpr uint32_t CPU_CACHE_TYPE = 0x1D152152u;
constexpr uint32_t CPU_CACHE_LINE = 32;
constexpr uint32_t CPU_DCACHE_SETS = 128;
constexpr uint32_t CPU_DCACHE_WAYS = 4;
constexpr int CPU_TLB_ENTRIES = 64;
constexpr int CPU_TLB_LOCKDOWN_ENTRIES = 8;
constexpr int CPU_ABORT_RETRY_MAX = 1024;

// Control register bits.
constexpr uint32_t CPU_CTRL_M = 1u << 0;   // MMU on
constexpr uint32_t CPU_CTRL_A = 1u << 1;   // alignment checks (not modelled)
constexpr uint32_t CPU_CTRL_C = 1u << 2;   // data cache
constexpr uint32_t CPU_CTRL_W = 1u << 3;   // write buffer
constexpr uint32_t CPU_CTRL_S = 1u << 8;   // system protection
constexpr uint32_t CPU_CTRL_R = 1u << 9;   // ROM protection
constexpr uint32_t CPU_CTRL_I = 1u << 12;  // instruction cache
constexpr uint32_t CPU_CTRL_V = 1u << 13;  // high vectors
// Bits that read as one whatever is written (ARM926: bits 4 to 6, 16, 18).
constexpr uint32_t CPU_CTRL_SBO = 0x00050070u;

// Status register: mode field and interrupt masks.
constexpr uint32_t CPU_MODE_USR = 0x10;
constexpr uint32_t CPU_MODE_FIQ = 0x11;
constexpr uint32_t CPU_MODE_IRQ = 0x12;
constexpr uint32_t CPU_MODE_SVC = 0x13;
constexpr uint32_t CPU_MODE_ABT = 0x17;
constexpr uint32_t CPU_MODE_UND = 0x1B;
constexpr uint32_t CPU_MODE_SYS = 0x1F;
constexpr uint32_t CPU_PSR_MODE_MASK = 0x1F;
constexpr uint32_t CPU_PSR_F = 1u << 6;
constexpr uint32_t CPU_PSR_I = 1u << 7;

// Fault status values (bits 3:0 of the fault status registers).
constexpr uint32_t CPU_FSR_SECTION_TRANSLATION = 0x5;
constexpr uint32_t CPU_FSR_PAGE_TRANSLATION = 0x7;
constexpr uint32_t CPU_FSR_EXTERNAL = 0x8;
constexpr uint32_t CPU_FSR_SECTION_DOMAIN = 0x9;
constexpr uint32_t CPU_FSR_PAGE_DOMAIN = 0xB;
constexpr uint32_t CPU_FSR_WALK_EXTERNAL_L1 = 0xC;
constexpr uint32_t CPU_FSR_SECTION_PERMISSION = 0xD;
constexpr uint32_t CPU_FSR_WALK_EXTERNAL_L2 = 0xE;
constexpr uint32_t CPU_FSR_PAGE_PERMISSION = 0xF;

// ---- Physical memory -------------------------------------------------------
// Host memory of the physical range [pa, pa + len), which must lie in one
// block of host memory; nullptr when nothing is there.
using CpuPhysResolver = void* (*)(uint32_t pa, uint32_t len);
void CpuSetPhysResolver(CpuPhysResolver resolver);
// Copies the n bytes of physical memory at [pa, pa + n) to dst as the table
// walk reads them (through the resolver, as one block; no TLB, no access
// check, no abort); false when the resolver has no block that holds them.
// Lets an observer read a whole second-level table at once.
bool CpuReadPhys(uint32_t pa, void* dst, uint32_t n);

// ---- Coprocessor registers -------------------------------------------------
uint32_t CpuReadControl();
void CpuWriteControl(uint32_t value);  // M changes notify the TLB observers
uint32_t CpuReadTtb();                 // translation table base (physical, 16 KB aligned)
void CpuWriteTtb(uint32_t value);
uint32_t CpuReadDomainAccess();
void CpuWriteDomainAccess(uint32_t value);
uint32_t CpuReadFaultStatus();
void CpuWriteFaultStatus(uint32_t value);
uint32_t CpuReadFaultAddress();
void CpuWriteFaultAddress(uint32_t value);
uint32_t CpuReadInstFaultStatus();
void CpuWriteInstFaultStatus(uint32_t value);
// TLB lockdown register: victim in bits 31:26 (0 to 7), preserve bit 0.
// While the preserve bit is set, walks fill the lockdown entry named by the
// victim field, which then advances.
uint32_t CpuReadTlbLockdown();
void CpuWriteTlbLockdown(uint32_t value);

// Status register: the mode set with CpuSetMode and the I and F bits, which
// follow the kernel's interrupt mask. Kernel tasks run in system mode.
uint32_t CpuReadCpsr();
void CpuSetMode(uint32_t modeBits);

// ---- Accesses ---------------------------------------------------------------
// Copy n bytes from / to / as instructions at virtual address va through
// the MMU, taking aborts as described above. True when every byte moved.
bool CpuLoad(uint32_t va, void* dst, uint32_t n);
bool CpuStore(uint32_t va, const void* src, uint32_t n);
bool CpuFetch(uint32_t va, void* dst, uint32_t n);
bool CpuLoad32(uint32_t va, uint32_t* value);

// ---- Synthetic registers and aborts -----------------------------------------
struct CpuRegisterFile {
  uint32_t r[13];  // r0 to r12: r0 = the access's address, r1 = its length
  uint32_t sp;
  uint32_t lr;
  uint32_t pc;  // the faulting "instruction": the thread's pc, or the fetch address
  uint32_t cpsr;
  uint32_t spsr;  // the interrupted mode's status register
};

// The calling thread's program counter, stack pointer and link register as
// reported in the register file of an abort it takes. Defaults: pc
// 0x80100000 (the resident image's start), sp 0x81A00000, lr 0.
void CpuSetContext(uint32_t pc, uint32_t sp, uint32_t lr);
void CpuGetContext(uint32_t* pc, uint32_t* sp, uint32_t* lr);

enum CpuAbortKind : int { CPU_ABORT_DATA = 0, CPU_ABORT_PREFETCH = 1 };
enum CpuAbortResult : int { CPU_ABORT_RETRY = 0, CPU_ABORT_FAIL = 1 };

struct CpuAbortFrame {
  CpuAbortKind kind;
  CpuRegisterFile regs;   // as at the fault (spsr: the interrupted status)
  uint32_t faultAddress;  // FAR for data aborts, the fetch address otherwise
  uint32_t faultStatus;   // FSR or IFSR as written
  bool write;             // a store
};

// Platform's abort entries. Called in abort mode on the faulting thread;
// the vector may block (a page copy) and may itself access memory.
using CpuAbortVector = CpuAbortResult (*)(CpuAbortFrame* frame);
void CpuSetAbortVector(CpuAbortKind kind, CpuAbortVector vector);

// The board's own record of real aborts (the accesses that failed).
struct CpuRealAbort {
  uint32_t count;
  CpuAbortFrame last;
};
CpuRealAbort CpuLastRealAbort();

// ---- Software interrupts ----------------------------------------------------
using CpuSwiHandler = uintptr_t (*)(uint32_t number, uintptr_t a1, uintptr_t a2);
void CpuSetSwiHandler(CpuSwiHandler handler);
CpuSwiHandler CpuGetSwiHandler();
// Raises SWI `number` (24-bit comment field): supervisor mode around the
// handler, the number recorded in the maintenance log. 0 without a handler.
uintptr_t CpuSwi(uint32_t number, uintptr_t a1, uintptr_t a2);

// ---- Maintenance -------------------------------------------------------------
enum CpuOp : int {
  CPU_OP_DRAIN_WRITE_BUFFER = 0,
  CPU_OP_CLEAN_D_LINE,             // a = modified virtual address
  CPU_OP_INVALIDATE_D_LINE,        // a = address
  CPU_OP_CLEAN_INVALIDATE_D_LINE,  // a = address
  CPU_OP_INVALIDATE_I_LINE,        // a = address
  CPU_OP_CLEAN_D_SETWAY,           // a = way << 30 | set << 5
  CPU_OP_CLEAN_INVALIDATE_D_SETWAY,
  CPU_OP_TEST_CLEAN_D,   // one test-and-clean step
  CPU_OP_CLEAN_D_RANGE,  // a = start, b = end (block operation)
  CPU_OP_INVALIDATE_D_RANGE,
  CPU_OP_CLEAN_INVALIDATE_D_RANGE,
  CPU_OP_INVALIDATE_I_RANGE,
  CPU_OP_INVALIDATE_D_ALL,
  CPU_OP_INVALIDATE_I_ALL,
  CPU_OP_INVALIDATE_TLB_I_ALL,
  CPU_OP_INVALIDATE_TLB_D_ALL,
  CPU_OP_INVALIDATE_TLB_ALL,  // the unified TLB
  CPU_OP_INVALIDATE_TLB_MVA,  // a = address
  CPU_OP_FLUSH_PREFETCH_BUFFER,
  CPU_OP_FLUSH_BTC_ALL,
  CPU_OP_FLUSH_BTC_MVA,  // a = address
  CPU_OP_SWI,            // a = number
  CPU_OP_COUNT
};

struct CpuOpRecord {
  CpuOp op;
  uint32_t a;
  uint32_t b;
  uint32_t tick;
};

// Data-cache line operations by address act on the line that holds it.
void CpuDrainWriteBuffer();
void CpuCleanDLine(uint32_t va);
void CpuInvalidateDLine(uint32_t va);
void CpuCleanInvalidateDLine(uint32_t va);
void CpuInvalidateILine(uint32_t va);
// One of the four line operations above on every line from the one holding
// va to the one holding va + len - 1 (the line of va even when len is 0,
// none past the end of the address space): the records and counts the
// single-line calls leave, with the tick read once for the whole run.
// Any other op does nothing.
void CpuLineOps(CpuOp op, uint32_t va, uint32_t len);
void CpuCleanDSetWay(uint32_t operand);
void CpuCleanInvalidateDSetWay(uint32_t operand);
// One test-and-clean step: true when the data cache holds no dirty line
// (always, on this host).
bool CpuTestCleanD();
void CpuCleanDRange(uint32_t start, uint32_t end);
void CpuInvalidateDRange(uint32_t start, uint32_t end);
void CpuCleanInvalidateDRange(uint32_t start, uint32_t end);
void CpuInvalidateIRange(uint32_t start, uint32_t end);
void CpuInvalidateDAll();
void CpuInvalidateIAll();
// The whole TLB: the I and D forms act on the one unified TLB too.
void CpuInvalidateTlbI();
void CpuInvalidateTlbD();
void CpuInvalidateTlb();
void CpuInvalidateTlbMva(uint32_t va);
void CpuFlushPrefetchBuffer();
void CpuFlushBtcAll();
void CpuFlushBtcMva(uint32_t va);

// Log of the operations (the most recent CPU_OP_LOG_MAX), counts per kind.
constexpr size_t CPU_OP_LOG_MAX = 1u << 16;
std::vector<CpuOpRecord> CpuOpLog();
uint64_t CpuOpCount(CpuOp op);
void CpuOpLogClear();

// Observers of the translations: called after a TLB invalidation by address
// (all = false, va) or in whole (all = true), and after the MMU is switched
// on or off or the table base changes (all = true). The host's windows that
// follow the page tables (the platform's memory map) resynchronise here.
using CpuTlbObserver = void (*)(bool all, uint32_t va);
constexpr int CPU_TLB_OBSERVER_MAX = 4;
bool CpuAddTlbObserver(CpuTlbObserver observer);

// ---- Inspection ----------------------------------------------------------------
enum CpuMapKind : int {
  CPU_MAP_FAULT = 0,
  CPU_MAP_FLAT,  // MMU off: physical = virtual
  CPU_MAP_SECTION,
  CPU_MAP_LARGE,
  CPU_MAP_SMALL,
  CPU_MAP_TINY,
};

// One walk of the tables as they are in memory now (the TLB is neither
// used nor filled, no register changes).
struct CpuWalk {
  CpuMapKind kind;
  uint32_t pa;  // physical address of va (kind != FAULT)
  uint32_t domain;
  uint32_t ap;  // access permission of the subpage or section holding va
  bool cacheable, bufferable;
  uint32_t faultStatus;  // kind == FAULT: the status a translation would report
  uint32_t l1Address, l1Descriptor;
  bool hasL2;
  uint32_t l2Address, l2Descriptor;
};
void CpuWalkTables(uint32_t va, CpuWalk* out);

struct CpuTlbEntry {
  bool valid;
  bool locked;
  CpuMapKind kind;
  uint32_t va;    // base of the mapped block
  uint32_t size;  // 1 MB, 64 KB, 4 KB or 1 KB
  uint32_t pa;    // physical base
  uint32_t domain;
  uint8_t ap[4];  // per subpage (sections and tiny pages: all equal)
  bool cacheable, bufferable;
};
// The entry that would translate va now; false when the TLB misses.
bool CpuTlbLookup(uint32_t va, CpuTlbEntry* out);
int CpuTlbValidCount();

// ---- Board boot and reset ----------------------------------------------------
// Power-on state: MMU and caches off, TLB empty, registers cleared, mode
// system, log empty. Resolver, vectors, SWI handler and observers stay.
void CpuReset();

constexpr uint32_t CPU_BOARD_TTB_ADDR = 0x80004000u;   // the board's first-level table
constexpr uint32_t CPU_BOARD_DOMAIN_ACCESS = 0xD555u;  // domains 0-6 client, 7 manager
// The board's default first-level entry for index i: a flat identity map of
// the whole space, uncached, AP 10, domain 0.
inline uint32_t CpuBoardDefaultL1(uint32_t i) { return (i << 20) | 0x802u; }

// The board's early boot as far as the MMU is concerned: ramInit (the
// platform's clearing of its protected region) runs first; the board then
// writes its default first-level table (4096 entries) at CPU_BOARD_TTB_ADDR,
// hands it to initTable (the platform writes its own entries over the
// defaults), sets the table base, the domain access register to
// CPU_BOARD_DOMAIN_ACCESS, invalidates the TLB and turns the MMU, both
// caches, the write buffer and the R bit on. False when the resolver has no
// memory for the table.
bool CpuBoardBootMmu(void (*ramInit)(), uint32_t* (*initTable)(uint32_t* l1Table));
