// The small, set-up wizard and spin title bars (CWsMainTitle.h): their
// creation and text rectangles, the wizard's step marks, and the spin
// title's arrows with their touch areas and keys.
//
// Relies on the normal title, the main window, the resource manager's
// bitmaps, the NV manager, the graphics core and the application sound
// service.
#include "CWsMain.h"
#include "CWsMainTitle.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

BOOL HasPixels(const WmBitmap* p) { return WsLabelBitmapHasPixels(p); }

BOOL InRect(const WmRect& r, INT32 x, INT32 y) {
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

void FreeOwned(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

// The creation every kind shares: the window, its own listeners (window,
// touch, and key for the spin title), then the caller's.
template <class T>
T* CreateKind(HWIN hWinParent, int style, int x, int y, int w, int h, WsListenerVector* pListeners,
              bool bKeys) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  T* p = new T(WINDOW_LABEL, CWmLibGetScreen(hWinParent), hWinParent, style, WmRect{x, y, w, h});
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  BOOL ok = p->GetErrorCode() == VEZU::CWmObject::E_SUCCESS;
  if (ok && bKeys)
    ok = WsAttachListeners(
        p,
        {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p),
         static_cast<VEZU::CWmKeyListener*>(p)},
        pListeners);
  else if (ok)
    ok = WsAttachListeners(
        p, {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
        pListeners);
  if (!ok) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

}  // namespace

// ---- Small title ---------------------------------------------------------------------------

CWsSmallMainTitle::CWsSmallMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent,
                                     INT32 style, const WmRect& rect)
    : CWsMainTitle(windowType, screen, hWinParent, style, rect) {
  SetClassName("CWsSmallMainTitle");
  if (GetErrorCode() != E_SUCCESS) return;
  if (!InitializeSmall()) SetErrorCode(E_FAILURE);
}

CWsSmallMainTitle* CWsSmallMainTitle::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                             WsListenerVector* pListeners) {
  return CreateKind<CWsSmallMainTitle>(hWinParent, style, x, y, w, h, pListeners, false);
}

BOOL CWsSmallMainTitle::InitializeSmall() {
  if (m_pWinTitleText == nullptr) return FALSE;
  m_pWinTitleText->SetWindowRect(CalcTitleTextRect());
  m_pWinTitleText->AdjustAbsClientRect();
  m_pWinTitleText->SetFont(WsGetFont(this, WS_FONT_SMALL_MAIN_TITLE));
  m_pWinTitleText->SetAlign(LABEL_ALIGN_LEFT, LABEL_ALIGN_MIDDLE);
  return TRUE;
}

WmRect CWsSmallMainTitle::CalcTitleTextRect() {
  return FitTitleTextRect(WmRect{0, 0, CWsLibGetScreenWidth(CWmLibGetScreen(GetHandle())),
                                 WsGetShape(this, WS_SHAPE_MAIN_SMALL_TITLE_HEIGHT)});
}

BOOL CWsSmallMainTitle::ResizeTitleRect() { return CWsMainTitle::ResizeTitleRect(); }

BOOL CWsSmallMainTitle::DrawTitle(WmState* pState, const WmEvent& event) {
  if (!CWsLabel::Draw(pState, event))
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsSmallMainTitle::drawTitle: something wrong in draw eventhandler\n");
  return TRUE;
}

BOOL CWsSmallMainTitle::TouchIndicated(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSmallMainTitle::TouchPressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSmallMainTitle::TouchMoved(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSmallMainTitle::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSmallMainTitle::TouchReleased(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSmallMainTitle::TouchIndTitleText(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsSmallMainTitle::TouchReleaseTitleText(WmState*, const WmEvent&) { return TRUE; }

// ---- Set-up wizard title ---------------------------------------------------------------------

CWsWizardMainTitle::CWsWizardMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent,
                                       INT32 style, const WmRect& rect)
    : CWsMainTitle(windowType, screen, hWinParent, style, rect),
      m_pbmStepOn(nullptr),
      m_pbmStepOff(nullptr) {
  SetClassName("CWsWizardMainTitle");
  if (GetErrorCode() != E_SUCCESS) return;
  if (!InitializeWizard()) SetErrorCode(E_FAILURE);
}

CWsWizardMainTitle::~CWsWizardMainTitle() {
  FreeOwned(m_pbmStepOn);
  FreeOwned(m_pbmStepOff);
}

CWsWizardMainTitle* CWsWizardMainTitle::Create(HWIN hWinParent, int style, int x, int y, int w,
                                               int h, WsListenerVector* pListeners) {
  return CreateKind<CWsWizardMainTitle>(hWinParent, style, x, y, w, h, pListeners, false);
}

BOOL CWsWizardMainTitle::InitializeWizard() {
  if (m_pWinTitleText == nullptr) return FALSE;
  m_pWinTitleText->SetWindowRect(CalcTitleTextRect());
  m_pWinTitleText->AdjustAbsClientRect();
  m_pWinTitleText->SetFgColor(WsGetColor(this, WS_COLOR_MAIN_SETUP_WIZARD_TITLE_FG));
  const COLOR bg =
      WsGetColor(this, (m_iMainStyle & MAIN_STYLE_DAM_BG) != 0 ? WS_COLOR_MAIN_SETUP_WIZARD_TITLE_BG
                                                               : WS_COLOR_TITLE_BG);
  m_pWinTitleText->VEZU::CWmWindow::SetBgColor(bg);
  m_pWinTitleText->SetFont(WsGetFont(this, WS_FONT_MAIN_SOFTKEY));
  return TRUE;
}

WmRect CWsWizardMainTitle::CalcTitleTextRect() {
  return FitTitleTextRect(WmRect{WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_SLIDE_TEXT_X),
                                 WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_SLIDE_TEXT_Y),
                                 WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_SLIDE_TEXT_W),
                                 WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_SLIDE_TEXT_H)});
}

BOOL CWsWizardMainTitle::ResizeTitleRect() { return CWsMainTitle::ResizeTitleRect(); }

BOOL CWsWizardMainTitle::RefreshBgColor(BOOL bDam) {
  CWsMainTitle::RefreshBgColor(bDam);
  if (!bDam) SetBgColor(WsGetColor(this, WS_COLOR_MAIN_SETUP_WIZARD_TITLE_BG));
  return TRUE;
}

int CWsWizardMainTitle::DrawSetupWizardStep(HGC hGC) {
  CWsMain* pMain = dynamic_cast<CWsMain*>(GetParentWindow());
  if (pMain == nullptr) return -1;
  const int step = pMain->GetSetupWizardStep();
  if (step > MAIN_SETUP_WIZARD_STEP_COUNT) return -1;
  if (m_pbmStepOn == nullptr)
    m_pbmStepOn =
        LoadTitleBitmap(NV_SI_WINSET_SETUPWIZARD_BITMAP_FILE, IDB_MAIN_SETUP_WIZARD_STEP_ON);
  if (m_pbmStepOff == nullptr)
    m_pbmStepOff =
        LoadTitleBitmap(NV_SI_WINSET_SETUPWIZARD_BITMAP_FILE, IDB_MAIN_SETUP_WIZARD_STEP_OFF);
  if (m_pbmStepOn == nullptr || m_pbmStepOff == nullptr) return -1;
  const INT32 x0 = WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_STEP_XPOS);
  const INT32 y = WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_STEP_YPOS);
  const INT32 pitch = WsGetShape(this, WS_SHAPE_MAIN_SETUP_WIZARD_STEP_MARGIN);
  int done = 0;
  for (int i = 0; i < MAIN_SETUP_WIZARD_STEP_COUNT; ++i) {
    const BOOL bDone = i < step;
    WmDrawBitmap(hGC, x0 + i * pitch, y, bDone ? m_pbmStepOn : m_pbmStepOff);
    if (bDone) ++done;
  }
  return done;
}

BOOL CWsWizardMainTitle::DrawTitle(WmState* pState, const WmEvent& event) {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_CASE20, "drawSetupWizardTitle: Can not Create GC\n");
    return FALSE;
  }
  if (!CWsLabel::Draw(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "drawSetupWizardTitle: something wrong in draw eventhandler\n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  WmSetBgColor(hGC, VEZU::CWmWindow::GetBgColor());
  WmClearGC(hGC);
  DrawSetupWizardStep(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsWizardMainTitle::TouchIndicated(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsWizardMainTitle::TouchPressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsWizardMainTitle::TouchMoved(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsWizardMainTitle::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsWizardMainTitle::TouchReleased(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsWizardMainTitle::TouchIndTitleText(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsWizardMainTitle::TouchReleaseTitleText(WmState*, const WmEvent&) { return TRUE; }

// ---- Spin title ------------------------------------------------------------------------------

CWsSpinMainTitle::CWsSpinMainTitle(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                                   const WmRect& rect)
    : CWsMainTitle(windowType, screen, hWinParent, style, rect),
      m_bFocused(FALSE),
      m_pbmSpinLeft(nullptr),
      m_pbmSpinRight(nullptr),
      m_pbmSpinLeftPressed(nullptr),
      m_pbmSpinRightPressed(nullptr),
      m_pbmSpinLeftFocused(nullptr),
      m_pbmSpinRightFocused(nullptr),
      m_rectLeftSpinTitleTouch{0, 0, 0, 0},
      m_rectRightSpinTitleTouch{0, 0, 0, 0} {
  SetClassName("CWsSpinMainTitle");
  if (GetErrorCode() != E_SUCCESS) return;
  if (!InitializeSpin()) SetErrorCode(E_FAILURE);
}

CWsSpinMainTitle::~CWsSpinMainTitle() {
  FreeOwned(m_pbmSpinLeft);
  FreeOwned(m_pbmSpinRight);
  FreeOwned(m_pbmSpinLeftPressed);
  FreeOwned(m_pbmSpinRightPressed);
  FreeOwned(m_pbmSpinLeftFocused);
  FreeOwned(m_pbmSpinRightFocused);
}

CWsSpinMainTitle* CWsSpinMainTitle::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                           WsListenerVector* pListeners) {
  return CreateKind<CWsSpinMainTitle>(hWinParent, style, x, y, w, h, pListeners, true);
}

BOOL CWsSpinMainTitle::InitializeSpin() {
  m_bFocused = FALSE;
  if (m_pWinTitleText == nullptr) return FALSE;
  m_pWinTitleText->SetWindowRect(CalcTitleTextRect());
  m_pWinTitleText->AdjustAbsClientRect();
  return TRUE;
}

WmRect CWsSpinMainTitle::CalcTitleTextRect() {
  return FitTitleTextRect(WmRect{WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_X),
                                 WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_Y),
                                 WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_W),
                                 WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_H)});
}

BOOL CWsSpinMainTitle::ResizeTitleRect() {
  if (!CWsMainTitle::ResizeTitleRect()) return FALSE;
  if (!CWsLibIsScreenHorizontal(GetHandle())) {
    SetEnable(FALSE);
    m_bFocused = FALSE;
  }
  return TRUE;
}

BOOL CWsSpinMainTitle::SetSpinTitleFocusState(BOOL bFocused) {
  SetEnable(TRUE);
  m_bFocused = bFocused;
  return TRUE;
}

BOOL CWsSpinMainTitle::LoadArrows() {
  if (m_pbmSpinLeft == nullptr)
    m_pbmSpinLeft = LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_LEFT);
  if (m_pbmSpinRight == nullptr)
    m_pbmSpinRight = LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_RIGHT);
  if (m_pbmSpinLeft == nullptr)
    SysDebugPrintf(WS_CODE_ERR, "touchReleased: fail to load SPIN_TITLE_LEFT bitmap.\n");
  if (m_pbmSpinRight == nullptr)
    SysDebugPrintf(WS_CODE_ERR, "touchReleased: fail to load SPIN_TITLE_RIGHT bitmap.\n");
  return m_pbmSpinLeft != nullptr && m_pbmSpinRight != nullptr;
}

BOOL CWsSpinMainTitle::InLeft(INT32 x, INT32 y) const {
  return InRect(m_rectLeftSpinTitleTouch, x, y);
}

BOOL CWsSpinMainTitle::InRight(INT32 x, INT32 y) const {
  return InRect(m_rectRightSpinTitleTouch, x, y);
}

void CWsSpinMainTitle::DrawArrow(const WmBitmap* pBitmap, BOOL bLeft, BOOL bShow) {
  if (!HasPixels(pBitmap)) return;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_CASE20, "touchPressed: Can not Create GC\n");
    return;
  }
  const INT32 m = WsGetShape(this, WS_SHAPE_MAIN_SIPN_TITLE_MARGIN);
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const INT32 y = (h - pBitmap->rectH) / 2;
  WmDrawBitmap(hGC, bLeft ? m : w - m - pBitmap->rectW, y, pBitmap);
  if (bShow) WmShowGC(hGC);
  WmDeleteGC(hGC);
}

void CWsSpinMainTitle::DrawNormalArrows(BOOL bShow) {
  if (!LoadArrows()) return;
  DrawArrow(m_pbmSpinLeft, TRUE, bShow);
  DrawArrow(m_pbmSpinRight, FALSE, bShow);
  if (HasPixels(m_pbmIcon)) {
    const INT32 h = GetWindowRect().h;
    DrawIconAt(m_pbmIcon, WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_X),
               (h - m_pbmIcon->rectH) / 2);
  }
}

BOOL CWsSpinMainTitle::DrawTitle(WmState* pState, const WmEvent& event) {
  if ((m_iMainStyle & MAIN_STYLE_DAM_BG) != 0) {
    SysDebugPrintf(WS_CODE_CASE20,
                   "drawSpinTitle: main style is MAIN_STYLE_DAM_BG, do nothing. \n");
    return TRUE;
  }
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_CASE20, "drawSpinTitle: Can not Create GC\n");
    return FALSE;
  }
  WmSetBgColor(hGC, VEZU::CWmWindow::GetBgColor());
  WmClearGC(hGC);
  if (!CWsLabel::Draw(pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "drawSpinTitle: something wrong in draw eventhandler\n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  const INT32 W = GetWindowRect().w, H = GetWindowRect().h;
  WmSetFgColor(hGC, GetFgColor());
  WmClearGC(hGC);
  WmDrawTransparentFilledRect(hGC, RGB32toRGB565((UINT32)NvGetInt(NV_SI_THEME_SKIN_SOFTKEY_COLOR)),
                              20, 0, 0, W, H);
  FreeBgBitmap();
  const WmBitmap* pBg = m_pbmUserTitleBg;
  if (!HasPixels(pBg)) {
    LoadBgBitmap();
    pBg = m_pbmTitleBg;
  }
  if (HasPixels(pBg)) {
    CWsStyleSet* pMainSet = CWsStyleSet::GetLocal(MainHandle());
    CWsStyleSetItem* pItem = pMainSet != nullptr ? pMainSet->GetItem(WS_STYLE_TITLE_BG) : nullptr;
    if (CWmLibGetScreen(GetHandle()) == SCREEN_0 && pItem != nullptr)
      WmSetReplacementColor(hGC, pItem->GetColor());
    WmDrawBitmap(hGC, 0, 0, pBg);
  }
  WmRect r = CalcTitleTextRect();
  if (m_szReservedText[0] == 0) {
    INT32 iconY = 0;
    if (GetTouchEnable()) {
      CWsStyleSet* pOwn = CWsStyleSet::GetLocal(GetHandle());
      CWsStyleSetItem* pText = pOwn != nullptr ? pOwn->GetItem(WS_STYLE_TITLE_TEXT) : nullptr;
      if (pText != nullptr) WmSetReplacementColor(hGC, pText->GetColorWithBrightness());
      if (LoadArrows()) {
        const INT32 m = WsGetShape(this, WS_SHAPE_MAIN_SIPN_TITLE_MARGIN);
        const INT32 y = (H - m_pbmSpinLeft->rectH) / 2;
        m_rectLeftSpinTitleTouch = WmRect{0, 0, W / 5, H};
        m_rectRightSpinTitleTouch = WmRect{W - W / 5, 0, W / 5, H};
        const BOOL bFocus = m_bFocused && pWindowManager->GetFocusWindow(SCREEN_0) == GetHandle();
        const WmBitmap* pLeft = m_pbmSpinLeft;
        const WmBitmap* pRight = m_pbmSpinRight;
        if (bFocus) {
          if (m_pbmSpinLeftFocused == nullptr)
            m_pbmSpinLeftFocused =
                LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_FOCUSED_LEFT);
          if (m_pbmSpinRightFocused == nullptr)
            m_pbmSpinRightFocused =
                LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_FOCUSED_RIGHT);
          if (m_pbmSpinLeftFocused == nullptr)
            SysDebugPrintf(WS_CODE_ERR,
                           "LoadSpinFocusedBitmap: fail to load "
                           "IDB_MAIN_SPIN_TITLE_FOCUSED_LEFT bitmap.\n");
          if (m_pbmSpinRightFocused == nullptr)
            SysDebugPrintf(WS_CODE_ERR,
                           "LoadSpinFocusedBitmap: fail to load "
                           "IDB_MAIN_SPIN_TITLE_FOCUSED_RIGHT bitmap.\n");
          if (m_pbmSpinLeftFocused != nullptr) pLeft = m_pbmSpinLeftFocused;
          if (m_pbmSpinRightFocused != nullptr) pRight = m_pbmSpinRightFocused;
        } else {
          m_bFocused = FALSE;
        }
        WmDrawBitmap(hGC, GetWindowRect().x + m, y, pLeft);
        WmDrawBitmap(hGC, W - m - pRight->rectW, y, pRight);
      }
    }
    r = CentreIcon(r);
    if (HasPixels(m_pbmIcon)) {
      const INT32 textH = WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_H);
      iconY = textH < m_pbmIcon->rectH ? r.y : (H - m_pbmIcon->rectH) / 2;
      r = DrawIconIn(hGC, r, iconY, "drawSpinTitle:");
    }
  }
  FinishTitle(hGC, r);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsSpinMainTitle::Notify(WmState* pState, const WmEvent& event) {
  if (event.notify.nType == WINCORE_NOTIFY_TOUCH_CANCELED) {
    DrawNormalArrows(TRUE);
    return TRUE;
  }
  return CallNextListener(pState, event) ? TRUE : FALSE;
}

BOOL CWsSpinMainTitle::TouchIndicated(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (InLeft(event.touch.rectX, event.touch.rectY) ||
      InRight(event.touch.rectX, event.touch.rectY)) {
    SysDebugPrintf(WS_CODE_CASE20, "touchIndicated : touch sound \n");
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_JOG_DIAL, nullptr, nullptr, TRUE);
  }
  return TRUE;
}

BOOL CWsSpinMainTitle::TouchPressed(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  if (m_pbmSpinLeftPressed == nullptr)
    m_pbmSpinLeftPressed =
        LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_LEFT_PRESSED);
  if (m_pbmSpinRightPressed == nullptr)
    m_pbmSpinRightPressed =
        LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_RIGHT_PRESSED);
  if (m_pbmSpinLeftPressed == nullptr)
    SysDebugPrintf(WS_CODE_ERR,
                   "touchPressed: fail to load IDB_MAIN_SPIN_TITLE_LEFT_PRESSED bitmap.\n");
  if (m_pbmSpinRightPressed == nullptr)
    SysDebugPrintf(WS_CODE_ERR,
                   "touchPressed: fail to load IDB_MAIN_SPIN_TITLE_RIGHT_PRESSED bitmap.\n");
  if (InLeft(x, y)) DrawArrow(m_pbmSpinLeftPressed, TRUE, TRUE);
  if (InRight(x, y)) DrawArrow(m_pbmSpinRightPressed, FALSE, TRUE);
  if (HasPixels(m_pbmPressedIcon)) {
    const INT32 ix = WsGetShape(this, WS_SHAPE_MAIN_MENU_TITLE_SLIDE_TEXT_X);
    const INT32 iy = (GetWindowRect().h - m_pbmPressedIcon->rectH) / 2;
    if (x >= ix && x <= ix + m_pbmPressedIcon->rectW && y >= iy &&
        y <= iy + m_pbmPressedIcon->rectH)
      DrawIconAt(m_pbmPressedIcon, ix, iy);
  }
  return TRUE;
}

BOOL CWsSpinMainTitle::TouchReleased(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  DrawNormalArrows(TRUE);
  if (event.touch.bFlick == 1) {
    SysDebugPrintf(WS_CODE_CASE20,
                   "touchReleased (Flick) : hWinMainTitle = %d,  refEvent.touch.bFlick = %d, "
                   "startX = %d, endX = %d\n",
                   GetHandle(), (int)event.touch.bFlick, (int)event.touch.startX,
                   (int)event.touch.rectX);
    return TRUE;
  }
  if (!pWindowManager->IsWindowValid(MainHandle())) return TRUE;
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  const WmRect& L = m_rectLeftSpinTitleTouch;
  const WmRect& R = m_rectRightSpinTitleTouch;
  if (L.w > 0 && x >= L.x + L.w && x <= R.x) {
    SysDebugPrintf(WS_CODE_CASE20, "touchReleased (Release) : TITLE_NOTIFY_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_SELECTED, GetHandle());
  } else if (InLeft(x, y)) {
    SysDebugPrintf(WS_CODE_CASE20, "touchReleased (Release) : TITLE_NOTIFY_LEFT_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_LEFT_SELECTED, GetHandle());
  } else if (InRight(x, y)) {
    SysDebugPrintf(WS_CODE_CASE20, "touchReleased (Release) : TITLE_NOTIFY_RIGHT_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_RIGHT_SELECTED, GetHandle());
  }
  return TRUE;
}

BOOL CWsSpinMainTitle::TouchMoved(WmState* pState, const WmEvent& event) {
  if (!CheckTouchWindow(event)) return FALSE;
  if (InLeft(event.touch.rectX, event.touch.rectY) || InRight(event.touch.rectX, event.touch.rectY))
    return TouchPressed(pState, event);
  return TouchReleased(pState, event);
}

BOOL CWsSpinMainTitle::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsSpinMainTitle::TouchIndTitleText(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event) || m_pWinTitleText == nullptr) return FALSE;
  // The point in the title's own coordinates, where the arrow areas lie.
  const INT32 x = event.touch.rectX + m_pWinTitleText->GetAbsRect().x - GetAbsRect().x;
  const INT32 y = event.touch.rectY + m_pWinTitleText->GetAbsRect().y - GetAbsRect().y;
  if (InLeft(x, y) || InRight(x, y))
    __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_JOG_DIAL, nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL CWsSpinMainTitle::TouchReleaseTitleText(WmState*, const WmEvent& event) {
  if (!CheckTouchWindow(event) || m_pWinTitleText == nullptr) return FALSE;
  const INT32 x = event.touch.rectX + m_pWinTitleText->GetAbsRect().x - GetAbsRect().x;
  const INT32 y = event.touch.rectY + m_pWinTitleText->GetAbsRect().y - GetAbsRect().y;
  const WmRect& L = m_rectLeftSpinTitleTouch;
  const WmRect& R = m_rectRightSpinTitleTouch;
  const INT32 m = WsGetShape(this, WS_SHAPE_MAIN_SIPN_TITLE_MARGIN);
  if (InLeft(x, y)) {
    NotifyMain(TITLE_NOTIFY_LEFT_SELECTED, m_pWinTitleText->GetHandle());
  } else if (InRight(x, y)) {
    NotifyMain(TITLE_NOTIFY_RIGHT_SELECTED, m_pWinTitleText->GetHandle());
  } else if (x >= L.x + L.w + m && x <= R.x - m) {
    SysDebugPrintf(WS_CODE_CASE20, "touchReleaseTitleText (Release) : TITLE_NOTIFY_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_SELECTED, GetHandle());
  }
  return TRUE;
}

BOOL CWsSpinMainTitle::KeyPressed(WmState*, const WmEvent& event) {
  if (!m_bFocused) return TRUE;
  if (m_pbmSpinLeftPressed == nullptr)
    m_pbmSpinLeftPressed =
        LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_LEFT_PRESSED);
  if (m_pbmSpinRightPressed == nullptr)
    m_pbmSpinRightPressed =
        LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, IDB_MAIN_SPIN_TITLE_RIGHT_PRESSED);
  if (event.key.keyCode == VK_HP_LEFT) DrawArrow(m_pbmSpinLeftPressed, TRUE, TRUE);
  if (event.key.keyCode == VK_HP_RIGHT) DrawArrow(m_pbmSpinRightPressed, FALSE, TRUE);
  return TRUE;
}

BOOL CWsSpinMainTitle::KeyReleased(WmState*, const WmEvent& event) {
  if (!m_bFocused) return TRUE;
  const UINT16 key = event.key.keyCode;
  if (key == VK_HP_LEFT || key == VK_HP_RIGHT) {
    const BOOL bLeft = key == VK_HP_LEFT;
    WmBitmap*& pFocused = bLeft ? m_pbmSpinLeftFocused : m_pbmSpinRightFocused;
    if (pFocused == nullptr)
      pFocused =
          LoadTitleBitmap(NV_SI_WINSET_MAIN_BITMAP_FILE, bLeft ? IDB_MAIN_SPIN_TITLE_FOCUSED_LEFT
                                                               : IDB_MAIN_SPIN_TITLE_FOCUSED_RIGHT);
    DrawArrow(pFocused, bLeft, TRUE);
    SysDebugPrintf(WS_CODE_CASE20, bLeft ? "KeyReleased (Release) : TITLE_NOTIFY_LEFT_SELECTED\n"
                                         : "KeyReleased (Release) : TITLE_NOTIFY_RIGHT_SELECTED\n");
    NotifyMain(bLeft ? TITLE_NOTIFY_LEFT_SELECTED : TITLE_NOTIFY_RIGHT_SELECTED, GetHandle());
  } else if (key == VK_HP_DOWN) {
    SysDebugPrintf(WS_CODE_CASE20, "KeyReleased (Release) : TITLE_NOTIFY_DOWN_SELECTED\n");
    NotifyMain(TITLE_NOTIFY_DOWN_SELECTED, GetHandle());
  }
  return TRUE;
}

BOOL CWsSpinMainTitle::KeyLongPressed(WmState*, const WmEvent&) { return TRUE; }
