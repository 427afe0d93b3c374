// Tests of the CPU model on a small physical memory of its own: the table
// walk over every descriptor kind, access permissions by AP bits, domains,
// mode and the S and R bits (subpages included), the TLB that keeps an
// entry until it is invalidated (a table change without maintenance is not
// seen), round-robin replacement and lockdown, fault registers and the abort
// vectors with their register file, retries and real aborts, external
// aborts, software interrupts, the maintenance log and its observers, and
// the board's boot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Harness.h"
#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"

namespace {

// Physical memory: tables from 0x10000000, data pages from 0x20000000.
constexpr uint32_t kTables = 0x10000000u;
constexpr uint32_t kTtb = kTables;              // 16 KB first-level table
constexpr uint32_t kCoarse = kTables + 0x4000;  // coarse tables, 1 KB each
constexpr uint32_t kFine = kTables + 0x8000;    // a fine table, 4 KB
constexpr uint32_t kData = 0x20000000u;         // 256 KB of pages
constexpr uint32_t kDataSize = 0x40000;

std::vector<uint8_t> gTableMem(0x10000);
std::vector<uint8_t> gDataMem(kDataSize);

void* Resolve(uint32_t pa, uint32_t len) {
  if (pa - kTables < gTableMem.size() && len <= gTableMem.size() - (pa - kTables))
    return gTableMem.data() + (pa - kTables);
  if (pa - kData < gDataMem.size() && len <= gDataMem.size() - (pa - kData))
    return gDataMem.data() + (pa - kData);
  return nullptr;
}

uint32_t& Word(uint32_t pa) { return *static_cast<uint32_t*>(Resolve(pa, 4)); }
uint32_t& L1(uint32_t va) { return Word(kTtb + (va >> 20) * 4); }
uint32_t& L2(uint32_t table, uint32_t va) { return Word(table + ((va >> 12) & 0xFF) * 4); }

// A small page with one AP for all four subpages.
uint32_t Small(uint32_t pa, uint32_t ap) {
  return pa | (ap << 4) | (ap << 6) | (ap << 8) | (ap << 10) | 0x2;
}

void FillData() {
  for (uint32_t i = 0; i < kDataSize; ++i) gDataMem[i] = (uint8_t)(i / 4096 * 16 + i % 7);
}

class CpuModel : public ::testing::Test {
 protected:
  void SetUp() override {
    CpuReset();
    CpuSetPhysResolver(Resolve);
    CpuSetAbortVector(CPU_ABORT_DATA, nullptr);
    CpuSetAbortVector(CPU_ABORT_PREFETCH, nullptr);
    std::fill(gTableMem.begin(), gTableMem.end(), 0);
    FillData();
    CpuWriteTtb(kTtb);
    CpuWriteDomainAccess(0x55555555u);  // every domain client
    CpuWriteControl(CPU_CTRL_M | CPU_CTRL_R);
  }
  // The body on a task of the kernel; it must run to its end.
  void Run(const std::function<void()>& body) {
    bool done = false;
    EXPECT_EQ(KN_STOP_IDLE, RunInKernel([&] {
                body();
                done = true;
              }));
    EXPECT_TRUE(done) << "the case's body stopped before its end";
  }
};

uint8_t DataByte(uint32_t pa) { return gDataMem[pa - kData]; }

}  // namespace

TEST_F(CpuModel, WalkTranslatesEveryDescriptorKind) {
  Run([] {
    L1(0x00100000) = kData | (3u << 10) | (5u << 5) | 0xE;  // section, domain 5, C B
    L1(0x00200000) = kCoarse | 0x1;
    L2(kCoarse, 0x00201000) = Small(kData + 0x3000, 3) | 0x8;
    L2(kCoarse, 0x00210000) = (kData + 0x10000) | 0xFF0 | 0x1;  // large page, 16 entries
    for (int i = 1; i < 16; ++i) L2(kCoarse, 0x00210000 + i * 0x1000) = L2(kCoarse, 0x00210000);
    L2(kCoarse, 0x00202000) = (kData + 0x4000) | 0x3;  // 0b11 in a coarse table: a fault
    L1(0x00300000) = kFine | 0x3;
    Word(kFine + ((0x00300C00u >> 10) & 0x3FF) * 4) = (kData + 0x5400) | (3u << 4) | 0x3;  // tiny
    L1(0x00400000) = (kTables + 0xFC00) | 0x1;  // coarse table in memory, entries 0
    L1(0x00500000) = 0xF0000000u | 0x1;         // coarse table where nothing is
    const struct {
      uint32_t va;
      CpuMapKind kind;
      uint32_t pa;
      uint32_t status;
    } cases[] = {
        {0x00100123, CPU_MAP_SECTION, kData + 0x123, 0},
        {0x00201ABC, CPU_MAP_SMALL, kData + 0x3ABC, 0},
        {0x0021F008, CPU_MAP_LARGE, kData + 0x1F008, 0},
        {0x00300C10, CPU_MAP_TINY, kData + 0x5410, 0},
        {0x00202000, CPU_MAP_FAULT, 0, CPU_FSR_PAGE_TRANSLATION},
        {0x00600000, CPU_MAP_FAULT, 0, CPU_FSR_SECTION_TRANSLATION},
        {0x00400000, CPU_MAP_FAULT, 0, CPU_FSR_PAGE_TRANSLATION},
        {0x00500000, CPU_MAP_FAULT, 0, CPU_FSR_WALK_EXTERNAL_L2},
    };
    for (const auto& c : cases) {
      CpuWalk w;
      CpuWalkTables(c.va, &w);
      EXPECT_EQ(w.kind, c.kind) << std::hex << c.va;
      if (c.kind == CPU_MAP_FAULT) {
        EXPECT_EQ(w.faultStatus, c.status) << std::hex << c.va;
        uint8_t b;
        EXPECT_FALSE(CpuLoad(c.va, &b, 1)) << std::hex << c.va;
        EXPECT_EQ(CpuReadFaultStatus() & 0xF, c.status) << std::hex << c.va;
        EXPECT_EQ(CpuReadFaultAddress(), c.va);
      } else {
        EXPECT_EQ(w.pa, c.pa) << std::hex << c.va;
        uint8_t b = 0;
        EXPECT_TRUE(CpuLoad(c.va, &b, 1)) << std::hex << c.va;
        EXPECT_EQ(b, DataByte(c.pa)) << std::hex << c.va;
      }
    }
    CpuWalk w;
    CpuWalkTables(0x00100000, &w);
    EXPECT_EQ(w.domain, 5u);
    EXPECT_TRUE(w.cacheable && w.bufferable);
    EXPECT_EQ(CpuLastRealAbort().count, 4u);
    // MMU off: flat.
    CpuWriteControl(0);
    CpuWalkTables(0x20000010, &w);
    EXPECT_EQ(w.kind, CPU_MAP_FLAT);
    uint8_t b = 0;
    EXPECT_TRUE(CpuLoad(0x20000010, &b, 1));
    EXPECT_EQ(b, DataByte(0x20000010));
  });
}

TEST_F(CpuModel, AccessPermissionsFollowApDomainModeAndTheSAndRBits) {
  Run([] {
    L1(0x00100000) = kCoarse | 0x1 | (2u << 5);  // domain 2
    struct Case {
      uint32_t ap, domainBits, mode, sr;  // sr: bit 1 S, bit 0 R
      bool store;
      uint32_t status;  // 0: allowed
    } cases[] = {
        {0, 1, CPU_MODE_SYS, 1, false, 0},  // R: read-only for all
        {0, 1, CPU_MODE_SYS, 1, true, CPU_FSR_PAGE_PERMISSION},
        {0, 1, CPU_MODE_USR, 1, false, 0},
        {0, 1, CPU_MODE_USR, 2, false, CPU_FSR_PAGE_PERMISSION},  // S: privileged read only
        {0, 1, CPU_MODE_SYS, 2, false, 0},
        {0, 1, CPU_MODE_SYS, 0, false, CPU_FSR_PAGE_PERMISSION},  // neither: no access
        {1, 1, CPU_MODE_SYS, 1, true, 0},
        {1, 1, CPU_MODE_USR, 1, false, CPU_FSR_PAGE_PERMISSION},
        {2, 1, CPU_MODE_USR, 1, false, 0},
        {2, 1, CPU_MODE_USR, 1, true, CPU_FSR_PAGE_PERMISSION},
        {2, 1, CPU_MODE_SVC, 1, true, 0},
        {3, 1, CPU_MODE_USR, 1, true, 0},
        {0, 3, CPU_MODE_USR, 0, true, 0},                     // manager: no checks
        {3, 0, CPU_MODE_SYS, 1, false, CPU_FSR_PAGE_DOMAIN},  // no access
        {3, 2, CPU_MODE_SYS, 1, false, CPU_FSR_PAGE_DOMAIN},  // reserved
    };
    int i = 0;
    for (const Case& c : cases) {
      L2(kCoarse, 0x00100000) = Small(kData, c.ap);
      CpuInvalidateTlb();
      CpuWriteDomainAccess(c.domainBits << 4);
      CpuWriteControl(CPU_CTRL_M | (c.sr & 2 ? CPU_CTRL_S : 0) | (c.sr & 1 ? CPU_CTRL_R : 0));
      CpuSetMode(c.mode);
      uint32_t v = 0;
      const bool ok = c.store ? CpuStore(0x00100010, &v, 4) : CpuLoad(0x00100010, &v, 4);
      CpuSetMode(CPU_MODE_SYS);
      EXPECT_EQ(ok, c.status == 0) << "case " << i;
      if (c.status != 0) {
        EXPECT_EQ(CpuReadFaultStatus(), (2u << 4) | c.status) << "case " << i;
      }
      ++i;
    }
  });
}

TEST_F(CpuModel, SubpagesOfASmallPageHaveTheirOwnPermissions) {
  Run([] {
    L1(0x00100000) = kCoarse | 0x1;
    // Subpage 0 RW, 1 read-only for user, 2 privileged only, 3 RW.
    L2(kCoarse, 0x00100000) = kData | (3u << 4) | (2u << 6) | (1u << 8) | (3u << 10) | 0x2;
    CpuSetMode(CPU_MODE_USR);
    const uint32_t v = 0xA5A5A5A5u;
    EXPECT_TRUE(CpuStore(0x00100000, &v, 4));
    EXPECT_FALSE(CpuStore(0x00100400, &v, 4));
    uint32_t r = 0;
    EXPECT_TRUE(CpuLoad(0x00100400, &r, 4));
    EXPECT_FALSE(CpuLoad(0x00100800, &r, 4));
    EXPECT_TRUE(CpuStore(0x00100C00, &v, 4));
    // A store across the subpage 0 / 1 boundary stops at the boundary.
    std::vector<uint8_t> two(8, 0x11);
    EXPECT_FALSE(CpuStore(0x001003FC, two.data(), 8));
    EXPECT_EQ(CpuReadFaultAddress(), 0x00100400u);
    EXPECT_EQ(gDataMem[0x3FC], 0x11);
    EXPECT_NE(gDataMem[0x400], 0x11);
    CpuSetMode(CPU_MODE_SYS);
  });
}

TEST_F(CpuModel, TlbKeepsATranslationUntilItIsInvalidated) {
  Run([] {
    L1(0x00100000) = kCoarse | 0x1;
    L2(kCoarse, 0x00100000) = Small(kData + 0x1000, 3);
    uint8_t b = 0;
    ASSERT_TRUE(CpuLoad(0x00100000, &b, 1));
    EXPECT_EQ(b, DataByte(kData + 0x1000));
    CpuTlbEntry e;
    ASSERT_TRUE(CpuTlbLookup(0x00100FFF, &e));
    EXPECT_EQ(e.pa, kData + 0x1000);
    // The table now says another page; without maintenance the old one is used.
    L2(kCoarse, 0x00100000) = Small(kData + 0x2000, 3);
    ASSERT_TRUE(CpuLoad(0x00100000, &b, 1));
    EXPECT_EQ(b, DataByte(kData + 0x1000));
    // Even an unmapped entry stays readable through the stale translation.
    L2(kCoarse, 0x00100000) = 0;
    EXPECT_TRUE(CpuLoad(0x00100000, &b, 1));
    // Invalidating another page changes nothing; this page's entry does.
    CpuInvalidateTlbMva(0x00101000);
    EXPECT_TRUE(CpuLoad(0x00100000, &b, 1));
    CpuInvalidateTlbMva(0x00100800);
    EXPECT_FALSE(CpuLoad(0x00100000, &b, 1));
    L2(kCoarse, 0x00100000) = Small(kData + 0x2000, 3);
    ASSERT_TRUE(CpuLoad(0x00100000, &b, 1));
    EXPECT_EQ(b, DataByte(kData + 0x2000));
    // Invalidating the whole TLB works as well, for every form.
    for (void (*inv)() : {CpuInvalidateTlb, CpuInvalidateTlbI, CpuInvalidateTlbD}) {
      L2(kCoarse, 0x00100000) = Small(kData + 0x1000, 3);
      ASSERT_TRUE(CpuLoad(0x00100000, &b, 1));
      EXPECT_EQ(b, DataByte(kData + 0x2000));  // still the cached one
      inv();
      ASSERT_TRUE(CpuLoad(0x00100000, &b, 1));
      EXPECT_EQ(b, DataByte(kData + 0x1000));
      L2(kCoarse, 0x00100000) = Small(kData + 0x2000, 3);
      CpuInvalidateTlb();
      ASSERT_TRUE(CpuLoad(0x00100000, &b, 1));
    }
  });
}

TEST_F(CpuModel, FillsReplaceRoundRobinAndLockdownEntriesSurviveInvalidateAll) {
  Run([] {
    L1(0x00100000) = kCoarse | 0x1;
    for (uint32_t i = 0; i < 64; ++i) L2(kCoarse, 0x00100000 + i * 0x1000) = Small(kData, 3);
    uint8_t b;
    for (uint32_t i = 0; i < 64; ++i) ASSERT_TRUE(CpuLoad(0x00100000 + i * 0x1000, &b, 1));
    EXPECT_EQ(CpuTlbValidCount(), 64);
    EXPECT_TRUE(CpuTlbLookup(0x00100000, nullptr));
    // The 65th translation replaces the first fill.
    L1(0x00200000) = (kData & 0xFFF00000u) | 0xC02;
    ASSERT_TRUE(CpuLoad(0x00200000, &b, 1));
    EXPECT_FALSE(CpuTlbLookup(0x00100000, nullptr));
    EXPECT_TRUE(CpuTlbLookup(0x00101000, nullptr));
    // Lockdown: with the preserve bit the fill lands in the locked part at
    // the victim, which advances.
    CpuInvalidateTlb();
    CpuWriteTlbLockdown((5u << 26) | 1u);
    ASSERT_TRUE(CpuLoad(0x00105000, &b, 1));
    CpuWriteTlbLockdown(CpuReadTlbLockdown() & ~1u);
    EXPECT_EQ(CpuReadTlbLockdown() >> 26, 6u);
    CpuTlbEntry e;
    ASSERT_TRUE(CpuTlbLookup(0x00105000, &e));
    EXPECT_TRUE(e.locked);
    CpuInvalidateTlb();
    EXPECT_TRUE(CpuTlbLookup(0x00105000, nullptr));
    CpuInvalidateTlbMva(0x00105000);
    EXPECT_FALSE(CpuTlbLookup(0x00105000, nullptr));
  });
}

namespace {
int gVectorCalls;
CpuAbortFrame gFrame;
uint32_t gModeInVector;
// Maps the page that faulted and asks for a retry.
CpuAbortResult MapAndRetry(CpuAbortFrame* f) {
  gVectorCalls++;
  gFrame = *f;
  gModeInVector = CpuReadCpsr() & CPU_PSR_MODE_MASK;
  L2(kCoarse, f->faultAddress) = Small(kData + 0x7000, 3);
  return CPU_ABORT_RETRY;
}
CpuAbortResult RetryWithoutFixing(CpuAbortFrame*) {
  gVectorCalls++;
  return CPU_ABORT_RETRY;
}
}  // namespace

TEST_F(CpuModel, AbortsEnterTheVectorsWithTheirRegisterFileAndRetry) {
  Run([] {
    L1(0x00100000) = kCoarse | 0x1 | (3u << 5);
    CpuSetAbortVector(CPU_ABORT_DATA, MapAndRetry);
    CpuSetAbortVector(CPU_ABORT_PREFETCH, MapAndRetry);
    CpuSetContext(0x80111110u, 0x81A00040u, 0x80111100u);
    gVectorCalls = 0;
    uint8_t out[8] = {};
    ASSERT_TRUE(CpuLoad(0x00100FFC, out, 8));  // second page faults after the first
    EXPECT_EQ(gVectorCalls, 2);
    EXPECT_EQ(gModeInVector, CPU_MODE_ABT);
    EXPECT_EQ(CpuReadCpsr() & CPU_PSR_MODE_MASK, CPU_MODE_SYS);
    EXPECT_EQ(gFrame.kind, CPU_ABORT_DATA);
    EXPECT_EQ(gFrame.faultAddress, 0x00101000u);
    EXPECT_EQ(gFrame.faultStatus, (3u << 4) | CPU_FSR_PAGE_TRANSLATION);
    EXPECT_EQ(CpuReadFaultStatus(), (3u << 4) | CPU_FSR_PAGE_TRANSLATION);
    EXPECT_EQ(CpuReadFaultAddress(), 0x00101000u);
    EXPECT_EQ(gFrame.regs.r[0], 0x00101000u);
    EXPECT_EQ(gFrame.regs.r[1], 4u);  // bytes still to move
    EXPECT_EQ(gFrame.regs.pc, 0x80111110u);
    EXPECT_EQ(gFrame.regs.sp, 0x81A00040u);
    EXPECT_EQ(gFrame.regs.lr, 0x80111100u);
    EXPECT_EQ(gFrame.regs.spsr & CPU_PSR_MODE_MASK, CPU_MODE_SYS);
    EXPECT_EQ(gFrame.regs.cpsr, CPU_MODE_ABT | CPU_PSR_I | CPU_PSR_F);
    EXPECT_EQ(0, std::memcmp(out, &gDataMem[0x7FFC], 4));
    EXPECT_EQ(0, std::memcmp(out + 4, &gDataMem[0x7000], 4));
    // A prefetch abort sets the instruction fault status, not the address.
    const uint32_t far = CpuReadFaultAddress();
    ASSERT_TRUE(CpuFetch(0x00102010, out, 4));
    EXPECT_EQ(gFrame.kind, CPU_ABORT_PREFETCH);
    EXPECT_EQ(gFrame.regs.pc, 0x00102010u);
    EXPECT_EQ(CpuReadInstFaultStatus(), (3u << 4) | CPU_FSR_PAGE_TRANSLATION);
    EXPECT_EQ(CpuReadFaultAddress(), far);
    EXPECT_EQ(CpuLastRealAbort().count, 0u);
    // A vector that claims success without a fix: the access is failed.
    CpuSetAbortVector(CPU_ABORT_DATA, RetryWithoutFixing);
    gVectorCalls = 0;
    EXPECT_FALSE(CpuLoad(0x00103000, out, 1));
    EXPECT_EQ(gVectorCalls, CPU_ABORT_RETRY_MAX + 1);
    EXPECT_EQ(CpuLastRealAbort().count, 1u);
    // No vector: a real abort, recorded by the board.
    CpuSetAbortVector(CPU_ABORT_DATA, nullptr);
    EXPECT_FALSE(CpuLoad(0x00104000, out, 1));
    EXPECT_EQ(CpuLastRealAbort().count, 2u);
    EXPECT_EQ(CpuLastRealAbort().last.faultAddress, 0x00104000u);
  });
}

TEST_F(CpuModel, PhysicalAddressesWithoutMemoryAreExternalAborts) {
  Run([] {
    L1(0x00100000) = 0x30000000u | 0xC02;  // a section over nothing
    uint8_t b;
    EXPECT_FALSE(CpuLoad(0x00100000, &b, 1));
    EXPECT_EQ(CpuReadFaultStatus() & 0xF, CPU_FSR_EXTERNAL);
    // The first-level table itself out of memory (a new table base, like a
    // table change, needs the TLB invalidated).
    CpuWriteTtb(0x40000000u);
    CpuInvalidateTlb();
    EXPECT_FALSE(CpuLoad(0x00100000, &b, 1));
    EXPECT_EQ(CpuReadFaultStatus() & 0xF, CPU_FSR_WALK_EXTERNAL_L1);
  });
}

// What the walk reads, read directly: one block of physical memory or
// nothing, whatever the MMU, the TLB and the fault registers say.
TEST_F(CpuModel, PhysicalReadsTakeOneBlockWithoutTranslationOrAbort) {
  Run([] {
    L2(kCoarse, 0x00200000) = Small(kData + 0x1000, 1);
    uint32_t table[256] = {};
    ASSERT_TRUE(CpuReadPhys(kCoarse, table, sizeof table));
    EXPECT_EQ(table[0], Small(kData + 0x1000, 1));
    uint8_t bytes[8] = {};
    ASSERT_TRUE(CpuReadPhys(kData + 0x40000 - 8, bytes, 8));  // the last bytes of a block
    EXPECT_EQ(bytes[7], DataByte(kData + 0x40000 - 1));
    const uint32_t fsr = CpuReadFaultStatus();
    EXPECT_FALSE(CpuReadPhys(kData + 0x40000 - 4, bytes, 8));  // past the block's end
    EXPECT_FALSE(CpuReadPhys(0x30000000u, bytes, 4));          // no memory there
    EXPECT_EQ(CpuReadFaultStatus(), fsr);
    EXPECT_EQ(CpuLastRealAbort().count, 0u);
    CpuSetPhysResolver(nullptr);
    EXPECT_FALSE(CpuReadPhys(kCoarse, table, 4));
  });
}

namespace {
uint32_t gSwiMode;
uintptr_t SwiHandler(uint32_t number, uintptr_t a1, uintptr_t a2) {
  gSwiMode = CpuReadCpsr() & CPU_PSR_MODE_MASK;
  return number + a1 + a2;
}
int gObserved[2];
uint32_t gObservedVa;
void Observer(bool all, uint32_t va) {
  gObserved[all ? 1 : 0]++;
  gObservedVa = va;
}
}  // namespace

TEST_F(CpuModel, SoftwareInterruptsRunInSupervisorModeAndAreLogged) {
  Run([] {
    CpuOpLogClear();
    CpuSetSwiHandler(nullptr);
    EXPECT_EQ(CpuSwi(0xCAFE01, 1, 2), 0u);
    CpuSetSwiHandler(SwiHandler);
    CpuSetMode(CPU_MODE_USR);
    EXPECT_EQ(CpuSwi(0xCAFE15, 0x100, 0x20), 0xCAFE15u + 0x120);
    EXPECT_EQ(gSwiMode, CPU_MODE_SVC);
    EXPECT_EQ(CpuReadCpsr() & CPU_PSR_MODE_MASK, CPU_MODE_USR);
    CpuSetMode(CPU_MODE_SYS);
    const auto log = CpuOpLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].op, CPU_OP_SWI);
    EXPECT_EQ(log[1].a, 0xCAFE15u);
  });
}

TEST_F(CpuModel, MaintenanceIsLoggedByLineAndObserversHearTlbChanges) {
  Run([] {
    ASSERT_TRUE(CpuAddTlbObserver(Observer));
    CpuOpLogClear();
    gObserved[0] = gObserved[1] = 0;
    CpuCleanDLine(0x1001F);
    CpuInvalidateILine(0x20);
    CpuCleanDRange(0x1000, 0x2000);
    CpuInvalidateTlbMva(0x00123456);
    CpuInvalidateTlb();
    CpuWriteTtb(kTtb);
    CpuWriteControl(0);
    CpuWriteControl(0);  // no change of the M bit: not heard
    const auto log = CpuOpLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].op, CPU_OP_CLEAN_D_LINE);
    EXPECT_EQ(log[0].a, 0x10000u);
    EXPECT_EQ(log[1].a, 0x20u);
    EXPECT_EQ(log[2].op, CPU_OP_CLEAN_D_RANGE);
    EXPECT_EQ(log[2].b, 0x2000u);
    EXPECT_EQ(log[3].op, CPU_OP_INVALIDATE_TLB_MVA);
    EXPECT_EQ(log[4].op, CPU_OP_INVALIDATE_TLB_ALL);
    EXPECT_EQ(CpuOpCount(CPU_OP_CLEAN_D_LINE), 1u);
    EXPECT_EQ(gObserved[0], 1);
    EXPECT_EQ(gObservedVa, 0u);  // the last call was an "all"
    EXPECT_EQ(gObserved[1], 3);  // invalidate all, table base, MMU off
    // The log keeps the most recent records, the counts everything.
    for (size_t i = 0; i < CPU_OP_LOG_MAX + 10; ++i) CpuDrainWriteBuffer();
    EXPECT_EQ(CpuOpLog().size(), CPU_OP_LOG_MAX);
    EXPECT_EQ(CpuOpCount(CPU_OP_DRAIN_WRITE_BUFFER), CPU_OP_LOG_MAX + 10);
    EXPECT_EQ(CpuOpLog().back().op, CPU_OP_DRAIN_WRITE_BUFFER);
  });
}

TEST_F(CpuModel, LineRunsLeaveTheRecordsOfTheirSingleLineCalls) {
  Run([] {
    const struct {
      CpuOp op;
      void (*line)(uint32_t);
    } ops[] = {
        {CPU_OP_CLEAN_D_LINE, CpuCleanDLine},
        {CPU_OP_INVALIDATE_D_LINE, CpuInvalidateDLine},
        {CPU_OP_CLEAN_INVALIDATE_D_LINE, CpuCleanInvalidateDLine},
        {CPU_OP_INVALIDATE_I_LINE, CpuInvalidateILine},
    };
    const struct {
      uint32_t va, len;
      std::vector<uint32_t> lines;
    } cases[] = {
        {0x1001F, 2, {0x10000, 0x10020}},   {0x10005, 0, {0x10000}},
        {0x10000, 32, {0x10000}},           {0x10010, 0x40, {0x10000, 0x10020, 0x10040}},
        {0xFFFFFFF0u, 0x20, {0xFFFFFFE0u}},  // never past the end of the address space
    };
    for (const auto& o : ops)
      for (const auto& c : cases) {
        CpuOpLogClear();
        const uint64_t before = CpuOpCount(o.op);
        CpuLineOps(o.op, c.va, c.len);
        const auto run = CpuOpLog();
        EXPECT_EQ(CpuOpCount(o.op) - before, c.lines.size());
        CpuOpLogClear();
        for (uint32_t line : c.lines) o.line(line);
        const auto single = CpuOpLog();
        ASSERT_EQ(run.size(), single.size()) << std::hex << c.va << " " << c.len;
        for (size_t i = 0; i < run.size(); ++i) {
          EXPECT_EQ(run[i].op, single[i].op);
          EXPECT_EQ(run[i].a, single[i].a) << std::hex << c.va << " " << c.len;
          EXPECT_EQ(run[i].b, 0u);
        }
      }
    // A run across the end of the ring keeps the most recent records.
    CpuOpLogClear();
    for (size_t i = 0; i < CPU_OP_LOG_MAX - 2; ++i) CpuDrainWriteBuffer();
    CpuLineOps(CPU_OP_INVALIDATE_I_LINE, 0x4000, 0x80);
    const auto log = CpuOpLog();
    ASSERT_EQ(log.size(), CPU_OP_LOG_MAX);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(log[CPU_OP_LOG_MAX - 4 + i].op, CPU_OP_INVALIDATE_I_LINE);
      EXPECT_EQ(log[CPU_OP_LOG_MAX - 4 + i].a, 0x4000u + 0x20u * (uint32_t)i);
    }
    // Any other operation is no line operation: nothing is done.
    CpuOpLogClear();
    const uint64_t drains = CpuOpCount(CPU_OP_DRAIN_WRITE_BUFFER);
    CpuLineOps(CPU_OP_DRAIN_WRITE_BUFFER, 0x4000, 0x80);
    EXPECT_TRUE(CpuOpLog().empty());
    EXPECT_EQ(CpuOpCount(CPU_OP_DRAIN_WRITE_BUFFER), drains);
  });
}

namespace {
int gRamInits;
uint32_t* InitTable(uint32_t* l1) {
  EXPECT_EQ(l1[0x123], CpuBoardDefaultL1(0x123));  // the defaults are in place
  EXPECT_EQ(CpuReadControl() & CPU_CTRL_M, 0u);    // before translation is on
  l1[0x001] = kCoarse | 0x1;
  return l1;
}
void RamInit() { gRamInits++; }
}  // namespace

TEST_F(CpuModel, BoardBootBuildsTheDefaultsCallsThePlatformAndTurnsTheMmuOn) {
  Run([] {
    CpuReset();
    // The board's table lives at 0x80004000: give it memory there.
    static std::vector<uint8_t> board(0x4000);
    CpuSetPhysResolver([](uint32_t pa, uint32_t len) -> void* {
      if (pa - CPU_BOARD_TTB_ADDR < board.size() && len <= board.size() - (pa - CPU_BOARD_TTB_ADDR))
        return board.data() + (pa - CPU_BOARD_TTB_ADDR);
      return Resolve(pa, len);
    });
    gRamInits = 0;
    ASSERT_TRUE(CpuBoardBootMmu(RamInit, InitTable));
    EXPECT_EQ(gRamInits, 1);
    EXPECT_EQ(CpuReadTtb(), CPU_BOARD_TTB_ADDR);
    EXPECT_EQ(CpuReadDomainAccess(), CPU_BOARD_DOMAIN_ACCESS);
    const uint32_t want = CPU_CTRL_M | CPU_CTRL_C | CPU_CTRL_W | CPU_CTRL_R | CPU_CTRL_I;
    EXPECT_EQ(CpuReadControl() & want, want);
    CpuWalk w;
    CpuWalkTables(0x20000040, &w);  // the flat default map
    EXPECT_EQ(w.kind, CPU_MAP_SECTION);
    EXPECT_EQ(w.pa, 0x20000040u);
    CpuWalkTables(0x00100000, &w);  // the platform's entry
    EXPECT_TRUE(w.hasL2);
    uint8_t b;
    EXPECT_TRUE(CpuLoad(0x20000040, &b, 1));
    EXPECT_EQ(b, DataByte(0x20000040));
    CpuSetPhysResolver([](uint32_t, uint32_t) -> void* { return nullptr; });
    EXPECT_FALSE(CpuBoardBootMmu(nullptr, nullptr));
  });
}
