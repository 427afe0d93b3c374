// The framework's core (CMApp.h): event maps and their dispatcher, the
// deferred deletion, event handlers over the event manager, the
// application's handler table and the application controller.
//
// Relies on the event manager, the memory manager and the system base.
#include "appfw/CMApp.h"

#include <cstring>

namespace {

int s_depth = 0;  // framework dispatches on the stack
CMObject* s_deferred[CM_DEFERRED_DELETE_MAX];
int s_deferredCount = 0;

void FlushDeferred() {
  // In the order they were handed over: an application's handlers before
  // the application that goes after them. Deleting one object can hand over
  // others (outside every dispatch they are deleted at once).
  const int count = s_deferredCount;
  CMObject* objects[CM_DEFERRED_DELETE_MAX];
  for (int i = 0; i < count; ++i) {
    objects[i] = s_deferred[i];
    s_deferred[i] = nullptr;
  }
  s_deferredCount = 0;
  for (int i = 0; i < count; ++i) delete objects[i];
}

// The dispatcher of every framework map: the state record is the receiver.
BOOL CMDispatcher(WmState* pState, WmEvent* pEvent) {
  if (!REQUIRE(pState != NULL && pEvent != NULL)) return FALSE;
  ++s_depth;
  const BOOL result = CMEventReceiver::FromStateRecord(pState)->DispatchMapped(pEvent);
  if (--s_depth == 0) FlushDeferred();
  return result;
}

void CopyName(char* dst, size_t size, const char* src) {
  // At most size - 1 bytes and the terminator (the source may be longer).
  const char* s = src != nullptr ? src : "";
  const size_t n = strnlen(s, size - 1);
  std::memcpy(dst, s, n);
  dst[n] = '\0';
}

}  // namespace

void CMDeleteDeferred(CMObject* obj) {
  if (obj == nullptr) return;
  if (s_depth == 0) {
    delete obj;
    return;
  }
  for (int i = 0; i < s_deferredCount; ++i)
    if (s_deferred[i] == obj) return;
  if (!ASSERT_TEXT(s_deferredCount < CM_DEFERRED_DELETE_MAX,
                   "s_deferredCount < CM_DEFERRED_DELETE_MAX")) {
    delete obj;
    return;
  }
  s_deferred[s_deferredCount++] = obj;
}

int CMGetDispatchDepth() { return s_depth; }

// ---- Event maps -----------------------------------------------------------------------------

CMEventMap::CMEventMap() : m_rows(), m_count(0) {
  m_entries[0] = WmEventMapEntry{CM_EVENT_MAP_END, CM_EVENT_MAP_END, nullptr};
}

BOOL CMEventMap::Add(UINT16 type, Handler handler) {
  if (!REQUIRE(type != CM_EVENT_MAP_END && handler != nullptr)) return FALSE;
  int i = 0;
  while (i < m_count && m_rows[i].type < type) ++i;
  if (i < m_count && m_rows[i].type == type) {
    m_rows[i].handler = handler;
    return TRUE;
  }
  if (m_count >= CM_EVENT_MAP_MAX) {
    SysDebugPrintf(CM_DBG, "CMEventMap::Add: the map is full (type 0x%04X)\n", type);
    return FALSE;
  }
  for (int k = m_count; k > i; --k) m_rows[k] = m_rows[k - 1];
  m_rows[i] = Row{type, handler};
  ++m_count;
  for (int k = 0; k < m_count; ++k)
    m_entries[k] = WmEventMapEntry{m_rows[k].type, m_rows[k].type, CMDispatcher};
  m_entries[m_count] = WmEventMapEntry{CM_EVENT_MAP_END, CM_EVENT_MAP_END, nullptr};
  return TRUE;
}

CMEventMap::Handler CMEventMap::Find(UINT16 type) const {
  for (int i = 0; i < m_count; ++i)
    if (m_rows[i].type == type) return m_rows[i].handler;
  return nullptr;
}

BOOL CMEventReceiver::DispatchMapped(WmEvent* pEvent) {
  const CMEventMap::Handler h = m_map.Find(pEvent->any.type);
  if (h == nullptr) return FALSE;
  return (this->*h)(pEvent);
}

// ---- Event handlers -----------------------------------------------------------------------

CMEventHandler::CMEventHandler(const char* szName)
    : m_szName(), m_hEH(INVALID_HOBJ), m_bDestroyAnnounced(FALSE) {
  CopyName(m_szName, sizeof m_szName, szName);
  MapEvent(EV_DESTROY, &CMEventHandler::OnFrameworkDestroy);
}

CMEventHandler::~CMEventHandler() {
  // A handler deleted without its EV_DESTROY (its application never deleted
  // it through the event manager) must not stay in the event manager with
  // a dangling state record.
  if (m_hEH != INVALID_HOBJ && WmIsEventHandlerValid(m_hEH)) WmDeleteEventHandler(m_hEH);
}

BOOL CMEventHandler::Create(int hEHGroup, unsigned flags) {
  if (m_hEH != INVALID_HOBJ) {
    SysDebugPrintf(CM_DBG, "CMEventHandler::Create: %s exists already\n", m_szName);
    return FALSE;
  }
  if (!WmIsEHGroupValid(hEHGroup)) {
    SysDebugPrintf(CM_DBG, "CMEventHandler::Create: %s: no group %d\n", m_szName, hEHGroup);
    return FALSE;
  }
  // The handle is known before EV_CREATE is processed inside the call.
  const HEventHandler h =
      WmCreateEventHandler(m_szName, GetStateRecord(), GetEventMap(), hEHGroup, flags);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(CM_DBG, "CMEventHandler::Create: %s refused\n", m_szName);
    return FALSE;
  }
  m_hEH = h;
  return TRUE;
}

BOOL CMEventHandler::DispatchEvent(UINT16 type, ULONG param1, ULONG param2, void* pBlock) {
  if (m_hEH == INVALID_HOBJ) return FALSE;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = type;
  ev.control.hDestEventHandler = m_hEH;
  ev.control.hDestWindow = -1;
  ev.control.hSrcEventHandler = WmGetCurrentEventHandler();
  ev.control.param1 = param1;
  ev.control.param2 = param2;
  ev.control.pParam3 = pBlock;
  return WmSendEvent(&ev);
}

BOOL CMEventHandler::OnDestroy(WmEvent*) { return TRUE; }

BOOL CMEventHandler::OnFrameworkDestroy(WmEvent* pEvent) {
  const BOOL result = m_bDestroyAnnounced ? TRUE : OnDestroy(pEvent);
  m_hEH = INVALID_HOBJ;
  return result;
}

void CMEventHandler::AnnounceDestroy() {
  if (m_bDestroyAnnounced || m_hEH == INVALID_HOBJ) return;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = EV_DESTROY;
  ev.control.hDestEventHandler = m_hEH;
  ev.control.hDestWindow = -1;
  OnDestroy(&ev);
  m_bDestroyAnnounced = TRUE;
}

// ---- The application --------------------------------------------------------------------

CMApp::CMApp()
    : m_did(INVALID_DID), m_szName(), m_hEHGroup(INVALID_HOBJ), m_handlers(), m_mainRecord() {}

CMApp::~CMApp() {
  for (CMEventHandler*& h : m_handlers) {
    if (h == nullptr) continue;
    h->AnnounceDestroy();
    CMDeleteDeferred(h);
    h = nullptr;
  }
  if (m_hEHGroup != INVALID_HOBJ && WmIsEHGroupValid(m_hEHGroup)) WmDeleteEHGroup(m_hEHGroup);
}

BOOL CMApp::Create(DID moduleId, const char* szName) {
  if (!REQUIRE(szName != NULL)) return FALSE;
  if (m_hEHGroup != INVALID_HOBJ) {
    SysDebugPrintf(CM_DBG, "CMApp::Create: %s exists already\n", m_szName);
    return FALSE;
  }
  m_did = moduleId;
  CopyName(m_szName, sizeof m_szName, szName);
  m_hEHGroup = WmCreateEHGroup(m_szName, nullptr);
  if (m_hEHGroup == INVALID_HOBJ) {
    SysDebugPrintf(CM_DBG, "CMApp::Create: no group for %s\n", m_szName);
    return FALSE;
  }
  return TRUE;
}

CMEventHandler* CMApp::CreateEventHandler(const char* szName, CMEventHandlerFactory* pFactory) {
  if (!REQUIRE(szName != NULL && pFactory != NULL)) return nullptr;
  if (GetEventHandler(szName) != nullptr) {
    SysDebugPrintf(CM_DBG, "CMApp::CreateEventHandler: %s exists already\n", szName);
    return nullptr;
  }
  CMEventHandler** slot = nullptr;
  for (CMEventHandler*& h : m_handlers)
    if (h == nullptr) {
      slot = &h;
      break;
    }
  if (slot == nullptr) {
    SysDebugPrintf(CM_DBG, "CMApp::CreateEventHandler: the table of %s is full\n", m_szName);
    return nullptr;
  }
  CMEventHandler* h = pFactory->Create(szName, m_hEHGroup, EM_EH_CREATE_START);
  if (h == nullptr) {
    SysDebugPrintf(CM_DBG, "CMApp::CreateEventHandler: the factory made no %s\n", szName);
    return nullptr;
  }
  *slot = h;
  if (WmGetMainEventHandlerObject(m_hEHGroup) == nullptr) {
    std::memset(&m_mainRecord, 0, sizeof m_mainRecord);
    CopyName(m_mainRecord.szName, sizeof m_mainRecord.szName, szName);
    WmSetMainEventHandlerObject(m_hEHGroup, &m_mainRecord);
  }
  return h;
}

BOOL CMApp::DeleteEventHandler(const char* szName) {
  if (!REQUIRE(szName != NULL)) return FALSE;
  for (CMEventHandler*& h : m_handlers) {
    if (h == nullptr || std::strcmp(h->GetName(), szName) != 0) continue;
    CMEventHandler* victim = h;
    h = nullptr;
    if (WmGetMainEventHandlerObject(m_hEHGroup) == &m_mainRecord &&
        std::strcmp(m_mainRecord.szName, szName) == 0)
      WmSetMainEventHandlerObject(m_hEHGroup, nullptr);
    victim->AnnounceDestroy();
    CMDeleteDeferred(victim);
    return TRUE;
  }
  SysDebugPrintf(CM_DBG, "CMApp::DeleteEventHandler: %s has no %s\n", m_szName, szName);
  return FALSE;
}

CMEventHandler* CMApp::GetEventHandler(const char* szName) const {
  if (szName == nullptr) return nullptr;
  for (CMEventHandler* h : m_handlers)
    if (h != nullptr && std::strcmp(h->GetName(), szName) == 0) return h;
  return nullptr;
}

BOOL CMApp::SendEvent(const char* szName, const WmEvent* pEvent) {
  if (!REQUIRE(pEvent != NULL)) return FALSE;
  CMEventHandler* h = GetEventHandler(szName);
  if (h == nullptr || h->GetHandle() == INVALID_HOBJ) return FALSE;
  WmEvent copy = *pEvent;
  copy.any.hDestEventHandler = h->GetHandle();
  return WmSendEvent(&copy);
}

BOOL CMApp::DispatchEvent(const char* szName, UINT32 action, ULONG param1, ULONG param2,
                          void* pBlock) {
  CMEventHandler* h = GetEventHandler(szName);
  if (h == nullptr || h->GetHandle() == INVALID_HOBJ) return FALSE;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = EV_REQUEST;
  ev.control.hDestEventHandler = h->GetHandle();
  ev.control.hDestWindow = -1;
  ev.control.action = action;
  ev.control.hSrcEventHandler = WmGetCurrentEventHandler();
  ev.control.param1 = param1;
  ev.control.param2 = param2;
  ev.control.pParam3 = pBlock;
  return WmSendEvent(&ev);
}

BOOL CMApp::InitApplication() { return TRUE; }

// ---- Application controller ---------------------------------------------------------------

BOOL CMAppController::OnCommand(unsigned long, int, int, void*) { return FALSE; }

BOOL CMAppController::SendEventToOwner(const WmEvent* pEvent) {
  if (!REQUIRE(pEvent != NULL)) return FALSE;
  if (m_pOwner == nullptr || m_pOwner->GetHandle() == INVALID_HOBJ) return FALSE;
  WmEvent copy = *pEvent;
  copy.any.hDestEventHandler = m_pOwner->GetHandle();
  return WmSendEvent(&copy);
}
