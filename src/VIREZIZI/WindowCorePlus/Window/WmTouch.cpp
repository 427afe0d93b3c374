// Touch delivery of the window manager: hit-testing (the topmost shown
// window under the point, by show order, clipped by the ancestors), the
// gesture state from the touch indication to the release (tracking,
// dragging, refused, ignored), drag and drop between windows, cancelling,
// touch-area blocking, and the entry and leave notices of the touched
// window.
//
// Touch events arrive classified by the touch device (points, start point,
// gesture flags); the manager measures neither time nor distance: it
// routes, filters and converts points to window coordinates.
//
// Relies on the window table and trees, the listener calls of the manager,
// the focus-highlight switch (WmFocus.cpp), the touch areas
// (WmRotation.cpp), notifications (WmAttributes.cpp), the device answers of
// WmDevicePort.h, the event manager (key-code conversion) and the graphics
// core's drag-and-drop cursor.
#include <cstring>

#include "DevKeypad.h"
#include "WmDevicePort.h"
#include "WmManager.h"

namespace VEZU {

namespace {

// Compared with the code of the key being held, after that code has been converted; touches are
// refused while this key is down.
constexpr UINT16 KEY_END = VK_HP_END;

// One row per touch type that can be delivered: the listener to call and the point that the
// touch-area check uses.
struct TouchRow {
  UINT16 type;
  WmEventType listener;
  BOOL bCurrentPoint;  // the area check tests the current point, not the start point
};
// The per-type choices of touch delivery; types missing here are refused.
constexpr TouchRow kTouchRows[] = {
    {EV_TOUCH_IND, WM_EVENT_TOUCHIND, FALSE},
    {EV_TOUCH_PRESSED, WM_EVENT_TOUCHPRESS, TRUE},
    {EV_TOUCH_LONGPRESSED, WM_EVENT_TOUCHLONGPRESS, TRUE},
    {EV_TOUCH_HALF_LONGPRESSED, WM_EVENT_TOUCH_DRAG, FALSE},
    {EV_TOUCH_RELEASED, WM_EVENT_TOUCHRELEASE, FALSE},
    {EV_TOUCH_MOVE, WM_EVENT_TOUCHMOVE, FALSE},
    {EV_TOUCH_DB_PRESSED, WM_EVENT_TOUCHDBPRESS, TRUE},
    {EV_TOUCH_FLICK, WM_EVENT_TOUCHFLICK, FALSE},
    {EV_TOUCH_FLICK_HOLD, WM_EVENT_TOUCHFLICKHOLD, FALSE},
    {EV_TOUCH_UI_ACTIVATED, WM_EVENT_TOUCH_UI_ACTIVATED, FALSE},
};

// Gives null for a type without a row, and the caller then refuses the event. EV_TOUCH_DRAG has no
// row because delivery writes that type itself, after the row for the half long press has been
// found.
const TouchRow* RowOf(UINT16 type) {
  for (const TouchRow& r : kTouchRows)
    if (r.type == type) return &r;
  return nullptr;
}

// Common part of two rectangles. {0,0,100,100} and {80,50,40,40} give {80,50,20,40}. Rectangles
// that merely touch at an edge give the all-zero rectangle, which contains no point.
WmRect Intersect(const WmRect& a, const WmRect& b) {
  const INT32 x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
  const INT32 x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
  const INT32 y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
  if (x1 <= x0 || y1 <= y0) return WmRect{0, 0, 0, 0};
  return WmRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// ---- Hit-testing ------------------------------------------------------------------------

BOOL CWmWindowManager::IsWindowRectInSide(HWIN hWin, UINT16 x, UINT16 y, tagWMRECT clip) {
  // The right and bottom edges are outside: a clip at x = 10 with width 20 takes 10 to 29. The
  // window handle is only checked for being valid; its own rectangle is not used.
  if (!IsWindowValid(hWin)) return FALSE;
  return x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
}

HWIN CWmWindowManager::GetTopmostTouchedWindow(UINT16 x, UINT16 y, WmScreen screen) {
  // The first child of the current root in create order is taken as the top main window. Main
  // windows behind it are not searched, so a point outside it and its children gives -1.
  const HWIN hRoot = GetCurrentRootWindow(screen);
  if (!IsWindowValid(hRoot)) {
    SysDebugPrintf(WM_CODE_LOG,
                   " CWmWindowManager::getTopmostTouchedWindow:cannot find root window \n");
    return -1;
  }
  const HWIN hMain = GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hRoot);
  if (!IsWindowValid(hMain)) {
    SysDebugPrintf(
        WM_CODE_LOG,
        " CWmWindowManager::getTopmostTouchedWindow:cannot find top most main window \n");
    return -1;
  }
  // A top main window that is hidden or not yet drawn takes the touch
  // itself: what lies inside it is not on the screen.
  CWmWindow* main = GetWindow(hMain);
  if (main->GetWindowVisibility() != WINDOW_STATE_SHOW || !main->GetIsVisible()) return hMain;
  return GetTopmostTouchedWindowByInSide(hMain, x, y, main->GetAbsRect());
}

// Searches a subtree for the window under the point. Children are asked before the window itself,
// in show order, so the deepest and topmost match wins. On the way down the clip shrinks to what
// is left visible of each window.
HWIN CWmWindowManager::GetTopmostTouchedWindowByInSide(HWIN hWin, UINT16 x, UINT16 y,
                                                       tagWMRECT clip) {
  if (hWin == -1) return -1;
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return -1;
  clip = Intersect(clip, w->GetAbsRect());
  const HWIN hParent = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  CWmWindow* p = GetWindow(hParent);
  // A window with clipping on is also cut at its parent's client area, which is stored relative to
  // the parent. A parent at 10,20 with a client area at 2,15 clips from 12,35. The root does not
  // clip.
  if (p != nullptr && !IsRootWindow(hParent) && w->GetDoClipping()) {
    const WmRect& pa = p->GetAbsRect();
    const WmRect& pc = p->GetClientRect();
    clip = Intersect(clip, WmRect{pa.x + pc.x, pa.y + pc.y, pc.w, pc.h});
  }
  CWmListTreeNode* n = NodeOf(WINDOWTREE_SHOW_ORDER, hWin);
  if (n != nullptr && n->PeekChildList() != nullptr) {
    for (_WmNode* c = n->PeekChildList()->GetFirstNode(); c != nullptr; c = c->pNext) {
      CWmWindow* cw = GetWindow(c->pTreeNode->m_hWin);
      // Leaving out a hidden or undrawn child leaves out its whole subtree, even where windows
      // inside it are marked as shown.
      if (cw == nullptr || cw->GetWindowVisibility() != WINDOW_STATE_SHOW || !cw->GetIsVisible())
        continue;
      // A popup starts with its own rectangle instead of the inherited clip, so it can be hit
      // where it sticks out of its parent. The children are searched even when the point lies
      // outside the parent for this reason.
      const HWIN h = cw->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP
                         ? GetTopmostTouchedWindowByInSide(cw->GetHandle(), x, y, cw->GetAbsRect())
                         : GetTopmostTouchedWindowByInSide(cw->GetHandle(), x, y, clip);
      if (h != -1) return h;
    }
  }
  return IsWindowRectInSide(hWin, x, y, clip) ? hWin : -1;
}

BOOL CWmWindowManager::CheckTouchEnabled(HWIN hWin) {
  // A window takes touches only if it and each ancestor below the root have touch enabled, so
  // switching it off on a main window silences everything inside.
  if (!IsWindowValid(hWin)) return FALSE;
  for (HWIN h = hWin; h != -1 && !IsRootWindow(h);
       h = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h))
    if (!GetWindow(h)->GetTouchEnable()) return FALSE;
  return TRUE;
}

// ---- Gesture state ---------------------------------------------------------------------

BOOL CWmWindowManager::SetTouchEventIgnore(BOOL bIgnore) {
  // The member holds the opposite of the argument. Starting to ignore touches cancels the running
  // gesture; ending it does not revive that gesture, which needs a new touch indication.
  const BOOL accept = bIgnore ? FALSE : TRUE;
  if (m_bTouchAccept == accept) return TRUE;
  m_bTouchAccept = accept;
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::setTouchEventIgnore:bIgnore %d \n", bIgnore);
  if (bIgnore) CancelTouchEvent();
  return TRUE;
}

BOOL CWmWindowManager::ChangeTouchWindow(HWIN hWin) {
  // Hands the running gesture to another window, which then gets the moves and the release. The
  // focus flag is cleared so that those are not refused as coming after a focus change.
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  m_hWinTouched = hWin;
  m_hTouchFocus = hWin;
  if (WmWindowTreeInfo* t = GetTreeInfo(w->GetDestinationScreen())) t->bFocusFlag = FALSE;
  return TRUE;
}

BOOL CWmWindowManager::CancelTouchEvent() {
  // Works once per gesture. The flag is cleared before any listener is called, so a listener that
  // cancels again returns at once from the nested call.
  if (!m_bTouchAllowed) return TRUE;
  m_bTouchAllowed = FALSE;
  SendDropEnd();
  CWmWindow* w = GetWindow(m_hWinTouched);
  // The touched window is told only while the finger is still down. This is why the release path
  // calls here before it clears m_bTouched.
  if (w != nullptr && m_bTouched) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::cancelTouchEvent: _WmWinNotifyWindow(%s,%s) \n",
                   w->GetWindowTypeName(), w->GetWindowName());
    NotifyWindow(m_hWinTouched, m_hWinTouched, WINCORE_NOTIFY_TOUCH_CANCELED, 0, 0, nullptr);
  } else if (w == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::cancelTouchEvent: Cannot send _WmWinNotifyWindow \n");
  }
  return TRUE;
}

// Ends a drag without a drop. The drag window gets a drop record with bDrop FALSE and the point
// -1,-1, by which it can tell a cancelled drag from a finished one. Without a drag window only the
// cursor is ended.
BOOL CWmWindowManager::SendDropEnd() {
  SysDebugPrintf(WM_CODE_TRACE, "WmSendDropEnd: Drop end \n");
  if (WmDragDropIsDragging()) {
    WmDragDropEnd();
    SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::sendDropEnd: WmDragDropEnd \n");
  }
  CWmWindow* d = GetWindow(m_hWinDrag);
  if (d != nullptr) {
    WmEvent e;
    memset(&e, 0, sizeof(e));
    e.drop.type = EV_TOUCH_DROP;
    e.drop.hDestEventHandler = d->GetEventHandler();
    e.drop.hDestWindow = m_hWinDrag;
    e.drop.bDrop = FALSE;
    e.drop.rectX = -1;
    e.drop.rectY = -1;
    d->SetDropEventInfo(&e.drop);
    // A copy of the handle is kept because the listener may change m_hWinDrag, and the lookup
    // after the call has to find the same window.
    const HWIN hDrag = m_hWinDrag;
    CallListenerInternally(hDrag, WM_EVENT_TOUCH_DROP, e);
    // The request for drop events lasts for one drag; the window has to make it again for the
    // next.
    if (CWmWindow* still = GetWindow(hDrag)) still->SetUsedDropEvent(FALSE);
  } else {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::sendDropEnd: WM_EVENT_TOUCH_DROP(%d) event is dropped\n",
                   m_hWinDrag);
  }
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::sendDropEnd: sent dropEvent \n");
  m_hWinDrag = -1;
  return TRUE;
}

// Finishes a drag over hWinTouched, with x and y relative to that window. The target hears of the
// drop first with bDrop TRUE, then the drag window with bDrop FALSE. If a window is dropped on
// itself, it gets only the second call.
BOOL CWmWindowManager::CallTouchDropEvent(HWIN hWinTouched, int x, int y) {
  CWmWindow* d = GetWindow(m_hWinDrag);
  if (d == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::callTouchEventHandler: WM_EVENT_TOUCH_DROP(%d) event is "
                   "dropped\n",
                   m_hWinDrag);
    m_hWinDrag = -1;
    return TRUE;
  }
  const HWIN hDrag = m_hWinDrag;
  CWmWindow* t = GetWindow(hWinTouched);
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.drop.type = EV_TOUCH_DROP;
  e.drop.hDestEventHandler = t != nullptr ? t->GetEventHandler() : -1;
  e.drop.hDestWindow = hWinTouched;
  e.drop.bDrop = TRUE;
  e.drop.rectX = (INT16)x;
  e.drop.rectY = (INT16)y;
  // The drag window holds the record before the target's listener runs, so the data of the drop is
  // in place during that call.
  d->SetDropEventInfo(&e.drop);
  if (hWinTouched != hDrag && t != nullptr)
    CallListenerInternally(hWinTouched, WM_EVENT_TOUCH_DROP, e);
  e.drop.bDrop = FALSE;
  if (CWmWindow* still = GetWindow(hDrag)) {
    still->SetDropEventInfo(&e.drop);
    // The drag window hears the same record, still naming the window the
    // finger was lifted over.
    CallListenerInternally(hDrag, WM_EVENT_TOUCH_DROP, e);
    if (CWmWindow* after = GetWindow(hDrag)) after->SetUsedDropEvent(FALSE);
  }
  // The drop ends the drag.
  m_hWinDrag = -1;
  return TRUE;
}

BOOL CWmWindowManager::SendTouchNotice(HWIN hWin, UINT16 type, HEventHandler owner) {
  // Meant for the two touch-focus types only: whatever is not EV_TOUCH_FOCUS_IN goes to the
  // focus-out listener.
  WmEvent n;
  memset(&n, 0, sizeof(n));
  n.touch.type = type;
  n.touch.hDestEventHandler = owner;
  n.touch.hDestWindow = hWin;
  return CallListenerInternally(
      hWin, type == EV_TOUCH_FOCUS_IN ? WM_EVENT_TOUCHFOCUSIN : WM_EVENT_TOUCHFOCUSOUT, n);
}

// ---- Delivery ------------------------------------------------------------------------------

BOOL CWmWindowManager::CallTouchEventHandler(WmEvent* pEvent, WmScreen screen) {
  // Routes one touch event: it checks whether the gesture may go on, picks the target by type,
  // tests the touch area, converts the points and calls the listener. FALSE means that the event
  // was refused; TRUE also covers events dropped on purpose, such as moves during a drag. The
  // caller's record is changed in place.
  WmDispatchScope scope(this);
  WmTouchEvent& te = pEvent->touch;
  WmWindowTreeInfo* info = GetTreeInfo(screen);
  // The window now under the finger is found while the points are still screen coordinates. It is
  // used again at the end, after the points have been converted.
  const HWIN hCur = GetTopmostTouchedWindow((UINT16)te.rectX, (UINT16)te.rectY, screen);
  {
    CWmWindow* cw = GetWindow(hCur);
    SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::callTouchEventHandler: hWin=%d,%s (%d,%d)\n",
                   hCur, cw != nullptr ? cw->GetWindowName() : "NULL", te.rectX, te.rectY);
  }
  if (!m_bTouchAccept) {
    SysDebugPrintf(WM_CODE_LOG,
                   " CWmWindowManager::callTouchEventHandler:pSelf->bTouchAccept return FALSE\n");
    return FALSE;
  }
  if (info == nullptr) return FALSE;
  const UINT16 type = te.type;
  // Only an indication opens a gesture. Once m_bTouchAllowed falls, through a cancel, a blocked
  // area or a press elsewhere, the remaining events are refused until the next indication.
  if (type == EV_TOUCH_IND) {
    m_bTouched = TRUE;
    m_bTouchAllowed = TRUE;
  } else if (type == EV_TOUCH_PRESSED && !m_bTouchAllowed) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::callTouchEventHandler: touch pressed event filtered.\n");
    return FALSE;
  } else if (type == EV_TOUCH_RELEASED) {
    // If the focus moved during the gesture, the release becomes a cancel. That clears
    // m_bTouchAllowed, so the check below returns FALSE and the listener gets no release.
    if (info->bFocusFlag) {
      SysDebugPrintf(
          WM_CODE_LOG,
          "CWmWindowManager::callTouchEventHandler: changed focus window. send cancel event.\n");
      CancelTouchEvent();
    }
    m_bTouched = FALSE;
  }
  if (!m_bTouchAllowed) {
    SysDebugPrintf(
        WM_CODE_LOG,
        " CWmWindowManager::callTouchEventHandler:pSelf->__bTouchAllowed return FALSE\n");
    return FALSE;
  }
  if (_WmDevKeyIsOn() && _WmConvertForeignEventToNimbEvent(_WmDevKeyGetOnKeyCode()) == KEY_END) {
    SysDebugPrintf(WM_CODE_LOG,
                   " CWmWindowManager::callTouchEventHandler:EndKey pressing now.. return FALSE\n");
    return FALSE;
  }
  const TouchRow* row = RowOf(type);
  if (row == nullptr) return FALSE;
  WmEventType listener = row->listener;
  // The gesture stays with the window it began on, even when the finger leaves it. The cases below
  // change the target where another window is meant.
  HWIN target = m_hWinTouched;
  auto targetGone = [&]() -> BOOL {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::callTouchEventHandler: target window %d is not valid\n",
                   target);
    SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::callTouchEventHandler: event %d dropped\n",
                   type);
    return TRUE;
  };
  switch (type) {
    case EV_TOUCH_IND:
      target = hCur;
      info->bFocusFlag = FALSE;
      // Cleared before SendDropEnd, so a drag left over from an earlier gesture loses its cursor
      // without a drop record going to the old drag window.
      m_hWinDrag = -1;
      if (WmDragDropIsDragging()) SendDropEnd();
      m_hWinTouched = m_hTouchFocus = target;
      ChangeFocusUI(target, FOCUSUI_CHANGE_BY_TOUCHIND, pEvent);
      // The change of focus display just before may have taken the window away, and the point may
      // have hit no window at all.
      if (!IsWindowValid(target)) return targetGone();
      break;
    case EV_TOUCH_PRESSED:
      // A press away from the touched window (or after that window went
      // away) drops the rest of the gesture.
      if (hCur != m_hWinTouched) {
        m_bTouchAllowed = FALSE;
        SysDebugPrintf(WM_CODE_LOG,
                       "CWmWindowManager::callTouchEventHandler: EV_TOUCH_PRESSED, hWinTemp=%d, "
                       "hWinTouched=%d!!!! \n",
                       hCur, m_hWinTouched);
        return TRUE;
      }
      if (!IsWindowValid(target)) return targetGone();
      info->bFocusFlag = FALSE;
      m_hWinDrag = -1;
      m_hTouchFocus = target;
      break;
    case EV_TOUCH_LONGPRESSED:
      if (!IsWindowValid(target)) return targetGone();
      m_hTouchFocus = target;
      info->bFocusFlag = FALSE;
      break;
    case EV_TOUCH_HALF_LONGPRESSED:
      if (!IsWindowValid(target)) return targetGone();
      m_hTouchFocus = target;
      // A half long press starts a drag if the window asked for drag events and no drag is
      // running. The event is then passed on as EV_TOUCH_DRAG; otherwise the press is swallowed.
      if (!WmDragDropIsDragging() && GetWindow(target)->GetUsedDragEvent()) {
        te.type = EV_TOUCH_DRAG;
        m_hWinDrag = target;
        info->bFocusFlag = FALSE;
      } else {
        SysDebugPrintf(WM_CODE_LOG,
                       "CWmWindowManager::callTouchEventHandler: EV_TOUCH_HALF_LONGPRESSED "
                       "filtered, no drag event\n");
        return TRUE;
      }
      break;
    case EV_TOUCH_RELEASED: {
      if (WmDragDropIsDragging()) WmDragDropEnd();
      CWmWindow* d = GetWindow(m_hWinDrag);
      // With a drag window that wants the drop, the release goes to the window under the finger as
      // a drop. Without one it goes to the window first touched, wherever the finger is.
      if (d != nullptr && d->GetUsedDropEvent()) {
        target = hCur;
        listener = WM_EVENT_TOUCH_DROP;
      } else {
        target = m_hWinTouched;
        if (info->bFocusFlag) {
          SysDebugPrintf(WM_CODE_LOG,
                         "CWmWindowManager::callTouchEventHandler: After Press and moving focus, "
                         "ignore released key event\n");
          return TRUE;
        }
      }
      if (!IsWindowValid(target)) return targetGone();
      break;
    }
    case EV_TOUCH_MOVE:
      _WmDevPointPadSetMoveCount(-1);
      // During a drag, moves only shift the cursor and no window hears of them. A focus change in
      // the meantime cancels the drag.
      if (IsWindowValid(m_hWinDrag)) {
        if (info->bFocusFlag) {
          CancelTouchEvent();
        } else {
          WmDragDropSetCursorPos(te.rectX, te.rectY);
          SysDebugPrintf(WM_CODE_TRACE,
                         "CWmWindowManager::callTouchEventHandler: EV_TOUCH_MOVE--- Draging\n");
        }
        return TRUE;
      }
      if (info->bFocusFlag) {
        SysDebugPrintf(WM_CODE_LOG,
                       "CWmWindowManager::callTouchEventHandler: EV_TOUCH_MOVE---After Press and "
                       "moving focus, ignore move touch event\n");
        CancelTouchEvent();
        return TRUE;
      }
      if (!IsWindowValid(target)) return targetGone();
      break;
    case EV_TOUCH_DB_PRESSED:
      target = hCur;
      // A double press counts only if it hits the window that was touched and the focus has not
      // moved since; otherwise the gesture is cancelled.
      if (info->bFocusFlag || hCur != m_hWinTouched) {
        SysDebugPrintf(WM_CODE_LOG,
                       "CWmWindowManager::callTouchEventHandler: After Press and moving focus, "
                       "ignore touch double press event\n");
        CancelTouchEvent();
        return TRUE;
      }
      if (!IsWindowValid(target)) return targetGone();
      break;
    default:
      if (!IsWindowValid(target)) return targetGone();
      break;
  }

  // Touch areas: a window that restricts touches on its screen while it is
  // the top main window refuses the rest of the gesture once.
  const INT32 ax = row->bCurrentPoint ? te.rectX : te.startX;
  const INT32 ay = row->bCurrentPoint ? te.rectY : te.startY;
  if (!CheckTouchArea(screen, ax, ay)) {
    const HWIN owner = GetTouchAreaWindow(screen);
    const HWIN ownerMain =
        IsWindowValid(owner) && !IsRootWindow(owner) ? GetMainWindowHandle(owner) : -1;
    // The restriction holds only while the window that set it belongs to the top visible main
    // window. Under another main window the touch goes on as usual.
    if (ownerMain != -1 && ownerMain == GetTopVisibleMainWindow(screen, TRUE)) {
      m_hWinTouched = -1;
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::callTouchEventHandler : Touch Event(%d,%d) Blocked by "
                     "hWin(%d)!!\n",
                     te.rectX, te.rectY, owner);
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::callTouchEventHandler : Send notify "
                     "WINCORE_NOTIFY_TOUCH_BLOCKED !!\n");
      // Packs the refused point into one value, x in the upper and y in the lower 16 bits: 3,5
      // becomes 0x30005.
      const ULONG p2 = ((ULONG)(UINT32)ax << 16) | ((UINT32)ay & 0xFFFF);
      NotifyWindow(owner, owner, WINCORE_NOTIFY_TOUCH_BLOCKED, (ULONG)listener, p2, nullptr);
      // The first notification may have destroyed the owner, so it is looked up again before the
      // last listener gets the same notice.
      if (CWmWindow* ow = GetWindow(owner)) {
        WmEvent n;
        memset(&n, 0, sizeof(n));
        n.notify.type = EV_NOTIFY;
        n.notify.id = 0xFFFF;
        n.notify.hDestEventHandler = ow->GetEventHandler();
        n.notify.hDestWindow = owner;
        n.notify.hSrcWindow = owner;
        n.notify.nType = WINCORE_NOTIFY_TOUCH_BLOCKED;
        n.notify.nSubType = 0xFFFF;
        n.notify.param1 = (ULONG)listener;
        n.notify.param2 = p2;
        CallLastListener(n);
      }
      info->bFocusFlag = TRUE;
      m_bTouchAllowed = FALSE;
      return TRUE;
    }
  }
  CWmWindow* tw = GetWindow(target);
  if (tw == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, " CWmWindowManager::callTouchEventHandler:return FALSE\n");
    return FALSE;
  }
  // Checked only now because the target is not settled until the type has been handled; a refusal
  // here does not end the gesture.
  if (!CheckTouchEnabled(target)) {
    SysDebugPrintf(WM_CODE_LOG,
                   " CWmWindowManager::callTouchEventHandler:hWin[%d] bTouchEnable is FALSE \n",
                   target);
    return FALSE;
  }
  te.hDestWindow = target;
  // Turns the three points into window coordinates. With the window at 30,40, a touch at 50,45
  // arrives as 20,5. The start and previous points are moved too, so distances between them stay
  // right.
  const WmRect& abs = tw->GetAbsRect();
  te.rectX = (INT16)(te.rectX - abs.x);
  te.rectY = (INT16)(te.rectY - abs.y);
  te.prevX = (INT16)(te.prevX - abs.x);
  te.prevY = (INT16)(te.prevY - abs.y);
  te.startX = (INT16)(te.startX - abs.x);
  te.startY = (INT16)(te.startY - abs.y);
  if (listener == WM_EVENT_TOUCH_DROP)
    CallTouchDropEvent(target, te.rectX, te.rectY);
  else
    CallListenerInternally(target, listener, *pEvent);
  // Cleared once more after the listener has run, so a focus change made in answer to the
  // indication does not cancel the gesture that has just begun.
  if (type == EV_TOUCH_IND) info->bFocusFlag = FALSE;
  // Only the touched window hears of leaving and entering. If the touch begins on A, moving to B
  // sends focus-out to A, going on to C sends nothing, and coming back to A sends focus-in.
  if ((type == EV_TOUCH_MOVE || type == EV_TOUCH_RELEASED) && IsWindowValid(m_hWinTouched) &&
      m_hTouchFocus != hCur) {
    CWmWindow* touched = GetWindow(m_hWinTouched);
    if (hCur == m_hWinTouched)
      SendTouchNotice(m_hWinTouched, EV_TOUCH_FOCUS_IN, touched->GetEventHandler());
    else if (m_hTouchFocus == m_hWinTouched)
      SendTouchNotice(m_hWinTouched, EV_TOUCH_FOCUS_OUT, touched->GetEventHandler());
  }
  // Updated after the notices, because they compare the former window under the finger with the
  // present one.
  if (type == EV_TOUCH_MOVE || type == EV_TOUCH_RELEASED) m_hTouchFocus = hCur;
  return TRUE;
}

}  // namespace VEZU
