// The dialler's dispatch entry, application, factory and event handler
// (DialApp.h).
//
// Relies on the application framework, the event manager, the memory
// manager, the module manager, the application manager and the window
// core.
#include "DialApp.h"

#include <cstring>

#include "CDialAppController.h"
#include "DialWm.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "appmgr/AppMgr.h"

CDialCApp* CDialCApp::s_pInstance = nullptr;

BOOL DialDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE: {
      CDialCApp* app = CDialCApp::Instance();
      if (app == nullptr) return TRUE;
      app->Create(DID_DIAL, DIAL_EH_NAME);
      CDialEHFactory factory;
      app->CreateEventHandler(DIAL_EH_NAME, &factory);
      return TRUE;
    }
    case DLL_DELETE:
      if (CDialCApp* app = CDialCApp::GetInstance()) app->DeleteEventHandler(DIAL_EH_NAME);
      CDialCApp::Destroy();
      return TRUE;
    default:
      break;
  }
  const HEventHandler hEH = WmGetEventHandlerByName(DIAL_EH_NAME);
  CDialCApp* app = CDialCApp::GetInstance();
  if (hEH == INVALID_HOBJ || app == nullptr) {
    _SysSaveAssertMsg("DialDispatch:Unhandled dispatch=%d\n", (int)action);
    ASSERT_TEXT(FALSE, "FALSE");
    return TRUE;
  }
  app->SendRequestEvent(hEH, action, param1, param2, pParam3);
  return TRUE;
}

// ---- Application -------------------------------------------------------------------------------

CDialCApp* CDialCApp::Instance() {
  if (s_pInstance == nullptr) s_pInstance = new CDialCApp();
  return s_pInstance;
}

void CDialCApp::Destroy() {
  CMDeleteDeferred(s_pInstance);
  s_pInstance = nullptr;
}

int CDialCApp::SendRequestEvent(int hDestEH, unsigned long action, unsigned long param1,
                                unsigned long param2, void* pParam3) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = EV_REQUEST;
  ev.control.hDestEventHandler = hDestEH;
  ev.control.hDestWindow = -1;
  ev.control.action = (UINT32)action;
  ev.control.hSrcEventHandler = WmGetCurrentEventHandler();
  ev.control.param1 = param1;
  ev.control.param2 = param2;
  ev.control.pParam3 = pParam3;
  if (pParam3 != nullptr && param2 != 0) {
    void* copy = MemAlloc(param2);
    if (copy == nullptr) {
      SysDebugPrintf(DIAL_DBG, "CDialCApp::SendRequestEvent: no memory for %lu bytes\n", param2);
      return 1;
    }
    std::memcpy(copy, pParam3, param2);
    ev.control.pParam3 = copy;
  }
  if (!WmSendEvent(&ev) && ev.control.pParam3 != pParam3) MemFree(ev.control.pParam3);
  return 1;
}

// ---- Factory
// -------------------------------------------------------------------------------------

CMEventHandler* CDialEHFactory::Create(const char* szDest, int hEHGroup, unsigned value) {
  ASSERT_TEXT(hEHGroup != INVALID_HOBJ, "hEHGroup != INVALID_HOBJ");
  if (szDest == nullptr || std::strcmp(szDest, DIAL_EH_NAME) != 0) return nullptr;
  CDialEventHandler* h = new CDialEventHandler(DIAL_EH_NAME);
  if (h == nullptr) return nullptr;
  if (!h->CMEventHandler::Create(hEHGroup, value)) {
    delete h;
    return nullptr;
  }
  return h;
}

// ---- Event handler
// -------------------------------------------------------------------------------

CDialEventHandler::CDialEventHandler(const char* szName)
    : CMEventHandler(szName), m_pAppController(nullptr) {
  MapEvent(EV_CREATE, &CDialEventHandler::OnCreate);
  MapEvent(EV_START, &CDialEventHandler::OnStart);
  MapEvent(EV_EXPOSE, &CDialEventHandler::OnExpose);
  MapEvent(EV_HIDE, &CDialEventHandler::OnHide);
  MapEvent(EV_NOTIFY, &CDialEventHandler::OnNotify);
  MapEvent(EV_REQUEST, &CDialEventHandler::OnRequest);
  MapEvent(EV_RESPONSE, &CDialEventHandler::OnResponse);
}

CDialEventHandler::~CDialEventHandler() {
  delete m_pAppController;
  m_pAppController = nullptr;
}

BOOL CDialEventHandler::OnCreate(WmEvent*) { return TRUE; }
BOOL CDialEventHandler::OnStart(WmEvent*) { return TRUE; }

BOOL CDialEventHandler::OnDestroy(WmEvent*) {
  SysDebugPrintf(DIAL_DBG, "CDialEventHandler::OnDestroy\n");
  return TRUE;
}

BOOL CDialEventHandler::OnExpose(WmEvent* pEvent) {
  const HWIN hWin = pEvent->expose.hDestWindow;
  if (!dialwm::IsWindowValid(hWin)) return TRUE;
  dialwm::DrawWindow(hWin, TRUE);
  dialwm::ShowWindow(hWin);
  return TRUE;
}

BOOL CDialEventHandler::OnHide(WmEvent* pEvent) {
  if (m_pAppController != nullptr) m_pAppController->OnHide(pEvent);
  return TRUE;
}

BOOL CDialEventHandler::OnNotify(WmEvent* pEvent) {
  const UINT16 type = pEvent->notify.nType;
  if (type < DIAL_NOTIFY_AM_END_FIRST || type > DIAL_NOTIFY_AM_END_LAST) return TRUE;
  // While a sub-application above the dialler is being closed the manager
  // sends its end notification again: the dialler stays.
  if (AmGetAppState(GetHandle()) == 0 && AmIsEndNotifyResent()) return TRUE;
  DllExit(DID_DIAL);
  return TRUE;
}

BOOL CDialEventHandler::OnRequest(WmEvent* pEvent) {
  WmControlEvent& c = pEvent->control;
  if (m_pAppController == nullptr) {
    m_pAppController = new CDialAppController(this);
    if (m_pAppController != nullptr) m_pAppController->InitInstance(0, (DialDispatchType)c.action);
  }
  if (m_pAppController != nullptr && c.action != DIAL_DISPATCH_BACKGROUND_START)
    m_pAppController->OnCommand(c.action, (int)c.param1, (int)c.param2, c.pParam3);
  if (c.pParam3 != nullptr) {
    MemFree(c.pParam3);
    c.pParam3 = nullptr;
  }
  return TRUE;
}

BOOL CDialEventHandler::OnResponse(WmEvent* pEvent) {
  if (!REQUIRE_TEXT(m_pAppController != nullptr, "m_pAppController != NULL")) return TRUE;
  return m_pAppController->OnResponse(pEvent);
}
