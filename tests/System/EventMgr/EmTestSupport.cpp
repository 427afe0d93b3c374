// Fixtures of the event manager tests (see EmTestSupport.h).
#include "EmTestSupport.h"

#include <cstring>

namespace emtest {

namespace {
std::function<void()> g_bodies[OS_TASK_COUNT_MAX * 2];
int g_bodyCount = 0;

void TaskEntry(DWORD param) { harness::RunBody(g_bodies[param]); }

BOOL RecordEvent(WmState* pState, WmEvent* pEvent) {
  Recorder* r = reinterpret_cast<Recorder*>(pState);
  r->events.push_back(*pEvent);
  if (r->onEvent) return r->onEvent(pEvent);
  return TRUE;
}

BOOL AnyModuleHasNoOwnData(DID did, ULONG* pSb) {
  (void)did;
  *pSb = 0;
  return TRUE;
}
}  // namespace

WmEventMapEntry kRecordAllMap[] = {{0x0000, 0xFFFF, RecordEvent}, {0, 0, nullptr}};

void BootPlatform() {
  capture::Install();
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback));
  __OsSetOsInitilized();
  EmDispatch(DLL_CREATE, 0, 0, nullptr);
  // Test modules are built into the test image: no static base of their own.
  _SysSetDllSbResolver(AnyModuleHasNoOwnData);
}

HTask SpawnTask(const char* name, int priority, std::function<void()> body) {
  int slot = g_bodyCount++;
  g_bodies[slot] = std::move(body);
  HTask t =
      OsCreateTask(name, priority, nullptr, 64 * 1024, TaskEntry, DID_ORVEL_BUILT_IN, (DWORD)slot);
  if (t != INVALID_HOBJ) OsStartTask(t);
  return t;
}

std::vector<WmEvent> Recorder::OfType(UINT16 type) const {
  std::vector<WmEvent> out;
  for (const WmEvent& e : events)
    if (e.any.type == type) out.push_back(e);
  return out;
}

WmState* AsState(Recorder* r) { return reinterpret_cast<WmState*>(r); }

HEventHandler CreateRecorder(const char* name, Recorder* rec, HEHGroup group, ULONG flags) {
  return WmCreateEventHandler(name, AsState(rec), kRecordAllMap, group, flags);
}

WmEvent MakeNotify(HEventHandler dest, UINT16 nType, ULONG param1) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.notify.type = EV_NOTIFY;
  e.notify.hDestEventHandler = dest;
  e.notify.hDestWindow = INVALID_HOBJ;
  e.notify.nType = nType;
  e.notify.param1 = param1;
  return e;
}

WmEvent MakeKey(HEventHandler dest, UINT16 keyCode) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = EV_KEY_PRESSED;
  e.key.hDestEventHandler = dest;
  e.key.hDestWindow = INVALID_HOBJ;
  e.key.keyCode = keyCode;
  return e;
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

}  // namespace emtest
