// The widget set's event handler (WsEventHandler.h): its records, event
// map, notify table and the handling of each notification.
//
// Belongs to the widget-set component; relies on the event manager, the
// window manager core (show, draw, root windows, TV-out, priority-popup
// expose flag), the graphics interface (asynchronous shows), the main
// window and its flat indicator function, the rotation state, the phone
// status and the application manager.
#include "WsEventHandler.h"

#include <cstring>

#include "AcString.h"
#include "CWsMain.h"
#include "CWsRotate.h"
#include "DevPhoneStatus.h"
#include "WmGrpInterfaceCIF.h"
#include "WsMainCIF.h"
#include "appmgr/AppMgr.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT32 WS_EH_CODE = SYS_DEBUG_CODE(0, MID_WINSET);
constexpr UINT32 WS_EH_CODE_ERR = SYS_DEBUG_CODE(0, MID_EXCEPTION);
constexpr UINT32 WS_EH_CODE_CASE2 = 0x20029;  // case 0x2 of MID_WINSET
constexpr const char* kHandlerName = "WindowSet";
constexpr int kIdleApp = 1;  // the idle screen's application id

WmEventHandler gGWESEHGIntstance;
UINT32 gWsState[16];  // the handler's state block; the widget set keeps nothing in it

BOOL MapCreate(WmState* s, WmEvent* e) { return VEZUWinsetCreate(s, e); }
BOOL MapDestroy(WmState* s, WmEvent* e) { return VEZUWinsetDestroy(s, e); }
BOOL MapStart(WmState* s, WmEvent* e) { return VEZUWinsetStart(s, e); }
BOOL MapStop(WmState* s, WmEvent* e) { return VEZUWinsetStop(s, e); }
BOOL MapNotify(WmState* s, WmEvent* e) { return VEZUWinsetNotify(s, e); }

WmEventMapEntry gWsEventMap[] = {
    {EV_CREATE, EV_CREATE, MapCreate}, {EV_DESTROY, EV_DESTROY, MapDestroy},
    {EV_START, EV_START, MapStart},    {EV_STOP, EV_STOP, MapStop},
    {EV_NOTIFY, EV_NOTIFY, MapNotify}, {0xFFFF, 0, nullptr},
};

CWsMain* TopMain(BOOL bIncludePriorPopup) {
  return CWsMain::GetTopmostMainWindowByZOrder(SCREEN_0, bIncludePriorPopup);
}

BOOL ws_notify_rotate(void*, WmEvent*) {
  CWsMain* pMain = TopMain(TRUE);
  if (pMain == nullptr) return TRUE;
  const BOOL flag = pMain->GetAutoDrawShow();
  SysDebugPrintf(WS_CODE_CASE20,
                 "VEZUWinsetNotify:ws_notify_rotate - Main Window Auto Draw/Show ( %d ).\n", flag);
  return CWsRotate::ValidateDisplayDirection(SCREEN_0, flag);
}

// The charger's notices: the battery-charge indicator of screen 0 is
// refreshed from the phone status.
BOOL NotifyCharger(const char* text) {
  const BOOL bTA = PhsIsDevInserted(PS_DEV_TA);
  const BOOL bUSB = PhsIsDevInserted(PS_DEV_USB);
  const int charging = PhsGetStatus(PS_BATTCHARGE);
  _WsIndicateMainPhoneStatus(SCREEN_0, PS_BATTCHARGE, (char*)__FILE__, __LINE__);
  SysDebugPrintf(WS_EH_CODE, "%s", text);
  SysDebugPrintf(WS_EH_CODE,
                 "VEZUWinsetNotify:bTAinserted : %d, bUSBinserted : %d, iCharging : %d \n", bTA,
                 bUSB, charging);
  return TRUE;
}
BOOL ws_notify_TA_enabled(void*, WmEvent*) {
  return NotifyCharger("VEZUWinsetNotify:ws_notify_TA_enabled -  notify.\n");
}
BOOL ws_notify_TA_disabled(void*, WmEvent*) {
  return NotifyCharger("VEZUWinsetNotify:ws_notify_TA_disabled -  notify.\n");
}

BOOL ws_notify_show(void*, WmEvent* event) {
  if (event->notify.type != EV_NOTIFY || event->notify.nType != EV_SHOW) return FALSE;
  const WmScreen screen = (WmScreen)(INT8)(event->notify.param1 & 0xFF);
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify: - show(%d).\n", (int)screen);
  if (WmGetLastAsyncShowEvent(screen) != (UINT32)event->notify.param2) {
    SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:show event ... skip(%d).\n",
                   (int)event->notify.param2);
    return TRUE;
  }
  // The flat look-up, so that the trace names this handler as its caller.
  const HWIN hMain = _WsGetTopmostMainWindowByZOrder(screen, FALSE, (char*)__FILE__, __LINE__);
  WmClearAsyncShowCount(screen);
  if (hMain != -1 && pWindowManager->IsWindowValid(hMain)) {
    const tagWMRECT whole = {0, 0, CWsLibGetScreenWidth(screen), CWsLibGetScreenHeight(screen)};
    pWindowManager->ShowWindowRectArea(hMain, whole);
  }
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify: - showed(%d).\n", (int)screen);
  WmClearAsyncShowCount(screen);
  return TRUE;
}

BOOL ws_notify_expose_popup(void*, WmEvent* event) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:ws_notify_expose_popup -  notify.\n");
  if (pWindowManager->IsTouchScreen()) {
    CWsMain* pMain = TopMain(TRUE);
    if (pMain != nullptr) {
      pWindowManager->_DrawWindow(pMain->GetHandle(), TRUE, __FILE__, __LINE__);
      pWindowManager->ShowWindow(pMain->GetHandle());
    }
    return TRUE;
  }
  const WmScreen screen = (WmScreen)event->notify.param1;
  if (!pWindowManager->GetPriorPopupExposeFlag(screen)) return TRUE;
  // This handset has no priority-popup main window of its own: the expose
  // goes to the screen's topmost main window.
  CWsMain* pMain = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE);
  if (pMain != nullptr) {
    WmEvent expose;
    std::memset(&expose, 0, sizeof(expose));
    expose.expose.type = EV_EXPOSE;
    expose.expose.id = 255;
    expose.expose.hSrcWindow = event->notify.hSrcWindow;
    expose.expose.hDestWindow = pMain->GetHandle();
    expose.expose.hDestEventHandler = pMain->VEZU::CWmWindow::GetEventHandler();
    expose.expose.eType = 1;
    expose.expose.param1 = 0;
    expose.expose.param2 = 1;
    SysDebugPrintf(WS_EH_CODE_CASE2, "ws_notify_expose_popup: -- main expose -->(%s)\n",
                   WmGetEventHandlerName(pMain->VEZU::CWmWindow::GetEventHandler()));
    WmSendEvent(&expose);
  }
  pWindowManager->SetPriorPopupExposeFlag(screen, FALSE);
  return TRUE;
}

BOOL ws_notify_keylock_update(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:ws_notify_keylock_update -  notify.\n");
  return TRUE;
}

BOOL ws_notify_TVOUT_inserted(void*, WmEvent*) {
  CWsMain* pMain = TopMain(FALSE);
  SysDebugPrintf(WS_EH_CODE,
                 "VEZUWinsetNotify:ws_notify_TVOUT_inserted -  WM_TVOUT_DISPLAY_NTSC.\n");
  pWindowManager->StartTvOutDisplay(SCREEN_0, WM_TVOUT_DISPLAY_NTSC);
  pWindowManager->RefreshTvOutDisplay(SCREEN_0);
  if (pMain != nullptr && pWindowManager->IsWindowValid(pMain->GetHandle()))
    pWindowManager->ShowWindow(pMain->GetHandle());
  return TRUE;
}

BOOL ws_notify_TVOUT_removed(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE,
                 "VEZUWinsetNotify:ws_notify_TVOUT_removed -  WM_TVOUT_DISPLAY_NTSC.\n");
  pWindowManager->StopTvOutDisplay(SCREEN_0, WM_TVOUT_DISPLAY_NTSC);
  return TRUE;
}

// The idle screen is brought to the front at once, with its expose.
BOOL ws_notify_expose_idle(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:ws_notify_expose_idle -  notify.\n");
  AmSetCurrentMainAppFromAID(kIdleApp, FALSE, TRUE);
  return TRUE;
}
// A new root window on screen 0 for the main application the notice
// names (param1).
BOOL ws_notify_create_rootwindow(void*, WmEvent* event) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:ws_notify_create_rootwindow -  notify.\n");
  const HWIN hRoot = pWindowManager->CreateRootWindow(SCREEN_0);
  CAppMgr::Instance()->SetMainAppRootWindow((AmEventHandler)event->notify.param1, hRoot);
  return TRUE;
}

BOOL ws_notify_go_asleep(void*, WmEvent*) { return TRUE; }
BOOL ws_notify_awakened(void*, WmEvent*) { return TRUE; }

BOOL NotifySlide(BOOL bUp) {
  const char* name = bUp ? "slide_up" : "slide_down";
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:ws_notify_%s - notify.\n", name);
  CWsMain* pMain = TopMain(TRUE);
  if (pMain == nullptr) return TRUE;
  CWsRotate::SetQwertySlideUp(bUp);
  if ((pMain->GetWindowStyle() & MAIN_STYLE_DISPLAY_DIRECTION) == 0) {
    SysDebugPrintf(WS_EH_CODE_ERR,
                   "VEZUWinsetNotify:ws_notify_%s - Main Window Style is not "
                   "MAIN_STYLE_DISPLAY_DIRECTION. So Ignore QWERTY keypad rotation.\n",
                   name);
    return FALSE;
  }
  const BOOL flag = pMain->GetAutoDrawShow();
  SysDebugPrintf(WS_CODE_CASE20,
                 "VEZUWinsetNotify:ws_notify_%s - Main Window Auto Draw/Show ( %d ).\n", name,
                 flag);
  if (bUp) return CWsRotate::ValidateDisplayDirection(SCREEN_0, flag);
  pWindowManager->ChangeFocusUI(pMain->GetCurrentFocusedWindow(), FOCUSUI_CHANGE_BY_SLIDEDOWN,
                                nullptr);
  CWsRotate::ValidateDisplayDirection(SCREEN_0, flag);
  return TRUE;
}
BOOL ws_notify_slide_up(void*, WmEvent*) { return NotifySlide(TRUE); }
BOOL ws_notify_slide_down(void*, WmEvent*) { return NotifySlide(FALSE); }

}  // namespace

// clang-format off
const WsNotifyTable gWinCoreNotifyTbl[WS_NOTIFY_TABLE_ROWS] = {
    {-1, -1, nullptr, "INVALID_HOBJ", "INVALID_HOBJ", "NULL"},
    {30, -1, ws_notify_rotate, "FLIP_ROTATED", "INVALID_HOBJ", "ws_notify_rotate"},
    {69, -1, ws_notify_TA_enabled, "EM_NOTIFY_TA_ENABLED", "INVALID_HOBJ", "ws_notify_TA_enabled"},
    {70, -1, ws_notify_TA_disabled, "EM_NOTIFY_TA_DISABLED", "INVALID_HOBJ", "ws_notify_TA_disabled"},
    {533, -1, ws_notify_show, "EV_SHOW", "INVALID_HOBJ", "ws_notify_show"},
    {768, 4, ws_notify_expose_popup, "WINCORE_CONTROL_NOTIFY_BASE", "WS_EH_NOTIFY_EXPOSE_POPUP", "ws_notify_expose_popup"},
    {768, 5, ws_notify_keylock_update, "WINCORE_CONTROL_NOTIFY_BASE", "WS_EH_NOTIFY_KEYLOCK_UPDATE", "ws_notify_keylock_update"},
    {132, -1, ws_notify_TVOUT_inserted, "EM_NOTIFY_TVOUT_INSERTED", "INVALID_HOBJ", "ws_notify_TVOUT_inserted"},
    {133, -1, ws_notify_TVOUT_removed, "EM_NOTIFY_TVOUT_REMOVED", "INVALID_HOBJ", "ws_notify_TVOUT_removed"},
    {150, -1, ws_notify_expose_idle, "EM_NOTIFY_IDLE_EXPOSE", "INVALID_HOBJ", "ws_notify_expose_idle"},
    {151, -1, ws_notify_create_rootwindow, "EM_NOTIFY_WINROOT_CREATE", "INVALID_HOBJ", "ws_notify_create_rootwindow"},
    {11, -1, ws_notify_go_asleep, "EM_NOTIFY_GO_ASLEEP", "INVALID_HOBJ", "ws_notify_go_asleep"},
    {26, -1, ws_notify_awakened, "SLEEP_AWAKENED", "INVALID_HOBJ", "ws_notify_awakened"},
    {73, -1, ws_notify_slide_up, "EM_NOTIFY_SLIDE_UP", "INVALID_HOBJ", "ws_notify_slide_up"},
    {74, -1, ws_notify_slide_down, "EM_NOTIFY_SLIDE_DOWN", "INVALID_HOBJ", "ws_notify_slide_down"},
    {-1, -1, nullptr, "INVALID_HOBJ", "INVALID_HOBJ", "NULL"},
};
// clang-format on

WmEventHandler* __VEZUGetInstance() {
  AcStrncpyS(gGWESEHGIntstance.szName, sizeof(gGWESEHGIntstance.szName), kHandlerName,
             sizeof(gGWESEHGIntstance.szName) - 1);
  gGWESEHGIntstance.pState = reinterpret_cast<WmState*>(gWsState);
  gGWESEHGIntstance.eventMap = nullptr;
  return &gGWESEHGIntstance;
}

BOOL __VEZUCreateEventHandler() {
  if (WmGetEHGroupByName("VEZU") != -1) return TRUE;
  const HEHGroup group = WmCreateEHGroup("VEZU", __VEZUGetInstance());
  if (WmGetEventHandlerByName(kHandlerName) != -1) return TRUE;
  const HEventHandler h =
      __WmCreateEventHandler(kHandlerName, reinterpret_cast<WmState*>(gWsState), gWsEventMap, group,
                             EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, nullptr);
  if (h == -1) {
    SysDebugPrintf(WS_EH_CODE_ERR, "__VEZUCreateEventHandler: WmCreateEventHandler(%s) failed\n",
                   kHandlerName);
    return FALSE;
  }
  SysDebugPrintf(WS_EH_CODE, "__VEZUCreateEventHandler: All Event Handlers(%s) created.\n",
                 kHandlerName);
  return TRUE;
}

int __WsGetTableIndex(const WsNotifyTable* table, int nType) {
  for (int i = 1; table[i].nType != -1; ++i)
    if (table[i].nType == nType) return i;
  return -1;
}

BOOL VEZUWinsetCreate(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetCreate:created.\n");
  return TRUE;
}
BOOL VEZUWinsetDestroy(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetDestroy:created.\n");
  return TRUE;
}
BOOL VEZUWinsetStart(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetStart:created.\n");
  return TRUE;
}
BOOL VEZUWinsetStop(void*, WmEvent*) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetStop:created.\n");
  return TRUE;
}

BOOL VEZUWinsetNotify(void* state, WmEvent* event) {
  SysDebugPrintf(WS_EH_CODE, "VEZUWinsetNotify:run nType(%d) subType(%d).\n",
                 (int)event->notify.nType, (int)event->notify.nSubType);
  const int row = __WsGetTableIndex(gWinCoreNotifyTbl, event->notify.nType);
  if (row == -1) return TRUE;
  return gWinCoreNotifyTbl[row].fpNotifyCB(state, event);
}
