// The overscroll effect (WsTension.h): the check on each touch move, the
// eased pull, the spring-back timer and the scroll-bar thumb that follows.
//
// Moving the content reuses the one picture captured before the pull: each
// frame clears the moving area to the tension colour and writes the picture
// displaced, through one scissored pixel copy of the vector interface, so
// the widget is not redrawn while it is pulled. The picture buffer holds the
// client area, so the moving area is clipped to it before anything is read.
//
// Relies on the eased steps, the scroll bar (CWsScrollControl) and its
// fade effect, the editors and dialogs (their cursor timers and focused
// items), the window core (contexts, drawing, showing, show state), the
// event manager's timers, the NV manager and the vector interface.
#include "WsTension.h"

#include <cstdio>

#include "CWsDialog.h"
#include "CWsDialogEx.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsScrollControl.h"
#include "CWsScrollEffect.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsAccelInfo.h"
#include "openvg/VG.h"

WsTensionEffectInfo gTensionEffect = {FALSE, FALSE, FALSE, FALSE,        FALSE, FALSE, FALSE, 0,
                                      0,     0,     0,     {0, 0, 0, 0}, -1,    -1,    -1};
COLOR* gTensionEffectBG = nullptr;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 WS_THEME_STYLE_COLOURED = 3;

BOOL VerifyWindow(HWIN hWin) {
  _SysSaveAssertMsg("hWin = %d\n", hWin);
  return REQUIRE_TEXT(pWindowManager->VerifyWindowInstance(hWin),
                      "pWindowManager->VerifyWindowInstance(hWin)")
             ? TRUE
             : FALSE;
}

CWsScrollControl* RegisteredScrollBar() {
  if (!gTensionEffect.bIsScrollBar) return nullptr;
  VEZU::CWmWindow* p = pWindowManager->GetWindow(gTensionEffect.hWinScroll);
  if (p == nullptr || p->GetWindowType() != WINDOW_SCROLL) return nullptr;
  return static_cast<CWsScrollControl*>(p);
}

void DeleteReleaseTimer() {
  if (gTensionEffect.hTensionReleaseTimer != -1) {
    WmCancelTimer(gTensionEffect.hTensionReleaseTimer);
    __WmDeleteTimer(gTensionEffect.hTensionReleaseTimer, __FILE__, __LINE__);
  }
  gTensionEffect.hTensionReleaseTimer = -1;
}

// Everything of one overscroll; the enable and ready flags stay.
void ClearOverscroll() {
  WsTensionEffectInfo& t = gTensionEffect;
  t.bIsTension = FALSE;
  t.bIsDownScreen = FALSE;
  t.bIsScrollBar = FALSE;
  t.bIsScreenCaptured = FALSE;
  t.bEndScrollbarExpand = FALSE;
  t.tensionStartYPos = 0;
  t.moveH = 0;
  t.scrollBarH = 0;
  t.scrollBarTensionH = 0;
  t.hWinTension = -1;
  t.hWinScroll = -1;
}

void RedrawAndShow(HWIN hWin) {
  pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hWin);
}

// The tension colour and full opacity as the context's background.
void SetTensionBackground(HGC hGC, const VEZU::CWmWindow* pWindow) {
  const COLOR c = NvGetInt(NV_SI_MY_THEME_STYLE) == WS_THEME_STYLE_COLOURED
                      ? (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_149)
                      : WsGetColor(pWindow, WS_COLOR_LIST_TENSION_AREA_BG);
  WmSetBgColor(hGC, c);
  WmSetBgOpacityLevel(hGC, 100);
}

void ClearDrawRect(HGC hGC) {
  const WmRect& r = gTensionEffect.drawRect;
  WmClearGCRectArea(hGC, r.x, r.y, r.w, r.h);
}

// A thumb change (dy, dh) of the bar, its height held to the height it had
// at registration: the excess comes off the height and, for a thumb that
// grows upwards (dy < 0), goes back onto its top.
void MoveThumb(CWsScrollControl* pBar, int dy, int dh) {
  int y = 0, h = 0;
  pBar->GetThumbPos(&y, &h);
  if (dh > 0 && h + dh > gTensionEffect.scrollBarH) {
    const int excess = h + dh - gTensionEffect.scrollBarH;
    dh -= excess;
    if (dy < 0) dy += excess;
  }
  pBar->SetThumbPos(dy, dh);
}

// Draws the bar's thumb through a vector context of the bar itself (its
// coordinates are the bar's own), then gives vector mode back to hGC.
void DrawBarThumb(CWsScrollControl* pBar, HGC hGCBack) {
  const HGC hGC = WmCreateWindowGC(pBar->GetHandle());
  if (hGC != -1) {
    WmSetGrpType(hGC, 1);
    pBar->FadeInEffect();
    WmSetGrpType(hGC, 0);
    WmDeleteGC(hGC);
  }
  if (hGCBack != -1) WmSetGrpType(hGCBack, 1);
}

// The focused item of a dialog, null for any other window.
VEZU::CWmWindow* DialogFocusItem(VEZU::CWmWindow* pWindow) {
  if (pWindow->GetWindowType() == WINDOW_DIALOG)
    return static_cast<CWsDialog*>(pWindow)->GetFocusItemWindow();
  if (pWindow->GetWindowType() == WINDOW_DIALOGEX)
    return static_cast<CWsDialogEx*>(pWindow)->GetFocusItemWindow();
  return nullptr;
}

// The content is back in place: a text cursor that stood still while the
// content was pulled blinks again (an edit area's own, or the one of the
// edit field a dialog has focused).
void RestartEditorTimers(HWIN hWin, HWIN hFocusItem) {
  CWsEditArea* pArea = CWsEditArea::FromHandle(hWin);
  if (pArea != nullptr) {
    pArea->RestartCursorTimer();
    return;
  }
  CWsEditField* pField = hFocusItem != -1 ? CWsEditField::FromHandle(hFocusItem) : nullptr;
  if (pField != nullptr) pField->RestartItemsTimer();
}

// The end of a spring-back (and of a failed one).
void EndRelease() {
  CWsScrollControl* pBar = RegisteredScrollBar();
  if (pBar != nullptr) {
    pWindowManager->SetShowState(pBar->GetHandle(), WINDOW_STATE_SHOW);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsLibTensionReleaseTimerCallback : [FALSE_CATCH] WsScrollFadeOutEffect "
                   "called.\n");
    pBar->FadeOutEffect();
  }
  DeleteReleaseTimer();
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsLibTensionReleaseTimerCallback : [FALSE_CATCH] "
                 "gTensionEffect.hTensionReleaseTimer deleted...\n");
  ClearOverscroll();
}

}  // namespace

int CWsLibTensionInit() {
  // A spring-back still pending would otherwise keep a timer nobody owns.
  DeleteReleaseTimer();
  gTensionEffect = WsTensionEffectInfo{};
  gTensionEffect.bIsTensionReady = TRUE;
  gTensionEffect.bEnableTension = TRUE;
  gTensionEffect.hWinTension = -1;
  gTensionEffect.hWinScroll = -1;
  gTensionEffect.hTensionReleaseTimer = -1;
  return TRUE;
}

int CWsLibSetTensionEffectEnable(BOOL bEnable) {
  gTensionEffect.bEnableTension = bEnable;
  return TRUE;
}

int CWsLibSetTensionReady(BOOL bReady) {
  gTensionEffect.bIsTensionReady = bReady;
  return TRUE;
}

int CWsLibSetTensionScreenCaptured(BOOL bCaptured) {
  gTensionEffect.bIsScreenCaptured = bCaptured;
  return TRUE;
}

int CWsLibGetTensionReady() {
  return gTensionEffect.bEnableTension ? gTensionEffect.bIsTensionReady : FALSE;
}
int CWsLibGetTensionEffect() { return gTensionEffect.bIsTension; }
int CWsLibGetTensionMovingState() { return gTensionEffect.bIsDownScreen; }
int CWsLibGetTensionScreenCaptured() { return gTensionEffect.bIsScreenCaptured; }

int CWsLibSetTensionScrollBar(HWIN hWin) {
  VEZU::CWmWindow* p = gTensionEffect.bEnableTension ? pWindowManager->GetWindow(hWin) : nullptr;
  if (p == nullptr) {
    gTensionEffect.bIsScrollBar = FALSE;
    gTensionEffect.hWinScroll = -1;
    gTensionEffect.scrollBarH = 0;
    return FALSE;
  }
  gTensionEffect.scrollBarH =
      p->GetWindowType() == WINDOW_SCROLL ? static_cast<CWsScrollControl*>(p)->GetThumbRect().h : 0;
  gTensionEffect.hWinScroll = hWin;
  gTensionEffect.bIsScrollBar = TRUE;
  return TRUE;
}

int CWsLibTensionReadBackground(HWIN hWin, int x, int y, int w, int h) {
  if (!gTensionEffect.bEnableTension || gTensionEffect.hTensionReleaseTimer != -1) return FALSE;
  if (!VerifyWindow(hWin)) return FALSE;
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  const WmRect client = pWindow->GetClientRect();
  // The picture holds the client area only: a larger area is cut to it.
  const int x0 = x < 0 ? 0 : x;
  const int y0 = y < 0 ? 0 : y;
  const int x1 = x + w < client.w ? x + w : client.w;
  const int y1 = y + h < client.h ? y + h : client.h;
  if (x1 <= x0 || y1 <= y0) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibTensionReadBackground : empty area (%d, %d, %d, %d)\n", x, y,
                   w, h);
    return FALSE;
  }
  if (gTensionEffect.bIsScrollBar) gTensionEffect.scrollBarTensionH = 0;
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibTensionReadBackground : GC creation failed!\n");
    return FALSE;
  }
  WmSetGrpType(hGC, 1);
  gTensionEffect.drawRect = WmRect{x0, y0, x1 - x0, y1 - y0};
  if (gTensionEffectBG != nullptr) MemFree(gTensionEffectBG);
  gTensionEffectBG =
      static_cast<COLOR*>(MemCalloc((size_t)client.w * (size_t)client.h, sizeof(COLOR)));
  BOOL bResult = FALSE;
  if (gTensionEffectBG == nullptr) {
    WsSetNoMemoryError();
  } else {
    const WmRect& r = gTensionEffect.drawRect;
    vgReadPixels(gTensionEffectBG, client.w * 2, VG_sRGB_565, 0, client.y + client.h - r.y - r.h,
                 r.w, r.h);
    gTensionEffect.bIsScreenCaptured = TRUE;
    bResult = TRUE;
  }
  WmSetGrpType(hGC, 0);
  WmDeleteGC(hGC);
  return bResult;
}

int CWsLibTensionCheckEffect(int firstDspY, int movePos, int scrollMin, int scrollMax) {
  SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionCheckEffect : [START] firstDspY(%d), movePos(%d) \n",
                 firstDspY, movePos);
  SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionCheckEffect : [START] scrollMin(%d), scrollMax(%d) \n",
                 scrollMin, scrollMax);
  WsTensionEffectInfo& t = gTensionEffect;
  if (!t.bEnableTension) {
    t.tensionStartYPos = 0;
    t.bIsTension = FALSE;
    return FALSE;
  }
  t.moveH = movePos;
  t.tensionStartYPos += movePos;
  if (t.bIsTension && scrollMax != 0) {
    if ((t.bIsDownScreen && t.tensionStartYPos >= 0) ||
        (!t.bIsDownScreen && t.tensionStartYPos <= 0)) {
      t.bIsTension = FALSE;
      t.tensionStartYPos = 0;
    }
  } else if (firstDspY == scrollMin && movePos < 0) {
    t.bIsTension = TRUE;
    t.bIsDownScreen = TRUE;
  } else if (firstDspY == scrollMax && movePos > 0) {
    t.bIsTension = TRUE;
    t.bIsDownScreen = FALSE;
  } else {
    t.bIsTension = FALSE;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsLibTensionCheckEffect : [END] gTensionEffect.bIsTension(%d), "
                 "gTensionEffect.tensionStartYPos(%d) \n",
                 t.bIsTension, t.tensionStartYPos);
  return TRUE;
}

int CWsLibTensionDrawEffectArea(HWIN hWin) {
  if (gTensionEffectBG == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibTensionDrawEffectArea : gTensionEffectBG is invalid. !!! \n");
    RedrawAndShow(hWin);
    return FALSE;
  }
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) return FALSE;
  const WmRect client = pWindow->GetClientRect();
  const WmRect& r = gTensionEffect.drawRect;
  const VGint scissor[4] = {0, client.y + client.h - r.y - r.h, r.w, r.h};
  vgSeti(VG_SCISSORING, VG_TRUE);
  vgSetiv(VG_SCISSOR_RECTS, 4, scissor);
  vgLoadIdentity();
  vgWritePixels(gTensionEffectBG, r.w * 2, VG_sRGB_565, 0,
                client.y + client.h + gTensionEffect.tensionStartYPos - r.y - r.h, r.w, r.h);
  vgSeti(VG_SCISSORING, VG_FALSE);
  return TRUE;
}

int CWsLibTensionStartEffect(HWIN hWin) {
  SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionStartEffect : Entered!!! \n");
  WsTensionEffectInfo& t = gTensionEffect;
  if (!t.bEnableTension) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsLibTensionStartEffect : gTensionEffect.bEnableTension is FALSE. Exit "
                   "proceed... \n");
    return FALSE;
  }
  if (!VerifyWindow(hWin)) return FALSE;
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  t.hWinTension = hWin;
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibTensionStartEffect : GC creation failed!\n");
    CWsLibTensionInit();
    return FALSE;
  }
  const int E = t.moveH < 0 ? -t.moveH : t.moveH;
  const BOOL bDown = t.moveH < 0;
  const int H = pWindow->GetWindowRect().h;
  const int frames = E < H / 16 ? 1 : (E < H / 16 + H / 8 ? 2 : 3);
  // The check applied the whole move; the effect replays it eased.
  t.tensionStartYPos -= t.moveH;
  CWsLibInitAccelInfo(E, frames, 0);
  WmSetGrpType(hGC, 1);
  SetTensionBackground(hGC, pWindow);
  const int limit = t.drawRect.h / 4;
  int g = 0;
  BOOL bLast = FALSE;
  while (!bLast && CWsLibCalcEffectGap(E, frames, &g)) {
    ClearDrawRect(hGC);
    t.tensionStartYPos += bDown ? -g : g;
    if (t.tensionStartYPos > limit) {
      g -= t.tensionStartYPos - limit;
      t.tensionStartYPos = limit;
      bLast = TRUE;
    } else if (t.tensionStartYPos < -limit) {
      g -= -limit - t.tensionStartYPos;
      t.tensionStartYPos = -limit;
      bLast = TRUE;
    }
    CWsLibTensionDrawEffectArea(hWin);
    if (t.bIsScrollBar) {
      CWsLibTensionDrawScrollBarDuringTensionEffect(g, bDown);
      WmSetGrpType(hGC, 1);
    }
    WmShowGC(hGC);
    SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionStartEffect : ShowGC \n");
  }
  WmSetGrpType(hGC, 0);
  WmDeleteGC(hGC);
  return TRUE;
}

int CWsLibTensionDrawScrollBarDuringTensionEffect(int gap, BOOL bDown) {
  CWsScrollControl* pBar = RegisteredScrollBar();
  if (pBar == nullptr) return FALSE;
  WsTensionEffectInfo& t = gTensionEffect;
  const int a = gap < 0 ? -gap : gap;
  if (t.bIsDownScreen) {
    if (bDown) {
      pBar->SetThumbPos(0, -a);
      t.bEndScrollbarExpand = FALSE;
      t.scrollBarTensionH = 0;
    } else {
      MoveThumb(pBar, 0, gap);
      t.scrollBarTensionH += gap;
    }
  } else {
    if (bDown) {
      MoveThumb(pBar, -gap, gap);
      t.scrollBarTensionH += gap;
    } else {
      pBar->SetThumbPos(a, -a);
      t.bEndScrollbarExpand = FALSE;
      t.scrollBarTensionH = 0;
    }
  }
  DrawBarThumb(pBar, -1);
  return TRUE;
}

int CWsLibTensionReleaseEffect(HWIN hWin) {
  WsTensionEffectInfo& t = gTensionEffect;
  if (hWin == -1 || hWin != t.hWinTension) {
    CWsLibTensionInit();
    return FALSE;
  }
  DeleteReleaseTimer();
  char name[48];
  std::snprintf(name, sizeof name, "ScrollTensionRelease_Timer_%d", hWin);
  const HTimer hTimer = __WmCreateTimer(name, __FILE__, __LINE__);
  if (hTimer == INVALID_HOBJ) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibTensionReleaseEffect : Tension Release timer failed to create !!! \n");
    return FALSE;
  }
  t.hTensionReleaseTimer = hTimer;
  if (!WmStartTimer(hTimer, WS_TENSION_RELEASE_PERIOD_MS, CWsLibTensionReleaseTimerCallback,
                    (ULONG)hWin)) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibTensionReleaseEffect : timer failed to start !!! \n");
    DeleteReleaseTimer();
    RedrawAndShow(hWin);
    CWsScrollControl* pBar = RegisteredScrollBar();
    if (pBar != nullptr) {
      pWindowManager->SetShowState(pBar->GetHandle(), WINDOW_STATE_SHOW);
      pBar->FadeOutEffect();
    }
    CWsLibTensionInit();
    return FALSE;
  }
  t.scrollBarTensionH = 0;
  return TRUE;
}

void CWsLibTensionReleaseTimerCallback(HTimer hTimer, ULONG param) {
  (void)hTimer;
  const HWIN hWin = (HWIN)param;
  WsTensionEffectInfo& t = gTensionEffect;
  SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionReleaseTimerCallback : called \n");
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibTensionReleaseTimerCallback : hWin is not valid(%0x08x)!\n",
                   (unsigned)hWin);
    DeleteReleaseTimer();
    CWsLibTensionInit();
    return;
  }
  if (t.hTensionReleaseTimer == -1 || !pWindowManager->IsVisibleWindow(hWin)) {
    SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionReleaseTimerCallback : hWin is not visible!\n");
    EndRelease();
    return;
  }
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibTensionReleaseTimerCallback : GC creation failed!\n");
    RedrawAndShow(hWin);
    EndRelease();
    return;
  }
  const VEZU::CWmWindow* pFocusItem = DialogFocusItem(pWindow);
  const HWIN hFocusItem = pFocusItem != nullptr && pFocusItem->GetWindowType() == WINDOW_EDITFIELD
                              ? pFocusItem->GetHandle()
                              : -1;
  const int old = t.tensionStartYPos;
  t.tensionStartYPos = old / 2;
  const int g = old - t.tensionStartYPos;
  t.scrollBarTensionH += g < 0 ? -g : g;
  WmSetGrpType(hGC, 1);
  SetTensionBackground(hGC, pWindow);
  ClearDrawRect(hGC);
  CWsLibTensionDrawEffectArea(hWin);
  CWsScrollControl* pBar = RegisteredScrollBar();
  if (pBar != nullptr && t.tensionStartYPos != 0) {
    SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionReleaseTimerCallback : posMax =%d\n",
                   t.tensionStartYPos);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsLibTensionReleaseTimerCallback : gTensionEffect.scrollBarH=%d\n",
                   t.scrollBarH);
    if (t.tensionStartYPos < 0)
      MoveThumb(pBar, 0, -g);
    else
      MoveThumb(pBar, -g, g);
  }
  if (pBar != nullptr) DrawBarThumb(pBar, hGC);
  SysDebugPrintf(WS_CODE_INFO, "CWsLibTensionReleaseTimerCallback :  i'll ShowGC \n");
  WmShowGC(hGC);
  WmSetGrpType(hGC, 0);
  WmDeleteGC(hGC);

  if (t.tensionStartYPos != 0) {
    if (WmStartTimer(t.hTensionReleaseTimer, WS_TENSION_RELEASE_PERIOD_MS,
                     CWsLibTensionReleaseTimerCallback, param))
      return;
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsLibTensionReleaseTimerCallback: Tension Release timer failed to start !!! "
                   "\n");
    RedrawAndShow(hWin);
    EndRelease();
    return;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsLibTensionReleaseTimerCallback : gTensionEffect.tensionStartYPos(%d) \n",
                 t.tensionStartYPos);
  RestartEditorTimers(hWin, hFocusItem);
  EndRelease();
}

int CWsLibTensionDeleteTimer() {
  DeleteReleaseTimer();
  gTensionEffect.scrollBarTensionH = 0;
  return TRUE;
}

int _CWsLibTensionAllocatedMemoryFree(const char* szfilename, int nLine) {
  SysDebugPrintf(WS_CODE_INFO, "_CWsLibTensionAllocatedMemoryFree : %s(%d)\n",
                 szfilename != nullptr ? szfilename : "", nLine);
  if (gTensionEffect.hTensionReleaseTimer != -1) return FALSE;
  if (gTensionEffectBG != nullptr) MemFree(gTensionEffectBG);
  gTensionEffectBG = nullptr;
  gTensionEffect.bIsScreenCaptured = FALSE;
  gTensionEffect.bIsTensionReady = TRUE;
  return TRUE;
}
