// Last error: one word per platform task, a shared word for interrupt
// context and for kernel tasks that are not platform tasks.
#include <gtest/gtest.h>

#include "Harness.h"
#include "SysBase.h"
#include "SysTestSeams.h"

namespace {

UINT32 gOtherTaskSaw = 0;
UINT32 gIsrSaw = 0;

void OtherTask(unsigned long, void*) {
  systest::AdoptCurrentTask(1);
  gOtherTaskSaw = SysGetLastError();  // its own word, still 0
  SysSetLastError(0x00020001);
}

TEST(SysLastError, KeptPerTask) {
  KnStopReason r = RunInKernel([] {
    systest::InstallOsSeam();
    systest::AdoptCurrentTask(0);
    SysSetLastError(0x00030001);
    KnTask* t = KnCreateTask("other", OtherTask, 0, nullptr, 4096, 50);  // runs first
    KnResumeTask(t);
    EXPECT_EQ(gOtherTaskSaw, 0u);
    EXPECT_EQ(SysGetLastError(), 0x00030001u);
  });
  EXPECT_EQ(r, KN_STOP_IDLE);
}

void Isr(void*) {
  SysSetLastError(0x000A0001);
  gIsrSaw = SysGetLastError();
}

void NonPlatformTask(unsigned long, void*) { gOtherTaskSaw = SysGetLastError(); }

TEST(SysLastError, InterruptContextUsesTheSharedWord) {
  KnStopReason r = RunInKernel([] {
    systest::InstallOsSeam();
    systest::AdoptCurrentTask(5);
    SysSetLastError(0x11);
    KnInject(KnGetTicks() + 10, Isr, nullptr);
    KnSleep(20);
    EXPECT_EQ(gIsrSaw, 0x000A0001u);
    EXPECT_EQ(SysGetLastError(), 0x11u);  // the platform task does not see it
    KnTask* t = KnCreateTask("plain", NonPlatformTask, 0, nullptr, 4096, 50);
    KnResumeTask(t);
    EXPECT_EQ(gOtherTaskSaw, 0x000A0001u);  // a non-platform task does
  });
  EXPECT_EQ(r, KN_STOP_IDLE);
}

TEST(SysLastError, ErrorCodeLayout) {
  EXPECT_EQ(SET_ERROR(3) | MID_OSAL, 0x00030001u);
  EXPECT_EQ(SET_ERROR(0xD) + MID_OSAL, 0x000D0001u);
}

}  // namespace
