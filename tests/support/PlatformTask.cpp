// Test set-up of the platform under the kernel harness; see PlatformTask.h.
#include "PlatformTask.h"

#include "Harness.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"

void StartTestMainTask() {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  // The OS layer is created once per power-on, from the table as the loader
  // zeroed it. A case that brings the platform up again in the same process
  // (once per orientation, say) must start from that table too: the tasks of
  // the last run are still in it, and one whose kernel task's memory a new
  // kernel task reuses would be taken for the new task.
  *_OsGetComponent() = TOsAL{};
  __OsSetOsInitilized();
  TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
  HTask h = OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
}
