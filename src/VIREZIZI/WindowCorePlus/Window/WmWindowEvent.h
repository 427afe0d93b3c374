// CWmWindowEvent: the event part of a window. It records the event handler
// that owns the window, the drag-and-drop switches and the last drop event,
// and keeps the window's four listener lists (window, key, focus, touch)
// with the walk that runs them as a chain.
//
// Chains nest: each listener kind has a stack of list positions, and every
// first-listener call pushes a position of its own, so a listener that
// triggers another event of the same kind on the same window runs a whole
// inner chain and the outer chain then goes on where it was. A chain whose
// window is destroyed by one of its listeners stops touching the event part
// after that listener returns (the window core keeps the object alive until
// the outermost dispatch of the task has returned, see WmManager.h).
//
// Reference-counted listeners (the flat interface's callback adaptors) gain
// one reference per list that holds them and lose it on removal; they are
// deleted when no list holds them any more.
//
// Relies on the listener classes, the window manager (window lookup and
// deferred deletion) and the memory manager's container allocator.
#pragma once

#include <list>
#include <vector>

#include "MemMgr.h"
#include "WmListener.h"
#include "WmObject.h"

namespace VEZU {

typedef BOOL (*WmCallBack)(WmState* pState, WmEvent* pEvent);

// A pre- or post-processing callback of a window (callback adaptor).
struct WmPrePostEvent {
  BOOL bUsed;
  INT32 type;
  WmCallBack prepostEvent;
};

typedef std::list<CWmListener*, MemStlAllocator<CWmListener*>> TListenerList;
typedef TListenerList::iterator TListenerPos;
typedef std::list<TListenerPos, MemStlAllocator<TListenerPos>> TListenerPosStack;
typedef std::vector<CWmListener*, MemStlAllocator<CWmListener*>> TListenerVector;

class CWmWindowEvent {
 public:
  MEM_DECLARE_OPERATORS()
  CWmWindowEvent();
  // Lets go of every listener: a reference-counted one loses its reference
  // and is deleted when it had fewer than two; plain listeners belong to the
  // widget that made them and stay.
  ~CWmWindowEvent();

  HWIN GetThisWindow() const { return m_hThisWin; }
  void SetThisWindow(HWIN h) { m_hThisWin = h; }
  const HEventHandler& GetEventHandler() const { return m_hEventHandler; }
  void SetEventHandler(const HEventHandler& h) { m_hEventHandler = h; }
  BOOL GetUsedDragEvent() const { return m_bUsedDragEvent; }
  void SetUsedDragEvent(BOOL b) { m_bUsedDragEvent = b; }
  BOOL GetUsedDropEvent() const { return m_bUsedDropEvent; }
  void SetUsedDropEvent(BOOL b) { m_bUsedDropEvent = b; }
  WmKeyReceivedType GetReceiveReleasedKeyEventAfterFocuseMoved() const {
    return m_receiveReleasedKeyEventAfterFocuseMoved;
  }
  void SetReceiveReleasedKeyEventAfterFocuseMoved(WmKeyReceivedType t) {
    m_receiveReleasedKeyEventAfterFocuseMoved = t;
  }
  // Stores a copy of the drop event and marks drop events in use.
  BOOL SetDropEventInfo(const WmDropEvent* pDrop);
  // FALSE when no drop event is stored; else copies it out.
  BOOL GetDropEventInfo(WmDropEvent* pDrop) const;
  WmPrePostEvent* GetPreEventTable() { return m_vPreEventTbl; }

  // Length of one list (0 for LISTENER_TYPE_NONE and out of range).
  int GetCount(ENUM_ListenerType type) const;
  // Inserts before the listener at pos (0 = head; at or past the end:
  // appends). A reference-counted listener already served by an equal one
  // (IsSameListener) is not inserted again: TRUE without change.
  BOOL InsertListener(ENUM_ListenerType type, CWmListener* pListener, int pos);
  // Inserts each at the head of the list of its own type, in vector order.
  BOOL AddListeners(TListenerVector* pListeners);
  // Removes every occurrence from the list of that type (from every list for
  // LISTENER_TYPE_NONE); a reference-counted listener loses one reference per
  // list and, with bRemoveAutoDeleteListener, is deleted once no list holds
  // it. Always TRUE.
  BOOL RemoveListener(CWmListener* pListener, ENUM_ListenerType type,
                      BOOL bRemoveAutoDeleteListener);
  BOOL RemoveListener(CWmListener* pListener, ENUM_ListenerType type) {
    return RemoveListener(pListener, type, FALSE);
  }
  BOOL RemoveListeners(TListenerVector* pListeners, BOOL bRemoveAutoDeleteListener);
  // Drops the callback from every listener of the kind's list; callback
  // adaptors left empty leave the list. FALSE when the list is empty.
  BOOL RemoveCallback(WmEventType type, WmHandleEvent handleEvent);

  // Runs the chain of the event's listener kind: from the first listener
  // (bFirst) or from the one after the listener now running.
  BOOL CallListener(WmState* pState, const WmEvent& event, BOOL bFirst);
  // Runs only the last listener of the chain (the window's own handling).
  BOOL CallLastListener(WmState* pState, const WmEvent& event);
  CWmListener* GetFirstListener(TListenerList& list, TListenerPos& pos);
  CWmListener* GetNextListener(TListenerList& list, TListenerPos& pos);
  CWmListener* GetLastListener(TListenerList& list);

  // The CWmObject part of a reference-counted listener, else NULL.
  static CWmObject* CastCIFListenerToCWmObject(CWmListener* pListener);

  // The list of one kind (NULL for LISTENER_TYPE_NONE and out of range), for
  // walks that only read it.
  const TListenerList* GetList(ENUM_ListenerType type) const;

 private:
  // Lets the reference-counted part of a listener go once; deletes it (or
  // queues it for deletion while a dispatch runs) when bDelete and no list
  // holds it any more.
  void ReleaseListener(CWmListener* pListener, BOOL bDelete);
  // Moves every running chain position that stands on `it` to the next
  // listener, so erasing `it` leaves no chain on a freed element.
  void StepPositionsOff(int kind, TListenerPos it);

  HWIN m_hThisWin;
  HEventHandler m_hEventHandler;
  BOOL m_bUsedDragEvent;
  BOOL m_bUsedDropEvent;
  WmKeyReceivedType m_receiveReleasedKeyEventAfterFocuseMoved;
  WmDropEvent m_dropEvent;
  WmPrePostEvent m_vPreEventTbl[WM_PREPOST_EVENT_COUNT];
  TListenerList m_vListener[LISTENER_TYPE_END];  // entry 0 stays empty
  // One stack of chain positions per kind; its bottom entry is made on the
  // first call for that kind.
  TListenerPosStack m_vCurrentListenerIterListForOverlap[LISTENER_TYPE_END];
};

}  // namespace VEZU
