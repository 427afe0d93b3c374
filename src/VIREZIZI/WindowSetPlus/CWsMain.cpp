// The main window (CWsMain.h): creation under a root, the style filter,
// the client rectangle per style, the furniture's life, the settings, the
// popup list and the display-direction wishes.
//
// Relies on the widget conventions, the window core, the graphics-context
// interface (frame buffers), the priority-popup table, the rotation logic
// and the application manager.
#include "CWsMain.h"

#include <cstring>

#include "BootMgr.h"
#include "CWsIndicator.h"
#include "CWsMainSoftkey.h"
#include "CWsMainTitle.h"
#include "CWsMenuBox.h"
#include "CWsPopup.h"
#include "CWsPriorPopup.h"
#include "CWsRotate.h"
#include "CWsWinSet.h"
#include "EventMgr.h"
#include "RsrcForm.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "appmgr/AppMgr.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

int ShapeOf(const VEZU::CWmWindow* w, INT32 id) { return WsGetShape(w, id); }
}  // namespace

// ---- Creation ----------------------------------------------------------------------------

CWsMain::CWsMain(INT32 windowType, WmScreen screen, HWIN hRoot, INT32 style, const WmRect& rect,
                 WsListenerVector* pWinListeners, HWIN hMasterMain)
    : VEZU::CWmWindow(windowType, screen, hRoot, "UNKNOWN"),
      m_pUserEventListeners(nullptr),
      m_hMasterMain(-1),
      m_bSendExposeEvent(TRUE),
      m_bHideNonTouchArea(FALSE),
      m_userVariable(0),
      m_bWindowClearGC(TRUE),
      m_bSetThemeBg(TRUE),
      m_pMainTitle(nullptr),
      m_currentStep(0),
      m_pIndicator(nullptr),
      m_pMainSoftkey(nullptr),
      m_bNeedShowSoftKey(FALSE),
      m_popups{},
      m_popupCount(0),
      m_pCloneStyleSet(nullptr),
      m_refCountPopup(0),
      m_hWinTopmostPopup(-1),
      m_iDisplayDirection(MAIN_DISPLAY_DIRECTION_NONE),
      m_initialDisplayDirection(MAIN_DISPLAY_DIRECTION_NONE),
      m_iLastShownDisplayDirection(MAIN_DISPLAY_DIRECTION_NONE),
      m_bRotateLock(FALSE),
      m_bBlockGSensor(FALSE),
      m_bAutoDrawShow(TRUE),
      m_bOwnsFrameBuffer(FALSE) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsMain");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
  if (!Initialize(pWinListeners, hMasterMain) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsMain* CWsMain::CreateUnder(HWIN hRoot, WmScreen screen, INT32 style, const WmRect& rect,
                              WsListenerVector* pWinListeners, HWIN hMasterMain) {
  if (!WsCheckCreateRect(rect.w, rect.h)) return nullptr;
  CWsMain* p = new CWsMain(WINDOW_MAIN, screen, hRoot, style, rect, pWinListeners, hMasterMain);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != E_SUCCESS || !WsAttachListeners(p, {p}, nullptr)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  if ((p->GetWindowStyle() & MAIN_STYLE_DISPLAY_DIRECTION) == 0) {
    SysDebugPrintf(WS_CODE_INFO,
                   "__WsMainConstructor: The main style isn't MAIN_STYLE_DISPLAY_DIRECTION.So "
                   "rotate the vertical direction\n");
    p->DisableDisplayDirection();
  }
  if (pWinListeners != nullptr && !pWinListeners->empty() &&
      !WsAttachListeners(p, {}, pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  WsDeliverCreateEvent(p);
  return p;
}

CWsMain* CWsMain::Create(HWIN hRoot, WmScreen screen, INT32 style, int x, int y, int w, int h,
                         WsListenerVector* pWinListeners, HWIN hMasterMain) {
  return CreateUnder(hRoot, screen, style, WmRect{x, y, w, h}, pWinListeners, hMasterMain);
}

namespace {
HWIN PriorRootOf(WmScreen screen) {
  HWIN hRoot = pWindowManager->GetPriorRootWindow(screen);
  if (hRoot == -1) hRoot = pWindowManager->CreatePriorRootWindow(screen);
  return hRoot;
}
}  // namespace

CWsMain* CWsMain::Create(WmScreen screen, INT32 style, int x, int y, int w, int h,
                         WsListenerVector* pWinListeners, HWIN hMasterMain) {
  const BOOL bPopup = (style & MAIN_STYLE_POPUP) != 0;
  const HWIN hRoot = bPopup ? PriorRootOf(screen) : pWindowManager->GetCurrentAppRootWindow(screen);
  CWsMain* p = Create(hRoot, screen, style, x, y, w, h, pWinListeners, hMasterMain);
  if (p != nullptr && bPopup) CWsPriorPopup::SetPriorPopupMain(screen, p->GetHandle());
  return p;
}

CWsMain* CWsMain::CreatePrior(WmScreen screen, INT32 style, int x, int y, int w, int h,
                              WsListenerVector* pWinListeners, HWIN hMasterMain) {
  return Create(PriorRootOf(screen), screen, style, x, y, w, h, pWinListeners, hMasterMain);
}

CWsMain* CWsMain::CreateInFormUnder(HWIN hRoot, WmScreen screen, INT32 style, INT32 did, INT32 form,
                                    INT32 item, WsListenerVector* pWinListeners, HWIN hMasterMain) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(-1, did, form, item, &rect);
  CWsMain* p = hRoot == -1 ? Create(screen, style, rect.x, rect.y, rect.w, rect.h, pWinListeners,
                                    hMasterMain)
                           : Create(hRoot, screen, style, rect.x, rect.y, rect.w, rect.h,
                                    pWinListeners, hMasterMain);
  if (!REQUIRE_TEXT(p != nullptr, "pMain != NULL")) return nullptr;
  RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

CWsMain* CWsMain::CreateInForm(WmScreen screen, INT32 style, INT32 did, INT32 form, INT32 item,
                               WsListenerVector* pWinListeners, HWIN hMasterMain) {
  return CreateInFormUnder(-1, screen, style, did, form, item, pWinListeners, hMasterMain);
}

CWsMain* CWsMain::CreateInForm(HWIN hRoot, WmScreen screen, INT32 style, INT32 did, INT32 form,
                               INT32 item, WsListenerVector* pWinListeners, HWIN hMasterMain) {
  return CreateInFormUnder(hRoot, screen, style, did, form, item, pWinListeners, hMasterMain);
}

CWsMain* CWsMain::CreatePriorInForm(WmScreen screen, INT32 style, INT32 did, INT32 form, INT32 item,
                                    WsListenerVector* pWinListeners, HWIN hMasterMain) {
  return CreateInFormUnder(PriorRootOf(screen), screen, style, did, form, item, pWinListeners,
                           hMasterMain);
}

HWIN CWsMain::CreateMainForPopup(WmScreen screen) {
  const HEventHandler hSaved = WmGetCurrentEventHandler();
  CWsMain* p = Create(screen, MAIN_STYLE_POPUP | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0,
                      CWsLibGetScreenWidth(screen), CWsLibGetScreenHeight(screen));
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "WsCreatePriorPopup: Create New Prior Main Window fails\n");
    if (hSaved != 0) WmSetCurrentEventHandler(hSaved);
    return -1;
  }
  SysDebugPrintf(WS_CODE_INFO, "WsCreatePriorPopup: Create New prior Main Window \n");
  const HWIN h = p->GetHandle();
  // Its plane is transparent where no popup is drawn: the key colour of the
  // display layer's chroma-key merge.
  const COLOR key = WS_PRIOR_MAIN_KEY_COLOR;
  WmSetGCSurfaceMergeType(p->GetMainFrameGC(), WM_OVERLAY_CONTAINER_MERGE, &key);
  p->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION);
  pWindowManager->_SetFocusWindow(h, __FILE__, __LINE__);
  if (hSaved != 0) WmSetCurrentEventHandler(hSaved);
  return h;
}

// ---- Style and rectangles ------------------------------------------------------------------

INT32 CWsMain::FilteringMainWindowStyle(INT32 style) {
  if ((style & MAIN_STYLE_TITLE) != 0 &&
      (style & (MAIN_STYLE_STAR_SHARP_TITLE | MAIN_STYLE_SPIN_TITLE)) != 0)
    style &= ~MAIN_STYLE_TITLE;
  if ((style & MAIN_STYLE_MENU_TITLE) != 0)
    style = (style & ~MAIN_STYLE_MENU_TITLE) | MAIN_STYLE_TITLE;
  if ((style & MAIN_STYLE_SIMPLE_TITLE) != 0)
    style = (style & ~MAIN_STYLE_SIMPLE_TITLE) | MAIN_STYLE_TITLE;
  if ((style & MAIN_STYLE_STAR_SHARP_TITLE) != 0)
    style = (style & ~MAIN_STYLE_STAR_SHARP_TITLE) | MAIN_STYLE_SPIN_TITLE;
  if ((style & MAIN_STYLE_SETUP_WIZARD) != 0) style = MAIN_STYLE_SETUP_WIZARD;
  return style;
}

void CWsMain::AdjustClientRect() {
  VEZU::CWmWindow::AdjustClientRect();
  WmRect r = GetClientRect();
  const INT32 style = GetWindowStyle();
  const WmScreen screen = GetDestinationScreen();
  if ((style & MAIN_STYLE_INDICATOR) != 0) {
    const int h = ShapeOf(
        this, screen == SCREEN_0 ? WS_SHAPE_MAIN_INDICATOR_HEIGHT : WS_SHAPE_SUB_INDICATOR_HEIGHT);
    r.y += h;
    r.h -= h;
  }
  int title = 0;
  if ((style & (MAIN_STYLE_MENU_TITLE | MAIN_STYLE_SIMPLE_TITLE | MAIN_STYLE_SPIN_TITLE)) != 0)
    title = ShapeOf(this, WS_SHAPE_MAIN_MENU_TITLE_HEIGHT);
  else if ((style & MAIN_STYLE_TITLE) != 0)
    title = ShapeOf(this, WS_SHAPE_MAIN_TITLE_HEIGHT);
  else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0)
    title = ShapeOf(this, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_HEIGHT);
  else if ((style & MAIN_STYLE_SMALL_TITLE) != 0)
    title = ShapeOf(this, WS_SHAPE_MAIN_SMALL_TITLE_HEIGHT);
  r.y += title;
  r.h -= title;
  if ((style & MAIN_STYLE_TOOLBOX) != 0) {
    r.h -= ShapeOf(this, WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT);
    r.w -= ShapeOf(this, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  }
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL) != 0) {
    r.w -= ShapeOf(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL_WIDTH);
  } else if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0) {
    if (CWsLibIsScreenHorizontal(screen))
      r.w -= ShapeOf(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  } else if ((style & MAIN_STYLE_SOFTKEY) != 0) {
    r.h -= screen == SCREEN_0 ? ShapeOf(this, WS_SHAPE_MAIN_SOFTKEY_HEIGHT)
                              : WsGetSubShape(this, WS_SHAPE_MAINLITE_SOFTKEY_HEIGHT);
  } else if ((style & MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD) != 0) {
    if (screen == SCREEN_0) r.h -= ShapeOf(this, WS_SHAPE_MAIN_SOFTKEY_OVERLAY_KEYPAD_HEIGHT);
  } else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0) {
    r.h -= ShapeOf(this, WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_HEIGHT);
  }
  SetClientRect(r);
}

BOOL CWsMain::Initialize(WsListenerVector* pWinListeners, HWIN hMasterMain) {
  SysDebugPrintf(WS_CODE_INFO, "CWsMain::initialize\n");
  SetWindowStyle(FilteringMainWindowStyle(GetWindowStyle()));
  const INT32 style = GetWindowStyle();
  SetFont(WsGetFont(this, WS_FONT_MAIN));
  SetBorderType(0);
  SetBgColor(
      WsGetColor(this, (style & MAIN_STYLE_DAM_BG) != 0 ? WS_COLOR_MAIN_DAM_BG : WS_COLOR_MAIN_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_MAIN_FG));

  if (pWinListeners != nullptr) {
    for (VEZU::CWmListener* l : *pWinListeners) {
      if (l == nullptr || l->GetType() != LISTENER_TYPE_KEY) continue;
      if (m_pUserEventListeners == nullptr) {
        m_pUserEventListeners = new WsListenerVector();
        if (m_pUserEventListeners == nullptr) {
          WsSetNoMemoryError();
          return FALSE;
        }
      }
      m_pUserEventListeners->push_back(l);
    }
  }
  const WmScreen screen = GetDestinationScreen();
  SetOrientationInner(CWsLibIsScreenHorizontal(screen) ? ORIENTATION_LANDSCAPE
                                                       : ORIENTATION_PORTRAIT);

  // The main window that was on top before this one hears that a new one
  // slides over it.
  const HWIN hWin = GetHandle();
  SetWindowVisibility(WINDOW_STATE_HIDE);
  const HWIN hTop = pWindowManager->GetTopVisibleMainWindow(screen, TRUE);
  SetWindowVisibility(WINDOW_STATE_SHOW);
  if (hTop != -1) pWindowManager->NotifyWindow(hTop, hWin, MAIN_NOTIFY_SLIDEEFFECT, 0, 0, nullptr);

  if ((style & MAIN_STYLE_POPUP) != 0) {
    SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_PRIOR_MAIN);
    const HEventHandler hWinSet = WmGetEventHandlerByName("WindowSet");
    if (hWinSet > 0) VEZU::CWmWindow::SetEventHandler(hWinSet);
  } else {
    SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
  }

  if (hMasterMain != -1 && pWindowManager->IsWindowValid(hMasterMain)) {
    VEZU::CWmWindow* pMaster = pWindowManager->GetWindow(hMasterMain);
    m_hMasterMain = hMasterMain;
    SetMainGraphicBuffer(pMaster->GetMainGraphicBuffer());
    SetMainFrameGC(pMaster->GetMainFrameGC());
  } else if (GetMainGraphicBuffer() == nullptr) {
    if (!__WmGrpAllocFrmbuf(hWin, 16)) return FALSE;
    m_bOwnsFrameBuffer = TRUE;
    WmSelectScreen(screen);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMain::initialize: allocates the framebuffer of a main window(%d)\n", hWin);
  }

  AdjustAbsClientRect();
  if (IsTitleMainStyle(style))
    m_pMainTitle = CWsMainTitleFactory::Create(hWin, style, nullptr, m_pUserEventListeners);
  if (IsIndicatorMainStyle(style)) CreateMainIndicator();
  if (IsSoftkeyMainStyle(style)) m_pMainSoftkey = CWsMainSoftkey::Create(hWin, style);

  if ((style & MAIN_STYLE_POPUP) == 0) {
    const AmEventHandler hApp = AmGetMainAppEHFromRoot(
        pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin));
    if (hApp != AM_EH_NONE && WmIsEventHandlerValid(hApp))
      AmSetAppMainWindowInfo(VEZU::CWmWindow::GetEventHandler(), hWin);
  }
  return TRUE;
}

BOOL CWsMain::Resize() {
  int w = 0, h = 0;
  CWsLibGetScreenRectSize(GetHandle(), &w, &h);
  WmRect r = GetWindowRect();
  r.w = CWsLibGetScreenWidth(GetHandle());
  r.h = CWsLibGetScreenHeight(GetHandle());
  SetWindowRect(r);
  SetFirstDrawn(FALSE);
  WsApplyBorder(this);
  SetFont(WsGetFont(this, WS_FONT_MAIN));
  if ((GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0)
    SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_MAIN_FG));
  SetWindowStyle(FilteringMainWindowStyle(GetWindowStyle()));
  AdjustAbsClientRect();
  RefreshTitle();
  RefreshIndicator();
  RefreshSoftkey();
  if (m_pMainTitle != nullptr) m_pMainTitle->ResizeTitleRect();
  ResizeIndicator();
  if (m_pMainSoftkey != nullptr) m_pMainSoftkey->ResizeMainSoftkey();
  RefreshBgColor();
  WmRefreshOverlayWindow(GetHandle());
  if (GetMainFrameGC() != -1) {
    const WmRect wr = GetWindowRect();
    __WmSetOverlayGCRect(GetMainFrameGC(), &wr);
  }
  return TRUE;
}

BOOL CWsMain::OnReloadLayout() { return WsReloadLayout(this); }
BOOL CWsMain::Resize(WmState*, const WmEvent&) { return Resize(); }

// ---- Furniture -------------------------------------------------------------------------------

BOOL CWsMain::RefreshTitle() {
  const INT32 style = GetWindowStyle();
  MCHAR saved[WS_MAIN_TITLE_TEXT_MAX + 1] = {0};
  if (m_pMainTitle != nullptr && !m_pMainTitle->IsStyle(style & MAIN_STYLE_MASK_TITLE)) {
    m_pMainTitle->GetTitleText(saved, WS_MAIN_TITLE_TEXT_MAX);
    WmManagerDestroyWindow(pWindowManager, m_pMainTitle->GetHandle(), TRUE, FALSE);
    m_pMainTitle = nullptr;
  }
  if (m_pMainTitle == nullptr && IsTitleMainStyle(style))
    m_pMainTitle = CWsMainTitleFactory::Create(GetHandle(), style, saved, m_pUserEventListeners);
  return TRUE;
}

BOOL CWsMain::CreateMainIndicator() {
  const INT32 style = GetWindowStyle();
  const int h = ShapeOf(this, WS_SHAPE_MAIN_INDICATOR_HEIGHT);
  int y = -h;
  if (m_pMainTitle != nullptr) y -= m_pMainTitle->GetWindowRect().h;
  int w = GetWindowRect().w;
  if ((style & MAIN_STYLE_TOOLBOX) != 0) w -= ShapeOf(this, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0 && CWsLibIsScreenHorizontal(GetHandle()))
    w -= ShapeOf(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  m_pIndicator = CWsIndicator::Create(GetHandle(), 0, y, w, h, nullptr);
  if (m_pIndicator == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "createMainIndicator:  Cannot Create the indicator \n");
    return FALSE;
  }
  m_pIndicator->SetReservedByWindowSet(TRUE);
  if ((style & MAIN_STYLE_DAM_BG) != 0)
    m_pIndicator->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
  m_pIndicator->SetDoClipping(FALSE);
  return TRUE;
}

BOOL CWsMain::RefreshIndicator() {
  const INT32 style = GetWindowStyle();
  if (m_pIndicator != nullptr && (((style & MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD) != 0 &&
                                   !m_pIndicator->IsStyle(MAIN_INDICATOR_STYLE_OVERLAY_KEYPAD)) ||
                                  !IsIndicatorMainStyle(style) ||
                                  ((style & MAIN_STYLE_INDICATOR) != 0 &&
                                   !m_pIndicator->IsStyle(MAIN_INDICATOR_STYLE_NORMAL)))) {
    WmManagerDestroyWindow(pWindowManager, m_pIndicator->GetHandle(), TRUE, FALSE);
    m_pIndicator = nullptr;
  }
  if (m_pIndicator == nullptr && IsIndicatorMainStyle(style)) return CreateMainIndicator();
  return TRUE;
}

BOOL CWsMain::ResizeIndicator() {
  if (m_pIndicator == nullptr) return FALSE;
  const INT32 style = GetWindowStyle();
  const int h = ShapeOf(this, WS_SHAPE_MAIN_INDICATOR_HEIGHT);
  WmRect r = {0, -h, GetWindowRect().w, h};
  if (m_pMainTitle != nullptr) r.y -= m_pMainTitle->GetWindowRect().h;
  if ((style & MAIN_STYLE_TOOLBOX) != 0) r.w -= ShapeOf(this, WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT);
  if ((style & MAIN_STYLE_SOFTKEY_VERTICAL2) != 0 && CWsLibIsScreenHorizontal(GetHandle()))
    r.w -= ShapeOf(this, WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH);
  m_pIndicator->SetWindowRect(r);
  m_pIndicator->AdjustAbsClientRect();
  if ((style & MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD) != 0) {
    // The field shown over the keypad lies between the signal icon and
    // the clock of the bar.
    const HWIN hField = WsGetOverlayKeypadIndicatorHandle(GetHandle());
    VEZU::CWmWindow* pField = hField > 0 && pWindowManager->IsWindowValid(hField)
                                  ? pWindowManager->GetWindow(hField)
                                  : nullptr;
    if (pField == nullptr) {
      SysDebugPrintf(WS_CODE_ERR, "ResizeIndicator :OverlayKeypadIndicatorHandle is invalid.\n");
    } else {
      const int x =
          ShapeOf(this, MAIN_INDICATOR_RSSI_POS) + ShapeOf(this, MAIN_INDICATOR_RSSI_WIDTH);
      pField->SetWindowRect(WmRect{x, 0, r.w - x - ShapeOf(this, MAIN_SEC_INDI_TIME_WIDTH), h});
      pField->AdjustAbsClientRect();
    }
  }
  return TRUE;
}

BOOL CWsMain::RefreshSoftkey() {
  const INT32 style = GetWindowStyle();
  if (IsSoftkeyMainStyle(style)) {
    if (m_pMainSoftkey == nullptr) {
      m_pMainSoftkey = CWsMainSoftkey::Create(GetHandle(), style);
      return m_pMainSoftkey != nullptr;
    }
    return m_pMainSoftkey->RefreshMainSoftkey();
  }
  if (m_pMainSoftkey != nullptr) {
    WmManagerDestroyWindow(pWindowManager, m_pMainSoftkey->GetHandle(), TRUE, FALSE);
    m_pMainSoftkey = nullptr;
  }
  return TRUE;
}

void CWsMain::RefreshBgColor() {
  const INT32 style = GetWindowStyle();
  const BOOL bDam = (style & MAIN_STYLE_DAM_BG) != 0;
  if (bDam)
    SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
  else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0)
    SetBgColor(WsGetColor(this, WS_COLOR_MAIN_SETUP_WIZARD_TITLE_BG));
  if (m_pMainTitle != nullptr) m_pMainTitle->RefreshBgColor(bDam);
  if (m_pIndicator != nullptr) {
    if (bDam) {
      m_pIndicator->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
      pWindowManager->SetWindowBgOpacityLevel(m_pIndicator->GetHandle(), 100, TRUE);
    } else {
      m_pIndicator->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_INDICATOR_BG));
    }
  }
  if (m_pMainSoftkey != nullptr) {
    if (bDam)
      m_pMainSoftkey->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_DAM_BG));
    else if ((style & MAIN_STYLE_SETUP_WIZARD) != 0)
      m_pMainSoftkey->SetBgColor(WsGetColor(this, WS_COLOR_MAIN_SETUP_WIZARD_SOFTKEY_BG));
  }
}

BOOL CWsMain::HasMainTitleBar() const {
  if (m_pMainTitle == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "hasMainTitleBar: Has not Title\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsMain::SetMainTitleText(const MCHAR* text) {
  if ((GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0) {
    SysDebugPrintf(WS_CODE_INFO,
                   "setMainTitleText: (hWin : %d) : return w/o setting title when main style is "
                   "MAIN_STYLE_DAM_BG.\n",
                   GetHandle());
    return TRUE;
  }
  return m_pMainTitle != nullptr && m_pMainTitle->SetTitleText(text);
}

BOOL CWsMain::SetMainTitleReservedText(const MCHAR* text) {
  if ((GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0) {
    SysDebugPrintf(WS_CODE_INFO,
                   "setMainTitleReservedText: (hWin : %d) : return w/o setting title when main "
                   "style is MAIN_STYLE_DAM_BG.\n",
                   GetHandle());
    return TRUE;
  }
  if (!ASSERT_TEXT(text != nullptr, "mszReservedText")) return FALSE;
  return m_pMainTitle != nullptr && m_pMainTitle->SetReservedText(text);
}

BOOL CWsMain::SetMainTitleStyle(INT32 style) {
  if (!REQUIRE_TEXT(IsTitleMainStyle(), "IsTitleMainStyle()")) return FALSE;
  if (!IsTitleMainStyle(style)) return FALSE;
  INT32 cur = GetWindowStyle();
  if ((style & (MAIN_STYLE_TITLE | MAIN_STYLE_SMALL_TITLE)) != 0) {
    cur &= ~(MAIN_STYLE_SIMPLE_TITLE | MAIN_STYLE_SPIN_TITLE);
  } else if ((style & (MAIN_STYLE_SIMPLE_TITLE | MAIN_STYLE_SPIN_TITLE)) != 0) {
    if ((cur & MAIN_STYLE_TITLE) != 0)
      cur &= ~MAIN_STYLE_TITLE;
    else if ((style & MAIN_STYLE_SIMPLE_TITLE) != 0 && (cur & MAIN_STYLE_SPIN_TITLE) != 0)
      cur &= ~MAIN_STYLE_SPIN_TITLE;
    style |= MAIN_STYLE_SIMPLE_TITLE;
  }
  SetWindowStyle(cur | style);
  return TRUE;
}

INT32 CWsMain::GetMainTitleStyle() const {
  return m_pMainTitle != nullptr ? m_pMainTitle->GetWindowStyle() : 0;
}

BOOL CWsMain::SetSetupWizardStep(int step) {
  m_currentStep = step;
  return TRUE;
}

BOOL CWsMain::HasMainSoftKey() const {
  if (m_pMainSoftkey == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "hasMainSoftKey: no softkey\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsMain::SetMainSoftKeyText(WsSoftKey softkey, const MCHAR* text) {
  return m_pMainSoftkey != nullptr && m_pMainSoftkey->SetMainSoftKeyText(softkey, text);
}

BOOL CWsMain::GetMainSoftKeyText(WsSoftKey softkey, MCHAR* text, int size) {
  return m_pMainSoftkey != nullptr && m_pMainSoftkey->GetMainSoftKeyText(softkey, text, size);
}

BOOL CWsMain::EnableMainSoftKey(WsSoftKey softkey, BOOL bEnable) {
  return m_pMainSoftkey != nullptr && m_pMainSoftkey->EnableMainSoftKey(softkey, bEnable);
}

BOOL CWsMain::SetMainSoftKeyBitmap(WsSoftKey softkey, WmPoint* posNormal, WmBitmap* normal,
                                   WmPoint* posPressed, WmBitmap* pressed) {
  return m_pMainSoftkey != nullptr &&
         m_pMainSoftkey->SetMainSoftKeyBitmap(softkey, posNormal, normal, posPressed, pressed);
}

HWIN CWsMain::GetMainSoftKeyButtonWindow(WsSoftKey softkey) {
  return m_pMainSoftkey != nullptr ? m_pMainSoftkey->GetMainSoftKeyButtonWindow(softkey) : -1;
}

BOOL CWsMain::HideMainSoftKey(BOOL bHide) {
  if (m_pMainSoftkey == nullptr) return TRUE;
  const BOOL bShown = m_pMainSoftkey->GetShowState();
  if ((bHide && !bShown) || (!bHide && bShown)) return TRUE;
  m_pMainSoftkey->SetShowState(!bHide);
  const INT32 style = GetWindowStyle();
  const WmRect bar = m_pMainSoftkey->GetWindowRect();
  WmRect r = GetClientRect();
  const int sign = bHide ? 1 : -1;
  if ((style & (MAIN_STYLE_SOFTKEY_VERTICAL | MAIN_STYLE_SOFTKEY_VERTICAL2)) != 0)
    r.w += sign * bar.w;
  else if ((style & (MAIN_STYLE_SOFTKEY | MAIN_STYLE_SETUP_WIZARD)) != 0)
    r.h += sign * bar.h;
  SetClientRect(r);
  return TRUE;
}

BOOL CWsMain::HideMainSoftkeyNonTouchArea(BOOL bHide) {
  m_bHideNonTouchArea = bHide;
  return TRUE;
}

BOOL CWsMain::SetSoftKeyShowState(BOOL bShow) {
  if (m_pMainSoftkey == nullptr) return FALSE;
  m_bNeedShowSoftKey = bShow;
  return TRUE;
}

BOOL CWsMain::ShowMainSoftKeyForEdit() {
  if (!m_bNeedShowSoftKey) return FALSE;
  m_bNeedShowSoftKey = FALSE;
  return HideMainSoftKey(FALSE);
}

HWIN CWsMain::GetMainIndicatorWindow() const {
  return IsIndicatorMainStyle() && m_pIndicator != nullptr ? m_pIndicator->GetHandle() : -1;
}

CWsIndicator* CWsMain::GetIndicatorWindow() const {
  return IsIndicatorMainStyle() ? m_pIndicator : nullptr;
}

BOOL CWsMain::_DrawMainTitle(const char* file, int line) {
  SysDebugPrintf(WS_CODE_INFO, "drawMainTitle is called by (file %s, line %d)\n", file, line);
  if (m_pMainTitle == nullptr) return FALSE;
  return pWindowManager->CallDrawWindowNoChangeZOrder(m_pMainTitle->GetHandle(), 1, 1);
}

BOOL CWsMain::_ShowMainTitle(const char* file, int line) {
  SysDebugPrintf(WS_CODE_INFO, "showMainTitle is called by (file %s, line %d)\n", file, line);
  if (m_pMainTitle == nullptr) return FALSE;
  return pWindowManager->ShowWindow(m_pMainTitle->GetHandle());
}

BOOL CWsMain::_DrawMainSoftKey(const char* file, int line) {
  SysDebugPrintf(WS_CODE_INFO, "drawMainSoftKey is called by (file %s, line %d)\n", file, line);
  // A popup shown on top owns the soft-key area: it draws its own buttons
  // there instead of the bar.
  VEZU::CWmWindow* pTopPopup = pWindowManager->GetWindow(m_hWinTopmostPopup);
  if (pTopPopup != nullptr && pTopPopup->GetWindowType() == WINDOW_POPUP &&
      pTopPopup->GetWindowVisibility() == WINDOW_STATE_SHOW) {
    SysDebugPrintf(WS_CODE_INFO, "_drawMainSoftKey : WsDrawPopupButton is called\n");
    return static_cast<CWsPopup*>(pTopPopup)->drawButton();
  }
  if (!IsSoftkeyMainStyle() || m_pMainSoftkey == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "drawMainSoftKey: This Main window don't have SoftKey\n");
    return FALSE;
  }
  if (m_pMainSoftkey->GetWindowRect().w <= 0) return TRUE;
  return pWindowManager->CallDrawWindowNoChangeZOrder(m_pMainSoftkey->GetHandle(), 1, 1);
}

BOOL CWsMain::_ShowMainSoftKey(const char* file, int line) {
  SysDebugPrintf(WS_CODE_INFO, "_showMainSoftKey is called by (file %s, line %d)\n", file, line);
  if (m_pMainSoftkey == nullptr) return FALSE;
  if (GetTopmostVisibleMainWindowByZOrder(GetDestinationScreen()) != this) {
    SysDebugPrintf(WS_CODE_INFO,
                   "showMainSoftKey: SoftKey is not shown, since the Main window is not on Top\n");
    return FALSE;
  }
  return pWindowManager->ShowWindow(m_pMainSoftkey->GetHandle());
}

BOOL CWsMain::_DrawMainIndicator(const char* file, int line) {
  SysDebugPrintf(WS_CODE_INFO, "drawMainIndicator is called by (file %s, line %d)\n", file, line);
  if (m_pIndicator == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "drawMainIndicator: m_pIndicator handle is invalid.  \n");
    return FALSE;
  }
  if ((GetWindowStyle() & MAIN_STYLE_DAM_BG) != 0)
    pWindowManager->SetWindowBgOpacityLevel(m_pIndicator->GetHandle(), 100, TRUE);
  return pWindowManager->CallDrawWindowNoChangeZOrder(m_pIndicator->GetHandle(), 1, 1);
}

BOOL CWsMain::_ShowMainIndicator(const char* file, int line) {
  SysDebugPrintf(WS_CODE_INFO, "showMainIndicator is called by (file %s, line %d)\n", file, line);
  if (m_pIndicator == nullptr) return FALSE;
  return pWindowManager->ShowWindow(m_pIndicator->GetHandle());
}

BOOL CWsMain::DrawIndicator() {
  if (!ASSERT_TEXT(IsIndicatorMainStyle(), "IsIndicatorMainStyle()")) return FALSE;
  return _DrawMainIndicator(__FILE__, __LINE__);
}

void CWsMain::SetTransparentMode() {
  const BOOL b = GetUseTransparentBgForGC();
  if (m_pIndicator != nullptr) m_pIndicator->SetUseTransparentBgForGC(b);
  if (m_pMainTitle != nullptr) m_pMainTitle->SetUseTransparentBgForGC(b);
}

BOOL CWsMain::IndicateMainPhoneStatus(WmScreen screen, PhoneStatusType type) {
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(WS_CODE_INFO,
                   "indicateMainPhoneStatus : _BmIsPowerOffState == TRUE : return.\n");
    return FALSE;
  }
  CWsMain* pTop = GetTopmostVisibleMainWindowByZOrder((WmScreen)CWsLibGetIndiUpdateScreen());
  if (pTop == nullptr || !pWindowManager->IsWindowValid(pTop->GetHandle())) {
    SysDebugPrintf(WS_CODE_ERR, "indicateMainPhoneStatus : Top most main window is invalid.\n");
    return FALSE;
  }
  // The bar works on behalf of its main window's application: its timers
  // and draws belong to that handler while the status is handed over.
  const HEventHandler hSaved = WmGetCurrentEventHandler();
  const HEventHandler hMain = pTop->VEZU::CWmWindow::GetEventHandler();
  if (hMain != 0) WmSetCurrentEventHandler(hMain);
  BOOL bResult = TRUE;
  if (SysGetCpuCount() == 2) {
    if (!ASSERT_TEXT(screen == SCREEN_COVER, "screen == SCREEN_COVER")) bResult = FALSE;
  } else if (!REQUIRE_TEXT(screen > SCREEN_INVALID && screen < SCREEN_MAX,
                           "( screen > SCREEN_INVALID && screen < SCREEN_MAX )")) {
    bResult = FALSE;
  }
  if (bResult && ((int)type < 0 || (int)type >= WS_MAIN_PHONE_STATUS_LIMIT)) bResult = FALSE;
  // With no bar the item model still records the status, so the next bar
  // shows it at its first draw.
  if (bResult) {
    CWsIndicator* pBar = pTop->GetIndicatorWindow();
    CWsIndicator::IndicatePhoneStatus(pBar, type, pBar != nullptr);
  }
  if (hSaved != 0) WmSetCurrentEventHandler(hSaved);
  return bResult;
}

// ---- Popups ------------------------------------------------------------------------------------

BOOL CWsMain::RegisterPopupWindow(HWIN hPopup) {
  if (m_popupCount >= WS_MAIN_POPUP_MAX) return FALSE;
  m_popups[m_popupCount++] = hPopup;
  return TRUE;
}

BOOL CWsMain::UnregisterPopupWindow(HWIN hPopup) {
  for (int i = 0; i < m_popupCount; ++i) {
    if (m_popups[i] != hPopup) continue;
    for (int k = i; k + 1 < m_popupCount; ++k) m_popups[k] = m_popups[k + 1];
    --m_popupCount;
    return TRUE;
  }
  return FALSE;
}

BOOL CWsMain::DecreasePopupReferenceCount() {
  if (m_refCountPopup <= 0) return FALSE;
  --m_refCountPopup;
  return TRUE;
}

BOOL CWsMain::IsMainFadeEffect() const {
  auto grayIn = [](const CWsMain* m) -> int {  // 1 gray, 0 none, -1 stop
    for (int i = 0; i < m->m_popupCount; ++i) {
      VEZU::CWmWindow* w = pWindowManager->GetWindow(m->m_popups[i]);
      if (w == nullptr || w->GetWindowVisibility() != WINDOW_STATE_SHOW) continue;
      if (w->GetWindowType() == WINDOW_POPUP) {
        if (static_cast<CWsPopup*>(w)->GetEffect() != 0) return 1;
      } else if (w->GetWindowType() == WINDOW_MENUBOX) {
        BOOL bGray = FALSE;
        static_cast<CWsMenuBox*>(w)->GetGrayEffect(&bGray);
        if (bGray) return 1;
      } else {
        return -1;
      }
    }
    return 0;
  };
  const CWsMain* prior = GetMainWindow(CWsPriorPopup::GetPriorPopupMain(GetDestinationScreen()));
  for (const CWsMain* m : {prior, this}) {
    if (m == nullptr) continue;
    const int r = grayIn(m);
    if (r != 0) return r > 0;
  }
  return FALSE;
}

// ---- Display direction ---------------------------------------------------------------------

BOOL CWsMain::SetDisplayDirection(WsMainDisplayDirection dir) {
  if ((GetWindowStyle() & MAIN_STYLE_DISPLAY_DIRECTION) == 0) {
    _SysSaveAssertMsg("handle = %d \t the main window style isn't MAIN_STYLE_DISPLAY_DIRECTION",
                      GetHandle());
    REQUIRE_TEXT(FALSE, "GetWindowStyle() & MAIN_STYLE_DISPLAY_DIRECTION");
    return FALSE;
  }
  if (GetAlreadyDestroyed())
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsMain::SetDisplayDirection This Main is already destroyed...\n");
  m_iDisplayDirection = dir;
  CWsRotate::ValidateDisplayDirection(GetDestinationScreen(), TRUE);
  return TRUE;
}

BOOL CWsMain::SetInitialDisplayDirection(int dir) {
  if (dir < 0 || dir > MAIN_DISPLAY_DIRECTION_HOLD) return FALSE;
  m_initialDisplayDirection = (WsMainDisplayDirection)dir;
  return TRUE;
}

BOOL CWsMain::DisableDisplayDirection() {
  SetWindowStyle(GetWindowStyle() ^ MAIN_STYLE_DISPLAY_DIRECTION);
  m_iDisplayDirection = MAIN_DISPLAY_DIRECTION_VERTICAL;
  CWsRotate::ValidateDisplayDirection(GetDestinationScreen(), FALSE);
  return TRUE;
}

// ---- Settings
// ------------------------------------------------------------------------------------

BOOL CWsMain::GetMainExposeEvent(BOOL* pb) const {
  if (pb == nullptr) return FALSE;
  *pb = m_bSendExposeEvent;
  return TRUE;
}

BOOL CWsMain::SetMainUserVariable(UINT32 v) {
  if (v == 0) return FALSE;
  m_userVariable = v;
  return TRUE;
}

void CWsMain::SetAutoDrawShow(BOOL b) {
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsMain : SetAutoDrawShow - Main Window [%d] Auto Draw/Show is ( %d ).\n",
                 GetHandle(), b);
  m_bAutoDrawShow = b;
}

// ---- Look-ups ----------------------------------------------------------------------------------

CWsMain* CWsMain::GetMainWindow(VEZU::CWmWindow* pWin) {
  if (pWin == nullptr || pWin->GetWindowType() != WINDOW_MAIN) return nullptr;
  return dynamic_cast<CWsMain*>(pWin);
}

CWsMain* CWsMain::GetMainWindow(HWIN hWin) {
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return nullptr;
  return GetMainWindow(pWindowManager->GetWindow(hWin));
}

CWsMain* CWsMain::GetTopmostMainWindowByZOrder(WmScreen screen, BOOL bIncludePriorPopup) {
  return GetMainWindow(pWindowManager->GetTopVisibleMainWindow(screen, bIncludePriorPopup));
}

CWsMain* CWsMain::GetTopmostVisibleMainWindowByZOrder(WmScreen screen) {
  return GetTopmostMainWindowByZOrder(screen, FALSE);
}

CWsMain* CWsMain::GetTopmostMainWindowByZOrder(HWIN hRoot) {
  return GetMainWindow(pWindowManager->GetTopVisibleMainWindow(hRoot, TRUE));
}

CWsMain* CWsMain::GetPrevSiblingByMainWindow(HWIN hWin) {
  return GetSiblingByMainWindow(hWin, FALSE);
}
CWsMain* CWsMain::GetNextSiblingByMainWindow(HWIN hWin) {
  return GetSiblingByMainWindow(hWin, TRUE);
}
CWsMain* CWsMain::GetPrevSiblingByMainWindow(CWsMain* pMain) {
  return pMain != nullptr ? GetSiblingByMainWindow(pMain->GetHandle(), FALSE) : nullptr;
}
CWsMain* CWsMain::GetNextSiblingByMainWindow(CWsMain* pMain) {
  return pMain != nullptr ? GetSiblingByMainWindow(pMain->GetHandle(), TRUE) : nullptr;
}

// The main window before (or after) hWin in the creation tree: its
// sibling under the same root, else the first window of the root before
// (or after) hWin's root, which has to be a main window.
CWsMain* CWsMain::GetSiblingByMainWindow(HWIN hWin, BOOL bNext) {
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return nullptr;
  const HWIN hSibling = bNext ? pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hWin)
                              : pWindowManager->GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  if (hSibling != -1) return GetMainWindow(hSibling);
  const HWIN hRoot = pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(hRoot), "pWinManager->IsWindowValid( pRoot )"))
    return nullptr;
  const HWIN hOtherRoot = bNext
                              ? pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hRoot)
                              : pWindowManager->GetPrevWindowHandle(WINDOWTREE_CREATE_ORDER, hRoot);
  if (hOtherRoot == -1) return nullptr;
  VEZU::CWmWindow* pFirst = pWindowManager->GetWindow(
      pWindowManager->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hOtherRoot));
  if (pFirst == nullptr) return nullptr;
  if (bNext) {
    if (!ASSERT_TEXT(pFirst->GetWindowType() == WINDOW_MAIN,
                     "pWinNext->GetWindowType() == WINDOW_MAIN"))
      return nullptr;
  } else if (!ASSERT_TEXT(pFirst->GetWindowType() == WINDOW_MAIN,
                          "pWinPrev->GetWindowType() == WINDOW_MAIN")) {
    return nullptr;
  }
  return GetMainWindow(pFirst);
}

CWsMain* CWsMain::GetNextRootTopmostMainWindowByZOrder(WmScreen screen) {
  const HWIN hRoot = pWindowManager->GetCurrentRootWindow(screen);
  if (hRoot == -1) return nullptr;
  const HWIN hNext = pWindowManager->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hRoot);
  if (hNext == -1) return nullptr;
  return GetTopmostMainWindowByZOrder(hNext);
}
