// The event part of a window (CWmWindowEvent): owner, drag-and-drop state,
// the four listener lists and the nested walk that runs them as chains.
// See WmWindowEvent.h.
//
// Relies on the listener classes and the window manager (whether the
// window still exists after a listener ran, deferred deletion).
#include "WmWindowEvent.h"

#include <cstring>

#include "WmManager.h"

namespace VEZU {

namespace {

BOOL ValidKind(int kind) { return kind > LISTENER_TYPE_NONE && kind < LISTENER_TYPE_END; }

}  // namespace

CWmWindowEvent::CWmWindowEvent()
    : m_hThisWin(INVALID_HOBJ),
      m_hEventHandler(INVALID_HOBJ),
      m_bUsedDragEvent(FALSE),
      m_bUsedDropEvent(FALSE),
      m_receiveReleasedKeyEventAfterFocuseMoved(WM_KEY_IGNORE_ALLKEY) {
  memset(&m_dropEvent, 0, sizeof(m_dropEvent));
  memset(m_vPreEventTbl, 0, sizeof(m_vPreEventTbl));
}

CWmWindowEvent::~CWmWindowEvent() {
  for (int kind = LISTENER_TYPE_WINDOW; kind < LISTENER_TYPE_END; ++kind) {
    TListenerList& list = m_vListener[kind];
    for (CWmListener* l : list) {
      CWmObject* obj = CastCIFListenerToCWmObject(l);
      if (obj == nullptr) continue;
      if (obj->GetCount() < 2) {
        obj->DecreaseCount();
        CWmWindowManager::GetInstance()->DeleteDeferred(obj, INVALID_HOBJ);
      } else {
        obj->DecreaseCount();
      }
    }
    list.clear();
  }
  for (TListenerPosStack& s : m_vCurrentListenerIterListForOverlap) s.clear();
}

BOOL CWmWindowEvent::SetDropEventInfo(const WmDropEvent* pDrop) {
  if (pDrop == nullptr) return FALSE;
  m_dropEvent = *pDrop;
  m_bUsedDropEvent = TRUE;
  return TRUE;
}

BOOL CWmWindowEvent::GetDropEventInfo(WmDropEvent* pDrop) const {
  if (!m_bUsedDropEvent || pDrop == nullptr) return FALSE;
  *pDrop = m_dropEvent;
  return TRUE;
}

int CWmWindowEvent::GetCount(ENUM_ListenerType type) const {
  if (!ValidKind(type)) return 0;
  return (int)m_vListener[type].size();
}

const TListenerList* CWmWindowEvent::GetList(ENUM_ListenerType type) const {
  return ValidKind(type) ? &m_vListener[type] : nullptr;
}

CWmObject* CWmWindowEvent::CastCIFListenerToCWmObject(CWmListener* pListener) {
  if (pListener == nullptr || pListener->GetAutoDelete() != TRUE) return nullptr;
  if (!ValidKind(pListener->GetType())) return nullptr;
  return dynamic_cast<CWmObject*>(pListener);
}

BOOL CWmWindowEvent::InsertListener(ENUM_ListenerType type, CWmListener* pListener, int pos) {
  if (pListener == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "insertWindowListener: CWmWindowListener parameter is NULL\n");
    return FALSE;
  }
  if (!ValidKind(type)) return FALSE;
  TListenerList& list = m_vListener[type];
  if (pListener->GetAutoDelete()) {
    for (CWmListener* l : list)
      if (l->IsSameListener(pListener)) return TRUE;
  }
  if ((int)list.size() > WM_LISTENER_WARN_COUNT)
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::addKeyListener: Too many adds Listener.\n");
  TListenerPos at = list.begin();
  for (int i = 0; i < pos && at != list.end(); ++i) ++at;
  list.insert(at, pListener);
  CWmObject* obj = CastCIFListenerToCWmObject(pListener);
  if (obj != nullptr) obj->IncreaseCount();
  return TRUE;
}

BOOL CWmWindowEvent::AddListeners(TListenerVector* pListeners) {
  if (pListeners == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::addListeners: This Event Listener is NULL.!\n");
    return FALSE;
  }
  if (pListeners->empty()) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowEvent::addListeners: This Event Listener is zero size.!\n");
    return TRUE;
  }
  for (CWmListener* l : *pListeners)
    if (l != nullptr) InsertListener(l->GetType(), l, 0);
  return TRUE;
}

void CWmWindowEvent::StepPositionsOff(int kind, TListenerPos it) {
  for (TListenerPos& p : m_vCurrentListenerIterListForOverlap[kind])
    if (p == it) ++p;
}

void CWmWindowEvent::ReleaseListener(CWmListener* pListener, BOOL bDelete) {
  CWmObject* obj = CastCIFListenerToCWmObject(pListener);
  if (obj == nullptr) return;
  obj->DecreaseCount();
  if (bDelete && obj->GetCount() <= 0)
    CWmWindowManager::GetInstance()->DeleteDeferred(obj, INVALID_HOBJ);
}

BOOL CWmWindowEvent::RemoveListener(CWmListener* pListener, ENUM_ListenerType type,
                                    BOOL bRemoveAutoDeleteListener) {
  if (pListener == nullptr) return TRUE;
  // Which lists to search; the object is let go only after its last
  // occurrence has left them.
  int first = type == LISTENER_TYPE_NONE ? LISTENER_TYPE_WINDOW : type;
  int last = type == LISTENER_TYPE_NONE ? LISTENER_TYPE_END - 1 : type;
  if (!ValidKind(first) || !ValidKind(last)) return TRUE;
  int held = 0;
  for (int kind = first; kind <= last; ++kind) {
    TListenerList& list = m_vListener[kind];
    BOOL found = FALSE;
    for (TListenerPos it = list.begin(); it != list.end();) {
      if (*it != pListener) {
        ++it;
        continue;
      }
      StepPositionsOff(kind, it);
      it = list.erase(it);
      found = TRUE;
    }
    if (found) ++held;
  }
  for (int i = 0; i < held; ++i)
    ReleaseListener(pListener, bRemoveAutoDeleteListener && i == held - 1);
  return TRUE;
}

BOOL CWmWindowEvent::RemoveListeners(TListenerVector* pListeners, BOOL bRemoveAutoDeleteListener) {
  if (pListeners == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::RemoveListeners: This Event Listener is NULL.!\n");
    return FALSE;
  }
  if (pListeners->empty()) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowEvent::RemoveListeners: This Event Listener is zero size.!\n");
    return TRUE;
  }
  for (CWmListener* l : *pListeners)
    if (l != nullptr) RemoveListener(l, l->GetType(), bRemoveAutoDeleteListener);
  return TRUE;
}

BOOL CWmWindowEvent::RemoveCallback(WmEventType type, WmHandleEvent handleEvent) {
  ENUM_ListenerType kind = _WmGetListenerTypeOfEvent(type);
  if (!ValidKind(kind)) return FALSE;
  TListenerList& list = m_vListener[kind];
  if (list.empty()) return FALSE;
  TListenerVector emptied;
  for (CWmListener* l : list) {
    l->RemoveCallback(type, handleEvent);
    if (l->AreYouEmpty()) emptied.push_back(l);
  }
  // An emptied adaptor that no list holds any more would be lost: it goes
  // with its last list.
  for (CWmListener* l : emptied) RemoveListener(l, kind, TRUE);
  return TRUE;
}

CWmListener* CWmWindowEvent::GetFirstListener(TListenerList& list, TListenerPos& pos) {
  if (list.empty()) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::GetFirstListener : TListenerList is empty. \n");
    pos = list.end();
    return nullptr;
  }
  pos = list.begin();
  CWmListener* l = *pos;
  ++pos;
  return l;
}

CWmListener* CWmWindowEvent::GetNextListener(TListenerList& list, TListenerPos& pos) {
  if (list.empty()) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowEvent::callNextListener : In case of the Listener is empty. \n");
    return nullptr;
  }
  if (pos == list.end()) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowEvent::callNextListener : In case of the Listener current pointer is ended . \n");
    return nullptr;
  }
  CWmListener* l = *pos;
  ++pos;
  return l;
}

CWmListener* CWmWindowEvent::GetLastListener(TListenerList& list) {
  if (list.empty()) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::GetLastListener : TListenerList is empty. \n");
    return nullptr;
  }
  return list.back();
}

BOOL CWmWindowEvent::CallListener(WmState* pState, const WmEvent& event, BOOL bFirst) {
  WmEventType type = _WmConvertEventToCallback(event.any.type);
  if (type == WM_EVENT_END) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::callFirstListener :EventType is invalid. (%d)\n",
                   type);
    return FALSE;
  }
  ENUM_ListenerType kind = _WmGetListenerTypeOfEvent(type);
  if (kind == LISTENER_TYPE_NONE) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::callFirstListener :eListener is invalid. (%d)\n",
                   kind);
    return FALSE;
  }
  TListenerList& list = m_vListener[kind];
  TListenerPosStack* stack = &m_vCurrentListenerIterListForOverlap[kind];
  if (stack->empty()) stack->push_back(list.end());
  CWmListener* l;
  if (bFirst) {
    stack->push_back(list.end());
    l = GetFirstListener(list, stack->back());
  } else {
    l = GetNextListener(list, stack->back());
  }
  BOOL result = TRUE;
  HWIN self = m_hThisWin;
  if (l != nullptr) result = l->ProcessEvent(pState, event);
  // A listener may have destroyed the window: its event part is then left
  // alone (the object itself lives on until the dispatch ends).
  if (bFirst && CWmWindowManager::GetInstance()->IsWindowValid(self)) stack->pop_back();
  return result;
}

BOOL CWmWindowEvent::CallLastListener(WmState* pState, const WmEvent& event) {
  WmEventType type = _WmConvertEventToCallback(event.any.type);
  if (type == WM_EVENT_END) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::callFirstListener :EventType is invalid. (%d)\n",
                   type);
    return FALSE;
  }
  ENUM_ListenerType kind = _WmGetListenerTypeOfEvent(type);
  if (kind == LISTENER_TYPE_NONE) {
    SysDebugPrintf(WM_CODE_LOG, "CWmWindowEvent::callFirstListener :eListener is invalid. (%d)\n",
                   kind);
    return FALSE;
  }
  CWmListener* l = GetLastListener(m_vListener[kind]);
  if (l == nullptr) return TRUE;
  return l->ProcessEvent(pState, event);
}

}  // namespace VEZU
