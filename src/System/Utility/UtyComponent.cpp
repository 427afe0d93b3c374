// The utility component: its static object TUtility, the function table
// EUtility (list operations and the MIME look-up) and UtyDispatch, which
// registers it under CID_UTILITY.
//
// Relies on the system base's class registry.
#include "Utility.h"

static EUtility gEUtility;
static TUtility gUtility;

UINT32 __UtyAddRef() { return ++gUtility.refCount; }
UINT32 __UtyRelease() { return --gUtility.refCount; }
TUtility* _UtyGetComponent() { return &gUtility; }

BOOL UtyDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE:
      gEUtility.AddRef = __UtyAddRef;
      gEUtility.Release = __UtyRelease;
      gEUtility.Dispatch = UtyDispatch;
      gEUtility.listInit = ListInit;
      gEUtility.listAddObjectEx = ListAddObjectEx;
      gEUtility.listDeleteFirstObject = ListDeleteFirstObject;
      gEUtility.listGetCount = ListGetCount;
      gEUtility.listAppendObjectEx = ListAppendObjectEx;
      gEUtility.listGetLastObject = ListGetLastObject;
      gEUtility.listGetNthObject = ListGetNthObject;
      gEUtility.GetMimeFromExtString = UtyGetMimeFromExtString;
      gUtility.pVtblEUtility = &gEUtility;
      return SysRegisterClass(nullptr, CID_UTILITY, &gUtility);
    case DLL_DELETE:
      return SysUnregisterClass(nullptr, CID_UTILITY);
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}
