// Test environment of the WAP service (see WapTestEnv.h).
#include "WapTestEnv.h"

#include "MemMgr.h"

namespace waptest {

// Boots the event platform inside the kernel, creates the memory component, then spawns the task
// that runs body, first creating the WAP component there when bCreate is set.
void RunWap(std::function<void()> body, bool bCreate) {
  capture::Install();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      if (bCreate) TASK_ASSERT(ASSERT_TRUE(WapDispatch(DLL_CREATE, 0, 0, nullptr)));
      body();
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

}  // namespace waptest
