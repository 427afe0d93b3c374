// The shared base of the QWERTY keypad modules (CWsVirtualEditQwertyModule.h):
// the event-info record, the drawing of the keys, the steps every press,
// release and long press runs through (key under the point, destination
// edit window, feedback, typing balloon, redraw, notification), and the
// key actions, page turns and captions of the five modules, which differ by
// their kind: the letter modules (multi-tap, predictive) send letters and
// command keys to the editor, the number, symbol and emoticon modules type
// symbols and turn the symbol pages, which run from the number module's
// page 0 through the symbol module's pages.
//
// Relies on the keypad window and the full-screen virtual edit, the layout
// manager, the abstract editor, the window manager and the graphics core.
#include "CWsVirtualEditQwertyModule.h"

#include <cstdio>

#include "CWsEditField.h"
#include "CWsVirtualEdit.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"

namespace {

// Looked up once during static initialisation; the pointer is const and serves all the window
// calls in the functions below.
VEZU::CWmWindowManager* const pWinManager = VEZU::CWmWindowManager::GetInstance();

// Compared with a button's index field, not with its position in the button array, which is what
// keyIndex holds.
constexpr int kQwFeedbackKeys = 38;  // keys below this index sound and vibrate
constexpr int kQwEnter = 202;        // the layouts' enter key
constexpr int kQwLineFeed = 10;      // what the symbol pads' enter key sends
constexpr int kQwSymbolPages = 3;    // symbol pages without the text emoticons
// InsertText turns a title made of this one character into a line feed; with more characters
// behind it, it is inserted as it stands.
constexpr MCHAR kQwStoredLineFeed = 0x20AF;

// The limit is VIRTUALEDIT_KEYPAD_MAX, not the layout's nTotalButton. Negative values such as -1
// fail, so "no key" can be passed in without a separate test.
BOOL QwIsButton(int index) { return index >= 0 && index < VIRTUALEDIT_KEYPAD_MAX; }
// Capitals alone count: the argument is a key's event type, which does not change with the letter
// case that gets typed.
BOOL QwIsLetter(int key) { return key >= 'A' && key <= 'Z'; }
BOOL QwIsDigit(int key) { return key >= '0' && key <= '9'; }
BOOL QwIsAlphaOrT9(int mode) { return mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9; }

// A GC on the keypad's simple window; without one the touch step (named by
// pWho in the debug line) fails with the no-memory error.
BOOL QwKeypadGC(CWsVirtualEditPad* pad, const char* pWho, HGC* phGC) {
  // On success the caller owns the GC and has to give it back with WmDeleteGC on the way out.
  return VeModuleKeypadGC(pad, "CWsVirtualEditQwertyModule", ":", pWho, phGC);
}

// A key's QWERTY sound (the password sound in a password field).
void QwKeySound(CWsVirtualEditPad* pad, HWIN hWinDest, int key) {
  VeModuleKeySound(pad, hWinDest, key, TRUE);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

CWsVirtualEditQwertyModule::CWsVirtualEditQwertyModule(CWsVirtualEditPad* pVirtualEditPad,
                                                       Kind kind)
    : CWsVirtualEditModule(pVirtualEditPad),
      m_kind(kind),
      m_pKeypadInfo(m_pLayoutManager != nullptr ? m_pLayoutManager->GetKeypadInfo() : nullptr),
      m_pButtonInfo(m_pKeypadInfo != nullptr ? m_pKeypadInfo->buttonInfo : nullptr),
      m_pModuleEventInfo(NewModuleEventInfo("CWsVirtualEditQwertyModule")) {}

// The event-info record is all that is released here. The keypad and button info are borrowed from
// the layout manager and are left to it.
CWsVirtualEditQwertyModule::~CWsVirtualEditQwertyModule() {
  FreeModuleEventInfo(m_pModuleEventInfo);
}

// Used for debug lines only, so that the shared steps log under the name of the concrete module.
// The default branch stands for the emoticon kind.
const char* CWsVirtualEditQwertyModule::ClassName() const {
  switch (m_kind) {
    case kMTap:
      return "CWsVirtualEditQwertyMTapModule";
    case kAmbig:
      return "CWsVirtualEditQwertyAmbigModule";
    case kNum:
      return "CWsVirtualEditQwertyNumModule";
    case kSym:
      return "CWsVirtualEditQwertySymModule";
    default:
      return "CWsVirtualEditQwertyEmoticonModule";
  }
}

// ---- Drawing ------------------------------------------------------------------------------

BOOL CWsVirtualEditQwertyModule::Draw(HGC hGC) {
  // Also guards the rest of the method, which reads m_pKeypadInfo without testing it again.
  if (!CanDrawKeypad(hGC, m_pKeypadInfo, "CWsVirtualEditQwertyModule")) return FALSE;
  // The first draw paints the whole keypad and lowers the flag; later draws repaint the current
  // key at most, until the pad raises the flag again.
  if (m_pVirtualEditPad->IsFirstDrawingBackground()) {
    for (int i = 0; i < m_pKeypadInfo->nTotalButton; i++)
      m_pLayoutManager->DrawNormalQwertyButton(hGC, i);
    m_pVirtualEditPad->SetFirstDrawingBackground(FALSE);
  } else if (!QwIsAlphaOrT9(m_pVirtualEditPad->GetInputMode()) &&
             QwIsButton(m_pKeypadInfo->iCurrentButton)) {
    // In the letter modes the touch steps keep the current key (and its
    // balloon) drawn themselves.
    m_pLayoutManager->DrawNormalQwertyButton(hGC, m_pKeypadInfo->iCurrentButton);
  }
  // Also TRUE when no key needed painting, as in the letter modes after the first draw.
  return TRUE;
}

// Key rectangles are relative to the keypad, so the keypad's origin is added: with the keypad at
// (0, 400), a key at (10, 20) is shown at (10, 420). An index that is no button is ignored.
void CWsVirtualEditQwertyModule::ShowButton(HGC hGC, int index) {
  if (!QwIsButton(index)) return;
  const WmRect& rc = m_pButtonInfo[index].rcUnSelected;
  const WmRect& kp = m_pVirtualEditPad->GetKeypadRect();
  WmShowGCRectArea(hGC, kp.x + rc.x, kp.y + rc.y, rc.w, rc.h);
}

// A function key has no balloon, so its own rectangle is enough. For other keys buttonEffectRect
// is used as it stands, without adding the keypad's origin as ShowButton does.
void CWsVirtualEditQwertyModule::ShowPressedArea(HGC hGC, int index) {
  if (m_pKeypadInfo->bFnButton) {
    ShowButton(hGC, index);
  } else {
    const WmRect& rc = m_pKeypadInfo->buttonEffectRect;
    WmShowGCRectArea(hGC, rc.x, rc.y, rc.w, rc.h);
  }
}

// ---- Checks -------------------------------------------------------------------------------

CWsEdit* CWsVirtualEditQwertyModule::Editor() const {
  // Asked afresh on each call rather than cached, and null when the window has no edit info, so
  // callers test the result. It follows m_hWinEdit, even while the touch's destination is the
  // add-word field.
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) return nullptr;
  return info.pEdit;
}

// A missing editor counts as one without text emoticons.
BOOL CWsVirtualEditQwertyModule::EditorHasTextEmoticons() const {
  CWsEdit* pEdit = Editor();
  return pEdit != nullptr && pEdit->IsEnabledTextEmoticon();
}

// With nSYMPage at 5, an editor with text emoticons gets 5 pages and one without gets 3; with
// nSYMPage at 2 both get 2. The page index runs from 0, so the last page is this count minus one.
int CWsVirtualEditQwertyModule::SymbolPageCount() {
  const int pages = m_pKeypadInfo->nSYMPage;
  // The QWERTY symbol table always carries the emoticon pages; without
  // text emoticons in the editor the symbols end after their own pages.
  if (!EditorHasTextEmoticons() && pages > kQwSymbolPages) return kQwSymbolPages;
  return pages;
}

// PressKey uses the answer both to mark the key selected and to draw its typing effect. A key that
// yields FALSE still becomes the current key and, unless disabled, still sounds and is notified.
BOOL CWsVirtualEditQwertyModule::DrawsKeyOnPress(const WsVEButtonInfo& b) const {
  const int key = b.buttonEventType;
  switch (key) {
    case VK_HP_CLEAR:
    case ' ':
    case kQwEnter:
    case WS_VE_CMD_BACK:
    case WS_VE_CMD_SYMCHG:
    case WS_VE_CMD_LANCHG:
    case WS_VE_SYMBOL_1:
    case WS_VE_SYMBOL_2:
    case WS_VE_SYMBOL_3:
    case WS_VE_CMD_DONE:
    case WS_VE_USER_DEFINE:
      return TRUE;
    case WS_VE_CMD_MODECHG:
    case WS_VE_CMD_CAPSCHG:
    case WS_VE_SYMBOL_4:
    case WS_VE_CMD_ALPHA:
      return IsLetterKind();
    case WS_VE_SYMBOL:
    case WS_VE_CMD_EMOTCHG:
    case WS_VE_CMD_FWDSYM:
    case WS_VE_CMD_RWDSYM:
      return !IsLetterKind();
    default:
      // The letter and digit ranges are tested last, after the command keys and symbols have been
      // picked out by name.
      if (QwIsLetter(key)) return IsLetterKind();
      if (QwIsDigit(key)) return m_kind == kNum;
      return FALSE;
  }
}

// The pad's input mode at the moment of the call picks the caption table, not the module's kind.
void CWsVirtualEditQwertyModule::RefreshCaption(int index) {
  if (m_pVirtualEditPad->GetInputMode() == EDIT_INPUTMODE_SYMBOL)
    m_pLayoutManager->UpdateQwertySYMInputStringInfo(index);
  else
    m_pLayoutManager->UpdateQwertyButtonInputStringInfo(index);
}

// ---- Press --------------------------------------------------------------------------------

BOOL CWsVirtualEditQwertyModule::CallFirstTouchPressedProc(const WmEvent& event) {
  // First half of a press: it finds the key, clears a highlight left on another key and makes the
  // found key current. FALSE ends the press before any sound or notification.
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  if (info == nullptr || m_pKeypadInfo == nullptr) return FALSE;
  WsVEKeypadInfo* k = m_pKeypadInfo;
  // The steps below only raise the draw and reset flags and do not lower them, so they rely on
  // this call for a fresh start on each touch. It has to come before keyIndex is filled in.
  InitKeypadDrawVariablesBeforeKeyTouch(info);
  info->keyIndex = VeModuleFindButton(m_pVirtualEditPad, m_pLayoutManager, event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditQwertyModule::callFirstTouchPressedProc : key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 info->keyIndex, k->iCurrentButton, k->iPreviousButton);
  // A point that hits no key ends here, with the current key unchanged.
  if (!QwIsButton(info->keyIndex)) return FALSE;
  HGC hGC = 0;
  // The GC is made before any key state changes, so a failure leaves the current key and its
  // highlight as they were.
  if (!QwKeypadGC(m_pVirtualEditPad, "callFirstTouchPressedProc", &hGC)) return FALSE;
  const int cur = k->iCurrentButton;
  // Example: key 3 is current and still selected when key 5 is pressed. Key 3 is reset, redrawn
  // and recorded as the previous button, then key 5 becomes current. If key 3 was no longer
  // selected, iPreviousButton keeps its old value.
  if (info->keyIndex != cur && QwIsButton(cur) && m_pButtonInfo[cur].bSelected) {
    // Another key still shows pressed: its pending character goes.
    m_pButtonInfo[cur].iCurChar = -1;
    if (QwIsAlphaOrT9(m_pVirtualEditPad->GetInputMode()))
      m_pLayoutManager->UpdateQwertyButtonInputStringInfo(cur);
    m_pButtonInfo[cur].bSelected = FALSE;
    m_pLayoutManager->DrawNormalQwertyButton(hGC, cur);
    ShowButton(hGC, cur);
    k->iPreviousButton = cur;
  }
  // Done for a disabled key as well; CallNextTouchPressedProc is where that key is turned away.
  k->iCurrentButton = info->keyIndex;
  WmDeleteGC(hGC);
  return TRUE;
}

// Second half of a press; it expects keyIndex to have been checked by CallFirstTouchPressedProc.
BOOL CWsVirtualEditQwertyModule::CallNextTouchPressedProc(BOOL bDraw) {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = info->keyIndex;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  // A disabled key ends the press silently, with neither sound nor notification.
  if (b.bDisabled) return FALSE;
  // A press sends no key event to the editor. The destination is needed here so that the sound can
  // suit the field, which is the add-word field while that one is valid.
  info->hWinDestEdit = HasValidUdbEdit() ? m_pVirtualEditPad->GetUDBEditWindow()
                                         : m_pVirtualEditPad->GetEditWindow();
  if (b.index < kQwFeedbackKeys) QwKeySound(m_pVirtualEditPad, info->hWinDestEdit, key);
  if (bDraw) {
    HGC hGC = 0;
    // Without a GC only the drawing is lost: the press is still notified and still succeeds.
    if (VeModuleCreateGC(m_pVirtualEditPad->GetMainSimpleWindow(), &hGC)) {
      m_pLayoutManager->DrawQwertyTypingEffect(hGC, key);
      ShowPressedArea(hGC, key);
      WmDeleteGC(hGC);
    }
  }
  VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_PRESS, key);
  return TRUE;
}

// ---- Release ------------------------------------------------------------------------------

BOOL CWsVirtualEditQwertyModule::TakeCurrentButton() {
  // Settles which key a release or long press acts on when the point lies on another key than the
  // current one. Example: the touch began on key 3 and the point is now on key 7. While the pad
  // still counts as pressed, keyIndex goes back to 3; otherwise 7 becomes current and the
  // highlight of 3 is dropped.
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEKeypadInfo* k = m_pKeypadInfo;
  const int key = info->keyIndex;
  const int cur = k->iCurrentButton;
  if (key == cur) return TRUE;
  // Kept for the second half, which redraws this key if bDrawPrevButton is raised.
  info->prevIndex = cur;
  if (m_pVirtualEditPad->IsTouchPressed()) {
    // The release belongs to the key the press began on.
    if (!QwIsButton(cur)) return FALSE;
    info->keyIndex = cur;
    // A disabled starting key ends the step here without a notification.
    return m_pButtonInfo[cur].bDisabled ? FALSE : TRUE;
  }
  // The key that SendKey stored in iSelectButtonInAlpha is spared: it keeps its pending character
  // although another key takes over.
  if (QwIsButton(cur) && m_pButtonInfo[cur].bSelected && cur != k->iSelectButtonInAlpha) {
    m_pButtonInfo[cur].iCurChar = -1;
    // Unlike the press step, this also refreshes the caption in number mode; symbol mode alone is
    // left out.
    if (m_pVirtualEditPad->GetInputMode() != EDIT_INPUTMODE_SYMBOL)
      m_pLayoutManager->UpdateQwertyButtonInputStringInfo(cur);
    m_pButtonInfo[cur].bSelected = FALSE;
    info->bDrawPrevButton = TRUE;
  }
  k->iCurrentButton = key;
  return TRUE;
}

// First half of a release: it finds the key and the destination window, deals with disabled keys
// and lets TakeCurrentButton choose between the key under the point and the key pressed. FALSE
// means that no key action follows.
BOOL CWsVirtualEditQwertyModule::CallFirstTouchReleasedProc(const WmEvent& event) {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  if (info == nullptr || m_pKeypadInfo == nullptr) return FALSE;
  WsVEKeypadInfo* k = m_pKeypadInfo;
  InitKeypadDrawVariablesBeforeKeyTouch(info);
  // In the exceptional region the position of the release is ignored and the current key is taken,
  // which may be -1; the button test below catches that.
  info->keyIndex = m_pVirtualEditPad->IsExceptionalReleaseRegion()
                       ? k->iCurrentButton
                       : VeModuleFindButton(m_pVirtualEditPad, m_pLayoutManager, event);
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditQwertyModule::callFirstTouchReleasedProc : key=%d, curButton=%d, "
                 "prevButton=%d\n",
                 info->keyIndex, k->iCurrentButton, k->iPreviousButton);
  if (!QwIsButton(info->keyIndex)) return FALSE;
  info->hWinDestEdit = VeModuleDestination(
      m_pVirtualEditPad,
      "CWsVirtualEditQwertyModule::callFirstTouchReleasedProc : hWinEdit is invalid!\n",
      "CWsVirtualEditQwertyModule::callFirstTouchReleasedProc : hWinUDBEdit is invalid!\n",
      "CWsVirtualEditQwertyModule::callFirstTouchReleasedProc : edit widget is not focused!\n");
  // -1 stands for no usable destination. The release stops before any key state is changed, and
  // the current key stays as it was.
  if (info->hWinDestEdit == -1) return FALSE;

  const int key = info->keyIndex;
  const int cur = k->iCurrentButton;
  // A release on the disabled key that is also current is notified and goes no further. Over any
  // other disabled key, the current key first loses its highlight, and TakeCurrentButton then
  // decides which of the two counts.
  if (m_pButtonInfo[key].bDisabled) {
    if (key == cur) {
      VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_RELEASE, key);
      return FALSE;
    }
    info->prevIndex = cur;
    if (QwIsButton(cur) && m_pButtonInfo[cur].bSelected) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditQwertyModule::callFirstTouchReleasedProc : Relased event "
                     "without pre-press event\n");
      // With the flag down, TakeCurrentButton skips its own reset of this key, so bDrawPrevButton
      // has to be raised here to get it redrawn.
      m_pButtonInfo[cur].bSelected = FALSE;
      info->bDrawPrevButton = TRUE;
    }
  }
  return TakeCurrentButton();
}

// Second half of a release, run after the key's action. It turns the flags that the action raised
// into caption resets and redraws, and notifies the owner at the end.
BOOL CWsVirtualEditQwertyModule::CallNextTouchReleasedProc() {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEKeypadInfo* k = m_pKeypadInfo;
  const int key = info->keyIndex;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  // Vibration belongs to the release and the sound to the press, so a normal tap gives one of
  // each.
  if (b.index < kQwFeedbackKeys && !b.bDisabled) m_pVirtualEditPad->SetVibEffect(key);
  // Has to come before the drawing below, so that the key is painted with its restored caption.
  if (info->bResetSelectFlag) {
    b.bSelected = FALSE;
    b.iCurChar = -1;
    RefreshCaption(key);
  }
  HGC hGC = 0;
  // The key's action has already run at this point; a failure costs the redraw and the
  // notification, not the typed character.
  if (!QwKeypadGC(m_pVirtualEditPad, "callNextTouchReleasedProc", &hGC)) return FALSE;
  const BOOL bPrev = info->bDrawPrevButton && QwIsButton(info->prevIndex);
  // A full redraw covers the pressed and the previous key too, so they are drawn one by one only
  // in the other branch.
  if (info->bDrawKeypad) {
    const HWIN hSimple = m_pVirtualEditPad->GetMainSimpleWindow();
    pWinManager->_DrawWindow(hSimple, TRUE, __FILE__, __LINE__);
    pWinManager->ShowWindow(hSimple);
  } else {
    if (k->bIsTypingEffect) m_pLayoutManager->DrawQwertyTypingEffectedButtons(hGC, key);
    if (bPrev) m_pLayoutManager->DrawNormalQwertyButton(hGC, info->prevIndex);
  }
  // The destination is tested again because the key's action ran after the first half had checked
  // it.
  if (info->bDrawEdit && pWinManager->IsWindowValid(info->hWinDestEdit)) {
    pWinManager->CallDrawWindowNoChangeZOrder(info->hWinDestEdit, TRUE, FALSE);
    pWinManager->ShowWindow(info->hWinDestEdit);
  }
  if (info->bDrawKeypad) {
    const WmRect& kp = m_pVirtualEditPad->GetKeypadRect();
    WmShowGCRectArea(hGC, kp.x, kp.y, kp.w, kp.h);
  } else {
    if (k->bFnButton) {
      ShowButton(hGC, key);
    } else {
      // The balloon opens beside the key: its area is two keys wide and
      // two keys high.
      const WmRect& kp = m_pVirtualEditPad->GetKeypadRect();
      const WmRect& rc = b.rcUnSelected;
      // Example: keypad at x 0, key at x 100 and 40 wide. A balloon to the right gives the area
      // from 100 to 180, one to the left gives 60 to 140.
      const INT32 x = kp.x + rc.x - (k->bIsEffectToRight ? 0 : rc.w);
      WmShowGCRectArea(hGC, x, kp.y + rc.y, rc.w * 2, rc.h * 2);
    }
    if (bPrev) ShowButton(hGC, info->prevIndex);
  }
  WmDeleteGC(hGC);
  // Sent last, with the GC already deleted: nothing of the module is touched once the owner has
  // been told.
  VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_RELEASE, key);
  return TRUE;
}

// ---- Long press ---------------------------------------------------------------------------

BOOL CWsVirtualEditQwertyModule::CallFirstTouchLongPressedProc(const WmEvent& event) {
  // First half of a long press. It runs like the release, except that a disabled key is notified
  // and ends the step whether or not it is the current key.
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  if (info == nullptr || m_pKeypadInfo == nullptr) return FALSE;
  InitKeypadDrawVariablesBeforeKeyTouch(info);
  info->keyIndex = m_pVirtualEditPad->IsExceptionalReleaseRegion()
                       ? m_pKeypadInfo->iCurrentButton
                       : VeModuleFindButton(m_pVirtualEditPad, m_pLayoutManager, event);
  if (!QwIsButton(info->keyIndex)) return FALSE;
  info->hWinDestEdit = VeModuleDestination(
      m_pVirtualEditPad,
      "CWsVirtualEditQwertyModule::callFirstTouchLongPressedProc : hWinEdit is invalid!\n",
      "CWsVirtualEditQwertyModule::callFirstTouchLongPressedProc : hWinUDBEdit is invalid!\n",
      "CWsVirtualEditQwertyModule::callFirstTouchLongPressedProc : edit widget is not focused!\n");
  if (info->hWinDestEdit == -1) return FALSE;
  if (m_pButtonInfo[info->keyIndex].bDisabled) {
    VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_LONGPRESS, info->keyIndex);
    return FALSE;
  }
  return TakeCurrentButton();
}

// Second half of a long press. Unlike the release it plays the key's sound instead of vibrating,
// and it draws the key as still held rather than putting its typing effect away.
BOOL CWsVirtualEditQwertyModule::CallNextTouchLongPressedProc() {
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = info->keyIndex;
  WsVEButtonInfo& b = m_pButtonInfo[key];
  if (b.index < kQwFeedbackKeys && !b.bDisabled)
    QwKeySound(m_pVirtualEditPad, info->hWinDestEdit, key);
  if (info->bResetSelectFlag) {
    b.bSelected = FALSE;
    b.iCurChar = -1;
    RefreshCaption(key);
  }
  HGC hGC = 0;
  if (!QwKeypadGC(m_pVirtualEditPad, "callNextTouchLongPressedProc", &hGC)) return FALSE;
  if (info->bDrawKeypad) {
    const HWIN hSimple = m_pVirtualEditPad->GetMainSimpleWindow();
    pWinManager->_DrawWindow(hSimple, TRUE, __FILE__, __LINE__);
    pWinManager->ShowWindow(hSimple);
  } else {
    // The space key is drawn in its normal state, the others with the typing effect, because the
    // finger is still on the key.
    if (b.buttonEventType == ' ')
      m_pLayoutManager->DrawNormalQwertyButton(hGC, key);
    else
      m_pLayoutManager->DrawQwertyTypingEffect(hGC, key);
    if (info->bDrawPrevButton && QwIsButton(info->prevIndex)) {
      m_pLayoutManager->DrawNormalQwertyButton(hGC, info->prevIndex);
      ShowButton(hGC, info->prevIndex);
    }
  }
  if (info->bDrawEdit && pWinManager->IsWindowValid(info->hWinDestEdit)) {
    pWinManager->CallDrawWindowNoChangeZOrder(info->hWinDestEdit, TRUE, FALSE);
    pWinManager->ShowWindow(info->hWinDestEdit);
  }
  // Comes after both drawing branches, so the held key's area is shown in either case.
  ShowPressedArea(hGC, key);
  WmDeleteGC(hGC);
  VeModuleNotify(m_pVirtualEditPad, VKEYPAD_NOTIFY_TOUCH_LONGPRESS, key);
  return TRUE;
}

// ---- The module operations ----------------------------------------------------------------

BOOL CWsVirtualEditQwertyModule::InitKeys() {
  // A keypad info that is not null also proves the layout manager and the button array, since the
  // constructor reads both through the same chain.
  if (m_pKeypadInfo == nullptr) return FALSE;
  // The symbol pages: page 0 is the number module's, the symbol module
  // starts on page 1.
  if (m_kind == kNum) m_pKeypadInfo->iCurrrentSYMPage = 0;
  // Set before the loop below, because CaptionKey writes the page indicator from this number. The
  // emoticon module sets no page and goes on from the stored one, which CaptionPage brings back to
  // 0 if it is past the end of the emoticon set.
  if (m_kind == kSym) m_pKeypadInfo->iCurrrentSYMPage = 1;
  m_pLayoutManager->InitButtonLayoutInfo();
  // The button list ends at the first entry with index -1, even if nTotalButton is larger.
  for (int i = 0; i < m_pKeypadInfo->nTotalButton && i < VIRTUALEDIT_KEYPAD_MAX &&
                  m_pButtonInfo[i].index != -1;
       i++) {
    // The layout's defaults go in first; CaptionKey then overrides them where this module's kind
    // needs something else.
    m_pLayoutManager->InitQwertyKeypadButtonInfo(i);
    CaptionKey(m_pButtonInfo[i]);
  }
  // Comes last, so that the user's settings are applied over the captions just made.
  m_pLayoutManager->ApplyUserSettings();
  return TRUE;
}

// Runs the two halves of a press and decides between them whether the key lights up.
BOOL CWsVirtualEditQwertyModule::PressKey(const WmEvent& event) {
  if (!CallFirstTouchPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  // The page indicator of the symbol pads is no key.
  if (!IsLetterKind() && b.buttonEventType == WS_VE_CMD_SYMPAGE) return TRUE;
  const BOOL bDraw = !b.bDisabled && DrawsKeyOnPress(b);
  // Raised before the second half draws. The next press on another key looks at this flag to find
  // a highlight to clear.
  if (bDraw) b.bSelected = TRUE;
  return CallNextTouchPressedProc(bDraw);
}

// Runs the two halves of a release with the key's action between them. After a long press or on a
// disabled key the action is left out, but redraw and notification still follow.
BOOL CWsVirtualEditQwertyModule::ReleaseKey(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchReleasedProc(event)) return FALSE;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  WsVEButtonInfo& b = m_pButtonInfo[info->keyIndex];
  if (b.bLongPressed) {
    // The long press already acted.
    b.bLongPressed = FALSE;
    // Puts back the caption and the highlight that the long press left standing.
    info->bResetSelectFlag = TRUE;
    if (CWsEdit* pEdit = Editor()) pEdit->SetLongPressed(FALSE);
  } else if (b.bDisabled) {
    SysDebugPrintf(WS_CODE_INFO, "%s::touchReleased : bDisable button!\n", ClassName());
  } else {
    // Receives the value to return when ReleaseAction stops the release. That need not be a
    // failure: a pad closed by its owner ends with TRUE.
    BOOL bResult = TRUE;
    // A done or back notification may have closed the pad, and this
    // module with it: nothing of it is touched then.
    if (!ReleaseAction(pState, event, b, &bResult)) return bResult;
  }
  return CallNextTouchReleasedProc();
}

// Keys other than delete get sound, drawing and a notification here and keep their normal action
// for the release.
BOOL CWsVirtualEditQwertyModule::LongPressKey(WmState* pState, const WmEvent& event) {
  if (!CallFirstTouchLongPressedProc(event)) return FALSE;
  WsVEButtonInfo& b = m_pButtonInfo[m_pModuleEventInfo->keyIndex];
  // Only delete acts (the editor deletes on), and its release sends nothing.
  if (b.buttonEventType == VK_HP_CLEAR) {
    if (!SendKey(pState, b, EV_KEY_LONGPRESSED, VK_HP_CLEAR)) return FALSE;
    // Tells ReleaseKey that the action is done. It is set only after the event went out, so a
    // failed send leaves the release free to act.
    b.bLongPressed = TRUE;
  }
  return CallNextTouchLongPressedProc();
}

// ---- Key actions --------------------------------------------------------------------------

BOOL CWsVirtualEditQwertyModule::SendKey(WmState* pState, WsVEButtonInfo& b, UINT16 type,
                                         int keyCode) {
  // Sends one key event to the destination window and returns FALSE only if that window no longer
  // exists. Key releases and the long press of delete share it.
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const HWIN hFocusWindow = info->hWinDestEdit;
  if (!pWinManager->VerifyWindowInstance(hFocusWindow)) {
    _SysSaveAssertMsg("hFocusWindow = %d\n", (int)hFocusWindow);
    REQUIRE_TEXT(FALSE, "pWinManager->VerifyWindowInstance(hFocusWindow)");
    return FALSE;
  }
  VEZU::CWmWindow* pDest = pWinManager->GetWindow(hFocusWindow);
  // Remembers the key as the one with a pending character, which TakeCurrentButton then spares. A
  // caller that wants the key to spring back raises bResetSelectFlag; if it does so after the
  // send, the key is recorded all the same.
  if (!info->bResetSelectFlag) m_pKeypadInfo->iSelectButtonInAlpha = info->keyIndex;
  // Reset before the event is sent, so that whatever its handling stores in the key is not
  // overwritten afterwards.
  b.bSelected = FALSE;
  b.iCurChar = -1;
  WmEvent e = {};
  e.key.type = type;
  e.key.hDestEventHandler = pDest->GetEventHandler();
  e.key.hDestWindow = hFocusWindow;
  e.key.keyCode = (UINT16)keyCode;
  e.key.state = 0;
  SysDebugPrintf(WS_CODE_INFO, "%s::touchReleased - [%s %s hWin: %d]\n", ClassName(),
                 pDest->GetEventHanderName(), pDest->GetWindowTypeName(), (int)hFocusWindow);
  m_pVirtualEditPad->SendEventToEditWindow(hFocusWindow, pState, e);
  return TRUE;
}

// Puts text straight into the editor without a key event. At most length characters are taken,
// fewer if a null comes first; an empty result changes nothing.
void CWsVirtualEditQwertyModule::InsertText(const MCHAR* pText, int length) {
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(m_hWinEdit, info)) return;
  // The extra zeroed element keeps the copy terminated even when a title fills all
  // VIRTUALEDIT_BUTTONCHAR_MAX places.
  MCHAR text[VIRTUALEDIT_BUTTONCHAR_MAX + 1] = {};
  for (int i = 0; i < length && i < VIRTUALEDIT_BUTTONCHAR_MAX && pText[i] != 0; i++)
    text[i] = pText[i];
  if (text[0] == kQwStoredLineFeed && text[1] == 0) {
    // The editor's stored line feed: a line feed where one is allowed.
    if (info.windowType != WINDOW_EDITAREA || !m_pVirtualEditPad->IsEnabledCR()) return;
    text[0] = kQwLineFeed;
  }
  if (text[0] == 0) return;
  info.pEdit->InsertText(text);
  // The text goes to the editor of m_hWinEdit, while the window redrawn is the touch's
  // destination; the editor's own window stands in if that one is gone.
  HWIN hDest = m_pModuleEventInfo->hWinDestEdit;
  if (!pWinManager->IsWindowValid(hDest)) hDest = m_hWinEdit;
  pWinManager->_DrawWindow(hDest, TRUE, __FILE__, __LINE__);
  pWinManager->ShowWindow(hDest);
}

// The backup mode is stored in the editor before the pad changes mode. A letterMode of -1 keeps
// the pad's present letter case; other values replace it.
void CWsVirtualEditQwertyModule::SwitchMode(WsEditInputMode backup, WsEditInputMode mode,
                                            int letterMode) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  if (CWsEdit* pEdit = Editor()) pEdit->SetHwrBackupMode(backup);
  pad->SetInputModeAndAlphabetMode(pad->GetInputType(), mode,
                                   letterMode == -1 ? (int)pad->GetLetterMode() : letterMode);
}

// TRUE lets the release go on to its redraw. FALSE ends it at once, and *pResult is then what
// ReleaseKey returns.
BOOL CWsVirtualEditQwertyModule::DoneOrBack(WsVEButtonInfo& b, const WmEvent& event, BOOL bDone,
                                            BOOL* pResult) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  // Only the multi-tap module serves the add-word field; in the other kinds the keys go to the
  // owner window even while that field exists.
  if (m_kind == kMTap && HasValidUdbEdit()) {
    // The add-word field of the full-screen virtual edit takes or drops
    // its word.
    if (pad->GetWindowType() != WINDOW_VIRTUALEDIT) {
      _SysSaveAssertMsg("type = %d\n", (int)pad->GetWindowType());
      REQUIRE_TEXT(FALSE, "m_pVirtualEditPad->GetWindowType() == WINDOW_VIRTUALEDIT");
      *pResult = FALSE;
      return FALSE;
    }
    // The cast depends on the window type test just above: only a full-screen virtual edit is a
    // CWsVirtualEdit.
    CWsVirtualEdit* pVirtualEdit = static_cast<CWsVirtualEdit*>(pad);
    if (bDone)
      pVirtualEdit->UDBEditOKPressed();
    else
      pVirtualEdit->UDBEditCancelPressed();
    info->bResetSelectFlag = TRUE;
    return TRUE;
  }
  // The notification goes to the window that the touch event was addressed to, not to the editor
  // that receives the key events.
  const HWIN hDestWindow = event.touch.hDestWindow;
  if (!pWinManager->VerifyWindowInstance(hDestWindow)) {
    _SysSaveAssertMsg("hDestWindow = %d\n", (int)hDestWindow);
    REQUIRE_TEXT(FALSE, "pWinManager->VerifyWindowInstance(hDestWindow)");
    *pResult = FALSE;
    return FALSE;
  }
  if (!bDone) {
    // Text typed and the exit question enabled: the back key asks first.
    CWsEdit* pEdit = Editor();
    if (pEdit != nullptr && pEdit->GetTextLength() > 0 && pad->IsExitMessageBoxEnabled()) {
      // The back command is passed on as a key event and the pad stays open, so the key is
      // unselected and the whole keypad redrawn as after any other key.
      CWsLibSendKeyEvent(EV_KEY_PRESSED, WS_VE_CMD_BACK, 0);
      b.bSelected = FALSE;
      info->bDrawKeypad = TRUE;
      return TRUE;
    }
  }
  // The handle is copied out first because the pad may not outlive the notification. Until the
  // test below has passed, neither pad, info nor b may be used.
  const HWIN hPad = pad->GetHandle();
  pWinManager->NotifyWindow(hPad, hDestWindow,
                            bDone ? VEDIT_NOTIFY_SELECTED : VEDIT_NOTIFY_CANCELED, 0, 0, nullptr);
  if (!pWinManager->IsWindowValid(hPad)) {
    // The owner closed the pad: the module went with it.
    *pResult = TRUE;
    return FALSE;
  }
  info->bResetSelectFlag = TRUE;
  return TRUE;
}

// Performs the action of a released key by its event type. TRUE sends ReleaseKey on to the redraw
// and notification, which follow the flags raised here; FALSE makes it return *pResult straight
// away. Keys that do not belong to the module's kind do nothing and return TRUE.
BOOL CWsVirtualEditQwertyModule::ReleaseAction(WmState* pState, const WmEvent& event,
                                               WsVEButtonInfo& b, BOOL* pResult) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEModuleEventInfo* info = m_pModuleEventInfo;
  const int key = b.buttonEventType;
  const BOOL bLetters = IsLetterKind();
  *pResult = TRUE;
  // A key event; a destination that is no window ends the release.
  auto send = [&](int keyCode) {
    if (SendKey(pState, b, EV_KEY_RELEASED, keyCode)) return TRUE;
    *pResult = FALSE;
    return FALSE;
  };
  // A symbol typed: the whole title, or its first character on the number
  // page; the key springs back.
  auto insert = [&](BOOL bWhole) {
    // Example: a title of ":-)" is typed whole by the symbol and emoticon modules, while the
    // number page would type ":" alone.
    InsertText(b.mszTitleChar, bWhole ? VIRTUALEDIT_BUTTONCHAR_MAX : 1);
    info->bResetSelectFlag = TRUE;
    return TRUE;
  };
  // For actions that change mode, letter case or page: they alter many captions at once, so
  // redrawing the one key would not do.
  auto redrawAll = [&] {
    info->bDrawKeypad = TRUE;
    info->bDrawEdit = TRUE;
  };

  if (key == VK_HP_CLEAR || key == ' ') {
    if (!send(key)) return FALSE;
    // The number module is not included: there the key stays recorded by SendKey and the editor is
    // not redrawn from here.
    if (m_kind == kSym || m_kind == kEmoticon) {
      // The symbol pads keep no pending key: it springs back and the
      // editor is redrawn.
      info->bResetSelectFlag = TRUE;
      info->bDrawEdit = TRUE;
    }
    return TRUE;
  }
  // The letter pads pass on the layout's own code 202, the symbol pads send 10.
  if (key == kQwEnter) return send(bLetters ? kQwEnter : kQwLineFeed);
  if (QwIsLetter(key)) return bLetters ? send(key) : TRUE;
  if (QwIsDigit(key)) return m_kind == kNum ? insert(FALSE) : TRUE;

  switch (key) {
    case WS_VE_SYMBOL_1:
    case WS_VE_SYMBOL_2:
    case WS_VE_SYMBOL_3:
      return insert(m_kind != kNum);
    case WS_VE_SYMBOL_4:
      return bLetters ? insert(TRUE) : TRUE;
    case WS_VE_SYMBOL:
      return bLetters ? TRUE : insert(m_kind != kNum);
    case WS_VE_CMD_ALPHA:
      // CaptionKey has disabled this key in the symbol modules, and the caps and mode keys
      // likewise, so a release there merely springs back.
      if (!bLetters) {
        info->bResetSelectFlag = TRUE;
        return TRUE;
      }
      // The editor steps its letter case.
      if (!send('*')) return FALSE;
      redrawAll();
      return TRUE;
    case WS_VE_CMD_CAPSCHG:
      if (!bLetters) {
        info->bResetSelectFlag = TRUE;
        return TRUE;
      }
      b.bSelected = FALSE;
      // Toggles between capital and small. In any other letter mode the case stays as it is and
      // only the redraw follows.
      if (pad->GetLetterMode() == EDIT_LETTERMODE_CAPITAL)
        pad->SetInputModeAndAlphabetMode(pad->GetInputType(), OwnMode(), EDIT_LETTERMODE_SMALL);
      else if (pad->GetLetterMode() == EDIT_LETTERMODE_SMALL)
        pad->SetInputModeAndAlphabetMode(pad->GetInputType(), OwnMode(), EDIT_LETTERMODE_CAPITAL);
      redrawAll();
      return TRUE;
    case WS_VE_CMD_MODECHG:
      if (!bLetters) {
        info->bResetSelectFlag = TRUE;
        return TRUE;
      }
      b.bSelected = FALSE;
      // Predictive input is the handwriting layouts' way back either way.
      SwitchMode(EDIT_INPUTMODE_T9, m_kind == kMTap ? EDIT_INPUTMODE_T9 : EDIT_INPUTMODE_ALPHA);
      redrawAll();
      return TRUE;
    // From the letters this leads to the number page, from any symbol pad back to multi-tap
    // letters, even if predictive input was on before.
    case WS_VE_CMD_SYMCHG:
      b.bSelected = FALSE;
      if (bLetters) {
        SwitchMode(EDIT_INPUTMODE_NUMERIC, EDIT_INPUTMODE_NUMERIC);
      } else {
        // The symbol type is put back to normal before the mode changes, so the emoticon set does
        // not stay chosen behind the letters.
        if (m_kind == kEmoticon) pad->SetSymbolType(EDIT_SYMBOLMODE_NORMAL);
        SwitchMode(EDIT_INPUTMODE_ALPHA, EDIT_INPUTMODE_ALPHA);
      }
      redrawAll();
      return TRUE;
    case WS_VE_CMD_EMOTCHG:
      if (bLetters) return TRUE;
      b.bSelected = FALSE;
      // Works as a switch: from the emoticons back to the number page, from the number or symbol
      // pages to the emoticons. Without text emoticons in the editor the mode stays and the pad is
      // just redrawn.
      if (m_kind == kEmoticon) {
        pad->SetSymbolType(EDIT_SYMBOLMODE_NORMAL);
        SwitchMode(EDIT_INPUTMODE_NUMERIC, EDIT_INPUTMODE_NUMERIC);
      } else if (EditorHasTextEmoticons()) {
        pad->SetSymbolType(EDIT_SYMBOLMODE_TEXTEMOTICON);
        SwitchMode(EDIT_INPUTMODE_SYMBOL, EDIT_INPUTMODE_SYMBOL);
      }
      redrawAll();
      return TRUE;
    case WS_VE_CMD_LANCHG:
      pad->CreateLangMenuBox();
      info->bResetSelectFlag = TRUE;
      // The letter pads redraw the whole keypad after the menu call, the symbol pads just the key.
      if (bLetters) info->bDrawKeypad = TRUE;
      return TRUE;
    case WS_VE_CMD_FWDSYM:
    case WS_VE_CMD_RWDSYM:
      if (bLetters) return TRUE;
      b.bSelected = FALSE;
      if (m_kind == kNum)
        NumPage(key == WS_VE_CMD_FWDSYM);
      else if (m_kind == kSym)
        SymPage(key == WS_VE_CMD_FWDSYM);
      else
        EmoticonPage(key == WS_VE_CMD_FWDSYM);
      redrawAll();
      return TRUE;
    case WS_VE_CMD_SYMPAGE:
      if (bLetters) return TRUE;
      *pResult = TRUE;
      // Matches PressKey, which also stops early for the page indicator: success, but no redraw
      // and no notification.
      return FALSE;
    case WS_VE_CMD_DONE:
      return DoneOrBack(b, event, TRUE, pResult);
    case WS_VE_CMD_BACK:
      return DoneOrBack(b, event, FALSE, pResult);
    case WS_VE_USER_DEFINE:
      m_pLayoutManager->ProcessUserSettingOperation(info->keyIndex, FALSE);
      info->bResetSelectFlag = TRUE;
      return TRUE;
    default:
      return TRUE;
  }
}

// ---- Symbol pages -------------------------------------------------------------------------

void CWsVirtualEditQwertyModule::RefreshSymbolKeys() {
  // Reads the new page, so callers set iCurrrentSYMPage first. The page indicator is written
  // afterwards, because its text is counted by this module and not taken from the symbol table.
  m_pLayoutManager->UpdateSYMQwertyKeypadInputStringInfo();
  for (int i = 0; i < m_pKeypadInfo->nTotalButton && i < VIRTUALEDIT_KEYPAD_MAX; i++)
    if (m_pButtonInfo[i].buttonEventType == WS_VE_CMD_SYMPAGE) CaptionPage(m_pButtonInfo[i]);
}

// Used by the symbol and emoticon modules to leave their pages. The page number may be out of
// range at this point; InitKeys of the number module sets it to 0.
void CWsVirtualEditQwertyModule::ToNumberPage() {
  m_pVirtualEditPad->SetSymbolType(EDIT_SYMBOLMODE_NORMAL);
  SwitchMode(EDIT_INPUTMODE_NUMERIC, EDIT_INPUTMODE_NUMERIC);
}

void CWsVirtualEditQwertyModule::NumPage(BOOL bForward) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  if (bForward) {
    // No page is set here, since the symbol module's InitKeys starts on page 1.
    SwitchMode(EDIT_INPUTMODE_SYMBOL, EDIT_INPUTMODE_SYMBOL);
    return;
  }
  // Backwards the pages wrap round to the last symbol (or emoticon) page.
  if (EditorHasTextEmoticons()) pad->SetSymbolType(EDIT_SYMBOLMODE_TEXTEMOTICON);
  SwitchMode(EDIT_INPUTMODE_SYMBOL, EDIT_INPUTMODE_SYMBOL);
  if (pad->GetInputMode() != EDIT_INPUTMODE_SYMBOL) return;  // the editor kept its mode
  // Replaces the starting page after the mode change: 3 pages give index 2, 5 pages give index 4.
  // The captions have to be refreshed afterwards to match.
  m_pKeypadInfo->iCurrrentSYMPage = SymbolPageCount() - 1;
  RefreshSymbolKeys();
}

// Example without text emoticons, 3 pages: forward goes from 1 to 2 and then to the number page,
// backward from 2 to 1 and then to the number page. Page 0 is not shown here, as it belongs to the
// number module.
void CWsVirtualEditQwertyModule::SymPage(BOOL bForward) {
  WsVEKeypadInfo* k = m_pKeypadInfo;
  const BOOL bEmoticons = EditorHasTextEmoticons();
  if (bForward) {
    k->iCurrrentSYMPage++;
    if (k->iCurrrentSYMPage >= SymbolPageCount()) {
      ToNumberPage();
      return;
    }
    RefreshSymbolKeys();
    // With text emoticons, page 2 is where the emoticon set begins; going back to page 1 selects
    // the normal symbols again.
    if (bEmoticons && k->iCurrrentSYMPage == 2)
      m_pVirtualEditPad->SetSymbolType(EDIT_SYMBOLMODE_TEXTEMOTICON);
    return;
  }
  k->iCurrrentSYMPage--;
  if (k->iCurrrentSYMPage <= 0) {
    ToNumberPage();
    return;
  }
  if (bEmoticons && k->iCurrrentSYMPage == 1)
    m_pVirtualEditPad->SetSymbolType(EDIT_SYMBOLMODE_NORMAL);
  RefreshSymbolKeys();
}

// If the editor has text emoticons, running past the last page leads to the number page and
// running before the first leads to the normal symbols. Otherwise the pages form a ring: with 2
// pages, forward from 1 gives 0 and backward from 0 gives 1.
void CWsVirtualEditQwertyModule::EmoticonPage(BOOL bForward) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEKeypadInfo* k = m_pKeypadInfo;
  pad->SetSymbolType(EDIT_SYMBOLMODE_TEXTEMOTICON);
  k->iCurrrentSYMPage += bForward ? 1 : -1;
  const int pages = k->nSYMPage;
  if (!EditorHasTextEmoticons()) {
    if (k->iCurrrentSYMPage >= pages) k->iCurrrentSYMPage = 0;
    // With no pages at all the index stays at 0 instead of becoming -1.
    if (k->iCurrrentSYMPage < 0) k->iCurrrentSYMPage = pages > 0 ? pages - 1 : 0;
  } else if (k->iCurrrentSYMPage >= pages) {
    ToNumberPage();
    return;
  } else if (k->iCurrrentSYMPage < 0) {
    pad->SetSymbolType(EDIT_SYMBOLMODE_NORMAL);
    SwitchMode(EDIT_INPUTMODE_SYMBOL, EDIT_INPUTMODE_SYMBOL);
    return;
  }
  RefreshSymbolKeys();
}

// ---- Captions -----------------------------------------------------------------------------

void CWsVirtualEditQwertyModule::CaptionPage(WsVEButtonInfo& b) {
  WsVEKeypadInfo* k = m_pKeypadInfo;
  const BOOL bEmoticons = EditorHasTextEmoticons();
  // The index counts from 0 and the text from 1: the number module shows "1/3", or "1/4" if the
  // editor has text emoticons.
  int page = k->iCurrrentSYMPage + 1;
  int total = bEmoticons ? 4 : kQwSymbolPages;
  if (m_kind == kEmoticon) {
    const BOOL bEmoticonSet = m_pVirtualEditPad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON;
    // Writes the shared page number, not just the caption, so that later page turns start from a
    // valid page.
    if (bEmoticonSet && k->iCurrrentSYMPage >= k->nSYMPage) k->iCurrrentSYMPage = 0;
    const int n = bEmoticonSet ? 2 : 6;
    // With the emoticon set chosen n is 2, so index 0 shows "3/4" if the editor has text
    // emoticons, the count following on from the symbol pages, and "1/2" if not.
    page = k->iCurrrentSYMPage + 1 + (bEmoticons ? n : 0);
    total = bEmoticons ? 2 * n : n;
  }
  char text[16];
  snprintf(text, sizeof(text), "%d/%d", page, total);
  b.mszTitleChar[0] = 0;
  VeModulePut(b.mszInputChar, text);
  b.veSysbmpID = VE_SYSBMP_ID_NONE;
  b.bDisabled = FALSE;
}

// Adjusts one key to the module's kind after the layout's defaults are in place: which texts are
// emptied, which bitmap is shown and whether the key is disabled. Types without a case keep the
// defaults.
void CWsVirtualEditQwertyModule::CaptionKey(WsVEButtonInfo& b) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  const int key = b.buttonEventType;
  const BOOL bLetters = IsLetterKind();
  const UINT32 category = pad->GetCategory();
  // Leaves the title alone, so the key shows its title with neither input text nor bitmap.
  auto plain = [&b] {
    b.mszInputChar[0] = 0;
    b.veSysbmpID = VE_SYSBMP_ID_NONE;
  };
  if (QwIsLetter(key)) {
    if (bLetters) {
      // The reverse of plain: the title is emptied and the input text stays, because a letter's
      // caption changes with the letter case.
      b.mszTitleChar[0] = 0;
      b.veSysbmpID = VE_SYSBMP_ID_NONE;
    }
    return;
  }
  if (QwIsDigit(key)) {
    if (m_kind == kNum) plain();
    return;
  }
  switch (key) {
    case VK_HP_CLEAR:
      b.mszTitleChar[0] = 0;
      b.mszInputChar[0] = 0;
      b.veSysbmpID = VE_SYSBMP_ID_QWERTY_CLEAR;
      break;
    case WS_VE_CMD_BACK:
      b.mszTitleChar[0] = 0;
      b.mszInputChar[0] = 0;
      b.veSysbmpID = VE_SYSBMP_ID_QWERTY_BACK;
      break;
    case ' ':
    case kQwEnter:
    case WS_VE_SYMBOL_1:
    case WS_VE_SYMBOL_2:
    case WS_VE_SYMBOL_3:
    case WS_VE_CMD_DONE:
      plain();
      break;
    case WS_VE_SYMBOL_4:
      if (bLetters) plain();
      break;
    case WS_VE_SYMBOL:
      if (!bLetters) plain();
      break;
    case WS_VE_CMD_SCREENCHG:
      if (m_kind == kSym || m_kind == kEmoticon) plain();
      break;
    case WS_VE_CMD_SYMCHG:
    case WS_VE_CMD_LANCHG:
      plain();
      // While a word is typed into the add-word field, number and language changes are blocked.
      if (m_kind == kMTap && HasValidUdbEdit()) b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_MODECHG:
      b.mszInputChar[0] = 0;
      // Example: category 0x01 disables the key in the multi-tap module, since bit 0x02 is needed
      // to go to predictive input, and enables it in the predictive one; 0x03 enables both. The
      // add-word field blocks it in multi-tap whatever the category.
      if (m_kind == kMTap)
        b.bDisabled = !(!HasValidUdbEdit() && (category & 0x02) != 0);
      else if (m_kind == kAmbig)
        b.bDisabled = (category & 0x01) == 0;
      else
        b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_CAPSCHG:
      if (bLetters) {
        b.veSysbmpID = VE_SYSBMP_ID_QWERTY_CAPS_BUTTON;
        // The flag is only raised here, not lowered, so an unlocked letter mode keeps what the
        // layout's defaults gave the key.
        if (pad->IsLetterModeLocked()) b.bDisabled = TRUE;
      } else {
        b.bDisabled = TRUE;
      }
      break;
    case WS_VE_CMD_ALPHA:
      if (!bLetters || pad->IsLetterModeLocked()) b.bDisabled = TRUE;
      break;
    case WS_VE_CMD_EMOTCHG:
      // The bitmap shows the switch's state: on in the emoticon module, off on the number and
      // symbol pages.
      if (!bLetters)
        b.veSysbmpID =
            m_kind == kEmoticon ? VE_SYSBMP_ID_QWERTY_ON_BUTTON : VE_SYSBMP_ID_QWERTY_OFF_BUTTON;
      break;
    case WS_VE_CMD_FWDSYM:
      if (!bLetters) b.veSysbmpID = VE_SYSBMP_ID_QWERTY_NEXT;
      break;
    case WS_VE_CMD_RWDSYM:
      if (!bLetters) b.veSysbmpID = VE_SYSBMP_ID_QWERTY_PREVIOUS;
      break;
    case WS_VE_CMD_SYMPAGE:
      if (!bLetters) CaptionPage(b);
      break;
    default:
      break;
  }
}
