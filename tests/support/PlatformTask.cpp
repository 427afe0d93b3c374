// Test set-up of the platform under the kernel harness; see PlatformTask.h.
#include "PlatformTask.h"

#include "Harness.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"

void StartTestMainTask() {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
  HTask h = OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
}
