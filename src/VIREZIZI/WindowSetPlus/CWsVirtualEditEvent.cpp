// The full-screen virtual edit's part in event handling (CWsVirtualEdit.h):
// its listener adaptors, the keys on its editor (cancel, accept, mode and
// language menus), the editor's drawing in the virtual edit's colours,
// touches on the editor (the writing surface in full-screen handwriting),
// the editor frame, the add-word field (user dictionary) and the focus.
//
// Relies on the keypad pad, the edit area and edit field, the simple
// window, the main window, the Chinese input front end's box test, the
// resource manager's strings, the graphics core and the input-method
// engine.
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsSimple.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsEditChnCommonCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr UINT16 kVeKeyCancel = 1227;  // right soft key
constexpr UINT16 kVeKeyAccept = 1482;  // first soft-key button
constexpr UINT16 kVeKeyMode = 1483;    // second soft-key button
constexpr UINT16 kVeKeyLang = 1484;    // third soft-key button
constexpr int kVeUdbLimit = 64;

// TRUE when two terminated UCS-2 strings differ.
BOOL VeTextDiffers(const MCHAR* a, const MCHAR* b) {
  int i = 0;
  for (; a[i] != 0 && a[i] == b[i]; i++) {
  }
  return a[i] != b[i];
}

}  // namespace

// ---- Adaptors -----------------------------------------------------------------------------

BOOL CWsVirtualEditEventAdaptorForEdit::Draw(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->DrawForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::Notify(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->NotifyForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->KeyPressedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::KeyReleased(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->KeyReleasedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::KeyLongPressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->KeyReleasedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::FocusIn(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->FocusInForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::FocusOut(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->FocusOutForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchPressedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchReleasedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::TouchMoved(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchMovedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::TouchLongPressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchLongPressedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEdit::TouchDoublePressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchDoublePressedForEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEditSimple::Draw(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->DrawForEditSimple(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEditSimple::TouchPressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchPressedForEditSimple(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForEditSimple::TouchReleased(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->TouchReleasedForEditSimple(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForUDBEdit::Draw(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->DrawForUDBEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForUDBEdit::Notify(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->NotifyForUDBEdit(pState, event);
}
BOOL CWsVirtualEditEventAdaptorForUDBEdit::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_virtualEditInf->KeyPressedForUDBEdit(pState, event);
}

// ---- Helpers ------------------------------------------------------------------------------

void CWsVirtualEdit::RedrawMain() {
  const HWIN hMain = pWindowManager->GetMainWindowHandle(GetHandle());
  if (pWindowManager->IsWindowValid(hMain)) {
    pWindowManager->CallDrawWindowNoChangeZOrder(hMain, TRUE, FALSE);
    pWindowManager->ShowWindow(hMain);
  }
}

BOOL CWsVirtualEdit::IsMenuOpen() const {
  if (m_virtualEditState == VE_STATE_MODECHG || m_virtualEditState == VE_STATE_LANGCHG ||
      m_virtualEditState == VE_STATE_LAYOUTCHG)
    return TRUE;
  for (HWIN h : {m_hWinModeMenuBox, m_hWinLangMenuBox, m_hWinLayoutMenuBox})
    if (h != -1 && pWindowManager->IsWindowValid(h)) return TRUE;
  return FALSE;
}

BOOL CWsVirtualEdit::IsInsideEditRect(int x, int y) const {
  return x > m_editWinRect.x && x < m_editWinRect.x + m_editWinRect.w && y > m_editWinRect.y &&
         y < m_editWinRect.y + m_editWinRect.h;
}

// ---- Keys on the editor -------------------------------------------------------------------

BOOL CWsVirtualEdit::KeyPressedForEdit(WmState* pState, const WmEvent& event) {
  const HWIN hSelf = GetHandle();
  const UINT16 key = event.key.keyCode;
  if (key == kVeKeyCancel) {
    const int length = GetEditWindowTextLength();
    MCHAR* text = (MCHAR*)MemAlloc((length + 1) * sizeof(MCHAR));
    if (text != nullptr) {
      memset(text, 0, (length + 1) * sizeof(MCHAR));
      GetEditWindowText(text, length + 1);
    }
    // Typed on the keypad and changed: ask before the text goes.
    const BOOL bAsk = m_mszCompare != nullptr && text != nullptr &&
                      VeTextDiffers(text, m_mszCompare) && m_bEnableExitMessageBox;
    MemFree(text);
    if (bAsk) {
      CreateExitMsgBox();
    } else {
      pWindowManager->NotifyWindow(hSelf, event.key.hDestWindow, VEDIT_NOTIFY_CANCELED, 0, 0,
                                   nullptr);
    }
    return TRUE;
  }
  if (key == kVeKeyAccept) {
    pWindowManager->NotifyWindow(hSelf, event.key.hDestWindow, VEDIT_NOTIFY_SELECTED, 0, 0,
                                 nullptr);
    // A listener may have destroyed the virtual edit.
    return TRUE;
  }
  if (key == kVeKeyMode) {
    CreateModeMenuBox();
    m_virtualEditState = VE_STATE_MODECHG;
    return TRUE;
  }
  if (key == kVeKeyLang) {
    CreateLangMenuBox();
    m_virtualEditState = VE_STATE_LANGCHG;
    return TRUE;
  }
  return PassKeyToEdit(pState, event);
}

// A key of the handset's own keypad (a digit, clear, a cursor key) types in
// the editor as the on-screen keypad's keys do: the editor of a keypad
// takes only the keys it is told come from its keypad.
BOOL CWsVirtualEdit::PassKeyToEdit(WmState* pState, const WmEvent& event) {
  const HWIN hEdit = m_hWinEdit;
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(hEdit);
  if (pEditWin == nullptr) return TRUE;
  WsEditWindowInfo info = {};
  if (CWsEdit::GetEditWindowInfo(hEdit, info) && info.pEdit != nullptr)
    info.pEdit->SetVirtualKeypadKeyEventFlag(TRUE);
  pEditWin->CallNextListener(pState, event);
  // The key may have closed the editor.
  WsEditWindowInfo after = {};
  if (CWsEdit::GetEditWindowInfo(hEdit, after) && after.pEdit != nullptr &&
      !(after.pEdit->IsKeyAcceleratorEnabled() && after.pEdit->IsKeyAcceleratorStarted()))
    after.pEdit->SetVirtualKeypadKeyEventFlag(FALSE);
  return TRUE;
}

// The release and the long press of a key: the soft keys' go on as they
// come (their press did the work), the others reach the editor as their
// press did.
BOOL CWsVirtualEdit::KeyReleasedForEdit(WmState* pState, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  if (key == kVeKeyCancel || key == kVeKeyAccept || key == kVeKeyMode || key == kVeKeyLang) {
    VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
    return pEditWin == nullptr || pEditWin->CallNextListener(pState, event);
  }
  return PassKeyToEdit(pState, event);
}

// ---- Drawing the editor -------------------------------------------------------------------

BOOL CWsVirtualEdit::DrawForEdit(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  WsEditWindowInfo info = {};
  if (pEditWin == nullptr || !CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) return FALSE;
  if (info.windowType == WINDOW_EDITFIELD) {
    if (info.pEdit == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::DrawForEdit : EditField is NULL!\n");
      return FALSE;
    }
    if (!pEditWin->CallNextListener(pState, event))
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEdit::drawForEdit: WmCallNextDrawHandler returns FALSE. \n");
    return TRUE;
  }
  CWsEditArea* pArea = static_cast<CWsEditArea*>(info.pEdit);
  if (pArea == nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::DrawForEdit : EditArea is NULL!\n");
    return FALSE;
  }
  const HTEXT hText = pArea->GetHText();
  if (hText != 0 && hText != (HTEXT)-1) {
    const int total = pArea->GetTextLength();
    WmTextSetRange(hText, 0, total < 0 ? 0 : total);
    WmTextSetDisplayFontDisguiseFlag(hText, TRUE);
    WmTextSetDisguiseFont(hText, WsGetFont(this, WS_FONT_VE_EDIT));
    WmTextSetFontDisguiseFgColor(hText, GetFgColor());
    const int wordLen = WmImeGetWordLen(pArea->GetImeState());
    int cursor = 0;
    if (wordLen > 0 && pArea->GetCursorPosByPageConcept(&cursor) && cursor - wordLen >= 0)
      WmTextSetRange(hText, cursor - wordLen, wordLen);
  }
  pEditWin->SetBgColor(GetBgColor());
  if (!pEditWin->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::drawForEdit : callNextListener returns FALSE. \n");
    return FALSE;
  }
  if (m_languageID == LOC_LANG_VIETNAMESE && m_inputMode != EDIT_INPUTMODE_NUMERIC &&
      m_inputType != EDIT_INPUTTYPE_HWR && m_inputType != EDIT_INPUTTYPE_HWR_CONTINUOUS &&
      m_inputType != EDIT_INPUTTYPE_HWR_FULLSCREEN) {
    const HGC hGC = WmCreateClientGC(m_hWinMainSimple);
    if (hGC == 0 || hGC == (HGC)-1) {
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::EditAreaParseStateBits : can't create GC\n");
      SysSetLastError(WS_ERR_NO_MEMORY);
      return FALSE;
    }
    m_pLayoutManager->UpdateNormalButtonInputStringInfo(10);
    if (m_bFirstDrawVKeypadBG) m_pLayoutManager->DrawNormalQwertyButton(hGC, 10);
    WmDeleteGC(hGC);
  }
  return TRUE;
}

// ---- Touches on the editor ----------------------------------------------------------------

std::optional<BOOL> CWsVirtualEdit::PassEditTouch(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  if (pEditWin == nullptr) return FALSE;
  if (m_inputType != EDIT_INPUTTYPE_HWR_FULLSCREEN)
    return pEditWin->CallNextListener(pState, event);
  if (IsMenuOpen()) return FALSE;
  return std::nullopt;
}

void CWsVirtualEdit::HoldInk() {
  if (CWsEdit* pEdit = GetEdit()) pEdit->DisableCursor(TRUE);
  m_bPressed = TRUE;
}

BOOL CWsVirtualEdit::TouchPressedForEdit(WmState* pState, const WmEvent& event) {
  if (const std::optional<BOOL> passed = PassEditTouch(pState, event)) return *passed;
  // The ink goes to the full-screen handwriting module; the editor's
  // cursor stays hidden meanwhile.
  if (IsInsideEditRect(event.touch.rectX, event.touch.rectY) &&
      m_pModuleManager->DoTouchPressed(pState, event)) {
    HoldInk();
  }
  return TRUE;
}

BOOL CWsVirtualEdit::TouchLongPressedForEdit(WmState* pState, const WmEvent& event) {
  if (const std::optional<BOOL> passed = PassEditTouch(pState, event)) return *passed;
  if (IsInsideEditRect(event.touch.rectX, event.touch.rectY))
    m_pModuleManager->DoTouchLongPressed(pState, event);
  return TRUE;
}

BOOL CWsVirtualEdit::TouchMovedForEdit(WmState* pState, const WmEvent& event) {
  if (const std::optional<BOOL> passed = PassEditTouch(pState, event)) return *passed;
  if (IsInsideEditRect(event.touch.rectX, event.touch.rectY) &&
      m_pModuleManager->DoTouchMoved(pState, event)) {
    HoldInk();
  }
  return TRUE;
}

BOOL CWsVirtualEdit::TouchReleasedForEdit(WmState* pState, const WmEvent& event) {
  if (const std::optional<BOOL> passed = PassEditTouch(pState, event)) return *passed;
  if (IsInsideEditRect(event.touch.rectX, event.touch.rectY)) {
    const BOOL bResult = m_pModuleManager->DoTouchReleased(pState, event);
    m_bPressed = FALSE;
    m_bLongPressed = FALSE;
    return bResult;
  }
  if (!m_bPressed) return FALSE;
  // The stroke began inside: the module still sees its end.
  m_bExceptionalReleaseRegion = TRUE;
  m_pModuleManager->DoTouchReleased(pState, event);
  m_bExceptionalReleaseRegion = FALSE;
  m_bPressed = FALSE;
  m_bLongPressed = FALSE;
  return FALSE;
}

// A double press is handled as a press, with the same routing.
BOOL CWsVirtualEdit::TouchDoublePressedForEdit(WmState* pState, const WmEvent& event) {
  return TouchPressedForEdit(pState, event);
}

// ---- The editor frame ---------------------------------------------------------------------

BOOL CWsVirtualEdit::DrawForEditSimple(WmState*, const WmEvent& event) {
  const HWIN hFrame = VEZU::DestWindowOf(event);
  VEZU::CWmWindow* pFrame = pWindowManager->GetWindow(hFrame);
  if (pFrame == nullptr) return FALSE;
  VEZU::CWmWindow* pEditWin = pWindowManager->GetWindow(m_hWinEdit);
  const BOOL bField = pEditWin != nullptr && pEditWin->GetWindowType() == WINDOW_EDITFIELD;
  const COLOR bg = WsGetColor(this, bField && m_virtualEditState != VE_STATE_ADDWORD
                                        ? WS_COLOR_EDITFIELD_NOFOCUS_BORDER_BG
                                        : WS_COLOR_VE_EDIT_BG);
  if (bg != GetBgColor()) SetBgColor(bg);
  const HGC hGC = WmCreateClientGC(hFrame);
  if (hGC == 0 || hGC == (HGC)-1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::drawForEditSimple: can't create GC\n");
    SysSetLastError(WS_ERR_NO_MEMORY);
    return FALSE;
  }
  const WmRect& rc = pFrame->GetClientRect();
  WmDrawTransparentFilledRect(hGC, bg, 100, 0, 0, rc.w, rc.h);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsVirtualEdit::ForwardToChnLabel(WmState* pState, const WmEvent& event) {
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr || !pWindowManager->IsWindowValid(m_hWinEdit)) return FALSE;
  // A press or release on the frame goes on as one on the editor's Chinese
  // candidate label (the editor itself without one): the front end moves
  // in its selection box, or takes the candidate touched.
  INT32 hLabel = -1;
  if (const UINT8* pLabel = pEdit->GetSEAMode(SEAM_hWinChnLabel))
    memcpy(&hLabel, pLabel, sizeof(hLabel));
  const HWIN hDest =
      hLabel != -1 && pWindowManager->IsWindowValid((HWIN)hLabel) ? (HWIN)hLabel : m_hWinEdit;
  WmEvent copy = event;
  copy.touch.hDestWindow = hDest;
  copy.touch.hDestEventHandler = pWindowManager->GetWindow(hDest)->GetEventHandler();
  if (WsIsDrawCHNInputBox(m_hWinEdit)) _WsVENavigateSelectionBox(pState, &copy, m_hWinEdit);
  return TRUE;
}

BOOL CWsVirtualEdit::TouchPressedForEditSimple(WmState* pState, const WmEvent& event) {
  return ForwardToChnLabel(pState, event);
}

BOOL CWsVirtualEdit::TouchReleasedForEditSimple(WmState* pState, const WmEvent& event) {
  return ForwardToChnLabel(pState, event);
}

// ---- Focus --------------------------------------------------------------------------------

BOOL CWsVirtualEdit::FocusIn(WmState*, const WmEvent&) {
  FocusStateWindow();
  FocusEditorIfUnheld();
  return TRUE;
}

// ---- The add-word editor ------------------------------------------------------------------

BOOL CWsVirtualEdit::CreateUdbEditWindow() {
  if (!pWindowManager->IsWindowValid(GetHandle())) {
    _SysSaveAssertMsg("hVeWin = %d\n", (int)GetHandle());
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(GetHandle())");
    return FALSE;
  }
  CWsEdit* pEdit = GetEdit();
  if (pEdit == nullptr) return FALSE;
  CWsSimple* pFrame = CWsSimple::CreateInForm(m_hWinMainSimple, 0, WS_FORM_VIRTUALEDIT,
                                              WS_VEDIT_ITEM_EDIT_FRAME, nullptr);
  if (pFrame == nullptr || !pFrame->AddWindowListener(static_cast<VEZU::CWmWindowEventAdaptor*>(
                               m_pVirtualEditEventAdaptorForEditSimple))) {
    if (pFrame != nullptr)
      pWindowManager->_DestroyWindow(pFrame->GetHandle(), 1, 0, __FILE__, __LINE__);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::createUdbEditWindow : UDBEditSimple is failed to create. \n");
    return FALSE;
  }
  m_hWinUDBEditSimple = pFrame->GetHandle();
  CWsEditField* pField = CWsEditField::CreateInForm(
      m_hWinUDBEditSimple, EDITFIELD_STYLE_INDEX | EDITFIELD_STYLE_TITLE_AUTOROTATE, 0,
      WS_FORM_VIRTUALEDIT, WS_VEDIT_ITEM_UDB_EDIT);
  if (m_pVirtualEditEventAdaptorForUDBEdit == nullptr)
    m_pVirtualEditEventAdaptorForUDBEdit = new CWsVirtualEditEventAdaptorForUDBEdit(this);
  if (pField == nullptr || m_pVirtualEditEventAdaptorForUDBEdit == nullptr ||
      !pField->AddWindowListener(
          static_cast<VEZU::CWmWindowEventAdaptor*>(m_pVirtualEditEventAdaptorForUDBEdit)) ||
      !pField->AddKeyListener(
          static_cast<VEZU::CWmKeyEventAdaptor*>(m_pVirtualEditEventAdaptorForUDBEdit))) {
    CloseUdbFrame();
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::createUdbEditWindow : UDBEdit is failed to create. \n");
    return FALSE;
  }
  m_hWinUDBEdit = pField->GetHandle();
  pField->SetVirtualKeypadWindow(GetHandle(), TRUE);
  pField->SetLimitLengthAndInitText(kVeUdbLimit);
  pField->ChangeLanguageAndIndicator(m_languageID);
  pField->SetInputOption(m_inputOption);
  pField->SetCategory((WsEditCategory)1);
  pField->ChangeLetterModeAndIndicator(m_letterMode);
  pField->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
  pField->SetCharacterModeByCompute(m_characterMode);
  pField->SetSmartLetterMode(m_smartLetterMode);
  if (const MCHAR* title = RsrcLoadString(436)) {
    MCHAR buf[64] = {};
    WmStrncpy(buf, title, 63);
    pField->SetTitleTextByCompute(buf);
    pField->SetTitleTextAlign((WmAlign)0x102);
  }
  m_inputMode = EDIT_INPUTMODE_ALPHA;
  if (m_inputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) ResizeForEdit(FALSE);
  m_virtualEditState = VE_STATE_ADDWORD;
  SetInputTypeByCompute(CWsLibIsScreenHorizontal(GetHandle()) ? EDIT_INPUTTYPE_QWERTY
                                                              : EDIT_INPUTTYPE_NORMAL);
  void* pIme = pEdit->GetImeState();
  const int wordLen = WmImeGetWordLen(pIme);
  if (wordLen > 0) {
    MCHAR* word = (MCHAR*)MemAlloc((wordLen + 1) * sizeof(MCHAR));
    if (word == nullptr) {
      SysSetLastError(WS_ERR_NO_MEMORY);
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::createUdbEditWindow : memory alloc falied\n");
      return FALSE;
    }
    memset(word, 0, (wordLen + 1) * sizeof(MCHAR));
    // The engine counts its current candidate from 1 (0: none).
    const int current = WmImeGetWordCount(pIme);
    WmImeGetMatchWord(pIme, current > 0 ? current - 1 : 0, word, wordLen + 1);
    pField->SetTextByComputeEx(word);
    MemFree(word);
  }
  pWindowManager->_SetFocusWindow(m_hWinUDBEdit, __FILE__, __LINE__);
  pWindowManager->SetShowState(m_hWinEditSimple, WINDOW_STATE_HIDE);
  RedrawMain();
  return TRUE;
}

void CWsVirtualEdit::DetachUdbAdaptor() {
  VEZU::CWmWindow* pUdb = pWindowManager->GetWindow(m_hWinUDBEdit);
  if (pUdb != nullptr && m_pVirtualEditEventAdaptorForUDBEdit != nullptr) {
    pUdb->RemoveListener(
        static_cast<VEZU::CWmWindowEventAdaptor*>(m_pVirtualEditEventAdaptorForUDBEdit),
        LISTENER_TYPE_WINDOW);
    pUdb->RemoveListener(
        static_cast<VEZU::CWmKeyEventAdaptor*>(m_pVirtualEditEventAdaptorForUDBEdit),
        LISTENER_TYPE_KEY);
  }
}

void CWsVirtualEdit::CloseUdbFrame() {
  DetachUdbAdaptor();
  if (pWindowManager->IsWindowValid(m_hWinUDBEditSimple))
    pWindowManager->_DestroyWindow(m_hWinUDBEditSimple, 1, 0, __FILE__, __LINE__);
  m_hWinUDBEditSimple = -1;
  m_hWinUDBEdit = -1;
  if (pWindowManager->IsWindowValid(m_hWinEditSimple))
    pWindowManager->SetShowState(m_hWinEditSimple, WINDOW_STATE_SHOW);
}

BOOL CWsVirtualEdit::KeyPressedForUDBEdit(WmState* pState, const WmEvent& event) {
  const UINT16 key = event.key.keyCode;
  if (key == kVeKeyCancel) {
    CloseUdbFrame();
    if (CWsEdit* pEdit = GetEdit()) {
      m_inputMode = pEdit->GetInputMode();
      m_letterMode = pEdit->GetLetterMode();
      m_virtualEditState = VE_STATE_EDIT;
      if (m_inputType == EDIT_INPUTTYPE_QWERTY) {
        SetInputTypeByCompute(EDIT_INPUTTYPE_QWERTY);
      } else {
        if (m_backUpInputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) ResizeForEdit(TRUE);
        SetInputTypeByCompute(m_backUpInputType);
      }
    }
    RefreshMainSoftKey();
    if (pWindowManager->IsWindowValid(m_hWinEdit))
      pWindowManager->_SetFocusWindow(m_hWinEdit, __FILE__, __LINE__);
    RedrawMain();
    return TRUE;
  }
  if (key == kVeKeyAccept) return UDBEditOKPressed();
  if (key == kVeKeyMode) {
    CreateModeMenuBox();
    m_virtualEditState = VE_STATE_MODECHG;
    return TRUE;
  }
  if (key == kVeKeyLang) {
    CreateLangMenuBox();
    m_virtualEditState = VE_STATE_LANGCHG;
    return TRUE;
  }
  VEZU::CWmWindow* pUdb = pWindowManager->GetWindow(m_hWinUDBEdit);
  if (pUdb != nullptr) pUdb->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsVirtualEdit::UDBEditOKPressed() {
  WsEditWindowInfo udb = {};
  WsEditWindowInfo edit = {};
  if (!CWsEdit::GetEditWindowInfo(m_hWinUDBEdit, udb) ||
      !CWsEdit::GetEditWindowInfo(m_hWinEdit, edit))
    return FALSE;
  void* pUdbIme = udb.pEdit->GetImeState();
  void* pEditIme = edit.pEdit->GetImeState();
  const int length = WmImeGetTextLength(pUdbIme);
  if (length > 0) {
    const int wordLen = WmImeGetWordLen(pEditIme);
    WmImeResetStateInfo(pEditIme);
    MCHAR* word = (MCHAR*)MemAlloc((length + 1) * sizeof(MCHAR));
    if (word == nullptr) {
      SysSetLastError(WS_ERR_NO_MEMORY);
      return FALSE;
    }
    memset(word, 0, (length + 1) * sizeof(MCHAR));
    const WCHAR* src = WmImeGetText(pUdbIme);
    if (src != nullptr) memcpy(word, src, length * sizeof(MCHAR));
    int cursor = 0;
    edit.pEdit->GetCursorPosByPageConcept(&cursor);
    if (cursor - wordLen < 0) {
      MemFree(word);
      return FALSE;
    }
    if (wordLen > 0 && edit.windowType == WINDOW_EDITAREA)
      static_cast<CWsEditArea*>(edit.pEdit)->DeleteTextAndSetCurText(cursor - wordLen, cursor);
    else if (wordLen > 0)
      edit.pEdit->DeleteText(cursor - wordLen, cursor);
    edit.pEdit->InsertText(word);
    WmImeAddDictionary(pEditIme, word, length);
    MemFree(word);
    if (edit.windowType == WINDOW_EDITAREA) CWsVirtualEditPad::EditAreaParseStateBits();
  }
  m_inputMode = edit.pEdit->GetInputMode();
  m_letterMode = udb.pEdit->GetLetterMode();
  CloseUdbFrame();
  if (m_backUpInputType == EDIT_INPUTTYPE_HWR_FULLSCREEN) ResizeForEdit(TRUE);
  m_virtualEditState = VE_STATE_EDIT;
  SetInputTypeByCompute(m_inputType);
  RefreshMainSoftKey();
  pWindowManager->_SetFocusWindow(m_hWinEdit, __FILE__, __LINE__);
  edit.pEdit->TurnOnUdb(FALSE);
  RedrawMain();
  return TRUE;
}

BOOL CWsVirtualEdit::UDBEditCancelPressed() {
  const HWIN hMainWin = pWindowManager->GetMainWindowHandle(GetHandle());
  if (!pWindowManager->IsWindowValid(hMainWin)) {
    _SysSaveAssertMsg("hWinMain = %d\n", (int)hMainWin);
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hMainWin)");
    return FALSE;
  }
  CloseUdbFrame();
  if (CWsEdit* pEdit = GetEdit()) {
    SetInputModeByCompute(pEdit->GetInputMode());
    SetLetterMode(pEdit->GetLetterMode());
    SetInputTypeByCompute(m_inputType);
    m_virtualEditState = VE_STATE_EDIT;
    pWindowManager->_SetFocusWindow(m_hWinEdit, __FILE__, __LINE__);
    RedrawMain();
  }
  return TRUE;
}

BOOL CWsVirtualEdit::DrawForUDBEdit(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pUdb = pWindowManager->GetWindow(m_hWinUDBEdit);
  WsEditWindowInfo info = {};
  if (pUdb == nullptr || !CWsEdit::GetEditWindowInfo(m_hWinUDBEdit, info)) return FALSE;
  if (!info.pEdit->IsInitialized() && !CWsLibIsScreenHorizontal(GetHandle())) RefreshMainSoftKey();
  if (!pUdb->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEdit::drawForUDBEdit: callNextListener returns FALSE. \n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsVirtualEdit::NotifyForUDBEdit(WmState* pState, const WmEvent& event) {
  const UINT16 type = event.notify.nType;
  if (type == EDITFIELD_NOTIFY_INPUTSTATE_CHANGED) {
    const HGC hGC = WmCreateClientGC(m_hWinMainSimple);
    if (hGC == 0 || hGC == (HGC)-1) {
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEdit::notifyForUDBEdit: can't create GC\n");
      SysSetLastError(WS_ERR_NO_MEMORY);
      return FALSE;
    }
    CWsVirtualEditPad::EditFieldParseStateBits();
    if (pWindowManager->GetFocusWindow(CWmLibGetScreen(GetHandle())) == m_hWinUDBEdit &&
        m_bFirstDrawVKeypadBG) {
      m_pModuleManager->DoDraw(hGC);
      WmShowGCRectArea(hGC, m_keypadRect.x, m_keypadRect.y, m_keypadRect.w, m_keypadRect.h);
      RefreshMainSoftKey();
    }
    WmDeleteGC(hGC);
  } else if (type == EDIT_NOTIFY_MODE_CHANGED) {
    pWindowManager->NotifyWindow(GetHandle(), GetHandle(), EDIT_NOTIFY_MODE_CHANGED,
                                 event.notify.param1, event.notify.param2, nullptr);
  }
  VEZU::CWmWindow* pUdb = pWindowManager->GetWindow(m_hWinUDBEdit);
  if (pUdb != nullptr) pUdb->CallNextListener(pState, event);
  return TRUE;
}
