// The on-screen keyboard's part in event handling (CWsVirtualEditPad.h):
// its listener adaptors, the drawing and touches of the keypad's simple
// window, the delivery of keypad keys to the editor, the editor's
// notifications and focus changes, the pad's own focus (handed on to the
// open menu or the editor) and the input-mode, input-language and layout
// menus.
//
// Relies on the abstract editor, the layout manager, the menu box, the main
// window, the resource manager's bitmaps and strings, the graphics core and
// the settings service's list of predictive-text languages.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditExitMessageBox.h"
#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMenuBox.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "settingsvc/SettingSvc.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

BOOL EvIsAlphaMode(int mode) {
  return mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA;
}
BOOL EvIsT9Mode(int mode) { return mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA; }
BOOL EvIsNumSymMode(int mode) {
  return mode == EDIT_INPUTMODE_NUMERIC || mode == EDIT_INPUTMODE_SYMBOL ||
         mode == EDIT_INPUTMODE_NUMERIC_SEA || mode == EDIT_INPUTMODE_SYMBOL_SEA;
}
BOOL EvIsHwrType(int type) {
  return type == EDIT_INPUTTYPE_HWR || type == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
         type == EDIT_INPUTTYPE_HWR_FULLSCREEN;
}

// A row of the mode menu: item, strings (other languages / Vietnamese), the
// mode a selection sets and the letter mode passed on (-1 unchanged).
struct EvModeItem {
  int item;
  int stringID;
  int vietStringID;
  WsEditInputMode mode;
  int letterMode;
};
constexpr EvModeItem kEvModeItems[] = {
    {2, 584, 1806, EDIT_INPUTMODE_T9_SEA, EDIT_LETTERMODE_SHIFT},
    {3, 585, 1807, EDIT_INPUTMODE_T9_SEA, EDIT_LETTERMODE_CAPITAL},
    {4, 586, 1808, EDIT_INPUTMODE_T9_SEA, EDIT_LETTERMODE_SMALL},
    {5, 587, 1805, EDIT_INPUTMODE_ALPHA_SEA, EDIT_LETTERMODE_SHIFT},
    {6, 588, 1803, EDIT_INPUTMODE_ALPHA_SEA, EDIT_LETTERMODE_CAPITAL},
    {7, 589, 1804, EDIT_INPUTMODE_ALPHA_SEA, EDIT_LETTERMODE_SMALL},
    {8, 591, 591, EDIT_INPUTMODE_NUMERIC, -1},
    {9, 650, 650, EDIT_INPUTMODE_SYMBOL, -1},
    {13, 1770, 1770, EDIT_INPUTMODE_CHINESE_Pinyin, EDIT_LETTERMODE_CAPITAL},
    {14, 1771, 1771, EDIT_INPUTMODE_CHINESE_S_Stroke, EDIT_LETTERMODE_CAPITAL},
    {16, 1765, 1765, EDIT_INPUTMODE_T9, EDIT_LETTERMODE_CAPITAL},
    {17, 1766, 1766, EDIT_INPUTMODE_ALPHA, EDIT_LETTERMODE_CAPITAL},
};

const EvModeItem* EvFindModeItem(int item) {
  for (const EvModeItem& m : kEvModeItems)
    if (m.item == item) return &m;
  return nullptr;
}

// The main window of a window as the widget set's main window (null for
// none).
CWsMain* EvMainOf(HWIN hWin) {
  return dynamic_cast<CWsMain*>(CWmLibGetWindow(pWindowManager->GetMainWindowHandle(hWin)));
}

}  // namespace

// ---- Adaptors -----------------------------------------------------------------------------

BOOL CWsVirtualEditPadEventAdaptorForMainSimple::Draw(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->DrawForMainSimple(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForMainSimple::TouchPressed(WmState* pState,
                                                              const WmEvent& event) {
  return m_virtualEditInf->TouchPressedForMainSimple(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForMainSimple::TouchReleased(WmState* pState,
                                                               const WmEvent& event) {
  return m_virtualEditInf->TouchReleasedForMainSimple(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForMainSimple::TouchMoved(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchMovedForMainSimple(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForMainSimple::TouchLongPressed(WmState* pState,
                                                                  const WmEvent& event) {
  return m_virtualEditInf->TouchLongPressedForMainSimple(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForMainSimple::TouchDoublePressed(WmState* pState,
                                                                    const WmEvent& event) {
  return m_virtualEditInf->TouchDoublePressedForMainSimple(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForExternalEdit::Notify(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->NotifyForEdit(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForExternalEdit::Destroy(WmState* pState, const WmEvent& event) {
  // The rest of the editor's listeners first: the pad then takes this
  // adaptor off the editor.
  const BOOL bResult = VEZU::CWmWindowEventAdaptor::Destroy(pState, event);
  m_virtualEditInf->DestroyForEdit(pState, event);
  return bResult;
}
BOOL CWsVirtualEditPadEventAdaptorForExternalEdit::FocusIn(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->FocusInForEdit(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForExternalEdit::FocusOut(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->FocusOutForEdit(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForModeMenuBox::Notify(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->NotifyForModeMenuBox(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForLangMenuBox::Notify(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->NotifyForLangMenuBox(pState, event);
}
BOOL CWsVirtualEditPadEventAdaptorForLayoutMenuBox::Notify(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->NotifyForLayoutMenuBox(pState, event);
}

// ---- Drawing ------------------------------------------------------------------------------

BOOL CWsVirtualEditPad::DrawKeypadBG(HGC hGC) {
  if (!WmVerifyGC(hGC)) {
    _SysSaveAssertMsg("CWsVirtualEditPad::drawKeypadBG - invalid GC handler= %d\n", (int)hGC);
    REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
    return -1;
  }
  INT32 bitmapID = 0;
  switch (m_inputType) {
    case EDIT_INPUTTYPE_NORMAL:
      bitmapID = 7;
      break;
    case EDIT_INPUTTYPE_QWERTY:
      bitmapID = 22;
      break;
    case EDIT_INPUTTYPE_HWR:
    case EDIT_INPUTTYPE_HWR_CONTINUOUS:
      bitmapID = 43;
      break;
    default:
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditPad::drawKeypadBG : Invalid Input Type!\n");
      NEVER_GET_HERE();
      return FALSE;
  }
  // The setting is a whole NV string: up to NV_STR_LEN_MAX characters.
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, file);
  WmBitmap* pbm = _RsrcLoadWindowBitmap(file, bitmapID);
  if (pbm == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::drawKeypadBG : pbmVeKeypadBG Bitmap Pointer is Null\n");
    return FALSE;
  }
  WmDrawBitmap(hGC, m_keypadRect.x, m_keypadRect.y, pbm);
  RsrcFreeBitmap(pbm);
  m_bFirstDrawVKeypadBG = TRUE;
  return TRUE;
}

BOOL CWsVirtualEditPad::DrawForMainSimple(WmState*, const WmEvent&) {
  if (!m_bInit) EditInit();
  const HGC hGC = WmCreateClientGC(m_hWinMainSimple);
  if (hGC == 0 || hGC == (HGC)-1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditPad::drawForMainSimple : can't create GC\n");
    SysSetLastError(WS_ERR_NO_MEMORY);
    return FALSE;
  }
  if (m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) {
    char file[NV_STR_LEN_MAX + 1] = {};
    NvGetString(NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, file);
    WmBitmap* pbm = _RsrcLoadWindowBitmap(file, 152);
    if (pbm == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEdit::CWsVirtualEditPad : pbmVeKeypadBG Bitmap Pointer is Null\n");
    } else {
      WmDrawBitmap(hGC, m_keypadRect.x, m_keypadRect.y, pbm);
      RsrcFreeBitmap(pbm);
    }
  } else {
    DrawKeypadBG(hGC);
  }
  // The keys themselves are drawn by the input module of the layout.
  if (!WmVerifyGC(hGC)) {
    _SysSaveAssertMsg("CWsVirtualEditPad::drawKeypad - invalid GC handler= %d\n", (int)hGC);
    REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
  } else {
    m_pModuleManager->DoDraw(hGC);
  }
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Touches on the keypad ----------------------------------------------------------------

BOOL CWsVirtualEditPad::IsInsideKeypad(int x, int y) const {
  return x > m_keypadRect.x && x < m_keypadRect.x + m_keypadRect.w && y > m_keypadRect.y &&
         y < m_keypadRect.y + m_keypadRect.h;
}

BOOL CWsVirtualEditPad::TouchPressedForMainSimple(WmState* pState, const WmEvent& event) {
  if (!IsInsideKeypad(event.touch.rectX, event.touch.rectY)) return FALSE;
  m_bPressed = TRUE;
  if (m_bFirstTouchEvent) {
    // The editor's text as it was before the keypad first typed into it.
    WsEditWindowInfo info = {};
    if (pWindowManager->IsWindowValid(m_hWinEdit) && CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) {
      const int length = info.windowType == WINDOW_EDITFIELD
                             ? static_cast<CWsEditField*>(info.pEdit)->GetTextLength()
                             : static_cast<CWsEditArea*>(info.pEdit)->GetTextLength();
      if (length != -1) {
        MemFree(m_mszCompare);
        m_mszCompare = (MCHAR*)MemAlloc((length + 1) * sizeof(MCHAR));
        if (m_mszCompare != nullptr) {
          memset(m_mszCompare, 0, (length + 1) * sizeof(MCHAR));
          if (info.windowType == WINDOW_EDITFIELD)
            static_cast<CWsEditField*>(info.pEdit)->GetTextByCompute(m_mszCompare, length + 1);
          else
            static_cast<CWsEditArea*>(info.pEdit)
                ->GetTextAndConvertSymbol(m_mszCompare, length + 1);
          m_mszCompare[length] = 0;
        }
        m_bFirstTouchEvent = FALSE;
      }
    }
  }
  // The input module of the layout takes the touch.
  return m_pModuleManager->DoTouchPressed(pState, event);
}

BOOL CWsVirtualEditPad::TouchLongPressedForMainSimple(WmState* pState, const WmEvent& event) {
  // Inside the keypad the input module takes it.
  if (IsInsideKeypad(event.touch.rectX, event.touch.rectY))
    m_pModuleManager->DoTouchLongPressed(pState, event);
  return TRUE;
}

BOOL CWsVirtualEditPad::TouchReleasedForMainSimple(WmState* pState, const WmEvent& event) {
  m_bSkipTouchReleased = FALSE;
  if (!IsInsideKeypad(event.touch.rectX, event.touch.rectY)) {
    if (!m_bPressed) {
      m_bPressed = FALSE;
      m_bExceptionalReleaseRegion = FALSE;
      return FALSE;
    }
    // The press began on the keypad: the module still sees the release.
    m_bExceptionalReleaseRegion = TRUE;
  }
  // The input module of the layout takes the release; it may close the pad
  // (and with it this object) on the way.
  const HWIN hSelf = GetHandle();
  const BOOL bResult = m_pModuleManager->DoTouchReleased(pState, event);
  if (bResult && !pWindowManager->IsWindowValid(hSelf)) return TRUE;
  m_bPressed = FALSE;
  m_bExceptionalReleaseRegion = FALSE;
  return bResult;
}

BOOL CWsVirtualEditPad::TouchMovedForMainSimple(WmState* pState, const WmEvent& event) {
  m_bSkipTouchReleased = FALSE;
  // The layout manager finds buttons by screen point.
  const VEZU::CWmWindow* pSimple = pWindowManager->GetWindow(m_hWinMainSimple);
  const WmRect origin = pSimple != nullptr ? pSimple->GetAbsRect() : WmRect{0, 0, 0, 0};
  if (m_pLayoutManager->FindButtonIndexByXY(event.touch.startX + origin.x,
                                            event.touch.startY + origin.y) < 0)
    return FALSE;
  if (m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS) {
    // Ink: the stroke goes on while the pen is inside the keypad.
    if (!IsInsideKeypad(event.touch.rectX, event.touch.rectY)) return FALSE;
    if (!m_pModuleManager->DoTouchMoved(pState, event)) return FALSE;
    m_bPressed = TRUE;
    return TRUE;
  }
  // The other layouts get the gesture with its current and start points
  // exchanged, twice.
  WmEvent swapped = event;
  swapped.touch.rectX = event.touch.startX;
  swapped.touch.rectY = event.touch.startY;
  swapped.touch.startX = event.touch.rectX;
  swapped.touch.startY = event.touch.rectY;
  const BOOL bFirst = m_pModuleManager->DoTouchMoved(pState, swapped);
  const BOOL bSecond = m_pModuleManager->DoTouchMoved(pState, swapped);
  return bFirst && bSecond;
}

BOOL CWsVirtualEditPad::TouchDoublePressedForMainSimple(WmState* pState, const WmEvent& event) {
  return TouchPressedForMainSimple(pState, event);
}

// ---- Keys to the editor -------------------------------------------------------------------

BOOL CWsVirtualEditPad::SendEventToEditWindow(HWIN hWinDestEdit, WmState* pState,
                                              const WmEvent& event) {
  WsEditWindowInfo info = {};
  if (!pWindowManager->IsWindowValid(hWinDestEdit) ||
      !CWsEdit::GetEditWindowInfo(hWinDestEdit, info)) {
    _SysSaveAssertMsg("CWsVirtualEditPad::sendEventToEditWindow : invalid DestEdit!\n");
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hWinDestEdit)");
    return FALSE;
  }
  info.pEdit->SetVirtualKeypadKeyEventFlag(TRUE);
  if (!info.pWindow->callLastListener(pState, event))
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditPad::sendEventToEditWindow : call first resize "
                   "event handler fails.\n");
  // The editor may have been closed by the key.
  WsEditWindowInfo after = {};
  if (CWsEdit::GetEditWindowInfo(hWinDestEdit, after) &&
      !(after.pEdit->IsKeyAcceleratorEnabled() && after.pEdit->IsKeyAcceleratorStarted()))
    after.pEdit->SetVirtualKeypadKeyEventFlag(FALSE);
  return FALSE;
}

// ---- The editor's notifications and focus -------------------------------------------------

BOOL CWsVirtualEditPad::NotifyForEdit(WmState* pState, const WmEvent& event) {
  const UINT16 type = event.notify.nType;
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (type == EDITAREA_NOTIFY_INPUTSTATE_CHANGED || type == EDITFIELD_NOTIFY_INPUTSTATE_CHANGED) {
    const HGC hGC = WmCreateClientGC(m_hWinMainSimple);
    if (hGC == 0 || hGC == (HGC)-1) {
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditPad::notifyForEdit : can't create GC\n");
      SysSetLastError(WS_ERR_NO_MEMORY);
      // The editor's other listeners still get every notification.
      if (GetWindowType() == WINDOW_VIRTUALEDITPAD && pEditWin != nullptr)
        pEditWin->CallNextListener(pState, event);
      return FALSE;
    }
    if (pEditWin != nullptr && pEditWin->GetWindowType() == WINDOW_EDITAREA)
      EditAreaParseStateBits();
    else
      EditFieldParseStateBits();
    if (pWindowManager->GetFocusWindow(CWmLibGetScreen(GetHandle())) == m_hWinEdit) {
      if (m_bFirstDrawVKeypadBG) {
        if (GetWindowType() == WINDOW_VIRTUALEDITPAD) {
          WmClearGCRectArea(hGC, m_keypadRect.x, m_keypadRect.y, m_keypadRect.w, m_keypadRect.h);
          DrawKeypadBG(hGC);
        }
        // The keys are drawn by the input module.
        m_pModuleManager->DoDraw(hGC);
        WmShowGCRectArea(hGC, m_keypadRect.x, m_keypadRect.y, m_keypadRect.w, m_keypadRect.h);
        if (GetWindowType() == WINDOW_VIRTUALEDIT) RefreshMainSoftKey();
      } else if (m_inputType == EDIT_INPUTTYPE_NORMAL && EvIsT9Mode(m_inputMode)) {
        const int next = m_pLayoutManager->GetNormalNextButtonID();
        m_pLayoutManager->DrawNormalQwertyButton(hGC, next);
        const WmRect& rc = m_pLayoutManager->GetKeypadInfo()->buttonInfo[10].rcSelected;
        WmShowGCRectArea(hGC, rc.x, rc.y + m_keypadRect.y, rc.w, rc.h);
      }
    }
    WmDeleteGC(hGC);
  } else if (type == EDIT_NOTIFY_MODE_CHANGED) {
    // Passed on to the application's listeners on the pad, with the mode the
    // editor has now (the pad takes it over only after the editor's switch).
    CWsEdit* pEdit = GetEdit();
    const WsEditInputMode mode = pEdit != nullptr ? pEdit->GetInputMode() : m_inputMode;
    const WsEditLetterMode letter = pEdit != nullptr ? pEdit->GetLetterMode() : m_letterMode;
    ULONG param1 = 0xFFFFFFFF;
    switch (mode) {
      case EDIT_INPUTMODE_ALPHA:
        param1 = 0;
        break;
      case EDIT_INPUTMODE_T9:
        param1 = 2;
        break;
      case EDIT_INPUTMODE_NUMERIC:
        param1 = 3;
        break;
      case EDIT_INPUTMODE_SYMBOL:
        param1 = 4;
        break;
      default:
        break;
    }
    pWindowManager->NotifyWindow(GetHandle(), GetHandle(), EDIT_NOTIFY_MODE_CHANGED, param1,
                                 (ULONG)letter, nullptr);
  }
  if (GetWindowType() == WINDOW_VIRTUALEDITPAD && pEditWin != nullptr)
    pEditWin->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsVirtualEditPad::FocusInForEdit(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin != nullptr) pEditWin->CallNextListener(pState, event);
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr || !pEdit->IsInitialized()) return FALSE;
  if (pEdit->GetLetterMode() != m_letterMode &&
      (EvIsAlphaMode(m_inputMode) || EvIsT9Mode(m_inputMode))) {
    m_letterMode = pEdit->GetLetterMode();
    m_pLayoutManager->UpdateKeypadInputStringInfo();
  }
  return TRUE;
}

BOOL CWsVirtualEditPad::FocusOutForEdit(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin != nullptr) pEditWin->CallNextListener(pState, event);
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr || !pEdit->IsInitialized()) return FALSE;
  WsVEKeypadInfo* k = m_pLayoutManager->GetKeypadInfo();
  const int cur = k->iCurrentButton;
  if (cur >= 0 && cur < k->nTotalButton) {
    // A pending multi-tap key is let go.
    k->buttonInfo[cur].bSelected = FALSE;
    k->buttonInfo[cur].iCurChar = -1;
    if (EvIsAlphaMode(m_inputMode)) {
      if (m_inputType == EDIT_INPUTTYPE_NORMAL)
        m_pLayoutManager->UpdateNormalButtonInputStringInfo(cur);
      else if (m_inputType == EDIT_INPUTTYPE_QWERTY)
        m_pLayoutManager->UpdateQwertyButtonInputStringInfo(cur);
    }
  }
  return TRUE;
}

void CWsVirtualEditPad::FocusStateWindow() {
  HWIN hTarget = -1;
  switch (m_virtualEditState) {
    case VE_STATE_MODECHG:
      hTarget = m_hWinModeMenuBox;
      break;
    case VE_STATE_LANGCHG:
      hTarget = m_hWinLangMenuBox;
      break;
    case VE_STATE_ADDWORD:
      hTarget = m_hWinUDBEdit;
      break;
    case VE_STATE_INPUT_TYPECHG:
    case VE_STATE_LAYOUTCHG:
      break;
    default:
      hTarget = m_hWinEdit;
      break;
  }
  if (hTarget != -1 && pWindowManager->IsWindowValid(hTarget))
    pWindowManager->_SetFocusWindow(hTarget, __FILE__, __LINE__);
}

void CWsVirtualEditPad::FocusEditorIfUnheld() {
  // The pad never keeps the focus: unless another window holds it, the
  // editor takes it.
  const HWIN hFocus = pWindowManager->GetFocusWindow(CWmLibGetScreen(GetHandle()));
  if ((hFocus == -1 || hFocus == GetHandle()) && pWindowManager->IsWindowValid(m_hWinEdit))
    pWindowManager->_SetFocusWindow(m_hWinEdit, __FILE__, __LINE__);
}

BOOL CWsVirtualEditPad::FocusIn(WmState*, const WmEvent&) {
  FocusStateWindow();
  // An open exit question comes before all of them.
  CWsEditExitMessageBox* pExit = GetExitMessageBox();
  if (pExit != nullptr && pWindowManager->IsWindowValid(pExit->GetExitMessageBox()))
    pWindowManager->_SetFocusWindow(pExit->GetExitMessageBox(), __FILE__, __LINE__);
  FocusEditorIfUnheld();
  return TRUE;
}

// ---- Menus --------------------------------------------------------------------------------

WsVEState CWsVirtualEditPad::RestingState() const {
  if (pWindowManager->IsWindowValid(m_hWinUDBEdit)) return VE_STATE_ADDWORD;
  CWsEdit* pEdit = GetEdit();
  return pEdit != nullptr && pEdit->GetOnOverlayAddWord() ? VE_STATE_ADDWORD : VE_STATE_EDIT;
}

void CWsVirtualEditPad::CloseMenu(HWIN* phWinMenu) {
  const HWIN hTarget = TargetEditWindow();
  if (pWindowManager->IsWindowValid(hTarget))
    pWindowManager->_SetFocusWindow(hTarget, __FILE__, __LINE__);
  const HWIN hMenu = *phWinMenu;
  *phWinMenu = -1;
  if (pWindowManager->IsWindowValid(hMenu)) CWsMenuBox::HideMenuBox(hMenu);
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (pWindowManager->IsWindowValid(hMain)) {
    pWindowManager->CallDrawWindowNoChangeZOrder(hMain, TRUE, FALSE);
    pWindowManager->ShowWindow(hMain);
  }
}

void CWsVirtualEditPad::DropMenu(HWIN* phWinMenu) {
  if (pWindowManager->IsWindowValid(*phWinMenu))
    pWindowManager->_DestroyWindow(*phWinMenu, 1, 0, __FILE__, __LINE__);
  *phWinMenu = -1;
}

CWsMenuBox* CWsVirtualEditPad::NewMenuBox(CWsMain* pMain, HWIN* phWinMenu,
                                          VEZU::CWmWindowEventAdaptor* pAdaptor) {
  CWsMenuBox* pBox = CWsMenuBox::Create(pMain->GetHandle(), 1, nullptr, MENUBOX_ALIGN_CENTER);
  if (pBox == nullptr || pAdaptor == nullptr) return nullptr;
  pBox->AddWindowListener(pAdaptor);
  pMain->SetMainUserVariable((UINT32)GetHandle());
  *phWinMenu = pBox->GetHandle();
  return pBox;
}

BOOL CWsVirtualEditPad::OpenMenu(HWIN* phWinMenu, BOOL bEmpty, WsVEState openState) {
  if (bEmpty) {
    DropMenu(phWinMenu);
    m_virtualEditState = VE_STATE_EDIT;
    return TRUE;
  }
  m_virtualEditState = openState;
  pWindowManager->_SetFocusWindow(*phWinMenu, __FILE__, __LINE__);
  CWsMenuBox::ShowMenuBox(*phWinMenu);
  return TRUE;
}

BOOL CWsVirtualEditPad::CreateModeMenuBox() {
  DropMenu(&m_hWinModeMenuBox);
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(TargetEditWindow(), info)) return FALSE;
  CWsEdit* pEdit = info.pEdit;
  CWsMain* pMain = EvMainOf(GetHandle());
  if (pMain == nullptr) return FALSE;
  if (m_pAdaptorForModeMenuBox == nullptr)
    m_pAdaptorForModeMenuBox = new CWsVirtualEditPadEventAdaptorForModeMenuBox(this);
  CWsMenuBox* pBox = NewMenuBox(pMain, &m_hWinModeMenuBox, m_pAdaptorForModeMenuBox);
  if (pBox == nullptr) return FALSE;

  const UINT32 category = pEdit->GetCategory();
  const BOOL bHwrLayout = EvIsHwrType(m_inputType);
  std::vector<int> items;
  if (m_languageID == LOC_LANG_KOREAN) {
    items.push_back(5);
  } else {
    if (m_languageID == LOC_LANG_CHINESE_S) {
      if ((category & 0x04) != 0) items.push_back(13);
      if ((category & 0x08) != 0) items.push_back(14);
    }
    if (m_languageID == LOC_LANG_THAI && !pEdit->GetOnOverlayAddWord()) {
      if ((category & 0x01) != 0) items.push_back(17);
      if ((category & 0x02) != 0 && !bHwrLayout) items.push_back(16);
    }
    if (!bHwrLayout && (category & 0x02) != 0) items.insert(items.end(), {2, 3, 4});
    if ((category & 0x01) != 0) items.insert(items.end(), {5, 6, 7});
  }
  if (m_inputType != EDIT_INPUTTYPE_HWR) {
    if ((category & 0x20) != 0) items.push_back(8);
    if ((category & 0x40) != 0) items.push_back(9);
  }

  // The current mode removes the items that would change nothing.
  const UINT16 caps = WmImeGetCapsMode(pEdit->GetImeState());
  const int capsState = (caps & 0x0F00) != 0 ? (caps & 0x0F) : -1;
  const BOOL bNumSym = !bHwrLayout && EvIsNumSymMode(m_inputMode);
  const BOOL bBackT9 = EvIsT9Mode(pEdit->GetBackupModeForSymbol());
  auto drop = [&items](std::initializer_list<int> gone) {
    for (int g : gone)
      for (size_t i = 0; i < items.size(); i++)
        if (items[i] == g) items.erase(items.begin() + (long)i--);
  };
  if (EvIsAlphaMode(m_inputMode) || (bNumSym && !bBackT9)) {
    drop({2, 3, 4});
    if (capsState == 0) drop({5, 6});
    if (capsState == 1) drop({6, 7});
    if (capsState == 2) drop({5, 7});
  } else if (EvIsT9Mode(m_inputMode) || (bNumSym && bBackT9)) {
    drop({5, 6, 7});
    if (capsState == 0) drop({2, 3});
    if (capsState == 1) drop({3, 4});
    if (capsState == 2) drop({2, 4});
  } else if (m_inputMode == EDIT_INPUTMODE_CHINESE_Pinyin ||
             m_inputMode == EDIT_INPUTMODE_CHINESE_S_Stroke) {
    drop({2, 3, 4});
  }

  for (int item : items) {
    const EvModeItem* pItem = EvFindModeItem(item);
    if (pItem == nullptr) continue;
    if (m_languageID == LOC_LANG_KOREAN && item == 5) {
      static const MCHAR kKorean[] = {0x1100, 0x1102, 0x1103, 0};
      pBox->AddTextItem(kKorean, item);
    } else {
      const MCHAR* text = RsrcLoadString(m_languageID == LOC_LANG_VIETNAMESE ? pItem->vietStringID
                                                                             : pItem->stringID);
      static const MCHAR kEmpty[] = {0};
      pBox->AddTextItem(text != nullptr ? text : kEmpty, item);
    }
  }
  return OpenMenu(&m_hWinModeMenuBox, items.empty(), VE_STATE_MODECHG);
}

BOOL CWsVirtualEditPad::NotifyForModeMenuBox(WmState*, const WmEvent& event) {
  if (!ASSERT_TEXT(m_pLayoutManager->GetKeypadInfo() != nullptr, "pKeypadInfo")) return FALSE;
  if (EvMainOf(GetHandle()) == nullptr) return FALSE;
  const UINT16 type = event.notify.nType;
  if (type == MENUBOX_NOTIFY_CLOSE) {
    m_virtualEditState = RestingState();
  } else if (type == MENUBOX_NOTIFY_ITEM_SELECTED) {
    const EvModeItem* pItem = EvFindModeItem((int)event.notify.param1);
    if (pItem == nullptr) {
      _SysSaveAssertMsg(
          "CWsVirtualEdit::notifyforModeMenuBox: paramer 2 ..selectedItemPos is invalid!");
      REQUIRE_TEXT(FALSE, "(0)");
      return FALSE;
    }
    m_virtualEditState = RestingState();
    if (pItem->mode == EDIT_INPUTMODE_NUMERIC || pItem->mode == EDIT_INPUTMODE_SYMBOL)
      m_symbolType = EDIT_SYMBOLMODE_NORMAL;
    WsEditWindowInfo info = {};
    if (CWsEdit::GetEditWindowInfo(TargetEditWindow(), info))
      info.pEdit->SetHwrBackupMode(pItem->mode);
    SetInputModeAndAlphabetMode(m_inputType, pItem->mode,
                                pItem->letterMode < 0 ? 0xFFFF : pItem->letterMode);
  } else {
    return TRUE;
  }
  CloseMenu(&m_hWinModeMenuBox);
  return TRUE;
}

BOOL CWsVirtualEditPad::CreateLangMenuBox() {
  DropMenu(&m_hWinLangMenuBox);
  CWsMain* pMain = EvMainOf(GetHandle());
  if (pMain == nullptr) return FALSE;
  if (m_pAdaptorForLangMenuBox == nullptr)
    m_pAdaptorForLangMenuBox = new CWsVirtualEditPadEventAdaptorForLangMenuBox(this);
  CWsMenuBox* pBox = NewMenuBox(pMain, &m_hWinLangMenuBox, m_pAdaptorForLangMenuBox);
  if (pBox == nullptr) return FALSE;

  UINT8 list[SETTING_SVC_T9_LIST_MAX] = {};
  const int n = SettingSvcLanguageGetT9List(list, SETTING_SVC_T9_LIST_MAX);
  int added = 0;
  for (int i = 0; i < n; i++) {
    const WsVitrualEditLanguageInfo* pRow = nullptr;
    for (const WsVitrualEditLanguageInfo* r = m_languageInfo; r->locLanguage != LOC_LANG_MAX; r++)
      if (r->locLanguage == list[i]) pRow = r;
    if (pRow == nullptr) continue;
    static const MCHAR kEmpty[] = {0};
    const MCHAR* text = pRow->stringID >= 0 ? RsrcLoadString(pRow->stringID) : nullptr;
    if (!pBox->AddTextItem(text != nullptr ? text : kEmpty, pRow->locLanguage)) {
      DropMenu(&m_hWinLangMenuBox);
      return -1;
    }
    added++;
  }
  return OpenMenu(&m_hWinLangMenuBox, added == 0, VE_STATE_LANGCHG);
}

BOOL CWsVirtualEditPad::NotifyForLangMenuBox(WmState*, const WmEvent& event) {
  const UINT16 type = event.notify.nType;
  if (type == MENUBOX_NOTIFY_CLOSE) {
    m_virtualEditState = RestingState();
  } else if (type == MENUBOX_NOTIFY_ITEM_SELECTED) {
    const int language = GetLanguageID((int)event.notify.param1);
    m_virtualEditState = RestingState();
    const int oldLanguage = m_languageID;
    if (language != LOC_LANG_MAX && language != oldLanguage) {
      SetLanguage(language);
      // A new language starts in its letters: pinyin for simplified
      // Chinese, the SEA letters in the contacts' search field.
      int mode = EDIT_INPUTMODE_ALPHA;
      VEZU::CWmWindow* pTarget = pWindowManager->GetWindow(TargetEditWindow());
      if (language == LOC_LANG_CHINESE_S)
        mode = EDIT_INPUTMODE_CHINESE_Pinyin;
      else if (pTarget != nullptr && std::strcmp(pTarget->GetWindowName(), "CT_Search_Field") == 0)
        mode = EDIT_INPUTMODE_ALPHA_SEA;
      SetInputModeAndAlphabetMode(m_inputType, mode, m_letterMode);
      if (m_languageID == LOC_LANG_KOREAN && EvIsT9Mode(m_inputMode))
        SetInputModeAndAlphabetMode(m_inputType, EDIT_INPUTMODE_ALPHA, m_letterMode);
      if (GetWindowType() == WINDOW_VIRTUALEDIT) RefreshMainSoftKey();
      pWindowManager->NotifyWindow(GetHandle(), GetHandle(), EDIT_NOTIFY_LANGUAGE_CHANGED,
                                   (ULONG)oldLanguage, (ULONG)m_languageID, nullptr);
    }
    if (m_inputType == EDIT_INPUTTYPE_HWR || m_inputType == EDIT_INPUTTYPE_HWR_CONTINUOUS)
      RefreshHwrArea();
  } else {
    // Focus moves inside the open menu change nothing.
    return TRUE;
  }
  CloseMenu(&m_hWinLangMenuBox);
  return TRUE;
}

BOOL CWsVirtualEditPad::CreateLayoutMenuBox() {
  DropMenu(&m_hWinLayoutMenuBox);
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(TargetEditWindow(), info)) return FALSE;
  CWsMain* pMain = EvMainOf(GetHandle());
  if (pMain == nullptr) return FALSE;
  if (m_pAdaptorForLayoutMenuBox == nullptr)
    m_pAdaptorForLayoutMenuBox = new CWsVirtualEditPadEventAdaptorForLayoutMenuBox(this);
  CWsMenuBox* pBox = NewMenuBox(pMain, &m_hWinLayoutMenuBox, m_pAdaptorForLayoutMenuBox);
  if (pBox == nullptr) return FALSE;

  UINT32 category = info.pEdit->GetCategory();
  if (GetWindowType() == WINDOW_VIRTUALEDIT) category &= ~0x200u;
  const BOOL bHwr = category != 0x20 && (m_inputTypeCategory & 0x08) != 0 &&
                    !pWindowManager->IsWindowValid(m_hWinUDBEdit);
  static const MCHAR kEmpty[] = {0};
  auto add = [pBox](int item, int stringID) {
    const MCHAR* text = RsrcLoadString(stringID);
    pBox->AddTextItem(text != nullptr ? text : kEmpty, item);
  };
  add(0, 1313);
  if (bHwr) {
    if (GetWindowType() == WINDOW_VIRTUALEDIT) add(4, 1622);
    add(2, 1620);
    add(3, 1621);
  }
  return OpenMenu(&m_hWinLayoutMenuBox, FALSE, VE_STATE_LAYOUTCHG);
}

BOOL CWsVirtualEditPad::NotifyForLayoutMenuBox(WmState*, const WmEvent& event) {
  const UINT16 type = event.notify.nType;
  if (type == MENUBOX_NOTIFY_ITEM_SELECTED) {
    const int item = (int)event.notify.param1;
    ResizeForEdit(item == 4 ? TRUE : FALSE);
    m_menuboxSelectedItemIndex = item;
    m_virtualEditState = RestingState();
    switch (item) {
      case 0:
        SetInputTypeByCompute(EDIT_INPUTTYPE_NORMAL);
        break;
      case 2:
        SetInputTypeByCompute(EDIT_INPUTTYPE_HWR);
        break;
      case 3:
        SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_CONTINUOUS);
        break;
      case 4:
        SetInputTypeByCompute(EDIT_INPUTTYPE_HWR_FULLSCREEN);
        break;
      default:
        break;
    }
    SetInputModeAndAlphabetMode(m_inputType, m_inputMode, m_letterMode);
  } else if (type == MENUBOX_NOTIFY_CLOSE) {
    m_virtualEditState = RestingState();
  } else {
    // Focus moves inside the open menu change nothing.
    return TRUE;
  }
  CloseMenu(&m_hWinLayoutMenuBox);
  return TRUE;
}

BOOL CWsVirtualEditPad::RefreshHwrArea() {
  EditAreaParseStateBits();
  m_pLayoutManager->UpdateHwrKeypadInputStringInfo();
  return TRUE;
}

// ---- Exit question ------------------------------------------------------------------------

CWsEditExitMessageBox* CWsVirtualEditPad::GetExitMessageBox() {
  // The question deletes itself when it is answered, and a newer one
  // replaces it: only the current instance is still the pad's.
  if (m_pExitMessageBox != nullptr && m_pExitMessageBox != CWsEditExitMessageBox::GetInstance())
    m_pExitMessageBox = nullptr;
  return m_pExitMessageBox;
}

BOOL CWsVirtualEditPad::CreateExitMsgBox() {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin == nullptr) return FALSE;
  m_pExitMessageBox = CWsEditExitMessageBox::Create(pEditWin);
  return TRUE;
}
