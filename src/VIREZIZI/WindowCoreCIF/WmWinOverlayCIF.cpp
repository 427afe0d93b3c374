// Overlay windows (WmWinOverlayCIF.h): enabling and disabling a window's
// overlay GC, starting and stopping its surfaces in the screen's overlay
// list by priority, refreshing, showing, moving to another screen, and the
// surface list and merged image of a main window.
//
// Relies on the window manager core, the graphics-context interface, the
// graphics core and screen manager, the memory manager (the temporary
// image of a merged rectangle) and the system base.
#include "WmWinOverlayCIF.h"

#include <algorithm>
#include <cstring>

#include "MemMgr.h"
#include "SysConfig.h"

using VEZU::CWmWindow;
using VEZU::CWmWindowManager;

HSurface hMainWindowSurfaceList[WM_MAIN_SURFACE_LIST_MAX];

namespace {

CWmWindowManager* Mgr() { return CWmWindowManager::GetInstance(); }

// The entry check of every call taking a window, with its trace.
CWmWindow* Entry(const char* fn, HWIN hWin) {
  if (!Mgr()->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin=%d\n", hWin);
    REQUIRE_TEXT(false, "pgManager->VerifyWindowInstance(hWin)");
    return nullptr;
  }
  CWmWindow* w = Mgr()->GetWindow(hWin);
  SysDebugPrintf(WM_CODE_TRACE, "%s : (\"%s\" %d)\n", fn, w->GetWindowName(), hWin);
  return w;
}

bool HasOverlayState(WmOverlayState s) {
  return s == WINDOW_STATE_OVERLAY_ENABLE || s == WINDOW_STATE_OVERLAY_FG_ENABLE;
}

bool IsFirstLevel(HWIN hWin) {
  CWmWindowManager* m = Mgr();
  const HWIN p = m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  return p != -1 && m->IsRootWindow(p);
}

bool IsContainerStyle(WmInternalStyle s) {
  return s == WINDOW_INTERNAL_STYLE_MAIN || s == WINDOW_INTERNAL_STYLE_PRIOR_MAIN ||
         s == WINDOW_INTERNAL_STYLE_POPUP;
}

INT32 ScnOf(const CWmWindow* w) { return __WmGetScnMgrScreenMode(w->GetDestinationScreen()); }

void RefreshRecursive(HWIN hWin) {
  CWmWindowManager* m = Mgr();
  for (HWIN c = m->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = m->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c)) {
    CWmWindow* w = m->GetWindow(c);
    if (w != nullptr) w->SetMainGraphicBuffer(WmGetGCFrmbuf(w->GetMainFrameGC()));
    RefreshRecursive(c);
  }
}

// Moves one window's overlay; false when its overlay GC is invalid.
bool MoveOverlay(CWmWindow* w, WmScreen screen) {
  const HGC o = w->GetOverlayGC();
  if (!WmIsGCValid(o)) return false;
  const bool added = _WmIsOverlayAdded(o);
  if (added) _WmRemoveOverlay(o);
  w->SetDestinationScreen(screen);
  _WmSetOverlayScreen(o, screen);
  if (added) __WmStartOverlayWindow(w->GetHandle());
  return true;
}

bool SetOverlayScreenRecursive(HWIN hWin, WmOverlayState state, WmScreen screen) {
  CWmWindowManager* m = Mgr();
  for (HWIN c = m->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = m->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c)) {
    CWmWindow* w = m->GetWindow(c);
    if (w == nullptr) continue;
    SetOverlayScreenRecursive(c, state, screen);
    if (w->GetDestinationScreen() == screen || w->GetOverlayState() != state) continue;
    if (!MoveOverlay(w, screen))
      SysDebugPrintf(
          WM_CODE_LOG,
          "__WmSetWindowOverlayScreenRecursive : pSelf->windowTbl[hWinChild]->hOverlayGC[%d]\n",
          w->GetOverlayGC());
  }
  return true;
}

}  // namespace

BOOL __WmEnableOverlayWindow(HWIN hWin) {
  CWmWindow* w = Entry("__WmEnableOverlayWindow", hWin);
  if (w == nullptr) return FALSE;
  if (!WmIsGCValid(w->GetOverlayGC()))
    w->SetOverlayGC(__WmCreateWindowOverlayGC(hWin, __FILE__, __LINE__));
  return TRUE;
}

BOOL __WmDisableOverlayWindow(HWIN hWin) {
  CWmWindow* w = Entry("__WmDisableOverlayWindow", hWin);
  if (w == nullptr) return FALSE;
  if (!HasOverlayState(w->GetOverlayState()) || !WmIsGCValid(w->GetOverlayGC())) return TRUE;
  // The window's disable state takes the overlay GC out of the list and
  // deletes it.
  if (!w->SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE)) {
    SysDebugPrintf(WM_CODE_LOG, "__WmDisableOverlayWindow : fail to delete WindowOverlayGC\n");
    return FALSE;
  }
  return TRUE;
}

BOOL __WmDisableOverlayWindowEx(WmInternalStyle, WmOverlayState overlayState, HGC, HGC hOverlayGC) {
  if (!HasOverlayState(overlayState)) return TRUE;
  if (!WmIsGCValid(hOverlayGC)) {
    SysDebugPrintf(WM_CODE_LOG,
                   "__WmDisableOverlayWindowEx : GC is already deleted by application overlay "
                   "disable call.\n");
    return FALSE;
  }
  if (!__WmDeleteGC(hOverlayGC, TRUE, __FILE__, __LINE__)) {
    SysDebugPrintf(WM_CODE_LOG, "__WmDisableOverlayWindowEx : fail to delete WindowOverlayGC\n");
    return FALSE;
  }
  return TRUE;
}

BOOL __WmIsOverlayWindowEnabled(HWIN hWin) {
  CWmWindow* w = Entry("__WmIsOverlayWindowEnabled", hWin);
  if (w == nullptr) return FALSE;
  return w->GetOverlayState() != WINDOW_STATE_OVERLAY_DISABLE ? TRUE : FALSE;
}

HWIN __WmGetOverlayContainerWindow(HWIN hWin) {
  CWmWindowManager* m = Mgr();
  if (Entry("__WmGetOverlayContainerWindow", hWin) == nullptr) return -1;
  for (HWIN h = hWin; m->IsWindowValid(h); h = m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h))
    if (IsContainerStyle(m->GetWindow(h)->GetAuxiliaryWindowType())) return h;
  return -1;
}

BOOL __WmStartOverlayWindow(HWIN hWin) {
  CWmWindowManager* m = Mgr();
  CWmWindow* w = Entry("__WmStartOverlayWindow", hWin);
  if (w == nullptr) return FALSE;
  const WmScreen screen = w->GetDestinationScreen();
  // 1. A first-level window's main frame GC is the screen's standard overlay.
  if (IsFirstLevel(hWin)) {
    const HGC g = w->GetMainFrameGC();
    if (WmIsGCValid(g) && ScnMgrIsSurfaceAdded(ScnOf(w), __WmGetSurfaceHandle(g))) return TRUE;
    _WmSetStandardOverlay(g);
    const bool underPrior =
        m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin) == m->GetPriorRootWindow(screen);
    HGC cur = __WmGetTopMostOverlay(screen);
    if (cur == -1) {
      _WmAddOverlay(g);
    } else {
      HGC last = cur;
      bool placed = false;
      while (cur != -1) {
        const HGC below = _WmGetPreviousOverlay(screen, cur);
        if (_WmGetOverlayPriority(cur) > WM_OVERLAY_FG_USER) {
          _WmAddOverlay(g);
          placed = true;
          break;
        }
        if (underPrior) {
          _WmRemoveOverlay(cur);
          CWmWindow* ow = m->GetWindow(__WmGetWindowHandle(cur));
          if (ow != nullptr) ow->SetFirstDrawn(FALSE);
        } else {
          last = cur;
        }
        cur = below;
      }
      if (!placed) {
        if (WmIsGCValid(last) && _WmIsOverlayAdded(last))
          _WmInsertOverlayEx(g, last);
        else
          _WmAddOverlay(g);
      }
    }
  }
  const HGC o = w->GetOverlayGC();
  // 2. A foreground overlay by its priority.
  if (w->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE && WmIsGCValid(o)) {
    HGC cur = __WmGetTopMostOverlay(screen);
    if (cur == -1) {
      _WmAddOverlay(o);
    } else {
      HGC last = cur;
      bool placed = false;
      for (; cur != -1; cur = _WmGetPreviousOverlay(screen, cur)) {
        if (cur == o) continue;
        if (_WmGetOverlayPriority(cur) >= _WmGetOverlayPriority(o)) {
          _WmInsertOverlay(o, cur);
          placed = true;
          break;
        }
        last = cur;
      }
      if (!placed) _WmInsertOverlayEx(o, last);
    }
  }
  // 3. An overlay inside its container, just below the container's surface.
  if (w->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE && WmIsGCValid(o)) {
    const HWIN hc = __WmGetOverlayContainerWindow(hWin);
    CWmWindow* c = m->GetWindow(hc);
    if (c == nullptr) {
      SysDebugPrintf(WM_CODE_LOG, "__WmStartOverlayWindow : hWinContainer %d is not valid\n", hc);
      return FALSE;
    }
    const HGC ref = c->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP
                        ? c->GetOverlayGC()
                        : c->GetMainFrameGC();
    _WmInsertOverlayEx(o, ref);
    // The overlay shows through its container wherever the container holds
    // the colour key (the overlay window's own background).
    const UINT16 key = WM_OVERLAY_COLOR_KEY;
    WmSetGCSurfaceMergeType(ref, WM_OVERLAY_CONTAINER_MERGE, &key);
  }
  return TRUE;
}

BOOL __WmStopOverlayWindow(HWIN hWin) {
  CWmWindow* w = Entry("__WmStopOverlayWindow", hWin);
  if (w == nullptr) return FALSE;
  if (IsFirstLevel(hWin) && WmIsGCValid(w->GetMainFrameGC())) _WmRemoveOverlay(w->GetMainFrameGC());
  if (HasOverlayState(w->GetOverlayState()) && WmIsGCValid(w->GetOverlayGC()))
    _WmRemoveOverlay(w->GetOverlayGC());
  return TRUE;
}

BOOL __WmStopOverlayWindowEx(WmInternalStyle internalStyle, WmOverlayState overlayState,
                             HGC hMainFrmGC, HGC hOverlayGC) {
  BOOL first = FALSE;
  if (internalStyle == WINDOW_INTERNAL_STYLE_MAIN && WmIsGCValid(hMainFrmGC))
    first = _WmRemoveOverlay(hMainFrmGC);
  if (HasOverlayState(overlayState))
    return WmIsGCValid(hOverlayGC) ? _WmRemoveOverlay(hOverlayGC) : FALSE;
  return first;
}

BOOL __WmResizeOverlayWindowBuffer(HWIN hWin, const WmRect* pRect) {
  CWmWindow* w = Entry("__WmResizeOverlayWindowBuffer", hWin);
  if (w == nullptr) return FALSE;
  if (w->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE && WmIsGCValid(w->GetOverlayGC()))
    _WmResizeOverlay(w->GetOverlayGC(), pRect);
  return TRUE;
}

BOOL WmRefreshOverlayWindow(HWIN hWin) {
  CWmWindow* w = Entry("WmRefreshOverlayWindow", hWin);
  if (w == nullptr) return FALSE;
  const WmOverlayState s = w->GetOverlayState();
  if (s == WINDOW_STATE_OVERLAY_INVALID || s == WINDOW_STATE_OVERLAY_DISABLE) {
    SysDebugPrintf(WM_CODE_LOG,
                   "WmRefreshOverlayWindow hWin[%d] : WINDOW_STATE_OVERLAY_INVALID/DISABLE.\n",
                   hWin);
    return FALSE;
  }
  const HGC o = w->GetOverlayGC();
  const WmRect r{w->GetAbsRect().x, w->GetAbsRect().y, w->GetWindowRect().w, w->GetWindowRect().h};
  __WmSetOverlayGCRect(o, &r);
  _WmRefreshOverlay(o, &r, WmGetGCSurfaceColorFormat(o) == GRP_COLOR_FORMAT_RGB565);
  return TRUE;
}

BOOL __WmRefreshOverlayMainWindow(HWIN hWin) {
  CWmWindow* w = Entry("__WmRefreshOverlayMainWindow", hWin);
  if (w == nullptr) return FALSE;
  const WmScreen s = w->GetDestinationScreen();
  const int lcd = s == SCREEN_1 ? 1 : 0;
  const WmRect r = (w->GetAuxiliaryWindowType() == WINDOW_INTERNAL_STYLE_POPUP &&
                    w->GetOverlayState() == WINDOW_STATE_OVERLAY_FG_ENABLE)
                       ? WmRect{0, 0, SysGetLcdWidth(lcd), SysGetLcdHeight(lcd)}
                       : WmRect{w->GetAbsRect().x, w->GetAbsRect().y, w->GetWindowRect().w,
                                w->GetWindowRect().h};
  _WmRefreshOverlay(w->GetMainFrameGC(), &r, TRUE);
  __WmSetOverlayGCRect(w->GetMainFrameGC(), &r);
  __WmRefreshWindowFrmbuf(hWin, TRUE);
  return TRUE;
}

BOOL __WmRefreshWindowFrmbuf(HWIN hWin, BOOL bSetChild) {
  CWmWindow* w = Entry("__WmRefreshWindowFrmbuf", hWin);
  if (w == nullptr) return FALSE;
  w->SetMainGraphicBuffer(WmGetGCFrmbuf(w->GetMainFrameGC()));
  if (bSetChild) RefreshRecursive(hWin);
  return TRUE;
}

BOOL __WmShowOverlayWindow(HWIN hWin) {
  CWmWindow* w = Entry("__WmShowOverlayWindow", hWin);
  if (w == nullptr) return FALSE;
  if (w->GetOverlayState() == WINDOW_STATE_OVERLAY_ENABLE && WmIsGCValid(w->GetOverlayGC()))
    __WmShowGC(w->GetOverlayGC());
  return TRUE;
}

BOOL __WmShowOverlayMainWindow(HWIN hWin) {
  CWmWindow* w = Entry("__WmShowOverlayMainWindow", hWin);
  if (w == nullptr) return FALSE;
  if (IsFirstLevel(hWin)) __WmShowGC(w->GetMainFrameGC());
  return TRUE;
}

BOOL _WmDestroyOverlayWindow(WmInternalStyle internalStyle, WmOverlayState overlayState,
                             HGC hMainFrmGC, HGC hOverlayGC) {
  if (internalStyle == WINDOW_INTERNAL_STYLE_MAIN || HasOverlayState(overlayState)) {
    if (internalStyle == WINDOW_INTERNAL_STYLE_PRIOR_MAIN)
      __WmStopOverlayWindowEx(internalStyle, overlayState, hMainFrmGC, hOverlayGC);
    __WmDisableOverlayWindowEx(internalStyle, overlayState, hMainFrmGC, hOverlayGC);
  }
  return TRUE;
}

BOOL _WmControlOverlayWindowRecursive(HWIN, WmEvent*, WmEventType eventType) {
  SysDebugPrintf(WM_CODE_LOG,
                 "_WmControlOverlayWindowRecursive : Don't Call this function. Deprecated (%d)\n",
                 (int)eventType);
  return TRUE;
}

BOOL __WmSetWindowOverlayScreen(HWIN hWin, WmOverlayState overlayState, WmScreen screen,
                                BOOL bSetChild) {
  CWmWindow* w = Entry("__WmSetWindowOverlayScreen", hWin);
  if (w == nullptr) return FALSE;
  if (bSetChild) return SetOverlayScreenRecursive(hWin, overlayState, screen) ? TRUE : FALSE;
  if (w->GetDestinationScreen() == screen || w->GetOverlayState() != overlayState) return TRUE;
  if (!MoveOverlay(w, screen)) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "__WmSetWindowOverlayScreen : pSelf->windowTbl[hWin]->hOverlayGC[%d] is invalid.\n",
        w->GetOverlayGC());
    return FALSE;
  }
  return TRUE;
}

BOOL _WmIsStandardExisting(WmScreen screen) {
  const HGC h = __WmGetStandardOverlay(screen);
  return WmIsGCValid(h) && _WmGetOverlayPriority(h) == WM_OVERLAY_STANDARD ? TRUE : FALSE;
}

HSurface* __WmGetMainWindowSurfaceList(HWIN hWinMain, INT32* pSurfaceCount, INT32 iScnMgrScreen) {
  CWmWindowManager* m = Mgr();
  for (HSurface& s : hMainWindowSurfaceList) s = -1;
  INT32 n = 0;
  if (Entry("__WmGetMainWindowSurfaceList", hWinMain) == nullptr) {
    if (pSurfaceCount != nullptr) *pSurfaceCount = 0;
    return hMainWindowSurfaceList;
  }
  // 1. The main window's own memory GC.
  HSurface mine = -1;
  for (HGC h = 0; h < WM_GC_COUNT_MAX && mine == -1; ++h)
    if (gpTblGC[h] != nullptr && gpTblGC[h]->bMemGC && gpTblGC[h]->hWin == hWinMain)
      mine = gpTblGC[h]->hSurface;
  if (mine != -1) hMainWindowSurfaceList[n++] = mine;
  if (mine != -1 && mine == ScnMgrGetStandardFGSurface(iScnMgrScreen)) {
    // 2. The standard surface: everything on the screen, top first.
    HSurface cur[WM_MAIN_SURFACE_LIST_MAX];
    const INT32 c = _ScnMgrGetCurrentSurfaceList(iScnMgrScreen, cur, WM_MAIN_SURFACE_LIST_MAX);
    for (INT32 i = c - 1; i >= 0 && n < WM_MAIN_SURFACE_LIST_MAX; --i)
      if (cur[i] != -1) hMainWindowSurfaceList[n++] = cur[i];
  } else {
    // 3. The shown descendants' own surfaces, in show order.
    HWIN h = m->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, hWinMain);
    while (h != -1 && n < WM_MAIN_SURFACE_LIST_MAX) {
      CWmWindow* w = m->GetWindow(h);
      if (w != nullptr && w->GetWindowVisibility() == WINDOW_STATE_SHOW) {
        for (HGC g = 0; g < WM_GC_COUNT_MAX; ++g) {
          const WmGC* gc = gpTblGC[g];
          if (gc != nullptr && gc->bMemGC && gc->hWin == h &&
              gc->colorFormat != GRP_COLOR_FORMAT_ARGB8888 && gc->createType != GRP_MEM_GC) {
            hMainWindowSurfaceList[n++] = gc->hSurface;
            break;
          }
        }
      }
      // Next in show order: first child, next sibling, or up until one has one.
      HWIN next = m->GetFirstChildHandle(WINDOWTREE_SHOW_ORDER, h);
      while (next == -1 && h != hWinMain && h != -1) {
        next = m->GetNextWindowHandle(WINDOWTREE_SHOW_ORDER, h);
        if (next == -1) {
          h = m->GetParentWindowHandle(WINDOWTREE_SHOW_ORDER, h);
          if (h == hWinMain) break;
        }
      }
      h = (h == hWinMain) ? -1 : next;
    }
    // Bottom (the lowest priority, the largest number) first.
    for (INT32 i = 0; i < n; ++i)
      for (INT32 j = i + 1; j < n; ++j)
        if (ScnMgrGetSurfacePriority(iScnMgrScreen, hMainWindowSurfaceList[j]) >
            ScnMgrGetSurfacePriority(iScnMgrScreen, hMainWindowSurfaceList[i]))
          std::swap(hMainWindowSurfaceList[i], hMainWindowSurfaceList[j]);
  }
  if (pSurfaceCount != nullptr) *pSurfaceCount = n;
  return hMainWindowSurfaceList;
}

BOOL __WmGetGCSurfaceMergedBuffer(HWIN hWin, WmScreen screen, COLOR* pMergedBuffer) {
  if (Entry("__WmGetGCSurfaceMergedBuffer", hWin) == nullptr) return FALSE;
  const INT32 scn = __WmGetScnMgrScreenMode(screen);
  INT32 count = 0;
  HSurface* list = __WmGetMainWindowSurfaceList(hWin, &count, scn);
  ScnMgrGetMergedCurrentBufferWithScreenList(scn, count, list, pMergedBuffer);
  return TRUE;
}

BOOL __WmGetGCSurfaceMergedBufferEx(HWIN hWin, WmScreen screen, INT32 rectX, INT32 rectY,
                                    INT32 rectW, INT32 rectH, COLOR* pMergedBuffer) {
  CWmWindow* pMain = Entry("__WmGetGCSurfaceMergedBufferEx", hWin);
  if (pMain == nullptr) return FALSE;
  const WmRect& wr = pMain->GetWindowRect();
  if (!ASSERT_TEXT(!(rectX < 0 || rectX >= wr.w),
                   "!( rectX < 0 || rectX >= pMain->GetWindowRect().w )") ||
      !ASSERT_TEXT(!(rectY < 0 || rectY >= wr.h),
                   "!( rectY < 0 || rectY >= pMain->GetWindowRect().h )") ||
      !ASSERT_TEXT(!(rectW < 1 || rectH < 1), "!( rectW < 1 || rectH < 1 )") ||
      !ASSERT_TEXT(!(wr.w < 1 || wr.h < 1),
                   "!( pMain->GetWindowRect().w < 1 || pMain->GetWindowRect().h < 1 )"))
    return FALSE;
  if (pMergedBuffer == nullptr) {
    SysDebugPrintf(WM_CODE_LOG, "  Memory allocation is not done\n");
    SysSetLastError(0x20026);
    return FALSE;
  }
  // The composition covers the whole screen, so the scratch image is at
  // least screen-size and rows are screen-wide.
  const int lcd = screen == SCREEN_1 ? 1 : 0;
  const INT32 sw = std::max(wr.w, (INT32)SysGetLcdWidth(lcd));
  const INT32 sh = std::max(wr.h, (INT32)SysGetLcdHeight(lcd));
  COLOR* tmp = static_cast<COLOR*>(MemAlloc((size_t)sw * sh * sizeof(COLOR)));
  if (tmp == nullptr) return FALSE;
  std::memset(tmp, 0, (size_t)sw * sh * sizeof(COLOR));
  __WmGetGCSurfaceMergedBuffer(hWin, screen, tmp);
  const INT32 w = std::min(rectW, wr.w - rectX), h = std::min(rectH, wr.h - rectY);
  const INT32 stride = SysGetLcdWidth(lcd);
  if (rectX == 0 && w == stride && rectW == w) {
    std::memcpy(pMergedBuffer, tmp + (size_t)rectY * stride, (size_t)w * h * sizeof(COLOR));
  } else {
    for (INT32 r = 0; r < h; ++r)
      std::memcpy(pMergedBuffer + (size_t)r * rectW, tmp + (size_t)(rectY + r) * stride + rectX,
                  (size_t)w * sizeof(COLOR));
  }
  MemFree(tmp);
  return TRUE;
}

BOOL WmFillWindowBorderRect(HWIN hWinOverlay) {
  CWmWindow* w = Entry("WmFillWindowBorderRect", hWinOverlay);
  if (w == nullptr) return FALSE;
  const HGC hGCMainFrmbuf = __WmCreateWindowGC(hWinOverlay, __FILE__, __LINE__);
  const HGC hGCOverlay = w->GetOverlayGC();
  if (!WmIsGCValid(hGCMainFrmbuf)) {
    _SysSaveAssertMsg("hGCMainFrmbuf=%d\n", hGCMainFrmbuf);
    REQUIRE_TEXT(false, "WmIsGCValid(hGCMainFrmbuf)");
    return FALSE;
  }
  if (!WmIsGCValid(hGCOverlay)) {
    __WmDeleteGC(hGCMainFrmbuf, FALSE, __FILE__, __LINE__);
    _SysSaveAssertMsg("hGCOverlay=%d\n", hGCOverlay);
    REQUIRE_TEXT(false, "WmIsGCValid(hGCOverlay)");
    return FALSE;
  }
  WmDrawGCSurfaceFilledBorderRect(hGCMainFrmbuf, hGCOverlay);
  __WmDeleteGC(hGCMainFrmbuf, FALSE, __FILE__, __LINE__);
  SysDebugPrintf(WM_CODE_TRACE, "WmFillWindowBorderRect : hWinOverlay[%d]  \n", hWinOverlay);
  return TRUE;
}
