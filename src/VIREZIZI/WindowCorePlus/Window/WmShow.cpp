// Showing, drawing, hiding and exposing windows: the draw request and the
// draw pass (a window's listeners paint into a GC of its frame buffer,
// children bottom to top), the show pipeline (show events parents first,
// then the window's rectangle of the frame buffer to the display), hiding
// and the expose of the window that comes to the top, the show state of
// child windows, invalidation, and the expose procedure of the event loop
// (broker slot 12).
//
// Expose events of main windows are posted to their owners and reach them
// through the expose procedure; those of child windows are delivered at
// once.
//
// Relies on the window table and trees, the visibility queries
// (WmVisibility.cpp), the focus request (WmFocus.cpp), overlay control and
// notifications (WmAttributes.cpp), TV-out refresh (WmRotation.cpp), the
// graphics hooks of the graphics interface (window GCs, showing a frame
// buffer), the graphics core (GC checks, clearing) and the event manager.
#include <cstring>

#include "SysConfig.h"
#include "WmManager.h"

namespace VEZU {

namespace {

// Builds one zeroed record for both kinds of event. Hides are written through the expose member
// too, while the expose procedure reads them through the hide member, so the two members have to
// agree on where type, destination and source lie.
WmEvent HideExposeEvent(UINT16 type, HEventHandler owner, HWIN hDest, HWIN hSrc) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.expose.type = type;
  e.expose.hDestEventHandler = owner;
  e.expose.hDestWindow = hDest;
  e.expose.hSrcWindow = hSrc;
  e.expose.eType = WM_EVENT_BY_WIN_MAIN;
  return e;
}

}  // namespace

// ---- Draw --------------------------------------------------------------------------------

BOOL CWmWindowManager::_DrawWindow(HWIN hWin, BOOL bDrawChild, const char* file, int line) {
  // Entry point for drawing a window: it filters out windows that cannot be on screen, tells the
  // window about to be covered that it is hidden, then leaves the painting to
  // CallDrawWindowNoChangeZOrder. Its result is not the result of that painting: once past the
  // handle check it gives TRUE, also when nothing was drawn.
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::_drawWindow is called by (file %s, line %d)\n",
                 file != nullptr ? file : "", line);
  CWmWindow* w = GetWindow(hWin);
  // A window under destruction is skipped with TRUE, so a late draw request does not look like a
  // failure to the caller.
  if (w->GetAlreadyDestroyed()) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::_drawWindow: This window is destroying... (\"%s\" \"%s\" "
                   "\"%s\" %d) \n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return TRUE;
  }
  const WmScreen screen = w->GetDestinationScreen();
  const HWIN hRoot = GetRootWindowHandle(hWin);
  // A window is drawn if its tree hangs under the current root or the current application root of
  // its screen. Under another root the request is dropped with TRUE and no listener runs.
  if (hRoot != GetCurrentRootWindow(screen) && hRoot != GetCurrentAppRootWindow(screen)) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::_drawWindow: This window is not in CurrentRoot... (\"%s\" "
                   "\"%s\" \"%s\" %d) \n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return TRUE;
  }
  WmDispatchScope scope(this);
  if (!IsRootWindow(hWin)) {
    const HWIN hParent = GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, hWin);
    // Stays -1 when the window already is the first child in show order, since then there is no
    // window above it to tell.
    HWIN cover = -1;
    if (GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hParent) != hWin) {
      // Under a root, the window to be covered is the one currently shown there. Deeper in the
      // tree it is the handle returned by SetWindowShowOrder, so that call is needed for its
      // effect as well as for its result.
      if (IsRootWindow(hParent))
        cover = GetCurrentShowWindow(hParent);
      else
        cover = SetWindowShowOrder(hParent, hWin);
    }
    CWmWindow* cw = GetWindow(cover);
    // The hide notice goes out only if the new window is in the show state and its rectangle
    // overlaps the covered one. Two child windows side by side, for instance, draw without
    // disturbing each other.
    if (cw != nullptr && cover != hWin && w->GetWindowVisibility() == WINDOW_STATE_SHOW &&
        WmCheckIntersectBox(&w->GetAbsRect(), &cw->GetAbsRect())) {
      WmEvent e = HideExposeEvent(EV_HIDE, cw->GetEventHandler(), cover, hWin);
      CallListenerInternally(cover, WM_EVENT_HIDE, e);
    }
  }
  CallDrawWindowNoChangeZOrder(hWin, bDrawChild, TRUE);
  // The listeners that ran during the draw may have destroyed the window, so it is looked up again
  // before it is recorded as the main window last shown.
  CWmWindow* still = GetWindow(hWin);
  if (still != nullptr && still->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_MAIN &&
      IsVisibleWindow(hWin))
    m_hWinMainLastShown = hWin;
  return TRUE;
}

// Paints one window and then calls itself for its children. FALSE does not prove that nothing was
// painted: it is returned when no GC could be made, but also when the window has children and
// bDrawChild or its own draw-child flag is off. TRUE covers the skipped cases of a destroying
// window and a hidden ancestor.
BOOL CWmWindowManager::CallDrawWindowNoChangeZOrder(HWIN hWin, BOOL bDrawChild,
                                                    BOOL bChangeZOrder) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (w->GetAlreadyDestroyed()) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::callDrawWindowNoChangeZOrder: This window is destroying... "
                   "(\"%s\" \"%s\" \"%s\" %d) \n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return TRUE;
  }
  const HEventHandler owner = w->GetEventHandler();
  // The owner is needed below as the current event handler and as the destination of the draw
  // event, so an invalid one is logged and asserted before it is used.
  if (!WmIsEventHandlerValid(owner)) {
    _SysSaveAssertMsg(
        "callDrawWindowNoChangeZOrder: Window Information is crushed.(\"%s \"%s "
        "\"%s\" %d)\n",
        w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    ASSERT_TEXT(FALSE, "FALSE");
  }
  // Walks up the create order and stops at the root, whose own state is not tested. A main window
  // has the root as its parent, so for it the loop body does not run. A single ancestor that is
  // hidden or not yet drawn is enough to drop the draw.
  for (HWIN a = IsRootWindow(hWin) ? -1 : GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
       a != -1 && !IsRootWindow(a); a = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, a)) {
    CWmWindow* aw = GetWindow(a);
    if (!aw->GetIsVisible() || aw->GetWindowVisibility() == WINDOW_STATE_HIDE) {
      SysDebugPrintf(WM_CODE_TRACE,
                     "CWmWindowManager::callDrawWindowNoChangeZOrder : window is not "
                     "visible(\"%s\" \"%s\" \"%s\" %d)\n",
                     w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
      return TRUE;
    }
  }
  WmDispatchScope scope(this);
  // The listeners run with the owner of the window as current event handler. Each return below
  // this point has to call restore first, or the caller would go on under the wrong handler;
  // children switch and restore in the same way during the recursion.
  const HEventHandler saved = WmGetCurrentEventHandler();
  if (WmIsEventHandlerValid(owner)) WmSetCurrentEventHandler(owner);
  auto restore = [&]() {
    if (saved != 0) WmSetCurrentEventHandler(saved);
  };
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  // Only a window in the show state paints itself. One in another state skips this block, but
  // control still reaches the pass over the children below.
  if (w->GetWindowVisibility() == WINDOW_STATE_SHOW) {
    // The visible flag goes up before the listener runs and is what ShowWindow later asks for.
    // Show-complete goes down at the same time: until the new pixels have been shown, CanIShow
    // refuses descendants that share this frame buffer.
    w->SetIsVisible(TRUE);
    w->SetShowComplete(FALSE);
    // Without graphics hooks the GC is -1, and the draw ends here as it does when the hook itself
    // fails.
    const HGC gc = g != nullptr && g->createWindowGC != nullptr
                       ? g->createWindowGC(hWin, __FILE__, __LINE__)
                       : -1;
    if (gc == -1) {
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::callDrawWindowNoChangeZOrder: callback function calling is "
                     "fail.(%s %s %d %d)\n",
                     w->GetWindowTypeName(), w->GetWindowName(), hWin, gc);
      restore();
      return FALSE;
    }
    WmEvent e;
    memset(&e, 0, sizeof(e));
    e.draw.type = EV_DRAW;
    e.draw.hDestEventHandler = owner;
    e.draw.hDestWindow = hWin;
    e.draw.hGC = gc;
    // Tells the listener whether this draw may change the draw order. With m_bChangeDrawOrder set,
    // the window named in the request gets TRUE through _DrawWindow, while its children get 0
    // because the recursion passes FALSE; with it clear, param1 is 0 for both.
    e.draw.param1 = m_bChangeDrawOrder ? (ULONG)bChangeZOrder : 0;
    w->CallFirstListener(w->GetWmState(), e);
    // The paint listener may destroy the window, and its handle could then belong to a new one.
    // Comparing the pointer as well as the handle catches both cases.
    if (IsWindowValid(hWin) && GetWindow(hWin) == w) {
      const HWIN hMain = IsRootWindow(hWin) ? hWin : GetMainWindowHandle(hWin);
      CWmWindow* mw = GetWindow(hMain);
      // The overlay is driven only while the main window above is itself drawn and in the show
      // state; otherwise the overlay would appear without the window it belongs to.
      if (mw != nullptr && mw->GetIsVisible() && mw->GetWindowVisibility() == WINDOW_STATE_SHOW) {
        ControlOverlayWindow(hWin, nullptr, WM_EVENT_DRAW);
        // Records that the window has been painted at least once. The expose procedure passes a
        // hide event to the listener only when this flag is set.
        if (CWmWindow* after = GetWindow(hWin)) after->SetFirstDrawn(TRUE);
      } else {
        SysDebugPrintf(WM_CODE_TRACE,
                       "WmDrawWindow: hWin(%d) parent main invisble window : not calling control "
                       "overlay (\"%s \"%s \"%s\" %d) \n",
                       hWin, w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(),
                       hWin);
      }
    }
    // The listener had the GC in its hands and may have released it already, so it is verified
    // before it is deleted.
    if (WmVerifyGC(gc) && g != nullptr && g->deleteGC != nullptr)
      g->deleteGC(gc, FALSE, __FILE__, __LINE__);
  }
  // A window without children is finished here with TRUE, whatever bDrawChild says. A window
  // destroyed by its own listener ends here as well.
  if (!IsWindowValid(hWin) || GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hWin) == -1) {
    restore();
    return TRUE;
  }
  if (bDrawChild && w->GetIsDrawChild()) {
    // The first child in show order is the topmost, so the walk starts at the last one. With
    // children A, B, C in show order, C paints first and A last, over the others.
    for (HWIN c = GetLastChildHandle(WINDOWTREE_SHOW_ORDER, hWin); c != -1;) {
      // The neighbour is fetched before the child is drawn, because the child's listener may
      // destroy the child and its link with it. If the neighbour has gone too, the pass ends early
      // instead of following a dead handle.
      const HWIN prev = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, c);
      CWmWindow* cw = GetWindow(c);
      // A child that fails is logged and the pass goes on, so one window without a GC does not
      // keep its siblings from being painted.
      if (cw != nullptr && cw->GetWindowVisibility() != WINDOW_STATE_HIDE &&
          !CallDrawWindowNoChangeZOrder(c, TRUE, FALSE))
        SysDebugPrintf(WM_CODE_LOG,
                       "CWmWindowManager::callDrawWindowNoChangeZOrder: draw procedure is "
                       "fail.(\"%s \"%s \"%s\" %d) \n",
                       cw->GetEventHanderName(), cw->GetWindowTypeName(), cw->GetWindowName(), c);
      c = IsWindowValid(prev) ? prev : -1;
    }
    restore();
    return TRUE;
  }
  // Reached when there are children but they were not to be drawn. The window's own paint has
  // already happened by now; FALSE reports only that the children were left out.
  SysDebugPrintf(
      WM_CODE_TRACE,
      "CWmWindowManager::callDrawWindowNoChangeZOrder: p_bDrawChild =FALSE || "
      "pWindow->getIsDrawChild() = FALSE draw procedure is fail.(\"%s \"%s \"%s\" %d) \n",
      w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  restore();
  return FALSE;
}

// ---- Show ----------------------------------------------------------------------------------

BOOL CWmWindowManager::ShowWindow(HWIN hWin) {
  // Brings an already drawn window to the display: show events go to the listeners first, then the
  // frame buffer is shown once for the whole tree below the window.
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  CWmWindow* w = GetWindow(hWin);
  // The visible flag is set by the draw pass, so a window has to be drawn before it can be shown.
  // Showing it earlier fails with WM_ERR_INVALID_OP.
  if (!IsVisibleWindow(hWin) || !w->GetIsVisible()) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::showWindow: this window is a Invisible Window (\"%s \"%s "
                   "\"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    SysSetLastError(WM_ERR_INVALID_OP);
    return FALSE;
  }
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::showWindow: show a window  (\"%s \"%s \"%s\" %d) \n",
                 w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  WmDispatchScope scope(this);
  if (GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hWin) == -1) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::showWindow: the parent window [%d]not has a children.\n",
                   hWin);
    PreProcessShow(w);
  } else {
    InvokeShowOfAllChildren(hWin);
  }
  // The show listeners may have destroyed the window. The display is touched only if the handle
  // still leads to the same object.
  if (GetWindow(hWin) == w) ShowScreenRectArea(w);
  return TRUE;
}

// Sends EV_SHOW to one window, with its absolute rectangle in the record. It gives FALSE without
// calling a listener if the window is hidden or has not been drawn.
BOOL CWmWindowManager::PreProcessShow(CWmWindow* pWin) {
  if (!pWin->GetIsVisible() || pWin->GetWindowVisibility() == WINDOW_STATE_HIDE) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE, "preProcessShow : show eventHandler (\"%s\" \"%s\" \"%s\" %d)\n",
                 pWin->GetEventHanderName(), pWin->GetWindowTypeName(), pWin->GetWindowName(),
                 pWin->GetHandle());
  const WmRect& r = pWin->GetAbsRect();
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.show.type = EV_SHOW;
  e.show.hDestEventHandler = pWin->GetEventHandler();
  e.show.hDestWindow = pWin->GetHandle();
  e.show.rectX = (UINT16)r.x;
  e.show.rectY = (UINT16)r.y;
  e.show.rectW = (UINT16)r.w;
  e.show.rectH = (UINT16)r.h;
  pWin->CallFirstListener(pWin->GetWmState(), e);
  return TRUE;
}

// Sends show events to a window and its subtree. A hidden window cuts off everything below it. The
// result speaks for hWin alone, since the results of the children are dropped.
BOOL CWmWindowManager::InvokeShowOfAllChildren(HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr || w->GetWindowVisibility() == WINDOW_STATE_HIDE) return FALSE;
  BOOL result = TRUE;
  // A window under destruction gets no event itself, but its children are still visited and the
  // result stays TRUE.
  if (w->GetAlreadyDestroyed())
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::invokeShowOfAllChildren : This window is destroying... "
                   "(\"%s\" \"%s\" \"%s\" %d) \n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  else
    result = PreProcessShow(w);
  // The listener just called may have destroyed the window, and then there is no child list left
  // to walk.
  if (!IsWindowValid(hWin)) return result;
  for (HWIN c = GetLastChildHandle(WINDOWTREE_SHOW_ORDER, hWin); c != -1;) {
    // Fetched before the recursion for the same reason as in the draw pass: the listener of the
    // child may take the child out of the list.
    const HWIN prev = GetPrevWindowHandle(WINDOWTREE_SHOW_ORDER, c);
    InvokeShowOfAllChildren(c);
    c = IsWindowValid(prev) ? prev : -1;
  }
  return result;
}

// Decides whether a window may go to the display now. If an ancestor in the same frame buffer was
// redrawn but not yet shown, the buffer holds its unfinished picture, so the child is refused. For
// example, after a main window is drawn, showing its child alone is discarded; showing the main
// window later brings out the child's area as well. Ancestors with a buffer of their own do not
// matter.
BOOL CWmWindowManager::CanIShow(CWmWindow* pWin) {
  if (IsRootWindow(pWin->GetHandle())) return TRUE;
  for (HWIN a = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, pWin->GetHandle());
       a != -1 && !IsRootWindow(a); a = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, a)) {
    CWmWindow* aw = GetWindow(a);
    if (aw->GetMainGraphicBuffer() == pWin->GetMainGraphicBuffer() && !aw->GetShowComplete()) {
      SysDebugPrintf(WM_CODE_TRACE,
                     "CWmWindowManager::CanIShow: !!!!!!!!! show discarded !!!!!!!!(%d)\n",
                     pWin->GetHandle());
      return FALSE;
    }
  }
  return TRUE;
}

// Copies the window's area of its frame buffer to the display and marks the subtree as shown. A
// show refused by CanIShow also gives TRUE, as the ancestor's own show is still to come.
BOOL CWmWindowManager::ShowScreenRectArea(CWmWindow* pWin) {
  if (!CanIShow(pWin)) return TRUE;
  WmRect r = pWin->GetAbsRect();
  // Cuts off the part left of or above the screen. A window at x = -10 with width 100 becomes x =
  // 0 with width 90. The right and bottom edges are passed on uncut.
  if (r.x < 0) {
    r.w += r.x;
    r.x = 0;
  }
  if (r.y < 0) {
    r.h += r.y;
    r.y = 0;
  }
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  if (g != nullptr && g->showMainFrmbufGC != nullptr) {
    const WmScreen s = pWin->GetDestinationScreen();
    // The three cases differ in their origin. A foreground overlay shows the full LCD size from
    // 0,0, a plain overlay shows the window's size from 0,0 of its own GC, and a normal window
    // shows its absolute rectangle out of the main frame.
    if (pWin->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE)
      g->showMainFrmbufGC(pWin->GetOverlayGC(), 0, 0, SysGetLcdWidth(s), SysGetLcdHeight(s));
    else if (pWin->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE)
      g->showMainFrmbufGC(pWin->GetOverlayGC(), 0, 0, r.w, r.h);
    else
      g->showMainFrmbufGC(pWin->GetMainFrameGC(), r.x, r.y, r.w, r.h);
  }
  // Lifts the bar that the draw pass put up, so descendants can be shown on their own again. This
  // is done even when there is no graphics hook to show anything.
  SetShowCompleteAll(pWin->GetHandle(), TRUE);
  return TRUE;
}

// Walks the subtree depth first and sets the show-complete flag. Hidden windows get FALSE whatever
// bComplete says, as their pixels were not part of what was shown.
BOOL CWmWindowManager::SetShowCompleteAll(HWIN hWin, BOOL bComplete) {
  CWmDFS dfs(hWin, FALSE);
  for (HWIN h = dfs.GetDFSNode(); h != -1; h = dfs.GetDFSNode()) {
    CWmWindow* w = GetWindow(h);
    if (w == nullptr) continue;
    w->SetShowComplete(w->GetWindowVisibility() == WINDOW_STATE_HIDE ? FALSE : bComplete);
  }
  return TRUE;
}

// Shows a part of a window, with rect given relative to the window. It sends no show events and
// leaves the show-complete flags alone, so it suits refreshing a window that is already on the
// display. A show discarded by CanIShow gives FALSE here, unlike in ShowScreenRectArea.
BOOL CWmWindowManager::ShowWindowRectArea(HWIN hWin, tagWMRECT rect) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::showWindowRectArea: ShowRectArea of winodw %d\n",
                 hWin);
  CWmWindow* w = GetWindow(hWin);
  if (!IsVisibleWindow(hWin)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::showWindowRectArea: this window is a Invisible "
                   "Window(\"%s\" \"%s\" \"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    SysSetLastError(WM_ERR_INVALID_OP);
    return FALSE;
  }
  const HWIN hMain = IsRootWindow(hWin) ? hWin : GetMainWindowHandle(hWin);
  if (!ASSERT_TEXT(hMain != INVALID_HOBJ, "hMain != INVALID_HOBJ")) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::showWindowRectArea: show window rect (\"%s\" \"%s\" \"%s\" %d) "
                 ", x = %d, y = %d, w = %d, h = %d \\n",
                 w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin, rect.x,
                 rect.y, rect.w, rect.h);
  if (!CanIShow(w)) return FALSE;
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  if (g == nullptr || g->showMainFrmbufGC == nullptr) return FALSE;
  const WmRect& a = w->GetAbsRect();
  if (w->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE)
    return g->showMainFrmbufGC(w->GetOverlayGC(), rect.x + a.x, rect.y + a.y, rect.w, rect.h);
  // The foreground overlay takes the rectangle as it is, without the window's position added.
  if (w->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE)
    return g->showMainFrmbufGC(w->GetOverlayGC(), rect.x, rect.y, rect.w, rect.h);
  // Moves the rectangle from window to frame coordinates. For a window at 20,40 and a rect at 5,5
  // the area starts at 25,45.
  return g->showMainFrmbufGC(w->GetMainFrameGC(), rect.x + a.x, rect.y + a.y, rect.w, rect.h);
}

BOOL CWmWindowManager::RestoreFrameBuffer(WmScreen screen) {
  return GetTopVisibleMainWindow(screen, TRUE) != -1;
}

// ---- Invalidate, hide and show state -------------------------------------------------------

BOOL CWmWindowManager::InvalidateWindow(HWIN hWin) {
  // Asks a main window to paint itself afresh by sending it an expose without a source window. For
  // an unknown handle, a root or a child window it does nothing and still gives TRUE.
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr || IsRootWindow(hWin) ||
      !IsRootWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin)))
    return TRUE;
  // Goes down before the event is sent, because the window counts as unpainted until its next draw
  // pass. A hide that arrives in between is not passed to its listener.
  w->SetFirstDrawn(FALSE);
  SysDebugPrintf(WM_CODE_TRACE,
                 "CWmWindowManager::invalidateWindow: initialize window draw/show flag.(\"%s\" "
                 "\"%s\" \"%s\" %d)\n",
                 w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
  WmEvent e = HideExposeEvent(EV_EXPOSE, w->GetEventHandler(), hWin, -1);
  if (!WmProcessEvent(&e)) {
    if (CWmWindow* still = GetWindow(hWin))
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::invalidateWindow: Send Event Failed(\"%s\" \"%s\" \"%s\" "
                     "%d)\n",
                     still->GetEventHanderName(), still->GetWindowTypeName(),
                     still->GetWindowName(), hWin);
    return FALSE;
  }
  return TRUE;
}

// Wipes the area of a window with the background colour of its parent, so that no old picture
// stays in the frame buffer. The GC belongs to the window, which limits the wipe to it; only the
// colour comes from the parent.
BOOL CWmWindowManager::ClearParentBackground(HWIN hWin) {
  CWmWindow* w = GetWindow(hWin);
  if (w == nullptr) return FALSE;
  const HWIN hParent = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  if (!ASSERT_TEXT(hParent != INVALID_HOBJ, "hWinParent != INVALID_HOBJ")) return FALSE;
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  const HGC gc = g != nullptr && g->createWindowGC != nullptr
                     ? g->createWindowGC(hWin, __FILE__, __LINE__)
                     : -1;
  if (gc == -1) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::clearParentBackground: Cannot Create GC(\"%s\" \"%s\" \"%s\" "
                   "%d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return FALSE;
  }
  CWmWindow* p = GetWindow(hParent);
  if (p != nullptr) WmSetBgColor(gc, p->GetBgColor());
  WmClearGC(gc);
  // The hooks pointer needs no test here, since a GC other than -1 can only have come through it.
  if (g->deleteGC != nullptr) g->deleteGC(gc, FALSE, __FILE__, __LINE__);
  return TRUE;
}

// Hides a window and, if it was the top main window, exposes the next shown one. The hidden window
// itself gets no hide event from here; SetShowState is the path that sends one.
BOOL CWmWindowManager::_HideWindow(HWIN hWin, const char* file, int line) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::_hideWindow is called by (file %s, line %d)\n",
                 file != nullptr ? file : "", line);
  CWmWindow* w = GetWindow(hWin);
  WmDispatchScope scope(this);
  // The visibility is asked for before the state turns to HIDE below, so the test sees the window
  // as it was. A window that was not on the screen has nothing to wipe.
  if (!IsRootWindow(hWin) && IsVisibleWindow(hWin)) ClearParentBackground(hWin);
  w->SetWindowVisibility(WINDOW_STATE_HIDE);
  const HWIN hParent = GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  // Another window comes to light only if the hidden one was the first child of its root, has a
  // sibling behind it and had been drawn. Hiding a main window further back, or a child window,
  // exposes nothing here.
  if (IsRootWindow(hParent) && GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hParent) == hWin &&
      GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin) != -1 && w->GetIsVisible()) {
    // Looks for the nearest sibling in the show state and stops after that one. If the first main
    // window is hidden, the second is in the hide state and the third is shown, the third gets the
    // expose, with the hidden window as its source.
    for (HWIN n = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin); n != -1;
         n = GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, n)) {
      CWmWindow* nw = GetWindow(n);
      if (nw == nullptr || nw->GetWindowVisibility() != WINDOW_STATE_SHOW) continue;
      WmEvent e = HideExposeEvent(EV_EXPOSE, nw->GetEventHandler(), n, hWin);
      if (IsRootWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, n))) {
        WmSendEvent(&e);
      } else {
        SysDebugPrintf(WM_CODE_TRACE,
                       "CWmWindowManager::_hideWindow : expose eventHandler (\"%s\" \"%s\" \"%s\" "
                       "\"%s\" %d)\n",
                       nw->GetEventHanderName(), nw->GetWindowTypeName(), nw->GetWindowName(),
                       nw->GetClassName(), n);
        CallListenerInternally(n, WM_EVENT_EXPOSE, e);
      }
      break;
    }
  }
  SysDebugPrintf(WM_CODE_TRACE, "CWmWindowManager::_hideWindow: hidden (%d)\n", hWin);
  return TRUE;
}

// Switches a child window between shown and hidden and lets its listener know. Root windows are
// refused with WM_ERR_INVALID_OP, main windows with a plain FALSE and no error code; _HideWindow
// takes main windows.
BOOL CWmWindowManager::SetShowState(HWIN hWin, WmShowState state) {
  if (!REQUIRE_TEXT(VerifyWindowInstance(hWin), "VerifyWindowInstance(p_hWin)")) return FALSE;
  if (!ASSERT_TEXT(
          state == WINDOW_STATE_INVALID || state == WINDOW_STATE_HIDE || state == WINDOW_STATE_SHOW,
          "p_state == WINDOW_STATE_INVALID || p_state == WINDOW_STATE_HIDE || p_state == "
          "WINDOW_STATE_SHOW"))
    return FALSE;
  CWmWindow* w = GetWindow(hWin);
  if (IsRootWindow(hWin)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::setShowState: Show state of hRoot can not be "
                   "modified(\"%s\" \"%s\" \"%s\" %d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    SysSetLastError(WM_ERR_INVALID_OP);
    return FALSE;
  }
  if (IsRootWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin))) {
    SysDebugPrintf(WM_CODE_LOG,
                   "WmSetShowState: show state can't be set to Main window (\"%s\" \"%s\" \"%s\" "
                   "%d)\n",
                   w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), hWin);
    return FALSE;
  }
  WmDispatchScope scope(this);
  // Only a real change between SHOW and HIDE does anything. Setting the same state again, or
  // passing WINDOW_STATE_INVALID, leaves the window as it is, sends no event and still gives TRUE.
  const WmShowState old = w->GetWindowVisibility();
  if (old == WINDOW_STATE_SHOW && state == WINDOW_STATE_HIDE) {
    w->SetWindowVisibility(WINDOW_STATE_HIDE);
    CallHideEventByChangingState(w->GetEventHandler(), hWin, hWin);
    // The visible flag falls only after the hide listener has returned, and only if that listener
    // left the window alive.
    if (CWmWindow* still = GetWindow(hWin)) still->SetIsVisible(FALSE);
  } else if (old == WINDOW_STATE_HIDE && state == WINDOW_STATE_SHOW) {
    // The visible flag is not raised here. It comes back with the draw pass, so the window cannot
    // be shown before it has been repainted.
    w->SetWindowVisibility(WINDOW_STATE_SHOW);
    CallExposeEventByChangingState(w->GetEventHandler(), hWin, hWin);
  }
  if (CWmWindow* still = GetWindow(hWin))
    SysDebugPrintf(
        WM_CODE_TRACE,
        "CWmWindowManager::setShowState: set window state %d (\"%s\" \"%s\" \"%s\" %d) \n", state,
        still->GetEventHanderName(), still->GetWindowTypeName(), still->GetWindowName(), hWin);
  return TRUE;
}

// Delivers a hide straight to the listener of a child window. For a main window it only writes a
// trace line and still gives TRUE; FALSE means that the destination does not exist.
BOOL CWmWindowManager::CallHideEventByChangingState(HEventHandler hEH, HWIN hDest, HWIN hSrc) {
  CWmWindow* d = GetWindow(hDest);
  if (d == nullptr) return FALSE;
  WmEvent e = HideExposeEvent(EV_HIDE, hEH, hDest, hSrc);
  if (!IsRootWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hDest))) {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::callHideEventByChangingState : Hide eventHandler (\"%s\" "
                   "\"%s\" \"%s\" %d)\n",
                   d->GetEventHanderName(), d->GetWindowTypeName(), d->GetWindowName(), hDest);
    CallListenerInternally(hDest, WM_EVENT_HIDE, e);
    CWmWindow* still = GetWindow(hDest);
    // The overlay is switched only after the listener has run and only if the window survived it.
    // Clearing first-drawn marks the window as unpainted until its next draw.
    if (still != nullptr && (still->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE ||
                             still->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE)) {
      ControlOverlayWindow(hDest, &e, WM_EVENT_HIDE);
      if (CWmWindow* after = GetWindow(hDest)) after->SetFirstDrawn(FALSE);
    }
  } else {
    CWmWindow* s = GetWindow(hSrc);
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::callHideEventByChangingState: (\"%s\" \"%s\" \"%s\" "
                   "%d)window sends the EV_HIDE event to(\"%s\" \"%s\" \"%s\" %d)\n",
                   s != nullptr ? s->GetEventHanderName() : "NULL",
                   s != nullptr ? s->GetWindowTypeName() : "NULL",
                   s != nullptr ? s->GetWindowName() : "NULL", hSrc, d->GetEventHanderName(),
                   d->GetWindowTypeName(), d->GetWindowName(), hDest);
  }
  return TRUE;
}

// Main windows get the expose through the event queue, so their paint happens later in the event
// loop. A child's listener has already run when this returns.
BOOL CWmWindowManager::CallExposeEventByChangingState(HEventHandler hEH, HWIN hDest, HWIN hSrc) {
  CWmWindow* d = GetWindow(hDest);
  if (d == nullptr) return FALSE;
  WmEvent e = HideExposeEvent(EV_EXPOSE, hEH, hDest, hSrc);
  if (IsRootWindow(GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hDest))) {
    WmSendEvent(&e);
  } else {
    SysDebugPrintf(WM_CODE_TRACE,
                   "CWmWindowManager::callExposeEventByChangingState : draw eventHandler (\"%s\" "
                   "\"%s\" \"%s\" %d)\n",
                   d->GetEventHanderName(), d->GetWindowTypeName(), d->GetWindowName(), hDest);
    CallListenerInternally(hDest, WM_EVENT_EXPOSE, e);
  }
  return TRUE;
}

// ---- Expose procedure (broker slot 12) ---------------------------------------------------

BOOL CWmWindowManager::DispatchExposeEventProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  (void)pbResult;
  // Handles hide, window notification and expose events from the event loop and lets other types
  // pass. Setting *pbFiltered tells the broker that the event is used up; events delivered to a
  // listener here stay unfiltered. The return value is TRUE on every path, so it says nothing
  // about delivery.
  WmDispatchScope scope(this);
  *pbFiltered = FALSE;
  const UINT16 type = pEvent->any.type;
  if (type == EV_HIDE) {
    const HWIN dest = pEvent->hide.hDestWindow;
    CWmWindow* w = GetWindow(dest);
    if (w == nullptr) {
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::dispatchExposeEventProc: hWinDest: %d is not valid. Hide "
                     "event is discarded\n",
                     dest);
      *pbFiltered = TRUE;
      return TRUE;
    }
    ControlOverlayWindow(dest, pEvent, WM_EVENT_HIDE);
    if (IsWindowValid(pEvent->hide.hSrcWindow))
      RefreshTvOutDisplayByWindow(pEvent->hide.hSrcWindow);
    // A window that was never painted since its last hide or invalidation hears nothing of the
    // hide. Clearing the flag afterwards keeps a second hide in a row from reaching the listener.
    if (IsWindowValid(dest) && w->GetFirstDrawn())
      CallListenerInternally(dest, WM_EVENT_HIDE, *pEvent);
    if (IsWindowValid(dest) && GetWindow(dest) == w) w->SetFirstDrawn(FALSE);
    return TRUE;
  }
  if (type == EV_NOTIFY) {
    // The notification is delivered and used up only if both windows still exist; otherwise it
    // passes on unfiltered.
    if (pEvent->notify.nType == EM_NOTIFY_FOR_WINDOW && IsWindowValid(pEvent->notify.hDestWindow) &&
        IsWindowValid(pEvent->notify.hSrcWindow)) {
      NotifyWindowEx(pEvent->notify.hDestWindow, pEvent->notify.hSrcWindow, pEvent->notify.nType,
                     pEvent->notify.nSubType, pEvent->notify.param1, pEvent->notify.param2,
                     pEvent->notify.pParam3, FALSE);
      *pbFiltered = TRUE;
    }
    return TRUE;
  }
  if (type != EV_EXPOSE) return TRUE;
  const HWIN dest = pEvent->expose.hDestWindow;
  // Either of these two flags drops exposes for all windows, and neither is reset here.
  if (m_bBlockDispatchExpose || m_bBlockAllExpose) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::dispatchExposeEventProc: for Dispatch : m_bBlockDispatchExpose "
        "is TRUE or m_bBlockAllExpose is TRUE\n");
    *pbFiltered = TRUE;
    return TRUE;
  }
  // This block lifts itself. Exposes are thrown away until one arrives for the idle main window;
  // that one clears the flag and is handled normally, and so are those after it.
  if (m_bBlockExpose) {
    if (dest == -1 || dest != GetIdleMainWindowHandle()) {
      SysDebugPrintf(WM_CODE_LOG,
                     "CWmWindowManager::dispatchExposeEventProc: for End all : hWinDest: %d is not "
                     "valid. Expose event is discarded\n",
                     dest);
      *pbFiltered = TRUE;
      return TRUE;
    }
    m_bBlockExpose = FALSE;
  }
  CWmWindow* w = GetWindow(dest);
  if (w == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::dispatchExposeEventProc: hWinDest: %d is not valid. Expose "
                   "event is discarded\n",
                   dest);
    *pbFiltered = TRUE;
    return TRUE;
  }
  if (!IsVisibleWindow(dest)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "CWmWindowManager::dispatchExposeEventProc: hWinDest: %d is not visible. Expose "
                   "event is discarded\n",
                   dest);
    *pbFiltered = TRUE;
    return TRUE;
  }
  // A window whose state is not SHOW loses the expose without a log line.
  if (w->GetWindowVisibility() != WINDOW_STATE_SHOW) {
    *pbFiltered = TRUE;
    return TRUE;
  }
  const HWIN hMain = IsRootWindow(dest) ? -1 : GetMainWindowHandle(dest);
  CWmWindow* mw = GetWindow(hMain);
  // Gives the focus back to the window that last had it inside this main window, before the
  // listener paints. The raised bFocusFlag tells touch delivery that the focus has moved, so a
  // gesture still running on this screen is cancelled instead of reaching the wrong window.
  if (mw != nullptr && IsWindowValid(mw->GetCurrentFocusedWindow())) {
    if (WmWindowTreeInfo* t = GetTreeInfo(w->GetDestinationScreen())) t->bFocusFlag = TRUE;
    _SetFocusWindow(mw->GetCurrentFocusedWindow(), __FILE__, __LINE__);
  }
  // Moving the focus may run listeners that destroy the destination, so it is checked again here
  // and once more after the overlay and TV-out calls.
  if (!IsWindowValid(dest)) return TRUE;
  ControlOverlayWindow(dest, pEvent, WM_EVENT_EXPOSE);
  RefreshTvOutDisplayByWindow(dest);
  if (IsWindowValid(dest)) CallListenerInternally(dest, WM_EVENT_EXPOSE, *pEvent);
  return TRUE;
}

// ---- GC bookkeeping -----------------------------------------------------------------------

BOOL CWmWindowManager::CheckGC(HWIN hWin) {
  // Without a check hook the answer is TRUE. The names handed to the hook come from the creation
  // history rather than from the window, with the text "NULL" where there is no record.
  const WmWindowGraphicsHooks* g = m_pGraphicsHooks;
  if (g == nullptr || g->checkGC == nullptr) return TRUE;
  const WmHistroyInfo* c = GetCreateHistory(hWin);
  return g->checkGC(hWin, c != nullptr ? c->szEHName : "NULL",
                    c != nullptr ? c->szWindowType : "NULL", "NULL");
}

BOOL CWmWindowManager::GetWindowHandleWithGC(int hGC, HWIN* pHWin) {
  // An invalid GC yields the handle -1, not a failure: the method returns TRUE in either case, so
  // callers have to look at the handle. A null pHWin is accepted.
  if (pHWin != nullptr) *pHWin = WmIsGCValid(hGC) ? __WmGetWindowHandle(hGC) : -1;
  return TRUE;
}

}  // namespace VEZU
