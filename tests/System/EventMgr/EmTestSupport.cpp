// Fixtures of the event manager tests (see EmTestSupport.h).
#include "EmTestSupport.h"

#include <cstring>

namespace emtest {

namespace {
// Turns a Recorder into a handler's opaque state and back: AsState casts it on creation, and
// RecordEvent casts it back for each event the map passes on, so kRecordAllMap must be paired only
// with a Recorder. The event is copied before onEvent runs, so the log keeps it as it arrived even
// if the callback changes it.
BOOL RecordEvent(WmState* pState, WmEvent* pEvent) {
  Recorder* r = reinterpret_cast<Recorder*>(pState);
  r->events.push_back(*pEvent);
  if (r->onEvent) return r->onEvent(pEvent);
  return TRUE;
}
}  // namespace

// The range 0x0000 to 0xFFFF takes in every 16-bit type; the entry with a null function ends the
// map.
WmEventMapEntry kRecordAllMap[] = {{0x0000, 0xFFFF, RecordEvent}, {0, 0, nullptr}};

void BootPlatform() {
  capture::Install();
  evplatform::BootEventPlatform();
  // Test modules are built into the test image: no static base of their own.
  evplatform::ResolveNoOwnData();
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
  // Clears the id and all fields not set below, so tests can compare them.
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

}  // namespace emtest
