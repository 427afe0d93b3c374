// The resource manager as a component: the one manager record TRsrcMgr,
// its 25-slot function table ERsrcMgr, the reference count and the
// dispatch entry the start-up calls with DLL_CREATE. Creation sets up the
// string files, the bitmap slots and the form registries, installs the
// bitmap printer of the diagnostics and registers the class.
//
// Relies on the system base (class registry), the diagnostics manager and
// the other files of the component.
#include "DiagMgr.h"
#include "RsrcInternal.h"

namespace {

TRsrcMgr gRsrcMgr;

const ERsrcMgr kRsrcVtbl = {
    __RsrcAddRef,
    __RsrcRelease,
    RsrcDispatch,
    nullptr,  // SetSysBitmaps
    RsrcLoadSysBitmap,
    RsrcSetBitmaps,
    RsrcLoadBitmapEx,
    RsrcLoadBitmapByIndex,
    RsrcFreeBitmapEx,
    RsrcGetBitmapLoc,
    RsrcSetBitmapLoc,
    nullptr,  // LoadAllBitmaps
    RsrcLoadDialog,
    RsrcFreeDialog,
    RsrcLoadMenu,
    RsrcFreeMenu,
    RsrcSetSystemSounds,
    RsrcGetSystemSound,
    RsrcSetSounds,
    RsrcLoadSound,
    RsrcFreeSound,
    RsrcLoadString,
    RsrcLoadStringEx,
    RsrcLoadStringByLanguage,
    RsrcLoadStringByLanguageEx,
};

void PrintBitmapInfo(UINT32 code, int key) { _RsrcPrintBitmapInfo(code, key); }

}  // namespace

TRsrcMgr* const pRsrcMgr = &gRsrcMgr;

TRsrcMgr* _RsrcGetManager() { return &gRsrcMgr; }

UINT32 __RsrcAddRef() { return ++gRsrcMgr.refCount; }
UINT32 __RsrcRelease() { return --gRsrcMgr.refCount; }

BOOL __RsrcConstruct() {
  gRsrcMgr.pVtblERsrcMgr = &kRsrcVtbl;
  return __SysRegisterClass(nullptr, CID_RSRCMGR, &gRsrcMgr, 1);
}

BOOL __RsrcDestruct() {
  if (gRsrcMgr.bitmapArray != nullptr) MemFree(gRsrcMgr.bitmapArray);
  gRsrcMgr.bitmapArray = nullptr;
  return SysUnregisterClass(nullptr, CID_RSRCMGR);
}

BOOL RsrcDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam) {
  (void)param1, (void)param2, (void)pParam;
  switch (action) {
    case DLL_CREATE:
      __RsrcInitString();
      __RsrcInitBitmap();
      _RsrcFormMgrCreate();
      DiagSetRsrcPrinter(DIAG_RSRC_BITMAP, PrintBitmapInfo);
      return __RsrcConstruct();
    case DLL_DELETE:
      return __RsrcDestruct();
    default:
      return FALSE;
  }
}
