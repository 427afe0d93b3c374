// Class registry of the component model: the 129-entry EcomFactory table,
// registration, look-up with AddRef, and the module answers the registry
// needs (which module runs, what its static base is).
//
// Relies on the OS seam for the executing module and on the DLL manager's
// static-base resolver once installed; until then module 1 (the resident
// image) is the only module with a static base.
#include "SysBase.h"

EcomFactoryEntry EcomFactory[SYS_CLASS_COUNT];
EcomFactoryEntry* pDllBaseEcomFactory = EcomFactory;

namespace {

SysDllSbResolver gSbResolver = nullptr;

// Static base of the resident image: the address of one of its statics.
BOOL BuiltInSbResolver(DID did, ULONG* pSb) {
  if (did != DID_ORVEL_BUILT_IN) return FALSE;
  *pSb = reinterpret_cast<ULONG>(&EcomFactory[0]);
  return TRUE;
}

bool ClassIndex(ECOMCLSID clsID, UINT32* index) {
  UINT32 i = clsID - CID_BASE;  // wraps for ids below the base, so one test covers both ends
  if (i >= static_cast<UINT32>(SYS_CLASS_COUNT)) return false;
  *index = i;
  return true;
}

}  // namespace

void _SysSetDllSbResolver(SysDllSbResolver resolver) { gSbResolver = resolver; }

BOOL _SysDllLdtGetSB(DID did, ULONG* pSb) {
  if (pSb == nullptr) return FALSE;
  return gSbResolver != nullptr ? gSbResolver(did, pSb) : BuiltInSbResolver(did, pSb);
}

DID _SysGetCurrentDLL() {
  const SysOsSeam* os = _SysGetOsSeam();
  if (os != nullptr && os->getCurrentDll != nullptr) return os->getCurrentDll();
  return DID_ORVEL_BUILT_IN;
}

BOOL __SysRegisterClass(EComp* /*pEComp*/, ECOMCLSID clsID, void* pClass, DID paramDID) {
  DID did = _SysGetCurrentDLL();
  ASSERT_TEXT(paramDID == did, "paramDID == did");

  UINT32 index = 0;
  if (!ClassIndex(clsID, &index)) return FALSE;
  // A NULL object would read as a free entry; refuse it instead of storing it.
  if (!REQUIRE(pClass != NULL)) return FALSE;

  SysComponentHead* head = static_cast<SysComponentHead*>(pClass);
  if (!_SysDllLdtGetSB(did, &head->sb)) {
    SysDebugPrintf(0, "__SysRegisterClass: DllLdtGetSb failed (classID = %#x)\n", clsID);
    return FALSE;
  }
  // Only the object pointer is written: the entry's clsID stays as the
  // zero-initialised table has it, as separately linked modules expect.
  EcomFactory[index].pClass = pClass;
  SysDebugPrintf(0, "__SysResigterClass: Succeeded (classID = %#x, sb = %#lx)\n", clsID, head->sb);
  return TRUE;
}

BOOL SysUnregisterClass(EComp* /*pEComp*/, ECOMCLSID clsID) {
  UINT32 index = 0;
  if (!ClassIndex(clsID, &index)) return FALSE;
  EcomFactory[index].pClass = nullptr;
  return TRUE;
}

void* SysGetInterfaceEx(ECOMCLSID clsID) {
  UINT32 index = 0;
  if (!ClassIndex(clsID, &index)) return nullptr;
  void* obj = pDllBaseEcomFactory[index].pClass;
  if (obj == nullptr) return nullptr;
  const EBase* vtbl = static_cast<const EBase*>(static_cast<SysComponentHead*>(obj)->pVtbl);
  if (vtbl != nullptr && vtbl->AddRef != nullptr) vtbl->AddRef();
  return obj;
}

void* SysGetInterface(ECOMCLSID clsID) {
  void* obj = SysGetInterfaceEx(clsID);
  if (obj == nullptr) return nullptr;
  return const_cast<void*>(static_cast<SysComponentHead*>(obj)->pVtbl);
}
