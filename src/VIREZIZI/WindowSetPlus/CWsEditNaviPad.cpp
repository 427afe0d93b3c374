// The navigation pad (CWsEditNaviPad.h): creation on the editor's main
// window, the four arrow buttons and their bitmaps, drawing into the
// overlay plane, hiding on a touch outside the strip, the cursor moves of
// the buttons, and the keypad's call that brings the pad up
// (CWsVirtualEditPad::CreateEditNaviPad) with the steps that move it to
// another editor or take it away.
//
// The strip's overlay context is the window's own overlay context: the
// tooltip base keeps it with the window and frees it when it turns the
// overlay off, so the pad only remembers it.
//
// Relies on the tooltip, the touch button, the abstract editor and the
// edit field and edit area cursor moves, the on-screen keypad, the
// overlay word-completion window, the Chinese front end's IME space, the
// resource manager's window bitmaps, the NV manager and the application
// sound service.
#include "CWsEditNaviPad.h"

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsTouchButton.h"
#include "CWsVirtualEditPad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WmWinOverlayCIF.h"
#include "WsEditChnCommonCIF.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Bitmaps of a button (normal, pressed), by WsEditNaviButton.
constexpr INT32 kButtonBitmaps[EDIT_NAVIPAD_BUTTON_MAX][2] = {
    {NAVIPAD_BMP_LEFT, NAVIPAD_BMP_LEFT_PRESSED},
    {NAVIPAD_BMP_UP, NAVIPAD_BMP_UP_PRESSED},
    {NAVIPAD_BMP_DOWN, NAVIPAD_BMP_DOWN_PRESSED},
    {NAVIPAD_BMP_RIGHT, NAVIPAD_BMP_RIGHT_PRESSED},
};

// Cursor moves of a button (tap, long press), by WsEditNaviButton. The
// edit field has no line moves: up and down give its no-move value.
constexpr int kEditAreaMoves[EDIT_NAVIPAD_BUTTON_MAX][2] = {
    {EDITAREA_CURSOR_MOVE_LEFT, EDITAREA_CURSOR_MOVE_LEFT_LONG},
    {EDITAREA_CURSOR_MOVE_UP, EDITAREA_CURSOR_MOVE_UP_LONG},
    {EDITAREA_CURSOR_MOVE_DOWN, EDITAREA_CURSOR_MOVE_DOWN_LONG},
    {EDITAREA_CURSOR_MOVE_RIGHT, EDITAREA_CURSOR_MOVE_RIGHT_LONG},
};
constexpr int kEditFieldMoves[EDIT_NAVIPAD_BUTTON_MAX][2] = {
    {EDITFIELD_CURSOR_MOVE_LEFT, EDITFIELD_CURSOR_MOVE_LEFT_LONG},
    {NAVIPAD_EDITFIELD_NO_MOVE, NAVIPAD_EDITFIELD_NO_MOVE},
    {NAVIPAD_EDITFIELD_NO_MOVE, NAVIPAD_EDITFIELD_NO_MOVE},
    {EDITFIELD_CURSOR_MOVE_RIGHT, EDITFIELD_CURSOR_MOVE_RIGHT_LONG},
};

void NaviPadBitmapFile(char* path) {
  path[0] = '\0';
  NvGetString(NV_SI_WINSET_EDITNAVIPAD_BITMAP_FILE, path);
}

void NaviPadFreeBitmap(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

CWsEditNaviPad* NaviPadOf(HWIN hWin) {
  return dynamic_cast<CWsEditNaviPad*>(pWindowManager->GetWindow(hWin));
}

}  // namespace

// ---- The button adaptor ---------------------------------------------------------------------

BOOL CWsEditNaviPadButtonEventAdaptor::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_pEditNaviPad->TouchPressedForNaviButton(pState, event);
}

BOOL CWsEditNaviPadButtonEventAdaptor::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_pEditNaviPad->TouchReleasedForNaviButton(pState, event);
}

BOOL CWsEditNaviPadButtonEventAdaptor::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return m_pEditNaviPad->TouchLongPressedForNaviButton(pState, event);
}

// ---- Creation -------------------------------------------------------------------------------

CWsEditNaviPad::CWsEditNaviPad(WmScreen screen, HWIN hWinParent, WsEditNaviPadStyle style,
                               const WmRect& rcWin)
    : CWsToolTip(WINDOW_TOOLTIP, screen, hWinParent, style, rcWin) {
  m_pNaviPadButtonEventAdaptor = nullptr;
  m_parentEdit = WsEditWindowInfo{};
  for (WsEditNaviButtonInfo& b : m_naviButton) b = WsEditNaviButtonInfo{-1, nullptr, nullptr};
  m_pBgBmp = nullptr;
  m_bgLabelRect = rcWin;
  m_buttonRect = WmRect{0, 0, rcWin.w, rcWin.h};
  m_hGCNaviPad = -1;
  m_bIsVisible = FALSE;
  m_bIsOutsideFocusRegion = FALSE;
  m_hWinParentEdit = -1;
  SetClassName("CWsEditNaviPad");
}

CWsEditNaviPad::~CWsEditNaviPad() { ReleaseResource(); }

CWsEditNaviPad* CWsEditNaviPad::Create(WsEditNaviPadStyle p_style, const WmRect& p_rcWin,
                                       HWIN p_hParentEdit) {
  const HWIN hMain = pWindowManager->IsWindowValid(p_hParentEdit)
                         ? pWindowManager->GetMainWindowHandle(p_hParentEdit)
                         : -1;
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  if (!REQUIRE_TEXT(pMain != nullptr, "getManager->IsWindowValid(hWinMain)")) return nullptr;
  WmRect rc = p_rcWin;
  if (rc.x == 0 && rc.y == 0 && rc.w == 0 && rc.h == 0)
    rc = WmRect{0, 0, pMain->GetClientRect().w, NAVIPAD_DEFAULT_HEIGHT};
  auto* p = new CWsEditNaviPad(CWmLibGetScreen(p_hParentEdit), hMain, p_style, rc);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS ||
      !p->Initialize(p_style, rc, p_hParentEdit) ||
      !p->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(p))) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  p->SetReservedByWindowSet(TRUE);
  return p;
}

BOOL CWsEditNaviPad::Initialize(WsEditNaviPadStyle, const WmRect& rcWin, HWIN hWinParentEdit) {
  ChangeParentEditInfo(hWinParentEdit);
  m_pBgBmp = nullptr;
  m_hGCNaviPad = -1;

  const INT32 height = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_EDITNAVIPAD_HEIGHT);
  const INT32 buttonW = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_EDITNAVIPAD_BUTTON_W);
  char path[NV_STR_LEN_MAX];
  NaviPadBitmapFile(path);
  if (WmBitmap* pbm = _RsrcLoadWindowBitmap(path, NAVIPAD_BMP_BG)) {
    m_pBgBmp = WmGetScaledBitmapEx(pbm, NAVIPAD_BG_WIDTH, height);
    RsrcFreeBitmap(pbm);
  }

  m_bgLabelRect = rcWin;
  SetWindowRect(rcWin);
  m_buttonRect = WmRect{0, 0, rcWin.w, rcWin.h};
  SetClientRect(m_buttonRect);

  if (m_pNaviPadButtonEventAdaptor == nullptr)
    m_pNaviPadButtonEventAdaptor = new CWsEditNaviPadButtonEventAdaptor(this);
  if (m_pNaviPadButtonEventAdaptor == nullptr) {
    WsSetNoMemoryError();
    return FALSE;
  }
  for (int i = 0; i < EDIT_NAVIPAD_BUTTON_MAX; ++i) {
    SetImageforNaviButton(i);
    CWsTouchButton* pButton = CWsTouchButton::Create(GetHandle(), i * buttonW, 0, buttonW, height);
    if (pButton == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "CWsEditNaviPad::initialize: button window creation failed.\n");
      return FALSE;
    }
    pButton->SetBgStyle(NAVIPAD_BUTTON_BG_STYLE);
    pButton->SetBgBitmap(m_naviButton[i].m_pbmNormal, m_naviButton[i].m_pbmPress);
    pButton->SetReservedByWindowSet(TRUE);
    m_naviButton[i].m_hWinButton = pButton->GetHandle();
    if (!pButton->AddTouchListener(m_pNaviPadButtonEventAdaptor)) {
      pButton->SetReservedByWindowSet(FALSE);
      pWindowManager->_DestroyWindow(m_naviButton[i].m_hWinButton, 1, 0, __FILE__, __LINE__);
      m_naviButton[i].m_hWinButton = -1;
    }
  }
  SetToolTipTouchBlock(TRUE);
  return TRUE;
}

BOOL CWsEditNaviPad::SetImageforNaviButton(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= EDIT_NAVIPAD_BUTTON_MAX) return TRUE;
  WsEditNaviButtonInfo& b = m_naviButton[buttonIndex];
  char path[NV_STR_LEN_MAX];
  NaviPadBitmapFile(path);
  if (b.m_pbmNormal == nullptr)
    b.m_pbmNormal = _RsrcLoadWindowBitmap(path, kButtonBitmaps[buttonIndex][0]);
  if (b.m_pbmPress == nullptr)
    b.m_pbmPress = _RsrcLoadWindowBitmap(path, kButtonBitmaps[buttonIndex][1]);
  return TRUE;
}

BOOL CWsEditNaviPad::ChangeParentEditInfo(HWIN hWinParentEdit) {
  m_hWinParentEdit = hWinParentEdit;
  if (!CWsEdit::GetEditWindowInfo(hWinParentEdit, m_parentEdit)) m_parentEdit = WsEditWindowInfo{};
  return TRUE;
}

void CWsEditNaviPad::ReleaseResource() {
  // The buttons go (and let go of the adaptor) before the adaptor does.
  for (WsEditNaviButtonInfo& b : m_naviButton) {
    if (b.m_hWinButton != -1) {
      if (VEZU::CWmWindow* pButton = pWindowManager->GetWindow(b.m_hWinButton)) {
        if (m_pNaviPadButtonEventAdaptor != nullptr)
          pButton->RemoveListener(m_pNaviPadButtonEventAdaptor, LISTENER_TYPE_TOUCH);
        pButton->SetReservedByWindowSet(FALSE);
        pWindowManager->_DestroyWindow(b.m_hWinButton, 1, 0, __FILE__, __LINE__);
      }
    }
    b.m_hWinButton = -1;
    NaviPadFreeBitmap(b.m_pbmNormal);
    NaviPadFreeBitmap(b.m_pbmPress);
  }
  delete m_pNaviPadButtonEventAdaptor;
  m_pNaviPadButtonEventAdaptor = nullptr;
  if (m_pBgBmp != nullptr) _WmFreeBitmap(m_pBgBmp);
  m_pBgBmp = nullptr;
  if (m_pbmUnderStrip != nullptr) _WmFreeBitmap(m_pbmUnderStrip);
  m_pbmUnderStrip = nullptr;
  m_hGCNaviPad = -1;
}

HWIN CWsEditNaviPad::GetButtonWindow(int index) const {
  return (index >= 0 && index < EDIT_NAVIPAD_BUTTON_MAX) ? m_naviButton[index].m_hWinButton : -1;
}

// ---- Geometry and visibility ----------------------------------------------------------------

BOOL CWsEditNaviPad::SetPosition(WmRect rcEditNaviPad) {
  m_bgLabelRect = rcEditNaviPad;
  return TRUE;
}

BOOL CWsEditNaviPad::Reload() {
  const HWIN hWin = GetHandle();
  if (hWin == -1 || !pWindowManager->IsWindowValid(hWin)) return FALSE;
  RestoreMainAreaUnderStrip();
  SetWindowRect(m_bgLabelRect);
  // Each button is a quarter of the strip; a remainder of the width stays
  // uncovered at the right end.
  const INT32 quarter = m_buttonRect.w / EDIT_NAVIPAD_BUTTON_MAX;
  for (int i = 0; i < EDIT_NAVIPAD_BUTTON_MAX; ++i) {
    VEZU::CWmWindow* pButton = pWindowManager->GetWindow(m_naviButton[i].m_hWinButton);
    if (pButton == nullptr) continue;
    pButton->SetWindowRect(WmRect{i * quarter, m_buttonRect.y, quarter, m_buttonRect.h});
  }
  WmRefreshOverlayWindow(hWin);
  pWindowManager->SetShowState(hWin, WINDOW_STATE_SHOW);
  RedrawAndShow();
  // The buttons drew into the main window's frame: the main window is shown
  // too, as when the strip first comes up.
  const HWIN hMain = pWindowManager->GetMainWindowHandle(hWin);
  if (pWindowManager->IsWindowValid(hMain)) pWindowManager->ShowWindow(hMain);
  return TRUE;
}

BOOL CWsEditNaviPad::Hide() {
  pWindowManager->SetShowState(GetHandle(), WINDOW_STATE_HIDE);
  // The window core keeps the overlay of a hidden window that is not a main
  // window on the screen: the strip's overlay leaves the screen's overlay
  // list here, and its next draw puts it back.
  if (IsToolTipOverlayCreated()) {
    __WmStopOverlayWindow(GetHandle());
    SetFirstDrawn(FALSE);
  }
  const HWIN hMain = pWindowManager->IsWindowValid(m_hWinParentEdit)
                         ? pWindowManager->GetMainWindowHandle(m_hWinParentEdit)
                         : pWindowManager->GetMainWindowHandle(GetHandle());
  // The arrow buttons drew into the main window's frame: what lay there
  // before comes back, and the main window's windows draw again over it.
  RestoreMainAreaUnderStrip();
  if (pWindowManager->IsWindowValid(hMain)) {
    pWindowManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(hMain);
  }
  return TRUE;
}

void CWsEditNaviPad::SaveMainAreaUnderStrip() {
  if (m_pbmUnderStrip != nullptr) return;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(hMain);
  if (pMain == nullptr) return;
  const HGC hGC = __WmCreateWindowGC(hMain, __FILE__, __LINE__);
  if (hGC == -1) return;
  const WmRect& a = GetAbsRect();
  const WmRect& m = pMain->GetAbsRect();
  m_rcUnderStrip = WmRect{a.x - m.x, a.y - m.y, a.w, a.h};
  m_pbmUnderStrip = WmCaptureBitmapEx(hGC, m_rcUnderStrip.x, m_rcUnderStrip.y, m_rcUnderStrip.w,
                                      m_rcUnderStrip.h);
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
}

void CWsEditNaviPad::RestoreMainAreaUnderStrip() {
  if (m_pbmUnderStrip == nullptr) return;
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  const HGC hGC =
      pWindowManager->IsWindowValid(hMain) ? __WmCreateWindowGC(hMain, __FILE__, __LINE__) : -1;
  if (hGC != -1) {
    WmDrawBitmap(hGC, m_rcUnderStrip.x, m_rcUnderStrip.y, m_pbmUnderStrip);
    __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  }
  _WmFreeBitmap(m_pbmUnderStrip);
  m_pbmUnderStrip = nullptr;
}

void CWsEditNaviPad::RedrawAndShow() {
  pWindowManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(GetHandle());
}

// ---- Listener operations --------------------------------------------------------------------

BOOL CWsEditNaviPad::Draw(WmState* pState, const WmEvent& event) {
  // The buttons draw next, into the main window's frame.
  SaveMainAreaUnderStrip();
  HandleToolTipTouchBlock();
  CreateToolTipOverlayGC();
  m_hGCNaviPad = GetOverlayGC();
  if (m_hGCNaviPad != -1 && WmVerifyGC(m_hGCNaviPad)) {
    const INT32 level = NAVIPAD_MERGE_LEVEL;
    WmSetGCSurfaceMergeType(m_hGCNaviPad, NAVIPAD_MERGE_TYPE, &level);
    WmSetBgColor(m_hGCNaviPad, NAVIPAD_OVERLAY_CLEAR);
    WmClearGC(m_hGCNaviPad);
    if (m_pBgBmp != nullptr) WmDrawBitmap(m_hGCNaviPad, GetAbsRect().x, GetAbsRect().y, m_pBgBmp);
  }
  return CallNextListener(pState, event) ? TRUE : FALSE;
}

BOOL CWsEditNaviPad::Resize(WmState*, const WmEvent&) {
  AdjustAbsRect();
  return TRUE;
}

BOOL CWsEditNaviPad::Show(WmState*, const WmEvent&) {
  return pWindowManager->ShowWindowRectArea(GetHandle(), GetAbsRect());
}

BOOL CWsEditNaviPad::Notify(WmState*, const WmEvent& event) {
  if (event.notify.nType == WINCORE_NOTIFY_TOUCH_BLOCKED) Hide();
  return TRUE;
}

BOOL CWsEditNaviPad::Rotate(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditNaviPad::Expose(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsEditNaviPad::Hide(WmState*, const WmEvent&) { return TRUE; }

// ---- The buttons ----------------------------------------------------------------------------

int CWsEditNaviPad::ButtonIndexOf(HWIN hWin) const {
  for (int i = 0; i < EDIT_NAVIPAD_BUTTON_MAX; ++i)
    if (m_naviButton[i].m_hWinButton == hWin) return i;
  return EDIT_NAVIPAD_BUTTON_MAX;
}

int CWsEditNaviPad::CheckButtonEvent(const WmEvent& event) {
  const HWIN hWinNaviButton = event.touch.hDestWindow;
  if (!pWindowManager->IsWindowValid(hWinNaviButton)) {
    _SysSaveAssertMsg("hDestWindow = %d\n", hWinNaviButton);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinNaviButton)");
    return EDIT_NAVIPAD_BUTTON_MAX;
  }
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWinNaviButton);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return EDIT_NAVIPAD_BUTTON_MAX;
  if (pWindow->GetWindowType() != WINDOW_BUTTON) {
    _SysSaveAssertMsg("handle = %d \t type = %d\n", hWinNaviButton, pWindow->GetWindowType());
    REQUIRE_TEXT(FALSE, "pWindow->GetWindowType() == WINDOW_BUTTON");
    return EDIT_NAVIPAD_BUTTON_MAX;
  }
  return ButtonIndexOf(hWinNaviButton);
}

void CWsEditNaviPad::MoveParentEditCursor(int button, BOOL bLong, const char* szHandler) {
  // The editor is looked up again by its handle: one that has gone since
  // the pad was made (or moved to it) is no editor any more.
  WsEditWindowInfo info = {};
  const BOOL bEditor = pWindowManager->IsWindowValid(m_hWinParentEdit) &&
                       CWsEdit::GetEditWindowInfo(m_hWinParentEdit, info);
  if (!bEditor) {
    SysDebugPrintf(WS_CODE_INFO, "%s: Window Type is not Editor!\n", szHandler);
    NEVER_GET_HERE();
    return;
  }
  m_parentEdit = info;
  info.pEdit->SetVirtualKeypadKeyEventFlag(TRUE);
  const int column = bLong ? 1 : 0;
  if (info.windowType == WINDOW_EDITAREA) {
    static_cast<CWsEditArea*>(info.pEdit)->MoveCursorTo(kEditAreaMoves[button][column]);
  } else if (info.windowType == WINDOW_EDITFIELD) {
    static_cast<CWsEditField*>(info.pEdit)->MoveCursorTo(kEditFieldMoves[button][column]);
  } else {
    SysDebugPrintf(WS_CODE_INFO, "%s: Window Type is not Editor!\n", szHandler);
    NEVER_GET_HERE();
  }
  info.pEdit->SetVirtualKeypadKeyEventFlag(FALSE);
}

BOOL CWsEditNaviPad::TouchPressedForNaviButton(WmState* pState, const WmEvent& event) {
  const int button = CheckButtonEvent(event);
  if (button == EDIT_NAVIPAD_BUTTON_MAX) return FALSE;
  CallNextListener(pState, event);
  __AppSndPlayEffectSound(NAVIPAD_SOUND_PRESSED, nullptr, nullptr, TRUE);
  RedrawAndShow();
  return TRUE;
}

BOOL CWsEditNaviPad::TouchReleasedForNaviButton(WmState* pState, const WmEvent& event) {
  const int button = CheckButtonEvent(event);
  if (button == EDIT_NAVIPAD_BUTTON_MAX) return FALSE;
  CallNextListener(pState, event);
  MoveParentEditCursor(button, FALSE, "CWsEditNaviPad::TouchReleasedForNaviButton");
  AppSndPlayVib(1);
  if (pWindowManager->IsWindowValid(GetHandle())) RedrawAndShow();
  return TRUE;
}

BOOL CWsEditNaviPad::TouchLongPressedForNaviButton(WmState* pState, const WmEvent& event) {
  const int button = CheckButtonEvent(event);
  if (button == EDIT_NAVIPAD_BUTTON_MAX) return FALSE;
  CallNextListener(pState, event);
  MoveParentEditCursor(button, TRUE, "CWsEditNaviPad::TouchLongPressedForNaviButton");
  __AppSndPlayEffectSound(NAVIPAD_SOUND_PRESSED, nullptr, nullptr, TRUE);
  if (pWindowManager->IsWindowValid(GetHandle())) RedrawAndShow();
  return TRUE;
}

// ---- The keypad's side ----------------------------------------------------------------------

BOOL CWsVirtualEditPad::CreateEditNaviPad() {
  const HWIN hWinEdit = m_hWinEdit;
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr) return FALSE;
  // The Chinese front end's selection box gives way to the strip.
  if (*pEdit->GetSEAMode(SEAM_bDrawSelectionBox) != 0) {
    WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
    WsClearEditChnCommonAllSpellCode(hWinEdit);
  }

  const INT32 height = WsGetShape(this, WS_SHAPE_VIRTUALEDIT_EDITNAVIPAD_HEIGHT);
  WmRect rc = {0, 0, GetWindowRect().w, height};
  rc.y =
      GetWindowType() == WINDOW_VIRTUALEDIT ? m_editWinRect.h - height : GetWindowRect().y - height;

  const HWIN hOverlay = pEdit->GetOverlayWordCompletionWindow();
  const BOOL bAddWord = m_virtualEditState == VE_STATE_ADDWORD;
  CWsEditNaviPad* pNavi = NaviPadOf(m_hWinEditNaviPad);
  if (pNavi == nullptr) {
    HWIN hTarget = hWinEdit;
    if (bAddWord && !pWindowManager->IsWindowValid(hOverlay) && !pEdit->GetOnOverlayAddWord() &&
        pWindowManager->IsWindowValid(m_hWinUDBEdit))
      hTarget = m_hWinUDBEdit;
    pNavi = CWsEditNaviPad::Create(NAVIPAD_STYLE_EDITAREA, rc, hTarget);
    if (pNavi == nullptr) {
      m_hWinEditNaviPad = -1;
      return FALSE;
    }
    m_hWinEditNaviPad = pNavi->GetHandle();
    if (!bAddWord && pWindowManager->IsWindowValid(hOverlay))
      pWindowManager->SetShowState(hOverlay, WINDOW_STATE_HIDE);
    pWindowManager->_DrawWindow(m_hWinEditNaviPad, TRUE, __FILE__, __LINE__);
    pWindowManager->ShowWindow(pWindowManager->GetMainWindowHandle(m_hWinEditNaviPad));
    return TRUE;
  }
  // The cursor-move key toggles the strip.
  if (pNavi->GetWindowVisibility() == WINDOW_STATE_SHOW) {
    // Hidden as by a touch outside, so that its buttons leave the panel.
    pNavi->Hide();
    pWindowManager->ShowWindow(GetHandle());
    return TRUE;
  }
  if (!bAddWord && pWindowManager->IsWindowValid(hOverlay)) {
    pWindowManager->SetShowState(hOverlay, WINDOW_STATE_HIDE);
    pWindowManager->ShowWindow(pWindowManager->GetMainWindowHandle(hOverlay));
  }
  pNavi->SetPosition(rc);
  pNavi->Reload();
  return TRUE;
}

void CWsVirtualEditPad::DestroyEditNaviPad() {
  if (VEZU::CWmWindow* pNavi = pWindowManager->GetWindow(m_hWinEditNaviPad)) {
    pNavi->SetReservedByWindowSet(FALSE);
    pWindowManager->_DestroyWindow(m_hWinEditNaviPad, 1, 0, __FILE__, __LINE__);
  }
  m_hWinEditNaviPad = -1;
}

void CWsVirtualEditPad::MoveEditNaviPadTo(HWIN hWinEdit) {
  if (CWsEditNaviPad* pNavi = NaviPadOf(m_hWinEditNaviPad)) pNavi->ChangeParentEditInfo(hWinEdit);
}
