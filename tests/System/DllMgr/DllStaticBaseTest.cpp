// Tests of the static base a module's code runs with on the host: the stubs
// that call into module code set it for the call and restore it after, and
// it belongs to the running task (as the register does on the phone), so a
// task that blocks inside module code finds its own base again while other
// tasks run with theirs.
#include <gtest/gtest.h>

#include "DllTestSupport.h"
#include "OsAL.h"
#include "PlatformTask.h"

namespace {

ULONG g_seenInside[2];
ULONG g_seenAfterSleep[2];

BOOL ModuleCode(UINT32 action, ULONG p1, ULONG, void*) {
  g_seenInside[p1] = _OsGetCurrentStaticBase();
  OsSleep(action);  // blocks inside the module's code; the other task runs
  g_seenAfterSleep[p1] = _OsGetCurrentStaticBase();
  return TRUE;
}

void TaskBody(DWORD param) {
  harness::RunBody([param] {
    const ULONG sb = param == 0 ? 0x0E001000 : 0x0E002000;
    EXPECT_EQ(StubDispatch(param == 0 ? 30 : 10, param, 0, nullptr, ModuleCode, sb), TRUE);
    EXPECT_EQ(_OsGetCurrentStaticBase(), 0u);  // restored after the call
  });
}

}  // namespace

TEST(DllStaticBase, EachTaskKeepsItsOwnBaseWhileItBlocksInModuleCode) {
  capture::Install();
  RunInKernel([] {
    StartTestMainTask();
    static BYTE stacks[2][64 * 1024];
    for (DWORD i = 0; i < 2; ++i) {
      HTask t = OsCreateTask(i == 0 ? "ModA" : "ModB", 10040, stacks[i], sizeof stacks[i], TaskBody,
                             DID_ORVEL_BUILT_IN, i);
      TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
      OsStartTask(t);
    }
    EXPECT_EQ(_OsGetCurrentStaticBase(), 0u);
  });
  EXPECT_EQ(g_seenInside[0], 0x0E001000u);
  EXPECT_EQ(g_seenInside[1], 0x0E002000u);
  EXPECT_EQ(g_seenAfterSleep[0], 0x0E001000u);
  EXPECT_EQ(g_seenAfterSleep[1], 0x0E002000u);
}
