// The unified log as a platform component: the object `ulogSvc` under the
// class id CID_CALLLOGSVC with its three-slot table, the dispatch entry the
// start-up and shutdown call, and the creation of the log's tables in the
// boot manager's pre-start database step. The log's real interface is its
// managers' classes and the flat functions (UlogSvcApi.h).
//
// Relies on the system base's class registry and the service manager.
#pragma once

#include "UlogTypes.h"

struct EUlogSvc {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
};
struct TUlogSvc {
  EUlogSvc* pVtblEUlogSvc;
  ULONG sb;
  UINT32 refCount;
};
extern TUlogSvc ulogSvc;

// DLL_CREATE starts the service (its parts, the mutex "UlogSvc") and
// registers the class; DLL_DELETE stops the counters, deletes the mutex and
// unregisters. The registry's result is returned.
BOOL UlogSvcDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// Creates the log's tables (before the component exists).
BOOL UlogCreateDbTable();
