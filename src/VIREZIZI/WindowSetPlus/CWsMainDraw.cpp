// The main window's event handlers and its destruction (CWsMain.h):
// drawing (coming to the top, telling the main window shown before it that
// it is hidden, the theme background), show, expose, hide and notify, the
// gray-fade helpers, and what the going of a main window undoes (frame
// buffer, application-manager entries, the root it leaves empty and the
// expose of the main window then on top).
//
// Relies on the window core and its graphics-context interface, the
// priority-popup table, the rotation logic, the style sets, the screen
// effects, the application manager and the media engine (its overlay).
#include <algorithm>
#include <cstring>

#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsMainTitle.h"
#include "CWsPriorPopup.h"
#include "CWsRotate.h"
#include "CWsWinSet.h"
#include "CWsWinSetEffect.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "WsProfile.h"
#include "appmgr/AppMgr.h"
#include "paged/WmePlayer.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

BOOL HasDamBg(const CWsMain* p) {
  return p != nullptr && (p->GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0;
}

// The display engine shows its picture behind a main window with
// MAIN_STYLE_DAM_BG: its overlay is registered, then that window hears
// that it starts.
void StartDam(CWsMain* pMain, HWIN hFrom) {
  if (!HasDamBg(pMain)) return;
  WmeRegisterOverlay();
  pWindowManager->NotifyWindow(pMain->GetHandle(), hFrom, MAIN_NOTIFY_START_DAM, 0, 0, nullptr);
}
}  // namespace

// ---- Draw --------------------------------------------------------------------------------------

BOOL CWsMain::Draw(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  const WmScreen screen = GetDestinationScreen();
  const HWIN hTopBefore = pWindowManager->GetTopVisibleMainWindow(screen, TRUE);

  if (IsPriorPopupMain()) {
    pWindowManager->MoveWindowToTop(hWin, WINDOWTREE_CREATE_ORDER);
    pWindowManager->MoveWindowToTop(hWin, WINDOWTREE_SHOW_ORDER);
    const HWIN hTop = pWindowManager->GetTopVisibleMainWindow(screen, TRUE);
    if (hTop != hTopBefore || !GetFirstDrawn()) {
      if (GetWindowVisibility() == WINDOW_STATE_SHOW)
        SendHideEvent(hWin);
      else
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsMain::draw() : the main[%d] which has been drawn is not visible : do "
                       "not send hide event to next main \n",
                       hWin);
    }
    StartDam(GetNextRootTopmostMainWindowByZOrder(screen), hWin);
    // The priority main window paints nothing: each of its popups puts its
    // own area on the screen. Drawn, it counts as shown, or the show of a
    // popup over it would be discarded while waiting for a show of the
    // main window that never comes.
    SetShowComplete(TRUE);
    const HGC hFrame = GetMainFrameGC();
    if (hFrame != -1 && WmVerifyGC(hFrame)) {
      WmSetBgColor(hFrame, WS_PRIOR_MAIN_KEY_COLOR);
      WmClearGC(hFrame);
    }
    return TRUE;
  }

  SysDebugPrintf(WS_CODE_INFO, "__WsMainDrawProc \n");
  const BOOL bEndLongKey = pWindowManager->GetEndLongPressedEvent();
  if (bEndLongKey)
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMain::draw(): END LONG KEY is PRESSED, Hence Prior can be moved \n");
  pWindowManager->MoveWindowToTop(hWin, WINDOWTREE_CREATE_ORDER);
  pWindowManager->MoveWindowToTop(hWin, WINDOWTREE_SHOW_ORDER);

  // Priority popups stay above every ordinary main window.
  const HWIN hPrior = CWsPriorPopup::GetPriorPopupMain(screen);
  if (hPrior != -1 && pWindowManager->IsWindowValid(hPrior) &&
      CWsPriorPopup::GetPriorPopupCount(screen) >= 1 && !bEndLongKey &&
      pWindowManager->GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hPrior) != -1) {
    pWindowManager->MoveWindowToTop(hPrior, WINDOWTREE_CREATE_ORDER);
    pWindowManager->MoveWindowToTop(hPrior, WINDOWTREE_SHOW_ORDER);
    CWsMain* pNext = GetTopmostVisibleMainWindowByZOrder(screen);
    if (HasDamBg(pNext)) {
      SysDebugPrintf(WS_CODE_INFO, "CWsMain::draw() : notify1 to start dam. hWinNextMain[%d]\n",
                     pNext->GetHandle());
      StartDam(pNext, hWin);
    }
  }

  const HWIN hTop = pWindowManager->GetTopVisibleMainWindow(screen, TRUE);
  if (hTop == -1) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsMainDrawProc: fail to get the top-most Main Window by Z-order\n");
    return FALSE;
  }
  if (hTop != hTopBefore || !GetFirstDrawn()) SendHideEvent(hWin);

  SetTransparentMode();
  const HGC hGC = __WmCreateWindowGC(hWin, __FILE__, __LINE__);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "__WsMainDrawProc: Can't create GC.\n");
    return FALSE;
  }
  const HWIN hFocus = GetCurrentFocusedWindow();
  const VEZU::THandleList& focusList = pWindowManager->GetFocusList();
  const HWIN hNowFocused = focusList.empty() ? -1 : focusList.front();
  if (hFocus != -1 && hFocus != hNowFocused) {
    if (pWindowManager->IsWindowValid(hFocus)) {
      SysDebugPrintf(WS_CODE_INFO, "__WsMainDrawProc: Try to set focus to %d\n", hFocus);
      pWindowManager->_SetFocusWindow(hFocus, __FILE__, __LINE__);
    } else {
      SysDebugPrintf(WS_CODE_INFO, "__WsMainDrawProc: focused window is lost..!\n");
    }
  }
  BOOL bThemeDrawn = FALSE;
  if (m_bWindowClearGC) {
    WmSetBgColor(hGC, GetBgColor());
    WmClearGC(hGC);
    bThemeDrawn = DrawThemeBackground(hGC);
  }
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);

  const HGC hClient = __WmCreateClientGC(hWin, __FILE__, __LINE__);
  if (hClient == -1) {
    SysDebugPrintf(WS_CODE_ERR, "__WsMainDrawProc: Can't create GC.\n");
    return FALSE;
  }
  if ((GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0) WmSetBgOpacityLevel(hClient, 100);
  if (m_bWindowClearGC && !bThemeDrawn) {
    WmSetBgColor(hClient, GetBgColor());
    WmClearGC(hClient);
  }
  __WmDeleteGC(hClient, FALSE, __FILE__, __LINE__);
  return TRUE;
}

// A window asking for a bitmap background (MAIN_STYLE_BITMAP) with its
// theme background on shows the current style set's background picture
// (plain colour, recoloured pattern or image, as the set was made) over
// the whole window; the display engine's picture (MAIN_STYLE_DAM_BG)
// takes precedence. TRUE when the picture was drawn.
BOOL CWsMain::DrawThemeBackground(HGC hGC) {
  const INT32 style = GetWindowStyle();
  if (!m_bSetThemeBg || (style & MAIN_STYLE_BITMAP) == 0 || (style & MAIN_STYLE_DAM_BG) != 0)
    return FALSE;
  const StyleSetManager* pManager = CWsStyleSet::GetManager();
  const CWsStyleSet* pSet = pManager != nullptr ? pManager->pCurrentStyleSet : nullptr;
  const WmBitmap* pPicture = pSet != nullptr ? pSet->GetBackgroundImage() : nullptr;
  if (pPicture == nullptr) return FALSE;
  return WmDrawBitmap(hGC, 0, 0, pPicture);
}

// ---- Hide event
// ----------------------------------------------------------------------------------

BOOL CWsMain::SendHideEvent(HWIN hWinMainFrom) {
  const HWIN hLast = pWindowManager->GetLastShownMainWindow();
  if (hLast == -1 || hLast == GetHandle()) return FALSE;
  VEZU::CWmWindow* pLast = pWindowManager->GetWindow(hLast);
  if (pLast == nullptr || pLast->GetAlreadyDestroyed()) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsMainDrawProc : __WsMainSendHideEvent : Main Window (%d) is Already "
                   "Destroyed. Ignore EV_HIDE event. \n",
                   hLast);
    return FALSE;
  }
  const HWIN hPriorRoot0 = pWindowManager->GetPriorRootWindow(SCREEN_0);
  if (hPriorRoot0 != -1 &&
      pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hLast) == hPriorRoot0 &&
      (pWindowManager->IsPriorMain(hLast) ||
       (!IsPriorPopupMain() && hLast == pWindowManager->GetTopVisibleMainWindow(SCREEN_0, TRUE)))) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsMainDrawProc : __WsMainSendHideEvent : Main Window (%d) on PriorRoot. "
                   "Ignore EV_HIDE event. \n",
                   hLast);
    return FALSE;
  }
  const UINT16 kind = IsPriorPopupMain() ? MAIN_HIDE_BY_PRIOR_MAIN : MAIN_HIDE_BY_MAIN;
  pWindowManager->NotifyWindow(hLast, hWinMainFrom, MAIN_NOTIFY_HIDE, kind, 0, nullptr);
  VEZU::CWmWindow* pStill = pWindowManager->GetWindow(hLast);
  if (pStill == nullptr) return TRUE;
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.hide.type = EV_HIDE;
  e.hide.hDestEventHandler = pStill->GetEventHandler();
  e.hide.hDestWindow = hLast;
  e.hide.hSrcWindow = hWinMainFrom;
  e.hide.eType = kind;
  WmProcessEvent(&e);
  return TRUE;
}

// ---- Show, expose, hide, notify -----------------------------------------------------------------

BOOL CWsMain::Show(WmState*, const WmEvent&) {
  m_bNeedShowSoftKey = FALSE;
  const WmScreen screen = GetDestinationScreen();
  if (GetTopmostVisibleMainWindowByZOrder(screen) == this && CWsRotate::GetRotateState())
    CWsRotate::SetRotateState(FALSE);
  if (!IsPriorPopupMain()) CWsLibRemoveScreenEffect();
  CWsLibSetChangeDirectionFlag(CWsLibIsScreenHorizontal(screen));
  if (!GetFirstDrawn() && m_pIndicator != nullptr) DrawIndicator();
  return TRUE;
}

BOOL CWsMain::Expose(WmState*, const WmEvent&) {
  SysDebugPrintf(WS_CODE_INFO, "__WsMainExposeProc\n");
  const WmScreen screen = GetDestinationScreen();
  const HWIN hWin = GetHandle();
  CWsRotate::ValidateDisplayDirection(screen, TRUE);
  if (GetTopmostMainWindowByZOrder(screen, TRUE) == this) CWsRotate::SetRotateState(FALSE);
  if (IsPriorPopupMain() && pWindowManager->IsWindowValid(hWin)) {
    CWsMain* pBelow = GetTopmostVisibleMainWindowByZOrder(screen);
    if (pBelow != nullptr)
      pWindowManager->_DrawWindow(pBelow->GetHandle(), TRUE, __FILE__, __LINE__);
    if (pWindowManager->IsWindowValid(hWin)) {
      pWindowManager->_DrawWindow(hWin, TRUE, __FILE__, __LINE__);
      pWindowManager->ShowWindow(hWin);
    }
  }
  return TRUE;
}

BOOL CWsMain::Hide(WmState*, const WmEvent& event) {
  SysDebugPrintf(WS_CODE_INFO, "__WsMainHideProc\n");
  if (event.hide.eType == MAIN_HIDE_BY_MAIN) pWindowManager->SetShowCompleteAll(GetHandle(), 0);
  if (CWsRotate::GetPopupRotateState()) return TRUE;
  CWsRotate::ValidateDisplayDirection(GetDestinationScreen(), TRUE);
  const HEventHandler hOwn = VEZU::CWmWindow::GetEventHandler();
  const HWIN hSrc = event.hide.hSrcWindow;
  if (!AmIsTaskImageCapture() || !AmGetMainAppUIDispState(hOwn) ||
      !pWindowManager->IsWindowValid(hSrc) ||
      pWindowManager->GetRootWindowHandle(hSrc) == pWindowManager->GetRootWindowHandle(GetHandle()))
    return TRUE;
  return TakeTaskSnapshot(hOwn);
}

// The application manager's task list keeps a picture of the screen this
// window leaves: the merged screen (of the master main window when there
// is one), or this window's frame buffer when merging fails. The bitmap
// belongs to the application manager once handed over.
BOOL CWsMain::TakeTaskSnapshot(HEventHandler hOwn) {
  const int w = GetWindowRect().w;
  const int h = GetWindowRect().h;
  if (w <= 0 || h <= 0) return FALSE;
  const size_t bytes = (size_t)w * (size_t)h * sizeof(COLOR);
  COLOR* pBuffer = (COLOR*)MemAllocTraceEx(HEAP_APP, bytes, __FILE__, __LINE__);
  if (pBuffer == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsMainHideProc: Allocation memory is failed to get last screen\n");
    return FALSE;
  }
  const HWIN hMerged = m_hMasterMain != -1 ? m_hMasterMain : GetHandle();
  if (!__WmGetGCSurfaceMergedBuffer(hMerged, GetDestinationScreen(), pBuffer)) {
    const COLOR* pFrame = GetMainGraphicBuffer();
    if (pFrame == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "__WsMainHideProc:There are not frame buffer!!!\n");
      MemFree(pBuffer);
      return FALSE;
    }
    memcpy(pBuffer, pFrame, bytes);
  }
  WmBitmap shot;
  memset(&shot, 0, sizeof(shot));
  shot.rectW = w;
  shot.rectH = h;
  shot.bitsPerPixel = 16;
  shot.compressType = COMPRESS_NONE;
  shot.pBits = pBuffer;
  WmBitmap* pCopy = CWsStyleSet::CopyBitmap(&shot, __FILE__, __LINE__);
  MemFree(pBuffer);
  if (pCopy == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsMainHideProc: Allocation memory is failed to get last screen\n");
    return FALSE;
  }
  AmSetTaskBitmapRelease([](void* p) { CWsStyleSet::FreeBitmap(static_cast<WmBitmap*>(p)); });
  return AmSetMainAppTaskBitmap(hOwn, pCopy, 1);
}

BOOL CWsMain::Notify(WmState*, const WmEvent& event) {
  if (pWindowManager->IsTouchScreen() && CWsRotate::GetRotateState()) {
    const CWsMain* pTop = GetTopmostMainWindowByZOrder(GetDestinationScreen(), TRUE);
    if (pTop != nullptr && pTop->GetHandle() == event.notify.hDestWindow)
      CWsRotate::SetRotateState(FALSE);
  }
  return TRUE;
}

// ---- Destruction
// -----------------------------------------------------------------------------------

BOOL CWsMain::Destroy(WmState*, const WmEvent&) {
  DestroyPlan& plan = m_destroyPlan;
  plan =
      DestroyPlan{TRUE, GetDestinationScreen(), -1, FALSE, IsPriorPopupMain(), AM_EH_NONE, FALSE};
  const HWIN hWin = GetHandle();
  const HWIN hRoot = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  // The frame buffer goes while the window is still known to the core.
  if (m_bOwnsFrameBuffer && _WmGrpFreeFrmbuf(hWin)) m_bOwnsFrameBuffer = FALSE;
  if (!IsPriorPopupMain() && AmGetMainAppEHFromRoot(hRoot) != AM_EH_NONE) {
    plan.hApp = AmGetAppEH(hWin);
    if (plan.hApp != AM_EH_NONE) {
      plan.bLastOfApp = AmIsLastMainOnApp(plan.hApp, hWin);
      AmRemoveMainWindowInfoFromAppList(plan.hApp, hWin);
    }
  }
  // The root goes with its only main window (never the library's default
  // root); the main window then on top is exposed when this root was the
  // screen's current one, or the one right after the priority root.
  const BOOL bOnlyChild =
      pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hRoot) == hWin &&
      pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin) == -1;
  if (bOnlyChild && pWindowManager->IsRootWindow(hRoot) && hRoot != hDefaultMain) {
    const HWIN hCurrent = pWindowManager->GetCurrentRootWindow(plan.screen);
    const HWIN hPriorRoot = pWindowManager->GetPriorRootWindow(plan.screen);
    if (hRoot == hCurrent)
      plan.bExposeDue = m_bSendExposeEvent;
    else
      plan.bExposeDue = hPriorRoot != -1 && pWindowManager->GetNextWindowHandle(
                                                WINDOWTREE_CREATE_ORDER, hPriorRoot) == hRoot;
    plan.hRoot = hRoot;
  }
  return TRUE;
}

CWsMain::~CWsMain() {
  const HWIN hWin = GetHandle();
  const WmScreen screen = GetDestinationScreen();
  if ((GetWindowStyle() & MAIN_STYLE_SOFTKEY_VERTICAL) != 0) {
    pWindowManager->SetVerticalScreenForHorizontalApp();
    WsResetWindowNV();
  }
  if (m_hMasterMain != -1) {
    // The master's buffer and frame GC stay the master's.
    SetMainGraphicBuffer(nullptr);
    SetMainFrameGC(-1);
  }
  m_popupCount = 0;
  delete static_cast<CWsStyleSet*>(m_pCloneStyleSet);
  m_pCloneStyleSet = nullptr;
  if (IsPriorPopupMain()) {
    SetBmWindowBg(nullptr);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMain::~CWsMain: change the show flag of the next root top most window\n");
  }

  const DestroyPlan plan = m_destroyPlan;
  if (plan.bSettled && plan.hRoot != -1 && pWindowManager->IsRootWindow(plan.hRoot) &&
      pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, plan.hRoot) == -1)
    pWindowManager->DestroyRootWindow(plan.hRoot);

  CWsRotate::ValidateDisplayDirection(screen, TRUE);

  CWsMain* pTop = GetTopmostMainWindowByZOrder(screen, TRUE);
  if (plan.bExposeDue && pTop != nullptr && pWindowManager->GetSendExposeEvent() == -1) {
    const HWIN hDest = pTop->GetHandle();
    SysDebugPrintf(WS_CODE_INFO, "CWsMain::~CWsMain: hWinDest [%d] _WmGetSendExposeEvent[%d] \n",
                   hDest, pWindowManager->GetSendExposeEvent());
    WmEvent e;
    memset(&e, 0, sizeof(e));
    e.expose.type = EV_EXPOSE;
    e.expose.id = MAIN_EXPOSE_EVENT_ID;
    e.expose.hDestEventHandler = pTop->VEZU::CWmWindow::GetEventHandler();
    e.expose.hDestWindow = hDest;
    e.expose.hSrcWindow = -1;
    e.expose.eType = 1;
    e.expose.param2 = plan.bWasPriorMain ? 1 : 0;
    WmSendEvent(&e);
    SysDebugPrintf(WS_CODE_INFO, "CWsMain::~CWsMain: send expose event. root window deleted.\n");
  } else {
    SysDebugPrintf(WS_CODE_INFO, "CWsMain::~CWsMain: hWin main[%d] doesn't send expose event \n",
                   hWin);
  }
  if (plan.bLastOfApp) AmRemoveAppFromAppList(plan.hApp);
  if (plan.bWasPriorMain && HasDamBg(pTop)) {
    pWindowManager->_DrawWindow(pTop->GetHandle(), TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(pTop->GetHandle());
  }
  delete m_pUserEventListeners;
  m_pUserEventListeners = nullptr;
  SysDebugPrintf(WS_CODE_INFO, "CWsMain::~CWsMain : destroys (%d) main window\n", hWin);
}

// ---- Gray fade
// -------------------------------------------------------------------------------------

void CWsMain::FadeOut(COLOR* buffer, int x, int y, int w, int h, int bufferWidth) {
  if (buffer == nullptr) return;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) {
      COLOR& p = buffer[row * bufferWidth + col];
      p = (COLOR)((p >> 1) & 0x7BCF);
    }
}

void CWsMain::CheckPattenFillRect(COLOR* buffer, COLOR color, int x, int y, int w, int h,
                                  int bufferWidth) {
  if (buffer == nullptr) return;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (((row ^ col) & 1) != 0) buffer[row * bufferWidth + col] = color;
}

int CWsMain::PopupGetGrayRectY(INT32 style) {
  if (pWindowManager->IsTouchScreen()) return 0;
  auto shape = [](INT32 id) { return CWsShapeConfig::GetGlobalShape(id); };
  if ((style & MAIN_STYLE_TITLE) != 0) return shape(WS_SHAPE_MAIN_TITLE_HEIGHT);
  if ((style & MAIN_STYLE_MASK_INDICATOR) != 0) {
    int h = shape(WS_SHAPE_MAIN_INDICATOR_HEIGHT);
    if ((style & MAIN_STYLE_IDLE) != 0) {
      const INT32 clock = NvGetInt(NV_SI_IDLE_SETTING_TYPE);  // the idle clock's kind
      if (clock != 7 && clock != 9) h += shape(WS_SHAPE_MAIN_IDLE_TIME_HIEGHT);
    }
    return h;
  }
  if ((style & (MAIN_STYLE_MENU_TITLE | MAIN_STYLE_SPIN_TITLE | MAIN_STYLE_SIMPLE_TITLE)) != 0)
    return shape(WS_SHAPE_MAIN_MENU_TITLE_HEIGHT);
  if ((style & MAIN_STYLE_SMALL_TITLE) != 0)
    return shape(WS_SHAPE_MAIN_SMALL_TITLE_HEIGHT) + shape(WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT);
  return 0;
}

void CWsMain::DefaultFadeEffect(WmScreen screen, COLOR* buffer, INT32 x, INT32 y, INT32 w, INT32 h,
                                INT32 bufferW, INT32 bufferH, INT32 hWin, void* pParam) {
  if (buffer == nullptr || pParam == nullptr || bufferW <= 0 || bufferH <= 0) return;
  const COLOR color = *static_cast<const COLOR*>(pParam);
  // Only the part of the rectangle inside the buffer is touched.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, bufferW);
  const int y1 = std::min(y + h, bufferH);
  if (x0 >= x1 || y0 >= y1) return;

  // A priority main grays what lies under it: the strip is the one of
  // the ordinary main window shown below.
  const CWsMain* pMain = GetMainWindow((HWIN)hWin);
  if (pMain != nullptr && pMain->IsPriorPopupMain())
    pMain = GetTopmostVisibleMainWindowByZOrder(screen);
  const INT32 style = pMain != nullptr ? pMain->GetWindowStyle() : MAIN_STYLE_NORMAL;
  const int strip = PopupGetGrayRectY(style);
  const int columnX =
      bufferW - CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);

  const VEZU::THandleList& focusList = pWindowManager->GetFocusList();
  const HWIN hFocus = focusList.empty() ? -1 : focusList.front();
  VEZU::CWmWindow* pFocus =
      pWindowManager->IsWindowValid(hFocus) ? pWindowManager->GetWindow(hFocus) : nullptr;
  const BOOL bMenuInLandscape = pFocus != nullptr && pFocus->GetWindowType() == WINDOW_MENUBOX &&
                                CWsLibIsScreenHorizontal(screen);
  const BOOL bKeepColumn = bMenuInLandscape && (style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0;

  const int top = std::max(y0, strip);
  const int right = bKeepColumn ? std::min(x1, columnX) : x1;
  if (top < y1 && right > x0)
    CheckPattenFillRect(buffer, color, x0, top, right - x0, y1 - top, bufferW);
  // The right-hand column is grayed up into the strip as well.
  const int left = std::max(x0, columnX);
  const int bottom = std::min(y1, strip);
  if (!bMenuInLandscape && left < x1 && y0 < bottom)
    CheckPattenFillRect(buffer, color, left, y0, x1 - left, bottom - y0, bufferW);
}

// ---- Non-touch area
// --------------------------------------------------------------------------------

BOOL CWsMain::ClearNonTouchArea() {
  const int stripH = WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE);
  if (stripH <= 0) {
    SysDebugPrintf(WS_CODE_INFO, "clearNonTouchArea: there is no Non-Touch area.\n");
    return FALSE;
  }
  const WmRect r = GetWindowRect();
  const int y = r.h - WsGetShape(this, WS_SHAPE_MAIN_SOFTKEY_HEIGHT) - stripH;
  const HGC hGC = __WmCreateWindowSubGC(GetHandle(), 0, y, r.w, stripH, __FILE__, __LINE__);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "clearNonTouchArea: Can't create GC.\n");
    return FALSE;
  }
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_MAIN_BITMAP_FILE, path);
  WmBitmap* pStrip =
      path[0] != '\0' ? _RsrcLoadWindowBitmap(path, WS_MAIN_NON_TOUCH_AREA_BITMAP) : nullptr;
  if (pStrip != nullptr) {
    WmDrawBitmap(hGC, 0, 0, pStrip);
    RsrcFreeBitmap(pStrip);
  } else {
    // Without the picture: the background colour with a line two rows
    // above the strip's bottom and a dark last row.
    WmDrawFilledRect(hGC, CWsLibGetSysColor(66), 0, 0, r.w, stripH);
    WmSetFgColor(hGC, CWsLibGetSysColor(33));
    WmDrawLine(hGC, 0, stripH - 3, r.w - 1, stripH - 3);
    WmSetFgColor(hGC, CWsLibGetSysColor(0));
    WmDrawLine(hGC, 0, stripH - 1, r.w - 1, stripH - 1);
  }
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  return TRUE;
}
