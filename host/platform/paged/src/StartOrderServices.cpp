// Host layer of the demand-paged services of the start-up (see
// paged/StartOrderServices.h): dispatch entries and named calls that answer
// TRUE and record themselves, the master-reset end that removes its
// marker, and the paged Bluetooth port's task.
#include "paged/StartOrderServices.h"

#include <cstring>

#include "FileMgr.h"
#include "OsAL.h"

namespace {

// Created on first use and never deleted, so the list stays usable while other static objects are
// being built or destroyed.
std::vector<std::string>& Calls() {
  static std::vector<std::string>* calls = new std::vector<std::string>();
  return *calls;
}
std::vector<std::string>& Failing() {
  static std::vector<std::string>* failing = new std::vector<std::string>();
  return *failing;
}

// The text in call is what gets recorded, while name is the key looked up in the failing list; for
// dispatch entries call also carries the action number. Recording comes first, so a call set to
// fail is still listed.
BOOL Answer(const std::string& call, const char* name) {
  Calls().push_back(call);
  for (const std::string& f : Failing())
    if (f == name) return FALSE;
  return TRUE;
}

BOOL Dispatch(const char* name, UINT32 action) {
  const std::string call = std::string(name) + " " + std::to_string(action);
  switch (action) {
    case DLL_CREATE:
    case DLL_DELETE:
    case DLL_START:
    case DLL_DISPATCH_USER:
      // The lookup ignores the action, so one failing name makes all four of these actions answer
      // FALSE.
      return Answer(call, name);
    default:
      Calls().push_back(call);
      return FALSE;
  }
}

}  // namespace

#define START_ORDER_PAGED_DEFINE_DISPATCH_(name) \
  BOOL name(UINT32 action, ULONG, ULONG, void*) { return Dispatch(#name, action); }
START_ORDER_PAGED_DISPATCH_ROWS(START_ORDER_PAGED_DEFINE_DISPATCH_)
#undef START_ORDER_PAGED_DEFINE_DISPATCH_
#define START_ORDER_PAGED_DEFINE_CALL_(name) \
  BOOL name() { return Answer(#name, #name); }
START_ORDER_PAGED_CALL_ROWS(START_ORDER_PAGED_DEFINE_CALL_)
#undef START_ORDER_PAGED_DEFINE_CALL_

BOOL SettingSvcRestoreFullReset(void*, int) {
  if (!Answer("SettingSvcRestoreFullReset", "SettingSvcRestoreFullReset")) return FALSE;
  // Reached only when the call is not set to fail, so a forced failure leaves the marker in place.
  return FmRemoveFile("/FullResetLogFile");
}

void OemBluetoothTask(DWORD /*param*/) {
  for (;;) {
    OsMessage msg;
    UINT remaining = 0;
    // The blocking wait keeps the endless loop from spinning; received messages are dropped.
    OsReceiveMessage(OS_WAIT_FOREVER, &msg, &remaining);
  }
}

std::vector<std::string> StartOrderPagedCalls() { return Calls(); }
void StartOrderPagedFail(const char* name) { Failing().push_back(name); }
void StartOrderPagedReset() {
  Calls().clear();
  Failing().clear();
}
