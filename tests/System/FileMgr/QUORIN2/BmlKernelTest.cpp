// The flash library inside kernel tasks: the volume semaphore is a kernel
// semaphore there, two tasks share the volume, and a power cut ends the
// run with the power-off reason.
#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "PowerCut.h"
#include "QuorinTestUtil.h"

using hostnand::NandChip;

namespace {
std::unique_ptr<NandChip> gChip;
int gDone;

void Writer(unsigned long argc, void*) {
  std::vector<UINT8> d = qtest::Pattern(2048, UINT32(argc)), back(2048);
  for (UINT32 i = 0; i < 20; ++i) {
    UINT32 vsn = qtest::FsVsn(300 + UINT32(argc)) + i * 4;
    EXPECT_EQ(BML_Write(0, vsn, 4, d.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
    KnSleep(1);
    EXPECT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
    EXPECT_EQ(back, d);
  }
  ++gDone;
}
}  // namespace

TEST(BmlInKernel, TwoTasksShareTheVolume) {
  KnStopReason why = RunInKernel([] {
    gChip = std::make_unique<NandChip>(qtest::Geometry(0xF1));
    qtest::FormatAndOpenOn(*gChip, qtest::SmallTable(998));
    KnTask* a = KnCreateTask("W1", Writer, 1, nullptr, 8192, 50);
    KnTask* b = KnCreateTask("W2", Writer, 2, nullptr, 8192, 50);
    KnResumeTask(a);
    KnResumeTask(b);
    while (gDone < 2) KnSleep(10);
    EXPECT_EQ(BML_Close(0), BML_SUCCESS);
  });
  EXPECT_EQ(why, KN_STOP_IDLE);
  EXPECT_EQ(gDone, 2);
  gChip.reset();
}

TEST(BmlInKernel, PowerCutEndsTheRunWithPowerOff) {
  std::string dir = powercut::MakeTempDir("kn");
  static std::string path;
  path = dir + "/nand.img";
  KnStopReason why = RunInKernel(KN_STOP_POWER_OFF, [] {
    gChip = std::make_unique<NandChip>(qtest::Geometry(0xF1));
    qtest::FormatAndOpenOn(*gChip, qtest::SmallTable(998));
    gChip->AttachFile(path);
    gChip->ArmPowerCut(5, hostnand::PowerCutAction::StopKernel);
    std::vector<UINT8> d(2048, 0x11);
    for (UINT32 i = 0; i < 100; ++i)
      BML_Write(0, qtest::FsVsn(400) + 4 * i, 4, d.data(), nullptr, 0);
    ADD_FAILURE() << "the run went on after the power cut";
  });
  EXPECT_EQ(why, KN_STOP_POWER_OFF);
  auto saved = NandChip::Load(path);
  ASSERT_TRUE(saved);  // the torn state was saved for the next boot
  gChip.reset();
}
