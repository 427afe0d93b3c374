// The demand-paged applications of the built-in table that do nothing in
// this image (AppStandIns.h), and the record of the requests every
// stand-in received.
//
// A quiet module's creation, start and deletion succeed, so that the
// module manager can execute and free it as it would the real one; every
// request of its own is noted and answered 0 ("not handled"), and it sends
// no answer event: a caller waiting for an answer waits as it would for a
// module that does not take up the request. The phone-lock application's
// lock-code request carries the procedure the dialler checked (a
// terminated byte string), which the note keeps.
//
// Relies on the module manager's types and the system base (debug print).
#include <cstdio>
#include <cstring>

#include "apps/AppStandIns.h"

namespace {

constexpr UINT32 APPS_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_APPMGR);

AppsRequest gRequests[APPS_REQUEST_LOG_MAX];
size_t gRequestCount = 0;
AppsRequestTrace gRequestTrace = nullptr;

BOOL Quiet(DID did, const char* name, UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  if (action == DLL_CREATE || action == DLL_START || action == DLL_DELETE) return TRUE;
  const char* text =
      action == PHONE_LOCK_DISPATCH_CODE ? static_cast<const char*>(pParam3) : nullptr;
  SysDebugPrintf(APPS_DBG, "%s: request 0x%08X (%lu, %lu) is not taken up\n", name,
                 static_cast<unsigned>(action), param1, param2);
  _AppsNoteRequest(did, action, param1, param2, text, FALSE);
  return FALSE;
}

}  // namespace

// One quiet entry per demand-paged application of the catalogue. Each is a
// weak definition: a working stand-in's own entry (PhoneShell.cpp,
// MainMenu.cpp, Admin.cpp, VoiceCallApp.cpp) takes its place when the
// program is linked, and every other one stays quiet.
#define APPS_DEFINE_QUIET_(did, name, entry, kind) APPS_DEFINE_QUIET_##kind(did, entry)
#define APPS_DEFINE_QUIET_PAGED_APP(did, entry)                                        \
  [[gnu::weak]] BOOL entry(UINT32 action, ULONG param1, ULONG param2, void* pParam3) { \
    return Quiet(did, #entry, action, param1, param2, pParam3);                        \
  }
#define APPS_DEFINE_QUIET_RESIDENT(did, entry)
#define APPS_DEFINE_QUIET_PAGED_SERVICE(did, entry)
#define APPS_DEFINE_QUIET_REPEATED(did, entry)
DLL_MODULE_ROWS(APPS_DEFINE_QUIET_)
#undef APPS_DEFINE_QUIET_
#undef APPS_DEFINE_QUIET_PAGED_APP
#undef APPS_DEFINE_QUIET_RESIDENT
#undef APPS_DEFINE_QUIET_PAGED_SERVICE
#undef APPS_DEFINE_QUIET_REPEATED

// ---- Requests ---------------------------------------------------------------------------------

void _AppsNoteRequest(DID did, UINT32 action, ULONG param1, ULONG param2, const char* text,
                      BOOL bHandled) {
  AppsRequest r{did, action, param1, param2, bHandled, {}};
  if (text != nullptr) std::snprintf(r.text, sizeof r.text, "%s", text);
  if (gRequestCount < static_cast<size_t>(APPS_REQUEST_LOG_MAX)) gRequests[gRequestCount] = r;
  ++gRequestCount;
  if (gRequestTrace != nullptr) gRequestTrace(r);
}

void AppsSetRequestTrace(AppsRequestTrace trace) { gRequestTrace = trace; }

size_t AppsRequestCount() { return gRequestCount; }

const AppsRequest* AppsRequestAt(size_t i) {
  return i < gRequestCount && i < static_cast<size_t>(APPS_REQUEST_LOG_MAX) ? &gRequests[i]
                                                                            : nullptr;
}

void AppsClearRequests() { gRequestCount = 0; }
