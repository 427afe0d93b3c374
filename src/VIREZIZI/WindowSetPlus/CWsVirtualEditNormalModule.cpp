// The shared base of the 12-key keypad modules (CWsVirtualEditNormalModule.h):
// the event-info record, the drawing of the buttons, the steps every press,
// release and long press runs through (button under the point, the pad
// listeners' pre-touch answer, the destination edit window, feedback,
// redraw, notification), and the key actions, captions and checks the six
// modules share.
//
// Relies on the keypad window and its layout manager, the abstract editor,
// the window manager and the graphics core.
#include "CWsVirtualEditNormalModule.h"

#include <cstring>

#include "CWsEditField.h"
#include "CWsVirtualEditModuleManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"

namespace {

// The touch steps come in pairs that a module runs around its own key handling. The CallFirst half
// finds the button, asks the listeners and, for releases and long presses, settles the destination
// window; the CallNext half gives feedback, draws and notifies. m_pModuleEventInfo carries the key
// index, destination and redraw flags between the halves, while m_pKeypadInfo keeps the current,
// previous and pending multi-tap buttons from one touch to the next. A CallNext step uses keyIndex
// unchecked, so it must follow a CallFirst step that returned TRUE.
VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kModeButton = 10;  // the button that shows the predictive word state

// The limit is the capacity of the button array, not the number of buttons in the layout. The
// value -1, meaning no button, fails the test.
BOOL NmIsValidButton(int index) { return index >= 0 && index < VIRTUALEDIT_KEYPAD_MAX; }

BOOL NmIsT9(int mode) { return mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA; }
BOOL NmIsAlpha(int mode) {
  return mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA;
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

CWsVirtualEditNormalModule::CWsVirtualEditNormalModule(CWsVirtualEditPad* pVirtualEditPad)
    : CWsVirtualEditModule(pVirtualEditPad),
      m_pKeypadInfo(m_pLayoutManager != nullptr ? m_pLayoutManager->GetKeypadInfo() : nullptr),
      m_pButtonInfo(m_pKeypadInfo != nullptr ? m_pKeypadInfo->buttonInfo : nullptr),
      m_pModuleEventInfo(NewModuleEventInfo("CWsVirtualEditNormalModule")) {}

// Only the event record is released. The keypad record and its button array were obtained from the
// layout manager and are left alone.
CWsVirtualEditNormalModule::~CWsVirtualEditNormalModule() {
  FreeModuleEventInfo(m_pModuleEventInfo);
}

// ---- Drawing ------------------------------------------------------------------------------

BOOL CWsVirtualEditNormalModule::Draw(HGC hGC) {
  if (!CanDrawKeypad(hGC, m_pKeypadInfo, "CWsVirtualEditNormalModule")) return FALSE;
  // The first drawing paints every button and clears the flag. Later drawings repaint just the
  // current button, plus the mode button in a predictive mode, because its picture follows the
  // word being typed.
  if (m_pVirtualEditPad->IsFirstDrawingBackground()) {
    for (int i = 0; i < m_pKeypadInfo->nTotalButton; i++)
      m_pLayoutManager->DrawNormalQwertyButton(hGC, i);
    m_pVirtualEditPad->SetFirstDrawingBackground(FALSE);
  } else {
    if (NmIsT9(m_pVirtualEditPad->GetInputMode()))
      m_pLayoutManager->DrawNormalQwertyButton(hGC, kModeButton);
    m_pLayoutManager->DrawNormalQwertyButton(hGC, m_pKeypadInfo->iCurrentButton);
  }
  return TRUE;
}

// ---- Shared checks ------------------------------------------------------------------------

BOOL CWsVirtualEditNormalModule::IsUrlLayout() const {
  // The two window types number their styles differently: the URL layout is style 3 for one and
  // style 2 for the other, so the type has to be tested together with the style.
  const INT32 type = m_pVirtualEditPad->GetWindowType();
  const INT32 style = m_pVirtualEditPad->GetWindowStyle();
  return (type == WINDOW_VIRTUALEDIT && style == 3) ||
         (type == WINDOW_VIRTUALEDITPAD && style == 2);
}

// Languages other than Thai count as Latin without looking at the editor. Thai counts as Latin
// only when an editor is bound and its SEA mode is not 0; with no editor the answer is FALSE.
BOOL CWsVirtualEditNormalModule::IsLatinCaptions() const {
  if (m_pVirtualEditPad->GetLanguageID() != LOC_LANG_THAI) return TRUE;
  CWsEdit* pEdit = m_editInfo.pEdit;
  return pEdit != nullptr && *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0;
}

// Reads hWinDestEdit from the event record, so it has a meaning only after a CallFirst step has
// set the destination. A window that cannot be found gives FALSE.
BOOL CWsVirtualEditNormalModule::IsDestEditField() const {
  const VEZU::CWmWindow* pWin = pWinManager->GetWindow(m_pModuleEventInfo->hWinDestEdit);
  return pWin != nullptr && pWin->GetWindowType() == WINDOW_EDITFIELD;
}

// Returns -1 after reporting an invalid main window. The release handlers test for it before they
// act on the key, since the closing step may have to redraw that window.
HWIN CWsVirtualEditNormalModule::MainWindowOfEdit() {
  const HWIN hWinMain = pWinManager->GetMainWindowHandle(m_pVirtualEditPad->GetEditWindow());
  if (!pWinManager->IsWindowValid(hWinMain)) {
    _SysSaveAssertMsg("hWinMain = %d\n", (int)hWinMain);
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hWinMain)");
    return -1;
  }
  return hWinMain;
}

// A FALSE here stops only the drawing: CallNextTouchPressedProc still plays the sound and notifies
// the listeners. The caller passes bSharp to have '#' drawn as well.
BOOL CWsVirtualEditNormalModule::DrawsKeyOnPress(const WsVEButtonInfo& b, BOOL bSharp) const {
  const int key = b.buttonEventType;
  if (key == VK_HP_CLEAR || key == ' ' || key == '*' || (key >= '0' && key <= '9')) return TRUE;
  if (bSharp && key == '#') return TRUE;
  if (key == WS_VE_CMD_MODECHG || key == WS_VE_CMD_ALPHA || key == WS_VE_CMD_CURSORMOVE ||
      key == WS_VE_CMD_LAYOUTCHG || key == WS_VE_USER_DEFINE)
    return TRUE;
  // The T9 key is drawn as pressed only when its release can do something: insert its text in a
  // URL layout, or switch to predictive input when category bit 0x02 is set.
  if (key == WS_VE_CMD_T9) return IsUrlLayout() || (m_pVirtualEditPad->GetCategory() & 0x02) != 0;
  return FALSE;
}

// ---- Press --------------------------------------------------------------------------------

namespace {

// Asks the pad's listeners about a touch; FALSE when they break it off or
// the pad is no window.
BOOL NmPreTouch(CWsVirtualEditPad* pad, WsVEModuleEventInfo* info, const WmEvent& event) {
  if (!pWinManager->IsWindowValid(pad->GetHandle())) return FALSE;
  // Preset so that a touch goes on when no listener writes an answer; the address of this field is
  // what the listeners receive. A skip answer passes this check too and is dealt with later, for
  // releases by ReleaseBlocked.
  info->buttonActionType = VE_BUTTON_TOUCH_ACTION_CONTINUE;
  pWinManager->NotifyWindow(pad->GetHandle(), pad->GetHandle(), VEDIT_NOTIFY_PRE_TOUCH,
                            (ULONG)info->keyIndex, (ULONG)event.touch.type,
                            &info->buttonActionType);
  return info->buttonActionType != VE_BUTTON_TOUCH_ACTION_BREAK;
}

void NmShowButton(CWsVirtualEditPad* pad, HGC hGC, const WsVEButtonInfo& b) {
  const WmRect& rc = b.rcSelected;
  // The button's y is relative to the keypad, so the keypad's top is added: a button at y 40 in a
  // keypad at y 200 is shown at y 240. The x value is used as it is.
  WmShowGCRectArea(hGC, rc.x, rc.y + pad->GetKeypadRect().y, rc.w, rc.h);
}

// A GC on the keypad's simple window; without one the touch step (named by
// pWho in the debug line) fails with the no-memory error.
BOOL NmKeypadGC(CWsVirtualEditPad* pad, const char* pWho, HGC* phGC) {
  return VeModuleKeypadGC(pad, "CWsVirtualEditNormalModule", "-", pWho, phGC);
}

// A key's 12-key sound (the password sound in a password field).
void NmKeySound(CWsVirtualEditPad* pad, HWIN hWinDest, int key) {
  VeModuleKeySound(pad, hWinDest, key, FALSE);
}

}  // namespace

// Besides finding the button, this step takes the highlight off a button left selected by an
// earlier touch. The module itself selects the new button afterwards.
BOOL CWsVirtualEditNormalModule::CallFirstTouchPressedProc(const WmEvent& event) {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  if (info == nullptr || m_pKeypadInfo == nullptr) return FALSE;
  InitKeypadDrawVariablesBeforeKeyTouch(info);
  info->keyIndex = VeModuleFindButton(m_pVirtualEditPad, m_pLayoutManager, event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditNormalModule::callFirstTouchPressedProc - key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 info->keyIndex, m_pKeypadInfo->iCurrentButton, m_pKeypadInfo->iPreviousButton);
  if (info->keyIndex == -1) return FALSE;
  if (!NmPreTouch(m_pVirtualEditPad, info, event)) return FALSE;
  HGC hGC = 0;
  if (!NmKeypadGC(m_pVirtualEditPad, "callFirstTouchPressedProc", &hGC)) return FALSE;
  const int cur = m_pKeypadInfo->iCurrentButton;
  // With button 2 still selected and button 5 pressed, button 2 is deselected and redrawn,
  // iPreviousButton becomes 2 and iCurrentButton becomes 5. Pressing the same button again skips
  // this block, so its multi-tap state survives.
  if (info->keyIndex != cur && NmIsValidButton(cur) && m_pButtonInfo[cur].bSelected) {
    if (m_pVirtualEditPad->GetInputMode() == EDIT_INPUTMODE_ALPHA) {
      // Moving to another key ends the multi-tap cycle. The pending character is dropped and the
      // key's text rebuilt before the button is drawn, or the old letter would still show as
      // chosen.
      m_pButtonInfo[cur].iCurChar = -1;
      m_pLayoutManager->UpdateNormalButtonInputStringInfo(cur);
    }
    m_pButtonInfo[cur].bSelected = FALSE;
    m_pLayoutManager->DrawNormalQwertyButton(hGC, cur);
    m_pKeypadInfo->iPreviousButton = cur;
  }
  // Set only after the listeners have agreed and a GC was obtained, so a press that fails earlier
  // leaves the current button as it was.
  m_pKeypadInfo->iCurrentButton = info->keyIndex;
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsVirtualEditNormalModule::PrintPressTime(const char* pShortName, ULONG start) {
  SysDebugPrintf(WS_CODE_INFO, "Time: %s:TouchPressed : %u \n", pShortName,
                 (unsigned)(TmGetElapsedTime() - start));
}

BOOL CWsVirtualEditNormalModule::CallNextTouchPressedProc(BOOL bDraw) {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = info->keyIndex;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  // A disabled button ends the press here with FALSE: no sound, no drawing and no notification.
  if (b.bDisabled) return FALSE;
  // In this step the destination only serves the choice of sound. The release works it out again
  // with validity and focus checks before anything is typed.
  info->hWinDestEdit = HasValidUdbEdit() ? m_pVirtualEditPad->GetUDBEditWindow()
                                         : m_pVirtualEditPad->GetEditWindow();
  if (b.index < 16) NmKeySound(m_pVirtualEditPad, info->hWinDestEdit, key);
  if (bDraw) {
    HGC hGC = 0;
    // Without a GC the press is merely not drawn; the listeners are still told and the result
    // stays TRUE. The release step, in contrast, fails when it gets no GC.
    if (VeModuleCreateGC(m_pVirtualEditPad->GetMainSimpleWindow(), &hGC)) {
      m_pLayoutManager->DrawNormalQwertyButton(hGC, key);
      NmShowButton(m_pVirtualEditPad, hGC, b);
      const int language = m_pVirtualEditPad->GetLanguageID();
      const int mode = m_pVirtualEditPad->GetInputMode();
      // The mode button may look different after each key in these cases, so it is repainted along
      // with the pressed key.
      if (language == LOC_LANG_VIETNAMESE || mode == EDIT_INPUTMODE_T9) {
        m_pLayoutManager->DrawNormalQwertyButton(hGC, kModeButton);
        NmShowButton(m_pVirtualEditPad, hGC, m_pButtonInfo[kModeButton]);
      }
      WmDeleteGC(hGC);
    }
  }
  VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_PRESS, key);
  return TRUE;
}

// ---- Release ------------------------------------------------------------------------------

BOOL CWsVirtualEditNormalModule::CallFirstTouchReleasedProc(const WmEvent& event) {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  if (info == nullptr || m_pKeypadInfo == nullptr) return FALSE;
  WsVEKeypadInfo* k = m_pKeypadInfo;
  InitKeypadDrawVariablesBeforeKeyTouch(info);
  // In the exceptional region the point is not looked up at all; the release counts for the button
  // the press made current.
  info->keyIndex = m_pVirtualEditPad->IsExceptionalReleaseRegion()
                       ? k->iCurrentButton
                       : VeModuleFindButton(m_pVirtualEditPad, m_pLayoutManager, event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditNormalModule::callFirstTouchReleasedProc - key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 info->keyIndex, k->iCurrentButton, k->iPreviousButton);
  // Stops both a point outside the buttons (-1) and an invalid current button taken over from the
  // exceptional region, before the index is used on the array.
  if (!NmIsValidButton(info->keyIndex)) return FALSE;
  if (!NmPreTouch(m_pVirtualEditPad, info, event)) return FALSE;
  info->hWinDestEdit = VeModuleDestination(
      m_pVirtualEditPad,
      "CWsVirtualEditNormalModule::callFirstTouchReleasedProc - hWinEdit is invalid. \n",
      "CWsVirtualEditNormalModule::callFirstTouchReleasedProc - hWinUDBEdit is invalid. \n",
      "CWsVirtualEditNormalModule::callFirstTouchReleasedProc - edit widget is not focused!\n");
  if (info->hWinDestEdit == -1) return FALSE;

  const BOOL bAlpha = m_pVirtualEditPad->GetInputMode() == EDIT_INPUTMODE_ALPHA;
  const int key = info->keyIndex;
  const int cur = k->iCurrentButton;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  // In multi-tap mode the selection has to outlive the release, because it marks the key whose
  // letters are being cycled. The other modes drop it at once.
  if (!bAlpha) b.bSelected = FALSE;

  // Forgets the previously current button's pending character.
  auto resetPrevious = [&](int prev) {
    m_pButtonInfo[prev].iCurChar = -1;
    m_pLayoutManager->UpdateNormalButtonInputStringInfo(prev);
  };
  if (b.bDisabled || b.buttonEventType == WS_VE_CMD_SYMPAGE) {
    // Press and release on the same button of this kind only tell the listeners; the FALSE keeps
    // the module from running any key action.
    if (key == cur) {
      VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_RELEASE, key);
      return FALSE;
    }
    info->prevIndex = cur;
    if (NmIsValidButton(cur) && m_pButtonInfo[cur].bSelected) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditNormalModule::callFirstTouchReleasedProc - Relased event "
                     "without pre-press event\n");
      if (!bAlpha) {
        m_pButtonInfo[cur].bSelected = FALSE;
        info->bDrawPrevButton = TRUE;
      } else if (key != k->iSelectButtonInAlpha) {
        // Making the released button current lets the test after this block return TRUE. With 2
        // current and disabled 5 released, prevIndex stays 2 for the redraw, iCurrentButton
        // becomes 5, and ReleaseBlocked later keeps key 5 from typing.
        k->iCurrentButton = key;
        resetPrevious(cur);
        m_pButtonInfo[cur].bSelected = FALSE;
        info->bDrawPrevButton = TRUE;
      }
    }
  }
  // The ordinary case: the finger left the button it pressed. What follows handles a release on a
  // different one.
  if (key == k->iCurrentButton) return TRUE;
  info->prevIndex = k->iCurrentButton;
  const int prev = k->iCurrentButton;
  if (m_pVirtualEditPad->IsTouchPressed()) {
    // The release belongs to the button the press began on.
    if (!NmIsValidButton(prev)) return FALSE;
    // For a press on button 2 released over button 3, keyIndex goes from 3 back to 2, so the
    // module acts on 2. A disabled starting button ends the release.
    info->keyIndex = prev;
    return m_pButtonInfo[prev].bDisabled ? FALSE : TRUE;
  }
  // Reached when the pad reports no touch as pressed, so a button still selected is left over from
  // before. It is deselected and flagged for the closing step to redraw.
  if (NmIsValidButton(prev) && m_pButtonInfo[prev].bSelected) {
    if (bAlpha) {
      // The released key is the one whose letters are being cycled, so its pending state must not
      // be reset.
      if (key == k->iSelectButtonInAlpha) return TRUE;
      k->iCurrentButton = key;
      resetPrevious(prev);
    }
    m_pButtonInfo[prev].bSelected = FALSE;
    info->bDrawPrevButton = TRUE;
    return TRUE;
  }
  // In multi-tap mode the current button follows the release even when nothing was selected; in
  // the other modes it stays unchanged.
  if (bAlpha) k->iCurrentButton = key;
  return TRUE;
}

BOOL CWsVirtualEditNormalModule::CallNextTouchReleasedProc(HWIN hWinMain) {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = info->keyIndex;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  if (b.index < 16 && !b.bDisabled) m_pVirtualEditPad->SetVibEffect(key);
  const int mode = m_pVirtualEditPad->GetInputMode();
  // The flag is raised when text was inserted directly, or when a multi-tap key's release was
  // blocked by a long press or a skip. No letter is then being cycled, so the key must lose its
  // selection and pending character.
  if (mode == EDIT_INPUTMODE_ALPHA && info->bResetSelectFlag) {
    b.bSelected = FALSE;
    b.iCurChar = -1;
    m_pLayoutManager->UpdateNormalButtonInputStringInfo(key);
  }
  HGC hGC = 0;
  // Failing here leaves the release undrawn and the listeners without their notification, although
  // the key action has already taken place.
  if (!NmKeypadGC(m_pVirtualEditPad, "callNextTouchReleasedProc", &hGC)) return FALSE;
  const BOOL bModeButton =
      mode == EDIT_INPUTMODE_T9 ||
      (m_pVirtualEditPad->GetLanguageID() == LOC_LANG_VIETNAMESE && NmIsAlpha(mode));
  // prevIndex counts only when the first step asked for the redraw, and it is range-checked
  // because it may hold no button.
  const BOOL bPrev = info->bDrawPrevButton && NmIsValidButton(info->prevIndex);
  // The widest request wins: the whole main window, then the keypad window, and otherwise just the
  // keys concerned. When both flags are set, bDrawKeypad has no effect.
  if (info->bDrawMain) {
    pWinManager->_DrawWindow(hWinMain, TRUE, __FILE__, __LINE__);
    pWinManager->ShowWindow(hWinMain);
  } else if (info->bDrawKeypad) {
    const HWIN hSimple = m_pVirtualEditPad->GetMainSimpleWindow();
    pWinManager->_DrawWindow(hSimple, TRUE, __FILE__, __LINE__);
    pWinManager->ShowWindow(hSimple);
    if (mode == EDIT_INPUTMODE_SYMBOL) {
      const WmRect& rc = m_pVirtualEditPad->GetKeypadRect();
      WmShowGCRectArea(hGC, rc.x, rc.y, rc.w, rc.h);
    }
  } else {
    if (bModeButton) m_pLayoutManager->DrawNormalQwertyButton(hGC, kModeButton);
    m_pLayoutManager->DrawNormalQwertyButton(hGC, key);
    if (bPrev) m_pLayoutManager->DrawNormalQwertyButton(hGC, info->prevIndex);
  }
  // A redrawn main window has been shown as a whole. In the other two cases the rectangles of the
  // touched, mode and previous buttons are put on screen here.
  if (!info->bDrawMain) {
    NmShowButton(m_pVirtualEditPad, hGC, b);
    if (bModeButton) NmShowButton(m_pVirtualEditPad, hGC, m_pButtonInfo[kModeButton]);
    if (bPrev) NmShowButton(m_pVirtualEditPad, hGC, m_pButtonInfo[info->prevIndex]);
  }
  WmDeleteGC(hGC);
  VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_RELEASE, key);
  return TRUE;
}

// ---- Long press ---------------------------------------------------------------------------

BOOL CWsVirtualEditNormalModule::CallFirstTouchLongPressedProc(const WmEvent& event) {
  // A long press leaves iCurrentButton and the selection alone, so the release that follows still
  // finds the state the press set up.
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  if (info == nullptr || m_pKeypadInfo == nullptr) return FALSE;
  InitKeypadDrawVariablesBeforeKeyTouch(info);
  info->keyIndex = VeModuleFindButton(m_pVirtualEditPad, m_pLayoutManager, event);
  if (info->keyIndex == -1) return FALSE;
  if (!NmPreTouch(m_pVirtualEditPad, info, event)) return FALSE;
  // Listeners learn of a long press on a disabled button, but the FALSE keeps the module from
  // acting on it.
  if (m_pButtonInfo[info->keyIndex].bDisabled) {
    VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_LONGPRESS, info->keyIndex);
    return FALSE;
  }
  info->hWinDestEdit = VeModuleDestination(
      m_pVirtualEditPad,
      "CWsVirtualEditNormalModule::callFirstTouchLongPressedProc - hWinEdit is invalid!\n",
      "CWsVirtualEditNormalModule::callFirstTouchLongPressedProc - hWinUDBEdit is invalid!\n",
      "CWsVirtualEditNormalModule::callFirstTouchLongPressedProc - edit widget is not focused!\n");
  return info->hWinDestEdit != -1;
}

BOOL CWsVirtualEditNormalModule::CallNextTouchLongPressedProc() {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = info->keyIndex;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  // A long press repeats the key sound, using the destination just checked by the first step.
  if (b.index < 16 && !b.bDisabled) NmKeySound(m_pVirtualEditPad, info->hWinDestEdit, key);
  HGC hGC = 0;
  if (!NmKeypadGC(m_pVirtualEditPad, "callNextTouchLongPressedProc", &hGC)) return FALSE;
  if (m_pVirtualEditPad->GetInputMode() == EDIT_INPUTMODE_T9) {
    m_pLayoutManager->DrawNormalQwertyButton(hGC, kModeButton);
    NmShowButton(m_pVirtualEditPad, hGC, m_pButtonInfo[kModeButton]);
  }
  m_pLayoutManager->DrawNormalQwertyButton(hGC, key);
  NmShowButton(m_pVirtualEditPad, hGC, b);
  WmDeleteGC(hGC);
  VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_LONGPRESS, key);
  return TRUE;
}

// ---- Shared key actions -------------------------------------------------------------------

BOOL CWsVirtualEditNormalModule::SendKey(WmState* pState, UINT16 type, int keyCode,
                                         const char* pClassName) {
  // The destination comes from the first release or long-press step. If the window has gone since,
  // the failure is reported and FALSE makes the callers drop the rest of the touch.
  const HWIN hFocusWindow = m_pModuleEventInfo->hWinDestEdit;
  VEZU::CWmWindow* pDest = pWinManager->GetWindow(hFocusWindow);
  if (pDest == nullptr) {
    _SysSaveAssertMsg("hFocusWindow = %d\n", (int)hFocusWindow);
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(hFocusWindow)");
    return FALSE;
  }
  WmEvent e = {};
  e.key.type = type;
  e.key.hDestEventHandler = pDest->GetEventHandler();
  e.key.hDestWindow = hFocusWindow;
  e.key.keyCode = (UINT16)keyCode;
  e.key.state = 0;
  // The destination named by its event handler and window type.
  SysDebugPrintf(WS_CODE_INFO, "%s::touchReleased - [%s %s hWin: %d]\n", pClassName,
                 pDest->GetEventHanderName(), pDest->GetWindowTypeName(), (int)hFocusWindow);
  // TRUE means only that the event was handed over; whether the editor used it is not known here.
  m_pVirtualEditPad->SendEventToEditWindow(hFocusWindow, pState, e);
  return TRUE;
}

// Bypasses the key events: the text goes straight into the editor of m_hWinEdit, and the
// destination window is then redrawn so that it appears.
BOOL CWsVirtualEditNormalModule::InsertString(const MCHAR* pText) {
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) return FALSE;
  // The extra zeroed element keeps the copy terminated even when the source fills all
  // VIRTUALEDIT_BUTTONCHAR_MAX places; longer text is cut.
  MCHAR text[VIRTUALEDIT_BUTTONCHAR_MAX + 1] = {};
  for (int i = 0; i < VIRTUALEDIT_BUTTONCHAR_MAX && pText[i] != 0; i++) text[i] = pText[i];
  const BOOL bResult = info.pEdit->InsertText(text);
  HWIN hDest = m_pModuleEventInfo->hWinDestEdit;
  // The redraw falls back to the edit window when the touch has no valid destination. This does
  // not change where the text was inserted.
  if (!pWinManager->IsWindowValid(hDest)) hDest = m_hWinEdit;
  pWinManager->_DrawWindow(hDest, TRUE, __FILE__, __LINE__);
  pWinManager->ShowWindow(hDest);
  return bResult;
}

BOOL CWsVirtualEditNormalModule::InsertLineFeed(WsVEButtonInfo& b) {
  // FALSE means no line feed and no mark on the button, so the release that follows acts as a
  // normal key.
  if (IsUrlLayout() || IsDestEditField() || !m_pVirtualEditPad->IsEnabledCR()) return FALSE;
  // Makes ReleaseBlocked swallow the coming release. Without it, a long press on space would
  // insert the line feed and then a space as well.
  b.bLongPressed = TRUE;
  const MCHAR lf[2] = {10, 0};
  InsertString(lf);
  WsEditWindowInfo info = {};
  if (CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) info.pEdit->SetVirtualKeyStateInfo();
  return TRUE;
}

// FALSE tells the caller that the key is none of these four commands; the button's selection is
// then left untouched. The T9 and shift keys are handled by the callers before they come here.
BOOL CWsVirtualEditNormalModule::DoCommandKey(WsVEButtonInfo& b) {
  switch (b.buttonEventType) {
    case WS_VE_CMD_MODECHG:
      m_pVirtualEditPad->CreateModeMenuBox();
      break;
    case WS_VE_CMD_CURSORMOVE:
      m_pVirtualEditPad->CreateEditNaviPad();
      break;
    case WS_VE_CMD_LAYOUTCHG:
      m_pVirtualEditPad->CreateLayoutMenuBox();
      break;
    case WS_VE_USER_DEFINE:
      m_pLayoutManager->ProcessUserSettingOperation(m_pModuleEventInfo->keyIndex, FALSE);
      break;
    default:
      return FALSE;
  }
  b.bSelected = FALSE;
  return TRUE;
}

BOOL CWsVirtualEditNormalModule::ReleaseBlocked(WsVEButtonInfo& b, const char* pClassName,
                                                BOOL* pLongPressed, BOOL* pSkipped) {
  *pLongPressed = FALSE;
  *pSkipped = FALSE;
  // Tested first, so a release after a handled long press is swallowed whatever the listeners
  // answered or the button's disabled state is.
  if (b.bLongPressed) {
    // The mark is used up here: it blocks one release, and the next tap of the key types again.
    b.bLongPressed = FALSE;
    *pLongPressed = TRUE;
    return TRUE;
  }
  if (m_pModuleEventInfo->buttonActionType == VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS) {
    SysDebugPrintf(WS_CODE_INFO, "%s::touchReleased - VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS\n",
                   pClassName);
    // The module's own handling is skipped, so the whole keypad is redrawn to show whatever the
    // listener changed.
    m_pModuleEventInfo->bDrawKeypad = TRUE;
    *pSkipped = TRUE;
    return TRUE;
  }
  // Both outputs stay FALSE here, which lets the callers tell a disabled key from a long press or
  // a skip.
  if (b.bDisabled) {
    SysDebugPrintf(WS_CODE_INFO, "%s::touchReleased - bDisable button!\n", pClassName);
    return TRUE;
  }
  return FALSE;
}

BOOL CWsVirtualEditNormalModule::SendReleaseKeyMTap(WmState* pState, WsVEButtonInfo& b, int keyCode,
                                                    const char* pClass) {
  // Remembers the key as the one being cycled. CallFirstTouchReleasedProc compares later releases
  // with it, so a second tap on the same key keeps its state while another key resets it.
  if (!m_pModuleEventInfo->bResetSelectFlag)
    m_pKeypadInfo->iSelectButtonInAlpha = m_pModuleEventInfo->keyIndex;
  // Cleared before the event is sent, so that anything the editor's handling writes to the button
  // is not overwritten afterwards.
  b.bSelected = FALSE;
  b.iCurChar = -1;
  return SendKey(pState, EV_KEY_RELEASED, keyCode, pClass);
}

// Keeps the input type and letter case and changes just the mode. It draws nothing itself:
// bDrawMain leaves that to the closing release step, which must therefore still run.
void CWsVirtualEditNormalModule::SwitchMode(WsEditInputMode mode) {
  m_pVirtualEditPad->SetInputModeAndAlphabetMode(m_pVirtualEditPad->GetInputType(), mode,
                                                 m_pVirtualEditPad->GetLetterMode());
  m_pVirtualEditPad->RefreshMainSoftKey();
  m_pModuleEventInfo->bDrawMain = TRUE;
}

// ---- Captions -----------------------------------------------------------------------------

int CWsVirtualEditNormalModule::LayOutButtons() {
  if (m_pKeypadInfo == nullptr) return 0;
  m_pLayoutManager->InitButtonLayoutInfo();
  int n = 0;
  // An index of -1 marks the end of the buttons in use. If the first such entry is at position 15,
  // the result is 15 and buttons 0 to 14 get captions. Both bounds are tested before the entry is
  // read.
  while (n < m_pKeypadInfo->nTotalButton && n < VIRTUALEDIT_KEYPAD_MAX &&
         m_pButtonInfo[n].index != -1)
    n++;
  return n;
}

void CWsVirtualEditNormalModule::ModeCaption(MCHAR* pDest, BOOL bFull, BOOL bAlphaKorean,
                                             BOOL bT9Korean) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  const int language = pad->GetLanguageID();
  const BOOL bThai = bFull && language == LOC_LANG_THAI && !IsLatinCaptions();
  const BOOL bKorean = bFull && language == LOC_LANG_KOREAN;
  static const char* const kAlpha[3] = {"abc", "Abc", "ABC"};
  static const char* const kT9[3] = {"T9ab", "T9Ab", "T9AB"};
  // A letter mode beyond capital falls back to entry 0, which keeps the index inside the
  // three-entry tables. Mode 1 gives "Abc" for multi-tap and "T9Ab" for predictive input.
  const int letter = pad->GetLetterMode() <= EDIT_LETTERMODE_CAPITAL ? pad->GetLetterMode() : 0;
  // Emptied first, so a mode without a caption below leaves an empty string rather than the
  // previous text.
  pDest[0] = 0;
  switch (pad->GetInputMode()) {
    case EDIT_INPUTMODE_ALPHA:
    case EDIT_INPUTMODE_ALPHA_SEA:
      if (bThai)
        VeModulePutChars(pDest, {0x0E17});
      else if (bKorean && bAlphaKorean)
        VeModulePutChars(pDest, {0x1100, 0x1102, 0x1103});
      else
        VeModulePut(pDest, kAlpha[letter]);
      break;
    case EDIT_INPUTMODE_T9:
    case EDIT_INPUTMODE_T9_SEA:
      if (bThai)
        VeModulePutChars(pDest, {'T', '9', ' ', 0x0E17});
      else if (bKorean && bT9Korean)
        VeModulePutChars(pDest, {0x1100, 0x1102, 0x1103});
      else
        VeModulePut(pDest, kT9[letter]);
      break;
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      if (bFull) VeModulePutChars(pDest, {0x62FC, 0x97F3});
      break;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      if (bFull) VeModulePutChars(pDest, {0x7B14, 0x753B});
      break;
    case EDIT_INPUTMODE_NUMERIC:
      VeModulePut(pDest, "123");
      break;
    case EDIT_INPUTMODE_SYMBOL:
      VeModulePut(pDest, "SYM");
      break;
    default:
      break;
  }
}

// Fills in titles, captions, pictures and some disabled states by key and module kind. Where a
// branch writes nothing, the value from InitNormalKeypadButtonInfo stands, so that call has to
// come before this one.
void CWsVirtualEditNormalModule::CaptionLetterPad(WsVEButtonInfo& b, LetterPadKind kind) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  const int key = b.buttonEventType;
  const BOOL bUrl = IsUrlLayout();
  const BOOL bLatin = IsLatinCaptions();
  const BOOL bChn = kind == kPinyin || kind == kStroke;
  const UINT32 category = pad->GetCategory();
  if (key >= '0' && key <= '9') {
    const BOOL bThaiVowel1 =
        kind == kMTap && pad->GetThaiInputType() == EDIT_THAI_INPUTTYPE_VOWEL1 && key == '0';
    // On the first Thai vowel page key 0 turns the page instead of typing, so it keeps the title
    // the layout manager gave it.
    if (!bThaiVowel1) VeModulePutChars(b.mszTitleChar, {(MCHAR)key});
    b.veSysbmpID = VE_SYSBMP_ID_NONE;
    if (kind == kAmbig && key == '0') {
      CWsEdit* pEdit = m_editInfo.pEdit;
      // The editor must be initialised before its input state is read. The picture needs at least
      // one typed character, Latin captions and a language other than Korean; otherwise the key
      // stays without a picture.
      if (pEdit != nullptr && pEdit->IsInitialized() && WmImeGetWordLen(pEdit->GetImeState()) > 0 &&
          pad->GetLanguageID() != LOC_LANG_KOREAN && bLatin)
        b.veSysbmpID = VE_SYSBMP_ID_CHANGEWORD;
    }
    return;
  }
  // Every command key: an empty title and caption unless one is named.
  b.mszTitleChar[0] = 0;
  b.mszInputChar[0] = 0;
  switch (key) {
    case VK_HP_CLEAR:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CLEAR;
      break;
    case ' ':
      if (bUrl) {
        // This title is also what the release inserts: ReleaseLetterPad passes mszTitleChar to
        // InsertString, so changing the label changes the typed text.
        VeModulePut(b.mszTitleChar, ".com");
        b.veSysbmpID = VE_SYSBMP_ID_NONE;
      } else {
        b.veSysbmpID = VE_SYSBMP_ID_NORMAL_SPACE;
      }
      break;
    case '#':
      if (bChn) b.veSysbmpID = VE_SYSBMP_ID_NORMAL_SPACE_ENTER;
      break;
    case '*':
      if (kind == kPinyin) {
        VeModulePut(b.mszInputChar, "Tone");
      } else if (kind == kStroke) {
        VeModulePut(b.mszInputChar, "*");
        b.bDisabled = TRUE;
      }
      break;
    case WS_VE_CMD_MODECHG:
      // The last two arguments choose where Korean captions appear: in the multi-tap modes for
      // every kind but the predictive one, and in the T9 modes for the predictive kind alone.
      ModeCaption(b.mszInputChar, TRUE, kind != kAmbig, kind == kAmbig);
      b.veSysbmpID = VE_SYSBMP_ID_NONE;
      break;
    case WS_VE_CMD_T9: {
      const BOOL bThaiConsonant = pad->GetThaiInputType() == EDIT_THAI_INPUTTYPE_CONSONANT;
      if (bUrl && !bChn) {
        VeModulePut(b.mszTitleChar, "www.");
        b.veSysbmpID = VE_SYSBMP_ID_NONE;
        // Leaves before the category tests below, so in a URL layout the key inserts its text
        // whether or not predictive input is allowed.
        break;
      }
      if (bLatin)
        VeModulePut(b.mszInputChar, "T9");
      else if (kind == kMTap && !bThaiConsonant)
        VeModulePut(b.mszInputChar, "T");
      else {
        if (!bChn) VeModulePut(b.mszTitleChar, "*");
        VeModulePutChars(b.mszInputChar, {0x0E31, 0x0E34, 0x0E35});
      }
      // Each kind tests the bit its own release uses. With category 0x02 alone, the multi-tap key
      // is enabled with the off picture if no UDB edit is valid, while the predictive module's key
      // is disabled; with 0x01 alone, the predictive module's key is on.
      if (kind == kAmbig) {
        const BOOL bOn = (category & 0x01) != 0;
        b.veSysbmpID = bOn ? VE_SYSBMP_ID_NORMAL_ON_BUTTON : VE_SYSBMP_ID_NONE;
        b.bDisabled = !bOn;
      } else if (bChn) {
        b.bDisabled = !(!HasValidUdbEdit() && (category & 0x02) != 0);
      } else if (!HasValidUdbEdit() && (category & 0x02) != 0) {
        b.veSysbmpID = VE_SYSBMP_ID_NORMAL_OFF_BUTTON;
        b.bDisabled = FALSE;
      } else if (pad->GetLanguageID() != LOC_LANG_THAI && m_editInfo.pEdit != nullptr &&
                 *m_editInfo.pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0) {
        b.veSysbmpID = VE_SYSBMP_ID_NORMAL_OFF_BUTTON;
        // Here the key still shows its off picture but cannot be used, because predictive input is
        // not available while the editor has an SEA mode set.
        b.bDisabled = TRUE;
      }
      break;
    }
    case WS_VE_CMD_ALPHA:
      VeModulePut(b.mszInputChar, "Shift");
      // Only the locked case writes the flag; unlocked, the value already in the button stays.
      if (pad->IsLetterModeLocked()) b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_CURSORMOVE:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_CURSORMOVE;
      break;
    case WS_VE_CMD_LAYOUTCHG:
      b.veSysbmpID = VE_SYSBMP_ID_NORMAL_LAYOUTCHG;
      // Changing the layout is closed while a word is being added. The predictive kind is exempt
      // and keeps the state it was given.
      if (kind != kAmbig &&
          (pad->GetVEState() == VE_STATE_ADDWORD ||
           (m_editInfo.pEdit != nullptr && m_editInfo.pEdit->GetOnOverlayAddWord())))
        b.bDisabled = TRUE;
      break;
    default:
      break;
  }
}

// The result is FALSE only when a key event could not be sent. Insertions, mode switches and
// commands leave it TRUE, so the closing step follows them.
BOOL CWsVirtualEditNormalModule::ReleaseLetterPad(WmState* pState, WsVEButtonInfo& b,
                                                  LetterPadKind kind, const char* pClass) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = b.buttonEventType;
  const BOOL bChn = kind == kPinyin || kind == kStroke;
  BOOL bSent = TRUE;
  // The Chinese kinds send '#' and '*' as keys of their own and redraw the main window after every
  // sent key, not just the keypad.
  if (key == VK_HP_CLEAR || key == 202 || (bChn && (key == '#' || key == '*'))) {
    bSent = SendReleaseKeyMTap(pState, b, key, pClass);
    if (bChn) info->bDrawMain = TRUE;
  } else if (key >= '0' && key <= '9') {
    const WsEditThaiInputType thai = pad->GetThaiInputType();
    if (kind == kMTap && pad->GetInputMode() == EDIT_INPUTMODE_ALPHA &&
        (thai == EDIT_THAI_INPUTTYPE_VOWEL1 || thai == EDIT_THAI_INPUTTYPE_VOWEL2)) {
      // Thai vowel pages: the keys type their vowel; key 0 turns the page.
      if (key != '0') {
        InsertString(b.mszInputChar);
        info->bResetSelectFlag = TRUE;
      } else {
        b.bSelected = FALSE;
        // On the second vowel page key 0 only loses its selection. On the first it flips the page
        // number between 0 and 1.
        if (thai == EDIT_THAI_INPUTTYPE_VOWEL1) {
          pad->SetThaiSymbolPageNum(pad->GetThaiSymbolPageNum() == 0 ? 1 : 0);
          SwitchMode(EDIT_INPUTMODE_ALPHA);
          // The key texts are rebuilt last because they depend on the page number and mode set
          // just before; an earlier call would leave the old page's vowels on the keys.
          m_pLayoutManager->UpdateNormalKeypadInputStringInfo();
        }
      }
    } else {
      bSent = SendReleaseKeyMTap(pState, b, key, pClass);
      if (bChn) info->bDrawMain = TRUE;
    }
  } else if (key == ' ') {
    if (IsUrlLayout()) {
      InsertString(b.mszTitleChar);
      info->bResetSelectFlag = TRUE;
    } else {
      bSent = SendReleaseKeyMTap(pState, b, key, pClass);
    }
  } else if (key == WS_VE_CMD_T9) {
    const BOOL bThai = !IsLatinCaptions();
    // The URL layout is tested first here, so in such a field the key inserts its title even with
    // Thai captions.
    if (IsUrlLayout()) {
      InsertString(b.mszTitleChar);
      info->bResetSelectFlag = TRUE;
    } else if (bThai && kind == kMTap) {
      // Thai captions: the key cycles the Thai input types. A vowel page
      // goes back to the consonants; from the consonants it goes to the
      // first vowel page (on its page 0) when the letter before the cursor
      // takes no combining vowel or tone mark, else to the second.
      const WsEditThaiInputType thai = pad->GetThaiInputType();
      if (thai != EDIT_THAI_INPUTTYPE_CONSONANT) {
        pad->SetThaiInputType(EDIT_THAI_INPUTTYPE_CONSONANT);
      } else if (WmImeIsCombAccentFontofThai(pad->GetImeStateForEditInfo()) == -1) {
        pad->SetThaiInputType(EDIT_THAI_INPUTTYPE_VOWEL1);
        pad->SetThaiSymbolPageNum(0);
      } else {
        pad->SetThaiInputType(EDIT_THAI_INPUTTYPE_VOWEL2);
      }
      SwitchMode(EDIT_INPUTMODE_ALPHA);
      m_pLayoutManager->UpdateNormalKeypadInputStringInfo();
    } else if ((pad->GetCategory() & 0x02) != 0) {
      const BOOL bSeaThai = pad->GetLanguageID() == LOC_LANG_THAI && m_editInfo.pEdit != nullptr &&
                            *m_editInfo.pEdit->GetSEAMode(SEAM_nSEAEngMode) == 3;
      // A Thai editor in SEA mode 3 goes to the SEA variant of predictive input; the Chinese kinds
      // and every other case use plain T9.
      SwitchMode(bSeaThai && !bChn ? EDIT_INPUTMODE_T9_SEA : EDIT_INPUTMODE_T9);
    }
  } else if (key == WS_VE_CMD_ALPHA) {
    // Shift reaches the editor as '*'. It is sent with SendKey rather than SendReleaseKeyMTap, so
    // it does not become the key whose letters are being cycled.
    bSent = SendKey(pState, EV_KEY_RELEASED, '*', pClass);
    b.bSelected = FALSE;
    pad->RefreshMainSoftKey();
    info->bDrawMain = TRUE;
  } else if (DoCommandKey(b)) {
    if (bChn && key == WS_VE_CMD_CURSORMOVE) info->bDrawMain = TRUE;
  }
  return bSent;
}

BOOL CWsVirtualEditNormalModule::LongPressLetterPad(WmState* pState, WsVEButtonInfo& b,
                                                    LetterPadKind kind, const char* pClass) {
  const int key = b.buttonEventType;
  const BOOL bChn = kind == kPinyin || kind == kStroke;
  // The key's own code goes out as a long-press event, leaving its meaning to the editor. The
  // button is not marked here, so this step alone does not block the release that follows.
  if (key == VK_HP_CLEAR || (key >= '0' && key <= '9'))
    return SendKey(pState, EV_KEY_LONGPRESSED, key, pClass);
  // A refused line feed is not a failure: the result stays TRUE, the closing step runs and the
  // later release still types the key.
  if (key == ' ' || (bChn && key == '#')) InsertLineFeed(b);
  return TRUE;
}
