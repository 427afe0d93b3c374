// The exception vectors' side of crash handling: the register dump of each
// entry from a synthetic register file (the interrupted mode's sp and lr,
// user mode kept as system mode, the status register at entry, the PC from
// word 0), the addresses the undefined-instruction and software-interrupt
// entries report, the abnormal-reset entry, and the runners in fast-interrupt
// mode and on the large stack (mode and stack pointer restored, zlib's result
// passed on).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "Harness.h"
#include "NimbException.h"
#include "OemDevCpu.h"
#include "cpu/CpuModel.h"

namespace {

// Holds what the crash callbacks last reported. They are plain functions with no context argument,
// so they can reach a test only through these globals, which SetUp zeroes for each test.
struct Seen {
  int calls = 0;
  UINT32 pc = 0, lr = 0, sp = 0;
};
Seen gUndef, gSwi;

void OnUndef(UINT32 pc, UINT32 lr, UINT32 sp) {
  ++gUndef.calls;
  // The count is raised first and then carried into the new value, because the assignment replaces
  // the whole struct. OnSwi gets only a PC and leaves lr and sp at zero.
  gUndef = Seen{gUndef.calls, pc, lr, sp};
}
void OnSwi(UINT32 pc) {
  ++gSwi.calls;
  gSwi.pc = pc;
}
const NimbExceptionHandlers kHandlers = {OnUndef, OnSwi, nullptr, nullptr, nullptr};

OemCpuRegisters Regs(UINT32 pc, UINT32 spsr) {
  OemCpuRegisters r{};
  // Each register gets its own value, 0xA0 for r0 up to 0xAC for r12, so a dump that swaps or
  // shifts registers fails on the index printed.
  for (int i = 0; i < 13; ++i) r.r[i] = 0xA0u + i;
  r.sp = 0x83100400u;
  r.lr = 0x80100555u;
  r.pc = pc;
  r.spsr = spsr;
  return r;
}

class NimbVectors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OemDevCpuBootMmu());
    NimbSetExceptionHandlers(&kHandlers);
    gUndef = Seen{};
    gSwi = Seen{};
  }
  void TearDown() override { NimbSetExceptionHandlers(nullptr); }
};

}  // namespace

TEST_F(NimbVectors, UndefinedInstructionInUserModeDumpsUserRegistersAsSystemMode) {
  const OemCpuRegisters r = Regs(0x80100302u, CPU_MODE_USR | 0x20);  // Thumb
  NimbUndefinedHandler(&r);
  ASSERT_EQ(gUndef.calls, 1);
  // Status bit 0x20 marks Thumb code, so the reported address is the return address less one
  // 2-byte instruction: 0x80100302 - 2 = 0x80100300.
  EXPECT_EQ(gUndef.pc, 0x80100300u);  // the Thumb instruction itself
  EXPECT_EQ(gUndef.lr, 0x80100555u);
  EXPECT_EQ(gUndef.sp, 0x83100400u);
  const UINT32* s = NimbRegState();
  for (int i = 0; i < 13; ++i) EXPECT_EQ(s[REG_SVC_R0 + i], 0xA0u + i) << i;
  EXPECT_EQ(s[REG_SYS_SP], 0x83100400u);
  EXPECT_EQ(s[REG_SYS_LR], 0x80100555u);
  EXPECT_EQ(s[REG_UDF_LR], 0x80100302u);  // the vector's return address
  EXPECT_EQ(s[REG_UDF_SPSR], CPU_MODE_USR | 0x20u);
  EXPECT_EQ(s[REG_CPSR], CPU_MODE_UND | CPU_PSR_I | CPU_PSR_F);
  EXPECT_EQ(s[REG_SVC_PC], 0x80100302u);  // word 0 (return address less 4) plus 4
}

TEST_F(NimbVectors, SoftwareInterruptStepsBackFourBytesOnlyForAStatusOfExactly0x20) {
  struct Case {
    UINT32 spsr;
    UINT32 reported;
  };
  // The whole status word decides, mode bits included. From the PC 0x80100404, a status of 0x20
  // reports 0x80100400, while the same bit joined with the user mode bits reports 0x80100402.
  for (const Case c : {Case{0x20u, 0x80100400u}, Case{CPU_MODE_USR | 0x20u, 0x80100402u},
                       Case{CPU_MODE_SVC, 0x80100402u}}) {
    const OemCpuRegisters r = Regs(0x80100404u, c.spsr);
    NimbSWIHandler(&r);
    EXPECT_EQ(gSwi.pc, c.reported) << std::hex << c.spsr;
  }
}

TEST_F(NimbVectors, FastInterruptModeRunsWithItsOwnStackAndRestoresTheCaller) {
  UINT32 modeInside = 0, spInside = 0, spBefore = 0, pc = 0, lr = 0;
  RunInKernel([&] {
    CpuGetContext(&pc, &spBefore, &lr);
    const UINT32 modeBefore = CpuReadCpsr() & CPU_PSR_MODE_MASK;
    // A lambda that converts to a function pointer cannot capture, so the addresses of the outer
    // variables travel through the single void* argument.
    struct Probe {
      UINT32* mode;
      UINT32* sp;
    } probe{&modeInside, &spInside};
    const ULONG result = ExecuteFuncInFIQMode(
        [](void* arg) -> ULONG {
          Probe* p = static_cast<Probe*>(arg);
          UINT32 pc = 0, lr = 0;
          *p->mode = CpuReadCpsr() & CPU_PSR_MODE_MASK;
          CpuGetContext(&pc, p->sp, &lr);
          EXPECT_TRUE(KnInterruptsMasked());
          return 42;
        },
        &probe);
    EXPECT_EQ(result, 42u);
    EXPECT_EQ(CpuReadCpsr() & CPU_PSR_MODE_MASK, modeBefore);
    UINT32 spAfter = 0;
    CpuGetContext(&pc, &spAfter, &lr);
    EXPECT_EQ(spAfter, spBefore);
    EXPECT_FALSE(KnInterruptsMasked());
  });
  EXPECT_EQ(modeInside, CPU_MODE_FIQ);
  // The stack grows downwards, so a callee that starts on an empty stack sees the base plus the
  // full size as its stack pointer.
  EXPECT_EQ(spInside, 0x81A00000u + NIMB_BS_STACK_SIZE);  // the top of NimbBSStack
}

TEST_F(NimbVectors, ZlibExtractionInFastInterruptModeReportsZlibsResult) {
  std::vector<UINT8> text(5000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = (UINT8)(i * 7);
  uLongf packedLen = compressBound(text.size());
  std::vector<UINT8> packed(packedLen);
  ASSERT_EQ(compress(packed.data(), &packedLen, text.data(), text.size()), Z_OK);
  std::vector<UINT8> out(text.size());
  // The length works both ways: it goes in as the room in the buffer and comes back as the bytes
  // produced. The failing calls below use a separate variable, so the final check on len concerns
  // the successful call alone.
  ULONG len = out.size();
  RunInKernel([&] {
    EXPECT_EQ(CmpZlibUnCompressInFIQMode(out.data(), &len, packed.data(), packedLen), Z_OK);
    // 100 bytes cannot hold the 5000-byte text, so zlib stops with a buffer error. The null
    // destination after it gives a different code, which shows that the runner passes on the
    // result and does not merely flag failure.
    ULONG small = 100;
    std::vector<UINT8> tooSmall(small);
    EXPECT_EQ(CmpZlibUnCompressInFIQMode(tooSmall.data(), &small, packed.data(), packedLen),
              Z_BUF_ERROR);
    EXPECT_EQ(CmpZlibUnCompressInFIQMode(nullptr, &small, packed.data(), packedLen),
              Z_STREAM_ERROR);
  });
  EXPECT_EQ(len, text.size());
  EXPECT_EQ(out, text);
}

TEST_F(NimbVectors, LargeStackCallKeepsTheModeAndRestoresTheStackPointer) {
  UINT32 modeInside = 0, spInside = 0, modeBefore = 0;
  RunInKernel([&] {
    UINT32 pc = 0, spBefore = 0, lr = 0;
    CpuGetContext(&pc, &spBefore, &lr);
    modeBefore = CpuReadCpsr() & CPU_PSR_MODE_MASK;
    struct Probe {
      UINT32* mode;
      UINT32* sp;
    } probe{&modeInside, &spInside};
    const ULONG result = ExecuteFuncInEnoughStack(
        [](void* arg) -> ULONG {
          Probe* p = static_cast<Probe*>(arg);
          UINT32 pc = 0, lr = 0;
          *p->mode = CpuReadCpsr() & CPU_PSR_MODE_MASK;
          CpuGetContext(&pc, p->sp, &lr);
          return 7;
        },
        &probe);
    EXPECT_EQ(result, 7u);
    UINT32 spAfter = 0;
    CpuGetContext(&pc, &spAfter, &lr);
    EXPECT_EQ(spAfter, spBefore);
    EXPECT_EQ(CpuReadCpsr() & CPU_PSR_MODE_MASK, modeBefore);
  });
  // Unlike the fast-interrupt runner, this one changes only the stack, so the mode seen inside
  // must equal the caller's.
  EXPECT_EQ(modeInside, modeBefore);
  // The top of InitTempStack, which lies above NimbBSStack.
  EXPECT_EQ(spInside, 0x81A00000u + NIMB_BS_STACK_SIZE + NIMB_TEMP_STACK_SIZE);
}

int gAbnormalResets = 0;
UINT32 gDumpedCpsr = 0;

TEST_F(NimbVectors, AbnormalResetDumpsTheRegistersThenCallsItsReport) {
  const NimbExceptionHandlers handlers = {OnUndef, OnSwi,
                                          [] {
                                            ++gAbnormalResets;
                                            gDumpedCpsr = NimbRegState()[REG_CPSR];
                                          },
                                          nullptr, nullptr};
  NimbSetExceptionHandlers(&handlers);
  gAbnormalResets = 0;
  // Cleared beforehand so that a value from an earlier dump cannot satisfy the check. Were the
  // report called before the dump, it would record zero here.
  NimbRegState()[REG_CPSR] = 0;
  UINT32 cpsr = 0;
  RunInKernel([&] {
    // Read in the same kernel call just before the handler, which gives the mode the dump has to
    // show. The final check compares the mode bits alone.
    cpsr = CpuReadCpsr();
    NimbResetHandler();
  });
  EXPECT_EQ(gAbnormalResets, 1);
  // The dump ran before the report: it holds the status register at entry.
  EXPECT_EQ(gDumpedCpsr & CPU_PSR_MODE_MASK, cpsr & CPU_PSR_MODE_MASK);
}
