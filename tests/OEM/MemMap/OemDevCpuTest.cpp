// Tests of the CPU, cache and TLB services over the CPU model: cache lines
// of the by-address routines, the direct path in privileged modes and the
// software interrupt of every public function in user mode, the
// dispatcher's refusal of reserved and unknown numbers, whole-cache
// routines, modes and identification, TLB lockdown and the board's MMU
// utility set.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "OemDevCpu.h"
#include "OemMemMap.h"
#include "PlatformTask.h"
#include "cpu/CpuModel.h"

namespace {

void RunCpu(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

std::vector<CpuOpRecord> Ops(const std::function<void()>& f) {
  CpuOpLogClear();
  f();
  return CpuOpLog();
}

}  // namespace

TEST(OemDevCpu, ByAddressRoutinesActOnEveryLineOfTheRange) {
  RunCpu([] {
    const struct {
      UINT32 address, length;
      std::vector<UINT32> lines;
    } cases[] = {
        {0x1001E, 2, {0x10000}},
        {0x1001F, 2, {0x10000, 0x10020}},
        {0x10005, 0, {0x10000}},
        {0x10000, 32, {0x10000}},
        {0x10000, 33, {0x10000, 0x10020}},
        {0x10010, 0x40, {0x10000, 0x10020, 0x10040}},
        {0xFFFFFFF0u, 0x20, {0xFFFFFFE0u}},  // the end of the address space
    };
    const struct {
      void (*routine)(UINT32, UINT32);
      CpuOp op;
    } routines[] = {
        {OemDevCpuCleanDCacheByMVA, CPU_OP_CLEAN_D_LINE},
        {OemDevCpuInvalidateDCacheByMVA, CPU_OP_INVALIDATE_D_LINE},
        {OemDevCpuInvalidateICacheByMVA, CPU_OP_INVALIDATE_I_LINE},
        {OemDevCpuCleanNinvalidateDCacheByMVA, CPU_OP_CLEAN_INVALIDATE_D_LINE},
        {Clean_DCache_Lines, CPU_OP_CLEAN_D_LINE},
        {Clean_n_Invalidate_DCache_Lines, CPU_OP_CLEAN_INVALIDATE_D_LINE},
    };
    for (const auto& r : routines)
      for (const auto& c : cases) {
        const auto log = Ops([&] { r.routine(c.address, c.length); });
        ASSERT_EQ(log.size(), c.lines.size()) << std::hex << c.address << " " << c.length;
        for (size_t i = 0; i < log.size(); ++i) {
          EXPECT_EQ(log[i].op, r.op);
          EXPECT_EQ(log[i].a, c.lines[i]) << std::hex << c.address << " " << c.length;
        }
      }
    EXPECT_EQ(CpuArmInvalidateDCache(0x2000, 0x40), 0x2040u);
    EXPECT_EQ(CpuArmInvalidateICache(0x2000, 0x41), 0x2041u);
  });
}

TEST(OemDevCpu, PublicFunctionsRaiseTheirSoftwareInterruptOnlyInUserMode) {
  RunCpu([] {
    UINT32 pa = 0;
    const struct {
      const char* name;
      std::function<void()> call;
      UINT32 swi;
      CpuOp op;  // the privileged routine's first record
    } rows[] = {
        {"drain", [] { OemDevCpuDrainWriteBuffer(); }, 0xCAFE01, CPU_OP_DRAIN_WRITE_BUFFER},
        {"all TLBs", [] { OemDevCpuInvalidateAllTLB(); }, 0xCAFE0B, CPU_OP_INVALIDATE_TLB_I_ALL},
        {"I TLB", [] { OemDevCpuInvalidateITLB(); }, 0xCAFE0C, CPU_OP_INVALIDATE_TLB_I_ALL},
        {"D TLB", [] { OemDevCpuInvalidateDTLB(); }, 0xCAFE0D, CPU_OP_INVALIDATE_TLB_D_ALL},
        {"U TLB", [] { OemDevCpuInvalidateUTLB(); }, 0xCAFE0F, CPU_OP_INVALIDATE_TLB_ALL},
        {"clean D by MVA", [] { OemDevCpuCleanDCacheByMVA(0x40, 4); }, 0xCAFE15,
         CPU_OP_CLEAN_D_LINE},
        {"TLB by MVA", [] { OemDevCpuInvalidateUTLBByMVA(0x1000); }, 0xCAFE16,
         CPU_OP_INVALIDATE_TLB_MVA},
        {"I by MVA", [] { OemDevCpuInvalidateICacheByMVA(0x40, 4); }, 0xCAFE17,
         CPU_OP_INVALIDATE_I_LINE},
        {"D by MVA", [] { OemDevCpuInvalidateDCacheByMVA(0x40, 4); }, 0xCAFE18,
         CPU_OP_INVALIDATE_D_LINE},
        {"clean+inv D by MVA", [] { OemDevCpuCleanNinvalidateDCacheByMVA(0x40, 4); }, 0xCAFE19,
         CPU_OP_CLEAN_INVALIDATE_D_LINE},
        {"prefetch", [] { OemDevCpuFlushPrefetchBuffer(); }, 0xCAFE1B,
         CPU_OP_FLUSH_PREFETCH_BUFFER},
        {"BTC", [] { OemDevCpuFlushBranchTargetCacheAll(); }, 0xCAFE1C, CPU_OP_FLUSH_BTC_ALL},
        {"BTC by MVA", [] { OemDevCpuFlushBranchTargetCacheByMVA(0x40); }, 0xCAFE1D,
         CPU_OP_FLUSH_BTC_MVA},
        {"I range", [] { OemDevCpuInvalidateICacheRange(0, 0x100); }, 0xCAFE1E,
         CPU_OP_INVALIDATE_I_RANGE},
        {"D range", [] { OemDevCpuInvalidateDCacheRange(0, 0x100); }, 0xCAFE1F,
         CPU_OP_INVALIDATE_D_RANGE},
        {"clean D range", [] { OemDevCpuCleanDCacheRange(0, 0x100); }, 0xCAFE20,
         CPU_OP_CLEAN_D_RANGE},
        {"clean+inv D range", [] { OemDevCpuCleanAndInvalidateDCacheRange(0, 0x100); }, 0xCAFE21,
         CPU_OP_CLEAN_INVALIDATE_D_RANGE},
        {"VA to PA", [&] { EXPECT_FALSE(OemDevCpuVAToPA(0x1000, &pa)); }, 0xCAFE23, CPU_OP_COUNT},
        {"set domains", [] { OemDevCpuSetDomainAccess(0x5555); }, 0xCAFE10, CPU_OP_COUNT},
        {"get domains", [] { EXPECT_EQ(OemDevCpuGetDomainAccess(), 0x5555u); }, 0xCAFE11,
         CPU_OP_COUNT},
        {"fault address", [] { OemDevCpuReadFaultAddress(); }, 0xCAFE13, CPU_OP_COUNT},
        {"fault status", [] { OemDevCpuReadFaultStatus(); }, 0xCAFE14, CPU_OP_COUNT},
    };
    for (const auto& r : rows) {
      // Privileged (system mode): the routine, no software interrupt.
      CpuSetMode(CPU_MODE_SYS);
      auto log = Ops(r.call);
      EXPECT_EQ(CpuOpCount(CPU_OP_SWI), 0u) << r.name;
      if (r.op != CPU_OP_COUNT) {
        ASSERT_FALSE(log.empty()) << r.name;
        EXPECT_EQ(log[0].op, r.op) << r.name;
      }
      // User mode: the numbered software interrupt, then the same routine.
      CpuSetMode(CPU_MODE_USR);
      log = Ops(r.call);
      CpuSetMode(CPU_MODE_SYS);
      ASSERT_FALSE(log.empty()) << r.name;
      EXPECT_EQ(log[0].op, CPU_OP_SWI) << r.name;
      EXPECT_EQ(log[0].a, r.swi) << r.name;
      EXPECT_EQ(CpuOpCount(CPU_OP_SWI), 1u) << r.name;
      if (r.op != CPU_OP_COUNT) {
        ASSERT_GE(log.size(), 2u) << r.name;
        EXPECT_EQ(log[1].op, r.op) << r.name;
      }
    }
    // The whole-TLB form does instruction, data and unified in turn.
    const auto all = Ops([] { OemDevCpuInvalidateAllTLB(); });
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].op, CPU_OP_INVALIDATE_TLB_D_ALL);
    EXPECT_EQ(all[2].op, CPU_OP_INVALIDATE_TLB_ALL);
  });
}

TEST(OemDevCpu, DispatcherRefusesReservedAndUnknownNumbers) {
  RunCpu([] {
    capture::ExpectReports(ASSERTION_ASSERT, "Invalid SWI id");
    const UINT32 refused[] = {0xCAFE00, 0xCAFE02, 0xCAFE03, 0xCAFE04, 0xCAFE05, 0xCAFE06, 0xCAFE07,
                              0xCAFE08, 0xCAFE09, 0xCAFE0A, 0xCAFE0E, 0xCAFE1A, 0xCAFE24, 0x000001};
    for (UINT32 n : refused) {
      capture::Reset();
      EXPECT_EQ(OemDevCpuSwiWrapper(n, 1, 2), 0u) << std::hex << n;
      const auto reports = capture::ReportsOfKind(ASSERTION_ASSERT);
      ASSERT_EQ(reports.size(), 1u) << std::hex << n;
      EXPECT_EQ(reports[0].expression, "0");
      char want[64];
      snprintf(want, sizeof want, "OemDevCpuSwiWrapper: Invalid SWI id(%d, 0x%x)\n", (int)n, n);
      EXPECT_EQ(reports[0].message, want);
    }
    // A known number dispatches.
    OemDevCpuSetDomainAccess(0x1234);
    EXPECT_EQ(OemDevCpuSwiWrapper(DEV_CPU_SWI_GET_DOMAIN_ACCESS, 0, 0), 0x1234u);
  });
}

TEST(OemDevCpu, WholeCacheRoutinesAndTheJazelleFlush) {
  RunCpu([] {
    const auto flush = Ops(CpuArmFlushDCacheAll);
    ASSERT_EQ(flush.size(), 512u);
    EXPECT_EQ(flush[0].a, 0u);
    EXPECT_EQ(flush[1].a, 1u << 5);
    EXPECT_EQ(flush[127].a, 127u << 5);
    EXPECT_EQ(flush[128].a, 1u << 30);
    EXPECT_EQ(flush[511].a, (3u << 30) | (127u << 5));
    for (const auto& r : flush) EXPECT_EQ(r.op, CPU_OP_CLEAN_D_SETWAY);
    EXPECT_EQ(Ops(CpuArmCleanDCacheAll).size(), 1u);  // one test-and-clean finds it clean
    const auto jazelle =
        Ops([] { OemDevCpuSwiWrapper(DEV_CPU_SWI_JAZELLE_CACHE_FLUSH, 0x1010, 0x1050); });
    const CpuOp want[] = {CPU_OP_CLEAN_INVALIDATE_D_LINE, CPU_OP_CLEAN_INVALIDATE_D_LINE,
                          CPU_OP_CLEAN_INVALIDATE_D_LINE, CPU_OP_INVALIDATE_I_LINE,
                          CPU_OP_INVALIDATE_I_LINE,       CPU_OP_INVALIDATE_I_LINE,
                          CPU_OP_DRAIN_WRITE_BUFFER,      CPU_OP_FLUSH_BTC_ALL};
    ASSERT_EQ(jazelle.size(), std::size(want));
    for (size_t i = 0; i < jazelle.size(); ++i) EXPECT_EQ(jazelle[i].op, want[i]) << i;
    EXPECT_EQ(jazelle[2].a, 0x1040u);
    const auto both = Ops(MMU_FlushIC_DC);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].op, CPU_OP_INVALIDATE_I_ALL);
    EXPECT_EQ(both[1].op, CPU_OP_INVALIDATE_D_ALL);
  });
}

// The board's maintenance routines, each as the operations it issues.
TEST(OemDevCpu, BoardMaintenanceRoutinesIssueTheirOperations) {
  RunCpu([] {
    const struct {
      const char* name;
      void (*routine)();
      std::vector<CpuOp> ops;
    } cases[] = {
        {"MMU_Flush_ID_TLB", MMU_Flush_ID_TLB, {CPU_OP_INVALIDATE_TLB_ALL}},
        {"MMU_FlushID_TLB", MMU_FlushID_TLB, {CPU_OP_INVALIDATE_TLB_ALL}},
        {"MMU_FlushITB_DTB", MMU_FlushITB_DTB, {CPU_OP_INVALIDATE_TLB_ALL}},
        {"MMU_Flush_I_TLB", MMU_Flush_I_TLB, {CPU_OP_INVALIDATE_TLB_I_ALL}},
        {"MMU_FlushI_TLB", MMU_FlushI_TLB, {CPU_OP_INVALIDATE_TLB_I_ALL}},
        {"MMU_Flush_D_TLB", MMU_Flush_D_TLB, {CPU_OP_INVALIDATE_TLB_D_ALL}},
        {"MMU_FlushD_TLB", MMU_FlushD_TLB, {CPU_OP_INVALIDATE_TLB_D_ALL}},
        {"MMU_FlushIDCache", MMU_FlushIDCache, {CPU_OP_INVALIDATE_I_ALL, CPU_OP_INVALIDATE_D_ALL}},
        {"MMU_FlushDCache", MMU_FlushDCache, {CPU_OP_TEST_CLEAN_D, CPU_OP_INVALIDATE_D_ALL}},
        {"MMU_FlushWB", MMU_FlushWB, {CPU_OP_DRAIN_WRITE_BUFFER}},
    };
    for (const auto& c : cases) {
      std::vector<CpuOp> got;
      for (const CpuOpRecord& r : Ops(c.routine)) got.push_back(r.op);
      EXPECT_EQ(got, c.ops) << c.name;
    }
  });
}

TEST(OemDevCpu, ModesIdentificationAndTheBoardsRegisterSet) {
  RunCpu([] {
    const struct {
      UINT32 bits;
      DevCpuMode mode;
    } modes[] = {{0x10, DEV_CPU_MODE_USER},   {0x11, DEV_CPU_MODE_FIQ},
                 {0x12, DEV_CPU_MODE_IRQ},    {0x13, DEV_CPU_MODE_SERVICE},
                 {0x17, DEV_CPU_MODE_ABORT},  {0x1B, DEV_CPU_MODE_UNDEFINED},
                 {0x1F, DEV_CPU_MODE_SYSTEM}, {0x1A, DEV_CPU_MODE_ERROR}};
    for (const auto& m : modes) {
      CpuSetMode(m.bits);
      EXPECT_EQ(CpuArmGetMode(), m.mode) << std::hex << m.bits;
      EXPECT_EQ(OemDevCpuIsUserMode(), m.bits == 0x10 ? TRUE : FALSE);
      EXPECT_EQ(OemDevCpuGetCPSR() & 0x1F, m.bits);
    }
    CpuSetMode(CPU_MODE_SYS);
    UINT32 main = 0, jazelle = 0;
    EXPECT_EQ(CpuArmSWIGetCPUID(&main, &jazelle), jazelle);
    EXPECT_EQ(main, 0x41069265u);
    EXPECT_EQ(ReadMMU_IDReg(), main);
    EXPECT_EQ(OemDevCpuGetR0(), 0x1D152152u);
    // Interrupts masked show in the status register.
    const int mask = KnDisableInterrupts();
    EXPECT_EQ(OemDevCpuGetCPSR() & 0x80, 0x80u);
    KnRestoreInterrupts(mask);
    EXPECT_EQ(OemDevCpuGetCPSR() & 0x80, 0u);
    // The control register and its kept copy.
    WriteMMU_ControlReg(0x1005);
    EXPECT_EQ(mmu_ctrl_word, 0x1005u);
    EXPECT_EQ(OemDevCpuGetC1() & 0x1005, 0x1005u);
    MMU_Disable_ICDC();
    EXPECT_EQ(ReadMMU_ControlReg() & 0x100D, 0x1u);
    WriteMMU_DomainAccessReg(0xD555);
    EXPECT_EQ(ReadMMU_DomainAccessReg(), 0xD555u);
    WriteMMU_PageTableBaseReg(0x80004000u);
    EXPECT_EQ(ReadMMU_PageTableBaseReg(), 0x80004000u);
    WriteMMU_FaultAddress(0x1234);
    EXPECT_EQ(ReadMMU_FaultAddress(), 0x1234u);
    EXPECT_EQ(OemDevCpuReadFaultAddress(), 0x1234u);
  });
}

TEST(OemDevCpu, LockDownKeepsATranslationThroughInvalidateAll) {
  ASSERT_TRUE(OemMemMapInit());
  RunCpu([] {
    // Translation on over the board's flat default sections.
    static UINT32* table = static_cast<UINT32*>(OemMemMapToHost(0x80004000u));
    for (UINT32 i = 0; i < 4096; ++i) table[i] = CpuBoardDefaultL1(i);
    WriteMMU_PageTableBaseReg(0x80004000u);
    WriteMMU_DomainAccessReg(0xD555);
    WriteMMU_ControlReg(CPU_CTRL_M | CPU_CTRL_R);
    CpuWriteTlbLockdown(2u << 26);
    EXPECT_EQ(OemDevCpuLockDownTLB(0x81700000u), 2u);
    EXPECT_EQ(CpuReadTlbLockdown() >> 26, 3u);
    EXPECT_EQ(CpuReadTlbLockdown() & 1u, 0u);  // preserve bit cleared again
    CpuTlbEntry e;
    ASSERT_TRUE(CpuTlbLookup(0x81700000u, &e));
    EXPECT_TRUE(e.locked);
    OemDevCpuInvalidateAllTLB();
    EXPECT_TRUE(CpuTlbLookup(0x81700000u, nullptr));
    // The section changes; the locked translation still holds the old one.
    table[0x817] = (0x813u << 20) | 0x802;
    OemDevCpuInvalidateAllTLB();
    CpuWalk w;
    CpuWalkTables(0x81700000u, &w);
    EXPECT_EQ(w.pa, 0x81300000u);
    ASSERT_TRUE(CpuTlbLookup(0x81700000u, &e));
    EXPECT_EQ(e.pa, 0x81700000u);
    OemDevCpuInvalidateUTLBByMVA(0x81700000u);
    EXPECT_FALSE(CpuTlbLookup(0x81700000u, nullptr));
  });
}
