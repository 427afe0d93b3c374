// Shared set-up of the platform up to the event manager (see EventPlatform.h).
#include "EventPlatform.h"

#include <utility>

#include "Harness.h"
#include "SysBase.h"
#include "TestChecks.h"

namespace evplatform {

namespace {
// The bodies of the run's spawned tasks. A run's tasks all end with it, so
// each run starts with an empty table.
std::function<void()> g_bodies[OS_TASK_COUNT_MAX * 2];
int g_bodyCount = 0;

void TaskEntry(DWORD param) { harness::RunBody(g_bodies[param], true); }

void ForgetBodies() {
  for (std::function<void()>& b : g_bodies) b = nullptr;
  g_bodyCount = 0;
}
const harness::CheckSet kBodyTable = {nullptr, nullptr, ForgetBodies, nullptr};
[[maybe_unused]] const bool kRegistered = [] {
  harness::AddCheckSet(&kBodyTable);
  return true;
}();
}  // namespace

void BootEventPlatform() {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback));
  __OsSetOsInitilized();
  EmDispatch(DLL_CREATE, 0, 0, nullptr);
}

BOOL AnyModuleHasNoOwnData(DID did, ULONG* pSb) {
  (void)did;
  *pSb = 0;
  return TRUE;
}

void ResolveNoOwnData() { _SysSetDllSbResolver(AnyModuleHasNoOwnData); }

HTask SpawnTask(const char* name, int priority, std::function<void()> body) {
  if (g_bodyCount >= (int)(sizeof(g_bodies) / sizeof(g_bodies[0]))) {
    ADD_FAILURE() << "too many spawned tasks in one run";
    return INVALID_HOBJ;
  }
  int slot = g_bodyCount++;
  g_bodies[slot] = std::move(body);
  // Counted from here: a run that ends before the task got to its body
  // (one of lower priority, say) did not run the body.
  harness::AnnounceBody();
  HTask t =
      OsCreateTask(name, priority, nullptr, 64 * 1024, TaskEntry, DID_ORVEL_BUILT_IN, (DWORD)slot);
  if (t == INVALID_HOBJ || !OsStartTask(t)) harness::WithdrawBody();
  return t;
}

int DrainEvents() {
  int n = 0;
  WmEvent ev;
  while (WmReceiveEvent(0, &ev, nullptr)) {
    WmProcessEvent(&ev);
    ++n;
  }
  return n;
}

}  // namespace evplatform
