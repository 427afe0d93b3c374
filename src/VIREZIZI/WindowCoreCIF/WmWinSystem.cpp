// The window system's component start (WmWinSystem.h): the steps of its
// DLL_CREATE in order, and the idle root of screen 0 with the listener
// that paints it in its background colour.
//
// Relies on the window manager core, the flat interface, the
// graphics-context interface, the graphics core, the event manager, the
// diagnostics, the system base and the widget-set component.
#include "WmWinSystem.h"

#include "BootMgr.h"
#include "DevKeypad.h"
#include "DiagMgr.h"
#include "WmEventPrinter.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinCore.h"

// The widget-set component's entry (WsComponent.h), declared here because
// the widget headers' screen names clash with the window system's.
BOOL WsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

namespace {

constexpr UINT32 WM_BOOT_CODE = MID_WINCORE;  // lines of the window system's start

HEventHandler gWinCoreEH = INVALID_HOBJ;
int gWinCoreState = 0;

// The window system's handler takes the events of the windows it owns;
// none needs more than the window procedures already did.
BOOL AcceptWindowEvent(WmState*, WmEvent*) { return TRUE; }
WmEventMapEntry kWinCoreMap[] = {{0x0000, 0xFFFF, AcceptWindowEvent}, {0, 0, nullptr}};

// Paints a root window in its background colour.
class CWmRootPainter : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Draw(WmState* pState, const WmEvent& event) override {
    VEZU::CWmWindow* w = pgManager->GetWindow(event.draw.hDestWindow);
    if (w != nullptr && WmIsGCValid((HGC)event.draw.hGC)) {
      WmSetBgColor((HGC)event.draw.hGC, w->GetBgColor());
      WmClearGC((HGC)event.draw.hGC);
    }
    return VEZU::CallNextInner(event.draw.hDestWindow, pState, event);
  }
};
CWmRootPainter* gRootPainter = nullptr;

void PrintAddition(UINT32 code, ULONG value) { _WmPrintWindowInfo(code, (HWIN)(LONG)value); }
void PrintWindowRsrc(UINT32 code, int key) { _WmPrintWindowInfo(code, (HWIN)key); }

// The idle root of screen 0, painted and shown.
BOOL ShowIdleRoot() {
  const HWIN root = pgManager->CreateRootWindow(SCREEN_0);
  if (root == -1) return FALSE;
  VEZU::CWmWindow* w = pgManager->GetWindow(root);
  w->SetBgColor(WM_IDLE_ROOT_BG_COLOR);
  if (gRootPainter == nullptr) gRootPainter = new CWmRootPainter;
  if (gRootPainter == nullptr || !w->AddWindowListener(gRootPainter)) return FALSE;
  if (!pgManager->_DrawWindow(root, TRUE, __FILE__, __LINE__)) return FALSE;
  return pgManager->ShowWindow(root);
}

// The keypad's question for the destination window of a key event.
HWindow FocusWindowOf(WmScreen screen) { return pgManager->GetFocusWindow(screen); }

// The start's steps in order; each names its component in the boot log.
BOOL CreateWindowSystem() {
  // The handler and the painter of an earlier boot went with its event
  // manager and heap.
  gWinCoreEH = INVALID_HOBJ;
  gRootPainter = nullptr;
  if (!_WmInitWinCore()) return FALSE;
  _BmBootLog(WM_BOOT_CODE, "WmDispatch: window manager core initialized.\n");
  if (!_WmGrpInitGraphics()) return FALSE;
  _BmBootLog(WM_BOOT_CODE, "WmDispatch: graphics core and screen manager started.\n");
  if (!__WmInstallGraphicsHooks()) return FALSE;
  _BmBootLog(WM_BOOT_CODE, "WmDispatch: graphics-context and overlay interface attached.\n");
  if (!__WmInstallWindowProcs()) return FALSE;
  _BmBootLog(WM_BOOT_CODE,
             "WmDispatch: window procedures installed (watchdog 0, expose 12, key and touch "
             "13).\n");
  _WmSetPEAddtionPrinter(WM_PE_ADDITION_HWIN, PrintAddition);
  _DiagSetWinPrintDebugInfoCallback(__WmPrintWindowDebugInfo);
  DiagSetRsrcPrinter(DIAG_RSRC_WINDOW, PrintWindowRsrc);
  _BmBootLog(WM_BOOT_CODE, "WmDispatch: window printers handed to the diagnostics.\n");
  // Key events carry the focused window of their screen from now on.
  _KeySetFocusWindowQuery(FocusWindowOf);
  if (gWinCoreEH == INVALID_HOBJ)
    gWinCoreEH = WmCreateEventHandler("WinCore", reinterpret_cast<WmState*>(&gWinCoreState),
                                      kWinCoreMap, INVALID_HOBJ, EM_EH_CREATE_START);
  if (gWinCoreEH == INVALID_HOBJ) return FALSE;
  // Windows made here belong to the window system's handler.
  const HEventHandler saved = WmGetCurrentEventHandler();
  WmSetCurrentEventHandler(gWinCoreEH);
  const BOOL ok = ShowIdleRoot();
  WmSetCurrentEventHandler(saved);
  if (ok)
    _BmBootLog(WM_BOOT_CODE, "WmDispatch: idle root %d shown on screen 0.\n",
               pgManager->GetIdleRoot());
  return ok;
}

}  // namespace

HEventHandler _WmGetWinCoreEventHandler() { return gWinCoreEH; }

BOOL WmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    // The widget set comes up with the window system, over its windows.
    case DLL_CREATE:
      return CreateWindowSystem() && WsDispatch(DLL_CREATE, param1, param2, pParam3);
    case DLL_DELETE:
      return WsDispatch(DLL_DELETE, param1, param2, pParam3);
    case DLL_START:
      return TRUE;
    default:
      return FALSE;
  }
}
