// The Chinese input front end of the edit field and the edit area
// (WsEditChnCommonCIF.h): the input method category, the key dispatch of
// an edit window in a Chinese mode, mode switching and the state queries;
// the key procedures of the pinyin, bopomofo and stroke methods,
// predictive and not, with what sets the methods apart in rows of
// WsEditChnCommonModes.def (their families, the keys they read translated,
// the procedures by mode and event and the method tables).
//
// The selection state lives in the editor's settings (CWsEdit::GetSEAMode /
// SetSEAMode); the spellings, strokes and candidates in the editor's input
// method engine. File-static state: the category and the window manager
// singleton; everything runs on the window system's task. The selection
// box is drawn and touched in WsEditChnBoxCIF.cpp, the room made for it in
// WsEditChnSpaceCIF.cpp.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the abstract editor, the edit field and edit area and
// their flat functions, the engine's Chinese input and the window manager.
#include "WsEditChnCommonCIF.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "SysConfig.h"
#include "WsConfig.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnEdit.h"
#include "WsEditChnPhraseCIF.h"
#include "WsEditFieldCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

namespace {

VEZU::CWmWindowManager* getManager = nullptr;

// The file's static initialiser: the window manager singleton through
// which the front end finds window objects.
struct ChnStaticInit {
  ChnStaticInit() { getManager = VEZU::CWmWindowManager::GetInstance(); }
} __sti___22_WsEditChnCommonCIF_cpp;

ChnInputMethodCategory gnChnInputMethod = CIMS_PTI_PST;

}  // namespace

// ====================================================================================
// The edit window and its settings (WsEditChnEdit.h)
// ====================================================================================

BOOL ChnVerify(HWIN hWin, const char* expression, const char* format) {
  if (getManager->VerifyWindowInstance(hWin)) return TRUE;
  _SysSaveAssertMsg(format, (int)hWin);
  REQUIRE_TEXT(FALSE, expression);
  return FALSE;
}

BOOL ChnLookup(HWIN hWin, ChnEdit& e) {
  WsEditWindowInfo info;
  if (!CWsEdit::GetEditWindowInfo(hWin, info) || info.pEdit == nullptr) return FALSE;
  if (info.windowType != WINDOW_EDITAREA && info.windowType != WINDOW_EDITFIELD) return FALSE;
  e.hWin = hWin;
  e.pWin = info.pWindow;
  e.type = info.windowType;
  e.pEdit = info.pEdit;
  return TRUE;
}

int ChnGet(CWsEdit* p, WsEditSEAMode mode) {
  const UINT8* a = p->GetSEAMode(mode);
  if (a == nullptr) return 0;
  if (mode == SEAM_backupModeForNumber || mode == SEAM_nSEAEngMode) return *a;
  INT32 v = 0;
  memcpy(&v, a, sizeof(v));
  return v;
}

void ChnSet(CWsEdit* p, WsEditSEAMode mode, int value) {
  INT32 v = value;
  UINT8 b = (UINT8)value;
  if (mode == SEAM_backupModeForNumber || mode == SEAM_nSEAEngMode)
    p->SetSEAMode(mode, &b);
  else
    p->SetSEAMode(mode, &v);
}

BOOL ChnLandscape() { return gConfigParams.lcd[0].bHorizontal; }

BOOL ChnIsChineseMode(WsEditInputMode mode) {
  return mode == EDIT_INPUTMODE_CHINESE_Pinyin || mode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
         mode == EDIT_INPUTMODE_CHINESE_T_Stroke;
}

BOOL ChnIsHwrType(WsEditInputType type) {
  return type == EDIT_INPUTTYPE_HWR || type == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
         type == EDIT_INPUTTYPE_HWR_FULLSCREEN;
}

namespace {

// Selection and the index digits on or off together, the highlight at
// `highlight`.
void ChnSelect(CWsEdit* p, BOOL bOn, int highlight) {
  ChnSet(p, SEAM_bCHNCharSelectMode, bOn);
  ChnSet(p, SEAM_bDrawSpellIndex, bOn);
  ChnSet(p, SEAM_nChnSelectionBoxX, highlight);
}

}  // namespace

void ChnResetSelection(CWsEdit* p, BOOL bBox, int highlight) {
  ChnSet(p, SEAM_bFocusSelectionList, 0);
  if (bBox) ChnSet(p, SEAM_bDrawSelectionBox, 0);
  ChnSelect(p, FALSE, highlight);
}

void ChnSpellRange0(CWsEdit* p) {
  ChnSet(p, SEAM_nSpellIndexStart, 0);
  ChnSet(p, SEAM_nSpellIndexEnd, 0);
}

void ChnClearAllSpelling(void* pIme) {
  while (_WmImeCHNGetSpellLen(pIme) > 0)
    if (WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR) == 0) break;
}

void ChnSelectOff(CWsEdit* p, int highlight) { ChnSelect(p, FALSE, highlight); }

void ChnSpellingOn(CWsEdit* p) {
  ChnSet(p, SEAM_bDrawSelectionBox, 1);
  ChnSet(p, SEAM_bFocusSelectionList, 1);
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
}

void ChnSelectOn(CWsEdit* p, int highlight) { ChnSelect(p, TRUE, highlight); }

// A committed candidate ends the selection: selection and index digits
// off, spelling range 0..0, highlight `highlight`.
void ChnAfterCommit(CWsEdit* p, int highlight) {
  ChnSelectOff(p, highlight);
  ChnSpellRange0(p);
}

// The highlight one to the left (while above 0), index digits on.
void ChnHighlightLeft(CWsEdit* p) {
  const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
  if (x > 0) ChnSet(p, SEAM_nChnSelectionBoxX, x - 1);
  ChnSet(p, SEAM_bDrawSpellIndex, 1);
}

// The highlight one to the right while below `last`, index digits on.
void ChnHighlightRight(CWsEdit* p, int last) {
  const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
  if (x < last) ChnSet(p, SEAM_nChnSelectionBoxX, x + 1);
  ChnSet(p, SEAM_bDrawSpellIndex, 1);
}

// The error sound when the text has less room than `need` (a room below 0
// has no limit); TRUE then.
BOOL ChnNoRoom(const ChnEdit& e, int need) {
  const int room = ChnRemainLength(e);
  if (room < 0 || room >= need) return FALSE;
  WsRegisterEditSoundCallBack(e.hWin);
  return TRUE;
}

// Right at the end of the text enters a space (the error sound instead
// without room); elsewhere the editor moves the cursor.
BOOL ChnSpaceAtEnd(const ChnEdit& e, void* pIme) {
  if (ChnCursorPos(e) != ChnTextLength(e)) return TRUE;
  if (ChnNoRoom(e)) return FALSE;
  _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
  return TRUE;
}

// VK_HP_DOWN with the focus in the text: into the box when the cursor is
// on the last line (always for an edit field), the highlight on
// `highlight`; TRUE (the text's own key) otherwise.
BOOL ChnDownFromText(const ChnEdit& e, int highlight) {
  CWsEdit* p = e.pEdit;
  ChnSpellRange0(p);
  if (e.type == WINDOW_EDITFIELD || WsEditAreaCursorIsInLastLine(e.hWin)) {
    ChnSet(p, SEAM_bFocusSelectionList, 1);
    ChnSelectOff(p, highlight);
    return FALSE;
  }
  return TRUE;
}

// A long CLEAR while something is spelled: the index digits off, the
// release to come swallowed, and the candidate choice left or, outside
// it, all the spelling dropped.
void ChnLongClear(CWsEdit* p, void* pIme) {
  ChnSet(p, SEAM_nDrawSpellIndex, 0);
  p->SetLongPressed(TRUE);
  if (ChnGet(p, SEAM_bCHNCharSelectMode) != 0)
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  else
    ChnClearAllSpelling(pIme);
}

BOOL ChnKeyStart(WmEvent* pEvent, ChnKey& k) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  if (!ChnLookup(hWinEdit, k.e)) return FALSE;
  k.p = k.e.pEdit;
  k.pIme = k.p->GetImeState();
  k.key = pEvent->key.keyCode;
  ASSERT_TEXT(k.pIme != nullptr, "pImeState");
  if (k.pIme == nullptr) return FALSE;
  k.bBox = ChnGet(k.p, SEAM_bDrawSelectionBox) != 0;
  k.bFocus = ChnGet(k.p, SEAM_bFocusSelectionList) != 0;
  k.bSelect = ChnGet(k.p, SEAM_bCHNCharSelectMode) != 0;
  k.bIndex = ChnGet(k.p, SEAM_bDrawSpellIndex) != 0;
  return TRUE;
}

// CLEAR with the focus in the box: the choice left, else the last key
// spelled removed (the box stays open when nothing is left), else the
// editor's (TRUE, the choice reset when the box is open).
BOOL ChnClearInBox(CWsEdit* p, void* pIme, BOOL bBox) {
  if (ChnGet(p, SEAM_bCHNCharSelectMode) != 0) {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_nChnSelectionBoxX, -1);
    return FALSE;
  }
  ChnSpellRange0(p);
  if (_WmImeCHNGetSpellLen(pIme) == 0) {
    if (bBox) ChnSelectOff(p, -1);
    return TRUE;
  }
  WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR);
  if (_WmImeCHNGetSpellLen(pIme) == 0) {
    ChnSet(p, SEAM_bDrawSelectionBox, 1);
    ChnSelectOff(p, -1);
  }
  return FALSE;
}

HWIN ChnMainOf(HWIN hWin) { return getManager->GetMainWindowHandle(hWin); }

VEZU::CWmWindow* ChnParentOf(const ChnEdit& e) { return e.pWin->GetParentWindow(); }

INT32 ChnTypeOf(const VEZU::CWmWindow* p) { return p != nullptr ? p->GetWindowType() : 0; }

WmRect ChnClientAbs(const VEZU::CWmWindow* p) {
  const WmRect& a = p->GetAbsRect();
  const WmRect& c = p->GetClientRect();
  return WmRect{a.x + c.x, a.y + c.y, c.w, c.h};
}

void ChnDrawAndShow(HWIN hWinEdit, BOOL bMainToo) {
  const HWIN hMain = ChnMainOf(hWinEdit);
  if (bMainToo && getManager->IsWindowValid(hMain))
    getManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
  if (getManager->IsWindowValid(hMain)) getManager->ShowWindow(hMain);
}

int ChnTextLength(const ChnEdit& e) {
  return e.type == WINDOW_EDITAREA ? WsGetEditAreaTextLength(e.hWin)
                                   : WsGetEditFieldTextLength(e.hWin);
}

int ChnCursorPos(const ChnEdit& e) {
  return e.type == WINDOW_EDITAREA ? WsGetEditAreaCursorPos(e.hWin)
                                   : WsGetEditFieldCursorPos(e.hWin);
}

int ChnRemainLength(const ChnEdit& e) {
  return e.type == WINDOW_EDITAREA ? WsGetEditAreaRemainLength(e.hWin)
                                   : WsGetEditFieldRemainLength(e.hWin);
}

INT32 ChnShape(HWIN hWin, INT32 id) {
  return getManager->IsWindowValid(hWin) ? CWsShapeConfig::GetGlobalShapeByWindow(id, hWin)
                                         : CWsShapeConfig::GetGlobalShape(id);
}

HFNT ChnFont(HWIN hWin, INT32 id) {
  return (HFNT)(getManager->IsWindowValid(hWin) ? CWsFontConfig::GetGlobalFontByWindow(id, hWin)
                                                : CWsFontConfig::GetGlobalFont(id));
}

const SChnModeEventHandler* ChnHandlerOf(CWsEdit* p) {
  const SChnMethod& row = gChnMethodTable[gnChnInputMethod < CIMS_MAX ? gnChnInputMethod : 0];
  const SChnModeEventHandler* h = nullptr;
  switch (p->GetInputMode()) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      h = &row.m_PY_BPMF;
      break;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      h = &row.m_S_Stroke;
      break;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      h = &row.m_T_Stroke;
      break;
    default:
      return nullptr;
  }
  if (h->m_KeyPressedProc == nullptr && h->m_KeyReleasedProc == nullptr &&
      h->m_KeyLongPressedProc == nullptr && h->m_DrawSpellBoxProc == nullptr)
    return nullptr;
  return h;
}

namespace {

BOOL ChnIsPredictive() { return (gnChnInputMethod & 1) != 0; }

BOOL ChnIsDigit(int key) { return key >= '0' && key <= '9'; }

// The engine spells what the method types: pinyin or bopomofo (the
// category is global and may change between two keys); what it spelt the
// other way is dropped first.
void ChnPhonetic(void* pIme, BOOL bBpmf) {
  const INT32 want = bBpmf ? WM_IME_CP_MODE_BOPOMOFO : WM_IME_CP_MODE_PINYIN;
  if (pIme == nullptr || WmImeCPGetInputMode(pIme) == want) return;
  while (WmImeGetKeyBufferLenght(pIme) > 0) {
    _WmImeCHNSetTone(pIme, 0);
    if (WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR) == 0) break;
  }
  WmImeCPSetInputMode(pIme, want);
}

BOOL ChnCategory(const ChnEdit& e, WsEditCategory* pCategory) {
  return e.type == WINDOW_EDITAREA ? WsGetEditAreaCategory(e.hWin, pCategory)
                                   : WsGetEditFieldCategory(e.hWin, pCategory);
}

BOOL ChnSetInputMode(const ChnEdit& e, WsEditInputMode mode) {
  return e.type == WINDOW_EDITAREA ? WsSetEditAreaInputMode(e.hWin, mode)
                                   : WsSetEditFieldInputMode(e.hWin, mode);
}

BOOL ChnSetLanguage(const ChnEdit& e, int language) {
  return e.type == WINDOW_EDITAREA ? WsSetEditAreaLanguage(e.hWin, language)
                                   : WsSetEditFieldLanguage(e.hWin, language);
}

BOOL ChnSetLetterMode(const ChnEdit& e, int letterMode) {
  return e.type == WINDOW_EDITAREA
             ? WsSetEditAreaLetterMode(e.hWin, (WsEditAreaLetterMode)letterMode)
             : WsSetEditFieldLetterMode(e.hWin, (WsEditFieldLetterMode)letterMode);
}

// A text block is selected in the edit window.
BOOL ChnHasTextBlock(CWsEdit* p) { return p->GetHText() != -1 && p->TextIsBlock(p->GetHText()); }

}  // namespace

BOOL ChnAreaObjectFocused(const ChnEdit& e) {
  if (e.type != WINDOW_EDITAREA) return FALSE;
  const CWsEditArea* pArea = dynamic_cast<const CWsEditArea*>(e.pEdit);
  return pArea != nullptr && pArea->GetCurObject() != nullptr && pArea->GetCurObject()->IsFocused();
}

BOOL ChnDispatchStart(WmEvent* pEvent, ChnDispatch& d) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit) || !ChnLookup(hWinEdit, d.e)) return FALSE;
  d.p = d.e.pEdit;
  d.type = pEvent->key.type;
  d.key = pEvent->key.keyCode;
  return TRUE;
}

// The procedure of the event's kind; TRUE for another event.
BOOL ChnRunProcedure(const SChnModeEventHandler* h, WmState* pState, WmEvent* pEvent) {
  const UINT16 type = pEvent->key.type;
  if (type == EV_KEY_PRESSED && h->m_KeyPressedProc != nullptr)
    return h->m_KeyPressedProc(pState, pEvent);
  if (type == EV_KEY_RELEASED && h->m_KeyReleasedProc != nullptr)
    return h->m_KeyReleasedProc(pState, pEvent);
  if (type == EV_KEY_LONGPRESSED && h->m_KeyLongPressedProc != nullptr)
    return h->m_KeyLongPressedProc(pState, pEvent);
  return TRUE;
}

// The IME space follows the box after a procedure: opened when it opened
// the box, closed when it closed it (not while symbols are entered from
// pinyin; drawn with bShow). TRUE when the closing said TRUE.
BOOL ChnSpaceFollowsBox(const ChnEdit& e, BOOL bBoxBefore, BOOL bShow) {
  const BOOL bBoxNow = ChnGet(e.pEdit, SEAM_bDrawSelectionBox) != 0;
  if (bBoxNow == bBoxBefore) return FALSE;
  if (bBoxNow) {
    WsSetEditChnCommonIMESpace(e.hWin, TRUE, FALSE);
    return FALSE;
  }
  return ChnGet(e.pEdit, SEAM_bInputSymbolInPY) == 0 &&
         WsDeleteEditChnCommonIMESpace(e.hWin, bShow);
}

// ====================================================================================
// Key dispatch, modes and queries
// ====================================================================================

BOOL _WsEditChnCommonKeyProc(WmState* pState, WmEvent* pEvent) {
  ChnDispatch d;
  if (!ChnDispatchStart(pEvent, d)) return FALSE;
  const ChnEdit& e = d.e;
  const HWIN hWinEdit = e.hWin;
  CWsEdit* p = d.p;
  const UINT16 type = d.type, key = d.key;
  SysDebugPrintf(kChnDebug, "_WsEditChnCommonKeyProc : Type - %d / code - %d\n", (int)type,
                 (int)key);
  // An object of the area's text (a picture) that has the focus takes the
  // keys itself.
  if (ChnAreaObjectFocused(e)) return TRUE;
  // Remaining length: with the application's calculator, a full text only
  // takes the digit it replaces a selected block with (and, on an area on
  // the virtual keypad, T9's '0' over a text block).
  if (type == EV_KEY_RELEASED && p->GetUserRemainCalcCallback() != nullptr) {
    const BOOL bT9Zero = p->GetInputMode() == EDIT_INPUTMODE_T9 && ChnHasTextBlock(p) &&
                         key == '0' && e.type == WINDOW_EDITAREA && p->IsLinkedToVirtualKeyPad() &&
                         getManager->IsWindowValid(p->GetVirtualKeypadWindow());
    if (ChnRemainLength(e) == 0 && (ChnIsDigit(key) || key == '#') && !bT9Zero) {
      BOOL bRefuse = FALSE;
      if (!p->IsBlocked() && !ChnHasTextBlock(p)) {
        p->SetLongPressed(FALSE);
        bRefuse = TRUE;
      } else if (key != (UINT16)ChnGet(p, SEAM_nPrevKeyCode) ||
                 p->GetInputMode() == EDIT_INPUTMODE_T9) {
        bRefuse = TRUE;
      }
      if (bRefuse) {
        ChnSet(p, SEAM_nPrevKeyCode, key);
        WsRegisterEditSoundCallBack(hWinEdit);
        return FALSE;
      }
    }
    ChnSet(p, SEAM_nPrevKeyCode, key);
  }
  const BOOL bBoxBefore = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const SChnModeEventHandler* h = ChnHandlerOf(p);
  if (h == nullptr) return TRUE;
  if (type == EV_KEY_RELEASED && (key == VK_HP_UP || key == VK_HP_DOWN) && !bBoxBefore) return TRUE;
  if (e.type == WINDOW_EDITAREA && type == EV_KEY_RELEASED && p->IsBlocked()) {
    if ((key == VK_HP_LEFT || key == VK_HP_RIGHT) && ChnGet(p, SEAM_bFocusSelectionList) == 0)
      return TRUE;
    if (ChnIsDigit(key) && !(key == '1' && p->GetInputMode() == EDIT_INPUTMODE_CHINESE_Pinyin))
      WsEditAreaUnblock(hWinEdit);
  }
  BOOL bResult = ChnRunProcedure(h, pState, pEvent);
  if (!getManager->IsWindowValid(hWinEdit)) return bResult;
  if (ChnSpaceFollowsBox(e, bBoxBefore, TRUE)) bResult = FALSE;
  if ((type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) && !bResult &&
      _WsEnabledEditChnCommonDrawing(hWinEdit, TRUE))
    ChnDrawAndShow(hWinEdit, FALSE);
  return bResult;
}

BOOL _WsEditChnCommonKeySecondProc(WmState* pState, WmEvent* pEvent, BOOL bOldLongPress,
                                   BOOL* pbParam1, BOOL* pbParam2, BOOL* pbParam3, int* pnParam4) {
  (void)pState;
  (void)pbParam3;
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (ChnLandscape() || !ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const UINT16 type = pEvent->key.type;
  const UINT16 key = pEvent->key.keyCode;
  const WsEditInputMode mode = p->GetInputMode();
  BOOL bResult = TRUE;
  auto consumed = [&]() {
    if (pbParam1 != nullptr) *pbParam1 = TRUE;
    if (pbParam2 != nullptr) *pbParam2 = FALSE;
  };
  if (type == EV_KEY_PRESSED && key == VK_HP_OK &&
      (e.pWin->GetWindowStyle() &
       (e.type == WINDOW_EDITAREA ? EDITAREA_STYLE_CHN_INPUT : EDITFIELD_STYLE_CHN_INPUT)) != 0) {
    WsCreateEditChnCommonFSEditArea(hWinEdit);
  } else if (type == EV_KEY_LONGPRESSED && !bOldLongPress) {
    if (key == '#' && ChnGet(p, SEAM_fEnableSymbolMode) != 0 && !p->IsBlocked()) {
      if (!ChnAreaObjectFocused(e) && !p->IsLinkedToVirtualKeyPad() &&
          getManager->IsWindowValid(p->GetVirtualKeypadWindow())) {
        WsClearEditChnCommonAllSpellCode(hWinEdit);
        ChnSetInputMode(e, EDIT_INPUTMODE_SYMBOL);
        p->SetLongPressed(FALSE);
        consumed();
      }
    } else if (key == '*') {
      WsEditCategory category = 0;
      ChnCategory(e, &category);
      if (category == 32 || category == 96 || category == 1025 || category == 1089) consumed();
    }
  } else if (type == EV_KEY_RELEASED && !bOldLongPress) {
    if (key == '#') {
      if (pnParam4 != nullptr) {
        const BOOL bSpace =
            (mode == EDIT_INPUTMODE_CHINESE_Pinyin || mode == EDIT_INPUTMODE_CHINESE_S_Stroke) &&
            _WmImeCHNGetSpellLen(pIme) < 1;
        *pnParam4 = bSpace ? (int)VK_HP_SPACE : (int)'#';
      }
    } else if (key == '*' && ChnGet(p, SEAM_bChangeNumberMode) != 0) {
      consumed();
    } else if (key == '0') {
      if (e.type == WINDOW_EDITAREA && p->IsBlocked()) {
        CWsEditArea* pArea = dynamic_cast<CWsEditArea*>(p);
        if (pArea != nullptr)
          __WsEditAreaDeleteText(hWinEdit, pArea->GetBlockStart(),
                                 WsGetEditAreaCursorPos(hWinEdit));
      }
      if (p->GetInputOption() == 1 && WmImeGetTextLength(pIme) == 0) {
        WsRegisterEditSoundCallBack(hWinEdit);
        bResult = TRUE;
      }
    } else if (key == VK_HP_RIGHT &&
               (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9 ||
                mode == EDIT_INPUTMODE_NUMERIC) &&
               ChnCursorPos(e) == ChnTextLength(e) && !ChnHasTextBlock(p)) {
      if (pnParam4 != nullptr) *pnParam4 = '#';
    }
  }
  return bResult;
}

namespace {

// Whether the edit's style lets the front end see its keys: not a
// read-only area, not a field without cursor, and its Chinese input not
// left to a full-screen editor.
BOOL ChnStyleTakesKeys(const ChnEdit& e) {
  const INT32 style = e.pWin->GetWindowStyle();
  if (e.type == WINDOW_EDITAREA &&
      (style & (EDITAREA_STYLE_READONLY | EDITAREA_STYLE_CHN_INPUT)) != 0)
    return FALSE;
  if (e.type == WINDOW_EDITFIELD &&
      (style & (EDITFIELD_STYLE_NOCURSOR | EDITFIELD_STYLE_CHN_INPUT)) != 0)
    return FALSE;
  return TRUE;
}

}  // namespace

BOOL WsIsEditChnCommonInputModeActive(HWIN hWinEdit, int nKeyType, int nKeyCode) {
  (void)nKeyType;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e) || !ChnStyleTakesKeys(e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (nKeyCode == VK_HP_OK)
    return ChnGet(p, SEAM_bDrawSelectionBox) != 0 && ChnGet(p, SEAM_bFocusSelectionList) == 0;
  const WsEditInputMode mode = p->GetInputMode();
  if (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_NUMERIC ||
      mode == EDIT_INPUTMODE_SYMBOL)
    return FALSE;
  // The soft keys, the main window's buttons, the arrows and the side keys
  // stay the container's.
  constexpr UINT16 kLeftToContainer[] = {
      VK_HP_LEFTEASY, VK_HP_RIGHTEASY, VK_HP_BUTTON1, VK_HP_BUTTON2, VK_HP_BUTTON3, VK_HP_BUTTON4,
      VK_HP_LEFT,     VK_HP_RIGHT,     VK_HP_UP,      VK_HP_DOWN,    VK_HP_SIDEUP,  VK_HP_SIDEDOWN};
  for (UINT16 k : kLeftToContainer)
    if (nKeyCode == k) return FALSE;
  return ChnIsChineseMode(mode) && WmImeCPGetIsSpellActiveMode(p->GetImeState()) == 1;
}

namespace {

struct ChnModeOrder {
  WsEditInputMode mode;
  WsEditCategory bit;
};

constexpr ChnModeOrder gEditInputModeOrderMap[EDIT_INPUTMODE_MAX] = {
    {EDIT_INPUTMODE_CHINESE_Pinyin, 0x04},
    {EDIT_INPUTMODE_CHINESE_S_Stroke, 0x08},
    {EDIT_INPUTMODE_CHINESE_T_Stroke, 0x10},
    {EDIT_INPUTMODE_NUMERIC, 0x20},
    {EDIT_INPUTMODE_T9, 0x02},
    {EDIT_INPUTMODE_ALPHA, 0x01},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
    {EDIT_INPUTMODE_ALPHA, 0},
};

// The row of the current mode in the cycle; -1 outside it.
int ChnOrderRow(WsEditInputMode mode) {
  for (int row = 0; row < EDIT_INPUTMODE_MAX && gEditInputModeOrderMap[row].bit != 0; row++)
    if (gEditInputModeOrderMap[row].mode == mode) return row;
  return -1;
}

// The selection state cleared as a mode change leaves it: focus,
// selection, index digits and the spelling range.
void ChnSelectionInit(CWsEdit* p) {
  ChnSet(p, SEAM_bFocusSelectionList, 0);
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
  ChnSpellRange0(p);
}

}  // namespace

BOOL WsSetEditChnCommonInputMode(HWIN hWinEdit, WsEditInputMode NewInputMode, BOOL bFlagNext) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  const BOOL bSymbolInPy = ChnGet(p, SEAM_bInputSymbolInPY) != 0;
  WsEditInputMode mode = NewInputMode;
  if (bFlagNext) {
    // Checked before anything changes: a mode outside the cycle, or a
    // category with no other mode, leaves the edit window as it is.
    const int row = ChnOrderRow(p->GetInputMode());
    if (row < 0) return FALSE;
    WsEditCategory category = 0;
    ChnCategory(e, &category);
    int next = (row + 1) % EDIT_INPUTMODE_MAX;
    while (next != row && (gEditInputModeOrderMap[next].bit & category) == 0)
      next = (next + 1) % EDIT_INPUTMODE_MAX;
    if (next == row) return FALSE;
    mode = gEditInputModeOrderMap[next].mode;
  }
  if (!bSymbolInPy) {
    WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
    ChnSet(p, SEAM_bDrawSelectionBox, 0);
  }
  ChnSelectionInit(p);
  ChnSet(p, SEAM_backupModeForNumber, p->GetInputMode());
  ChnSet(p, SEAM_bChangeNumberMode, 0);
  if (e.type == WINDOW_EDITAREA && p->IsBlocked() && !bSymbolInPy)
    WsEditAreaUnblock(hWinEdit);
  else if (p->GetHText() != -1)
    p->TextSetBlock(p->GetHText(), FALSE);
  if (ChnAreaObjectFocused(e)) {
    // A released left key leaves the focused object of the area.
    BOOL bConsumed = FALSE;
    __WsEditAreaCursorMove(hWinEdit, EV_KEY_RELEASED, VK_HP_LEFT, &bConsumed);
  }
  void* pIme = p->GetImeState();
  switch (mode) {
    case EDIT_INPUTMODE_ALPHA:
    case EDIT_INPUTMODE_T9:
      ChnSetLanguage(e, LOC_LANG_ENGLISH);
      ChnSetInputMode(e, mode);
      ChnSetLetterMode(e, EDIT_LETTERMODE_SHIFT);
      break;
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      ChnSetLanguage(e, (gnChnInputMethod == CIMS_NPTI_BST || gnChnInputMethod == CIMS_PTI_BST)
                            ? LOC_LANG_CHINESE_T
                            : LOC_LANG_CHINESE_S);
      ChnSetInputMode(e, mode);
      if (!ChnIsPredictive()) {
        if (ChnLandscape()) {
          _WmImeCHNCtrlPhMulti(pIme);
        } else {
          _WmImeCHNCtrlPhAmbig(pIme);
          _WmImeCHNCtrlAutoSpell(pIme);
        }
      }
      break;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      ChnSetLanguage(
          e, mode == EDIT_INPUTMODE_CHINESE_S_Stroke ? LOC_LANG_CHINESE_S : LOC_LANG_CHINESE_T);
      ChnSetInputMode(e, mode);
      _WmImeCHNCtrlStroke(pIme);
      break;
    case EDIT_INPUTMODE_NUMERIC:
      ChnSetLanguage(e, LOC_LANG_ENGLISH);
      ChnSetInputMode(e, mode);
      break;
    case EDIT_INPUTMODE_SYMBOL:
      if (ChnGet(p, SEAM_fEnableSymbolMode) != 0) ChnSetInputMode(e, mode);
      break;
    default:
      break;
  }
  if (!bSymbolInPy) ChnSet(p, SEAM_bDrawSelectionBox, 0);
  if (mode == EDIT_INPUTMODE_SYMBOL) return TRUE;
  if (getManager->GetFocusWindow(SCREEN_0) == hWinEdit)
    getManager->_SetFocusWindow(hWinEdit, __FILE__, __LINE__);
  if (_WsEnabledEditChnCommonDrawing(hWinEdit, FALSE)) {
    const HWIN hMain = ChnMainOf(hWinEdit);
    if (!bSymbolInPy) getManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
    getManager->ShowWindow(bSymbolInPy ? hWinEdit : hMain);
  }
  return TRUE;
}

BOOL WsSetEditChnCommonInputMethod(ChnInputMethodCategory nChnInputMethod) {
  if (nChnInputMethod < CIMS_MAX) gnChnInputMethod = nChnInputMethod;
  return TRUE;
}

ChnInputMethodCategory WsGetEditChnCommonInputMethod() { return gnChnInputMethod; }

BOOL WsSetCHNInputInit(HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return TRUE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bInputSymbolInPY) == 0) ChnSet(p, SEAM_bDrawSelectionBox, 0);
  ChnSelectionInit(p);
  return TRUE;
}

namespace {
// Defined with the non-predictive pinyin procedures below.
void ChnNptiDropPinyin(void* pIme);
}  // namespace

BOOL WsClearEditChnCommonAllSpellCode(HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return TRUE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  if (pIme == nullptr) return TRUE;
  switch (p->GetInputMode()) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
      ChnSet(p, SEAM_nDrawSpellIndex, 0);
      if (ChnIsPredictive()) {
        ChnClearAllSpelling(pIme);
      } else {
        ChnNptiDropPinyin(pIme);
      }
      break;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      ChnClearAllSpelling(pIme);
      break;
    default:
      break;
  }
  return TRUE;
}

int WsCheckEditChnCommonChnSpellcode(HWIN hWinEdit) {
  if (!ChnVerify(hWinEdit)) return 0;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return -1;
  if (!ChnIsChineseMode(e.pEdit->GetInputMode())) return -1;
  void* pIme = e.pEdit->GetImeState();
  return ChnIsPredictive() ? _WmImeCHNGetSpellLen(pIme) : WmImeGetKeyBufferLenght(pIme);
}

BOOL WsIsEditChnCommonSpellActiveMode(HWIN hWinEdit) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  return WmImeCPGetIsSpellActiveMode(e.pEdit->GetImeState()) != 0;
}

BOOL WsIsEditChnCommonSelectChar(HWIN hWinEdit) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  return ChnGet(e.pEdit, SEAM_bCHNCharSelectMode) != 0;
}

BOOL WsIsDrawCHNInputBox(HWIN hWinEdit) {
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  if (e.pEdit->GetInputMode() == EDIT_INPUTMODE_SYMBOL) return FALSE;
  return ChnGet(e.pEdit, SEAM_bDrawSelectionBox) != 0;
}

BOOL _WsEnabledEditChnCommonDrawing(HWIN hWinEdit, BOOL bFocused) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  if (!getManager->VerifyWindowInstance(ChnMainOf(hWinEdit))) return FALSE;
  if (bFocused && getManager->GetFocusWindow(SCREEN_0) != hWinEdit) return FALSE;
  return TRUE;
}

BOOL WsIsEditKeyProcess(HWIN hWinEdit, int nKeyCode) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e) || !ChnStyleTakesKeys(e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const BOOL bUpDown = nKeyCode == VK_HP_UP || nKeyCode == VK_HP_DOWN;
  if (bUpDown && pIme != nullptr &&
      (WmImeGetQwertyFlag(pIme, T9QWERTY_ON_FN_KEY) != 0 ||
       WmImeGetQwertyFlag(pIme, T9QWERTY_ON_FN_LOCK) != 0))
    return TRUE;
  const WsEditInputMode mode = p->GetInputMode();
  const BOOL bBlockText = ChnHasTextBlock(p);
  const BOOL bSpelling =
      WmImeCPGetIsSpellActiveMode(pIme) != 0 || ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  if (e.type == WINDOW_EDITAREA) {
    if (nKeyCode == VK_HP_UP || nKeyCode == VK_HP_SIDEUP) {
      if (!WsEditAreaCursorIsInFirstLine(hWinEdit)) return TRUE;
    } else if (nKeyCode == VK_HP_DOWN || nKeyCode == VK_HP_SIDEDOWN) {
      if (!WsEditAreaCursorIsInLastLine(hWinEdit)) return TRUE;
    } else {
      return FALSE;
    }
    if (mode == EDIT_INPUTMODE_T9) return bBlockText && !p->IsBlocked();
  } else if (mode == EDIT_INPUTMODE_T9) {
    return bBlockText;
  }
  if (ChnIsChineseMode(mode)) return bSpelling;
  return FALSE;
}

BOOL WsEditChnCommonKeyProcEx(WmState* pState, WmEvent* pEvent) {
  if (pEvent == nullptr) return TRUE;
  const HWIN hWin = pEvent->key.hDestWindow;
  VEZU::CWmWindow* pWin = getManager->GetWindow(hWin);
  if (pWin == nullptr) return TRUE;
  if (pWin->GetWindowType() == WINDOW_EDITAREA) return __WsEditAreaKeyProc(hWin, pState, pEvent);
  if (pWin->GetWindowType() == WINDOW_EDITFIELD) return __WsEditFieldKeyProc(hWin, pState, pEvent);
  return TRUE;
}

BOOL __WsEditChnCommonKeyPressed(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  if (!ChnVerify(pEvent->key.hDestWindow)) return FALSE;
  return TRUE;
}

WsEditInfo* __WsGetEditChnCommonEditInfo(HWIN hWin) {
  VEZU::CWmWindow* pWin = getManager->GetWindow(hWin);
  if (pWin == nullptr) return nullptr;
  WsEditWindowInfo info;
  const BOOL bEdit = CWsEdit::GetEditWindowInfo(hWin, info) && info.pEdit != nullptr;
  if (pWin->GetWindowType() == WINDOW_EDITAREA) {
    WsEditInfo* pEditAreaInfo = bEdit ? info.pEdit->GetEditInfo() : nullptr;
    ASSERT_TEXT(pEditAreaInfo != nullptr, "pEditAreaInfo");
    return pEditAreaInfo;
  }
  if (pWin->GetWindowType() == WINDOW_EDITFIELD) {
    WsEditInfo* pEditFieldInfo = bEdit ? info.pEdit->GetEditInfo() : nullptr;
    ASSERT_TEXT(pEditFieldInfo != nullptr, "pEditFieldInfo");
    return pEditFieldInfo;
  }
  return nullptr;
}

int __WsGetEditChnCommonWordCount(WsEditInfo* pEditInfo) {
  if (pEditInfo == nullptr) return -1;
  ChnEdit e;
  if (!ChnLookup(pEditInfo->hWin, e)) return -1;
  void* pIme = e.pEdit->GetImeState();
  char spell[512];
  const int spellLen = WmImeGetSpellBuffer(pIme, spell, (INT32)sizeof(spell));
  return (spellLen + 1) / (WmImeGetKeyBufferLenght(pIme) + 1);
}

int WsGetEditChnCommonStrLengthUniToUTF8(unsigned short* pmszsrc, int nChar) {
  if (!ASSERT_TEXT(pmszsrc != nullptr, "pmszsrc")) return 0;
  int n = 0;
  for (int i = 0; i < nChar && pmszsrc[i] != 0; i++) {
    const unsigned short c = pmszsrc[i];
    if (c <= 0x7F || c == 0x20AF)
      n += 1;
    else if (c <= 0x7FF)
      n += 2;
    else
      n += 3;
  }
  return n;
}

BOOL __WsConvertEditChnCommonDelimiter(MCHAR* pmszStr, int nStrLen, MCHAR mcSrcDelimiter,
                                       MCHAR mcDestDelimiter) {
  if (pmszStr == nullptr || nStrLen < 1) return FALSE;
  for (MCHAR* q = pmszStr; *q != 0; q++)
    if (*q == mcSrcDelimiter) *q = mcDestDelimiter;
  return TRUE;
}

WmHandleEvent WsGetEditChnCommonKeyProc(HWIN hWinEdit) {
  (void)ChnTypeOf(getManager->GetWindow(hWinEdit));
  return nullptr;
}

WmBitmap* WsGetEditChnCommonBitmap() { return nullptr; }

BOOL WsEditEditChnCommonUDB() { return TRUE; }

int _WsEditRMenuTimeout(int value) { return value; }

HWIN WsCreateEditChinesePanel(HWIN hWinEdit) {
  ChnEdit e;
  if (getManager->VerifyWindowInstance(hWinEdit) && ChnLookup(hWinEdit, e)) {
    ChnSet(e.pEdit, SEAM_bCHNCharSelectMode, 0);
    ChnSet(e.pEdit, SEAM_nChnSelectionBoxX, 0);
  }
  return -1;
}

BOOL __WsEditCommonDisplay_CHN_CLBDraw(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return FALSE;
  ChnVerify(pEvent->draw.hDestWindow, "__WsVerifyWindow(hWinDynPanel)", "hWinDynPanel = %d\n");
  return FALSE;
}

// ====================================================================================
// Mode procedures: what every method does alike
// ====================================================================================

namespace {

// A method family: predictive or plain, strokes or a phonetic entry, and
// the key map it reads the keys through while the map's condition holds.
enum ChnKeyMap : UINT8 {
  kChnMapNone,
  kChnMapQwertyPinyin,
  kChnMapQwertyStroke,
  kChnMapLandscapePinyin,
  kChnMapLandscapeStroke,
};
enum ChnMapWhen : UINT8 { kChnWhenNever, kChnWhenHardQwerty, kChnWhenLandscape };

struct ChnKindRow {
  BOOL bPredictive;
  BOOL bStroke;
  BOOL bBpmf;
  ChnKeyMap map;
  ChnMapWhen when;
};

constexpr ChnKindRow kChnKinds[kChnKindCount] = {
#define CHN_KIND(kind, predictive, stroke, bpmf, keyMap, mapWhen) \
  {predictive, stroke, bpmf, keyMap, mapWhen},
#include "WsEditChnCommonModes.def"
};

struct ChnKeyMapRow {
  ChnKeyMap map;
  UINT16 from;
  UINT16 to;
};

constexpr ChnKeyMapRow kChnKeyMaps[] = {
#define CHN_KEY_MAP(map, from, to) {map, (UINT16)(from), (UINT16)(to)},
#include "WsEditChnCommonModes.def"
};

// The key as the family reads it (the plain pinyin's landscape '0' and '1'
// also by the selection).
UINT16 ChnMapKey(const ChnKey& k, ChnKind kind) {
  const ChnKindRow& r = kChnKinds[kind];
  const BOOL bMap = r.when == kChnWhenHardQwerty ? k.p->GetInputType() == EDIT_INPUTTYPE_HARD_QWERTY
                                                 : r.when == kChnWhenLandscape && ChnLandscape();
  if (!bMap) return k.key;
  if (r.map == kChnMapLandscapePinyin && k.key == '0')
    return k.bSelect && k.bIndex ? VK_HP_CLEAR : VK_HP_OK;
  if (r.map == kChnMapLandscapePinyin && k.key == '1') return k.bIndex ? k.key : 'E';
  for (const ChnKeyMapRow& m : kChnKeyMaps)
    if (m.map == r.map && m.from == k.key) return m.to;
  return k.key;
}

// The keys a full text still takes: the predictive methods' composition end
// (and, in pinyin while the editor is blocked, '1'), the plain methods'
// symbol key.
BOOL ChnTakenWithoutRoom(const ChnKey& k, ChnKind kind) {
  constexpr UINT16 kTaken[] = {VK_HP_CLEAR, '#',          VK_HP_LEFT,     VK_HP_RIGHT,    VK_HP_UP,
                               VK_HP_DOWN,  VK_HP_SIDEUP, VK_HP_SIDEDOWN, VK_HP_RIGHTEASY};
  for (UINT16 key : kTaken)
    if (k.key == key) return TRUE;
  const BOOL bPredictive = kChnKinds[kind].bPredictive;
  if (k.key == VK_HP_COMPOSITION_END) return bPredictive;
  if (k.key == VK_HP_SYM) return !bPredictive;
  return k.key == '1' && kind == kChnPtiPinyin && (k.p->IsBlocked() || ChnHasTextBlock(k.p));
}

// The common start of every release: the engine spells the family's way;
// a release after a handled long press (or of no key) is taken, and so is
// a key a full text refuses (with the error sound); the plain methods' page
// is the box's; the key is translated. FALSE with *pResult when the release
// ends here.
BOOL ChnReleaseStart(WmEvent* pEvent, ChnKind kind, ChnKey& k, BOOL* pResult) {
  *pResult = FALSE;
  if (!ChnKeyStart(pEvent, k)) return FALSE;
  const ChnKindRow& r = kChnKinds[kind];
  if (!r.bStroke) ChnPhonetic(k.pIme, r.bBpmf);
  if (k.p->IsLongPressed() || k.key == kChnNoKey) {
    k.p->SetLongPressed(FALSE);
    return FALSE;
  }
  if (ChnRemainLength(k.e) == 0 && !ChnTakenWithoutRoom(k, kind)) {
    WsRegisterEditSoundCallBack(k.e.hWin);
    return FALSE;
  }
  if (!r.bPredictive) ChnNptiPage(k.e.hWin, k.pIme);
  k.key = ChnMapKey(k, kind);
  return TRUE;
}

void ChnNptiDropStrokes(void* pIme);
int ChnNptiSyllables(const ChnEdit& e);

}  // namespace

// The long press of every family: a held CLEAR drops what is entered, a
// held digit ends the choice (the plain stroke method's drops the strokes),
// held left and right go to the first or last spelling.
BOOL ChnLongPress(WmEvent* pEvent, ChnKind kind) {
  ChnKey k;
  if (!ChnKeyStart(pEvent, k)) return FALSE;
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const ChnKindRow& r = kChnKinds[kind];
  const UINT16 key = k.key;
  if (!r.bPredictive) {
    const BOOL bTyped = WmImeGetKeyBufferLenght(pIme) > 0;
    if (key == VK_HP_CLEAR) {
      if (!r.bStroke) ChnSet(p, SEAM_nDrawSpellIndex, 0);
      if (bTyped) {
        if (r.bStroke)
          ChnNptiDropStrokes(pIme);
        else
          ChnNptiDropPinyin(pIme);
      }
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
      if (!bTyped && !k.bBox) return TRUE;
      ChnSet(p, SEAM_bDrawSpellIndex, 0);
      ChnSet(p, SEAM_nChnSelectionBoxX, 0);
      return TRUE;
    }
    if (ChnIsDigit(key) && r.bStroke) {
      ChnNptiDropStrokes(pIme);
      return TRUE;
    }
  } else if (key == VK_HP_CLEAR && _WmImeCHNGetSpellLen(pIme) > 0) {
    ChnLongClear(p, pIme);
    return FALSE;
  } else if (key == VK_HP_CLEAR || key == '*') {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    return TRUE;
  }
  if (ChnIsDigit(key) && (r.bStroke || !r.bPredictive || key >= '2')) {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_nDrawSpellIndex, 0);
    return TRUE;
  }
  if ((key == VK_HP_LEFT || key == VK_HP_RIGHT) && !r.bStroke) {
    if (!r.bPredictive && WmImeGetKeyBufferLenght(pIme) > 0) {
      _WmImeCHNSetSpell(pIme, key == VK_HP_LEFT ? 1 : ChnNptiSyllables(k.e));
      ChnSet(p, SEAM_nDrawSpellIndex, 0);
      return FALSE;
    }
    if (r.bPredictive && _WmImeCHNGetSpellLen(pIme) > 0 &&
        p->GetInputType() != EDIT_INPUTTYPE_HARD_QWERTY) {
      WmImeCPSetActiveSpell(pIme, key);
      return FALSE;
    }
  }
  return TRUE;
}

// ====================================================================================
// Mode procedures: predictive pinyin, bopomofo and stroke
// ====================================================================================

namespace {

// Commits the candidate of `index` on the page when the text has room for
// it; FALSE (error sound) when not.
BOOL ChnCommitIndex(const ChnEdit& e, void* pIme, int index) {
  if (ChnNoRoom(e, _WmImeCHNGetPhraseLenofPage(pIme, index))) return FALSE;
  return _WmImeCHNExtSpell(pIme, index) != 0;
}

// An index digit's commit: candidate `index` of the page committed and
// the selection ended. TRUE (nothing done) for an index past the page,
// FALSE when the text has no room for the candidate.
BOOL ChnCommitOnPage(const ChnEdit& e, void* pIme, int index) {
  if (index > _WmImeCHNGetnPerPage(pIme) - 1) return TRUE;
  if (!ChnCommitIndex(e, pIme, index)) return FALSE;
  ChnAfterCommit(e.pEdit, -1);
  return TRUE;
}

// Keys both predictive methods treat alike: the right soft key, up, the
// other down and right cases, clear and OK. *pHandled FALSE for a key they
// leave to the method.
BOOL ChnPtiCommonKeys(const ChnKey& k, BOOL bStroke, BOOL* pHandled) {
  const ChnEdit& e = k.e;
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const BOOL bBox = k.bBox, bFocus = k.bFocus, bSelect = k.bSelect;
  *pHandled = TRUE;
  switch (k.key) {
    case VK_HP_RIGHTEASY:
      // Everything spelled dropped; the box closes.
      if (!bBox) return TRUE;
      ChnResetSelection(p, TRUE, 0);
      if (!bStroke) ChnSpellRange0(p);
      ChnClearAllSpelling(pIme);
      return FALSE;
    case VK_HP_UP:
      if (!bBox || !bFocus) return TRUE;
      ChnSet(p, SEAM_nChnSelectionBoxX, -1);
      if (_WmImeCHNGetCurPage(pIme) > 0) {
        if (!ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
        WmImeCHNHandleLogicalKey(pIme, VK_HP_UP);
      }
      return FALSE;
    case VK_HP_DOWN:
      if (!bBox) return TRUE;
      if (!bFocus) return ChnDownFromText(e, -1);
      ChnSet(p, SEAM_nChnSelectionBoxX, -1);
      if (_WmImeCHNCandidateCanMoveNext(pIme)) WmImeCHNHandleLogicalKey(pIme, VK_HP_DOWN);
      if (!ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
      return FALSE;
    case VK_HP_RIGHT: {
      const int per = _WmImeCHNGetnPerPage(pIme);
      if (bFocus && bSelect) {
        ChnHighlightRight(p, per - 1);
        return FALSE;
      }
      if (bFocus && bStroke) {
        ChnSelectOn(p, per == 1 ? 0 : 1);
        return FALSE;
      }
      if (bFocus && WmImeCPGetIsSpellActiveMode(pIme) != 0) {
        WmImeCHNHandleLogicalKey(pIme, VK_HP_RIGHT);
        return FALSE;
      }
      return ChnSpaceAtEnd(e, pIme);
    }
    case VK_HP_CLEAR:
      return !bFocus || ChnClearInBox(p, pIme, bBox);
    case VK_HP_OK:
      if (bFocus && !bSelect) {
        ChnSelectOn(p, -1);
        return FALSE;
      }
      if (bFocus) {
        if (!ChnCommitIndex(e, pIme, ChnGet(p, SEAM_nChnSelectionBoxX))) {
          if (bStroke) ChnSet(p, SEAM_nChnSelectionBoxX, -1);
          return FALSE;
        }
        ChnAfterCommit(p, -1);
        return TRUE;
      }
      if (bBox) ChnResetSelection(p, TRUE, -1);
      return FALSE;
    default:
      *pHandled = FALSE;
      return TRUE;
  }
}

// The release of a predictive phonetic method: pinyin (letters and the
// hard keyboard's keys as well) or bopomofo, whose digits all spell.
BOOL ChnPtiPhoneticRelease(const ChnKey& k, BOOL bBpmf) {
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const UINT16 key = k.key;
  const BOOL bSelect = k.bSelect, bIndex = k.bIndex;
  const BOOL bSpelled = _WmImeCHNGetSpellLen(pIme) > 0;
  if (bBpmf && ChnIsDigit(key)) {
    if (bSelect && bIndex) {
      if (key >= '1' && key <= '7') return ChnCommitOnPage(k.e, pIme, key - '1');
      if (key != '0') return TRUE;
      // '0' enters a space while candidates are chosen by their index.
      if (ChnNoRoom(k.e)) return FALSE;
      _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
      ChnAfterCommit(p, -1);
      return TRUE;
    }
    // Every digit is a bopomofo key.
    WmImeCHNHandleTxtInputKey(pIme, key);
    ChnSpellingOn(p);
    ChnSet(p, SEAM_nChnSelectionBoxX, -1);
    ChnSpellRange0(p);
    return FALSE;
  }
  if (!bBpmf && key >= 'A' && key <= 'Z') {
    if (bSelect && bIndex) return FALSE;
    ChnSpellingOn(p);
    if (WmImeCHNHandleQwertyInputKey(pIme, key) == 0) ChnSpellRange0(p);
    return FALSE;
  }
  if (!bBpmf && key == WM_IME_CHN_DELIMITER) {
    if (bSpelled) WmImeCHNHandleQwertyInputKey(pIme, WM_IME_CHN_DELIMITER);
    return TRUE;
  }
  if (!bBpmf && key >= '1' && key <= '9') {
    if (bSelect && bIndex) {
      if (key >= '8') return FALSE;
      return ChnCommitOnPage(k.e, pIme, key - '1');
    }
    if (key == '1') return TRUE;
    ChnSpellingOn(p);
    if (WmImeCHNHandleTxtInputKey(pIme, key) == 0) ChnSpellRange0(p);
    return FALSE;
  }
  // Pinyin's hard keyboard has no selection list to move through.
  const BOOL bQwerty = !bBpmf && p->GetInputType() == EDIT_INPUTTYPE_HARD_QWERTY;
  switch (key) {
    case VK_HP_CAPSLOCK:
      ChnResetSelection(p, TRUE, 0);
      p->ChangeInputModeAndIndicator(EDIT_INPUTMODE_CHINESE_S_Stroke);
      if (WsGetSavedT9ModeForSEA()) WsSetSavedT9ModeForSEA(1);
      return FALSE;
    case '*':
      if (bBpmf || bSpelled) WmImeCPSetTone(pIme);
      return TRUE;
    case '#':
      if (!bSpelled) return TRUE;
      WmImeCPSetDelimiter(pIme);
      return FALSE;
    case '0': {  // pinyin only: bopomofo took every digit above
      const BOOL bOn = !bSelect && (bSpelled || k.bBox);
      ChnSet(p, SEAM_bCHNCharSelectMode, bOn);
      ChnSet(p, SEAM_bDrawSpellIndex, bOn);
      WmImeCHNHandleLogicalKey(pIme, bSelect ? VK_HP_CLEAR : bOn ? VK_HP_OK : 1);
      return FALSE;
    }
    case VK_HP_LEFT:
      if (bQwerty || !k.bFocus) return TRUE;
      if (bSelect) {
        ChnHighlightLeft(p);
        return FALSE;
      }
      if (WmImeCPGetIsSpellActiveMode(pIme) != 0) {
        WmImeCHNHandleLogicalKey(pIme, VK_HP_LEFT);
        return FALSE;
      }
      return TRUE;
    case VK_HP_RIGHT:
      if (bQwerty) return TRUE;
      break;
    default:
      break;
  }
  // Bopomofo takes no letters (pinyin's were spelt above).
  if (key >= 'A' && key <= 'Z') return TRUE;
  BOOL bHandled = FALSE;
  const BOOL bResult = ChnPtiCommonKeys(k, FALSE, &bHandled);
  return bHandled ? bResult : TRUE;
}

BOOL ChnPtiStrokeRelease(const ChnKey& k) {
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const UINT16 key = k.key;
  const BOOL bSelect = k.bSelect, bIndex = k.bIndex;
  const BOOL bEntered = _WmImeCHNGetSpellLen(pIme) > 0;
  if (key == WM_IME_CHN_DELIMITER) {
    if (bEntered) WmImeCHNHandleQwertyStorkeInputKey(pIme, WM_IME_CHN_DELIMITER);
    return TRUE;
  }
  if (ChnIsDigit(key) && key != '0') {
    if (bSelect && bIndex && key <= '7') return ChnCommitOnPage(k.e, pIme, key - '1');
    if (key >= '7' || (bSelect && bIndex)) return TRUE;
    WmImeCHNHandleLogicalKey(pIme, key);
    ChnSpellingOn(p);
    ChnSet(p, SEAM_nChnSelectionBoxX, -1);
    return FALSE;
  }
  switch (key) {
    case '#':
      if (!bEntered) return TRUE;
      WmImeCPSetDelimiter(pIme);
      return FALSE;
    case '0':
      ChnSet(p, SEAM_bCHNCharSelectMode, bSelect ? 0 : 1);
      ChnSet(p, SEAM_bDrawSpellIndex, bSelect ? 0 : 1);
      return FALSE;
    case VK_HP_CAPSLOCK:
      ChnResetSelection(p, TRUE, 0);
      p->ChangeInputModeAndIndicator(WsGetSavedT9ModeForSEA() ? EDIT_INPUTMODE_T9_SEA
                                                              : EDIT_INPUTMODE_ALPHA_SEA);
      p->ChangeLetterModeAndIndicator(EDIT_LETTERMODE_SHIFT);
      return FALSE;
    case VK_HP_DOWN:
      if (!k.bBox || !k.bFocus) break;
      if (_WmImeCHNCandidateCanMoveNext(pIme)) {
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        if (!ChnLandscape()) {
          ChnSet(p, SEAM_bDrawSpellIndex, 1);
          ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        }
        WmImeCHNHandleLogicalKey(pIme, VK_HP_DOWN);
      }
      return FALSE;
    case VK_HP_LEFT:
      if (!k.bFocus || !bSelect) return TRUE;
      ChnHighlightLeft(p);
      ChnSet(p, SEAM_bCHNCharSelectMode, 1);
      return FALSE;
    default:
      break;
  }
  BOOL bHandled = FALSE;
  const BOOL bResult = ChnPtiCommonKeys(k, TRUE, &bHandled);
  return bHandled ? bResult : TRUE;
}

// ====================================================================================
// Mode procedures: non-predictive pinyin, bopomofo and stroke
// ====================================================================================

// The character of `index` in the page's selection buffer; 0 when the page
// is shorter.
MCHAR ChnNptiCharAt(void* pIme, int index) {
  MCHAR buf[kChnPhraseMax];
  const int len = WmImeGetSelectionBuffer(pIme, buf, kChnPhraseMax);
  return index >= 0 && index < len ? buf[index] : 0;
}

// Commits a single character of the page; FALSE (error sound) when the
// text has no room or there is no such character.
BOOL ChnNptiCommit(const ChnEdit& e, void* pIme, int index) {
  const MCHAR c = ChnNptiCharAt(pIme, index);
  if (c == 0) return FALSE;
  if (ChnNoRoom(e)) return FALSE;
  return _WmImeCHNExtSpell(pIme, c) != 0;
}

// Every stroke entered dropped.
void ChnNptiDropStrokes(void* pIme) {
  while (WmImeGetKeyBufferLenght(pIme) > 0)
    if (_WmImeCHNStrokeKeyFilter(pIme, VK_HP_CLEAR) == 0) break;
}

// The syllables typed (the last spelling's index).
int ChnNptiSyllables(const ChnEdit& e) {
  WsEditInfo info{};
  info.hWin = e.hWin;
  return __WsGetEditChnCommonWordCount(&info);
}

// Up on the first page: with the landscape flag the selection (or the
// focus in the box) ends; without it everything entered is dropped and
// the box closes.
void ChnNptiUpFromFirstPage(const ChnKey& k, void (*drop)(void*)) {
  CWsEdit* p = k.p;
  if (ChnLandscape()) {
    if (!k.bSelect) ChnSet(p, SEAM_bFocusSelectionList, 0);
    ChnSelectOff(p, 0);
  } else {
    drop(k.pIme);
    ChnResetSelection(p, TRUE, 0);
    ChnSpellRange0(p);
  }
}

// The keys both non-predictive methods treat alike: index digits, OK in
// the box, the symbol key, the right soft key, and the highlight moved
// left. *pHandled FALSE for other keys.
BOOL ChnNptiCommonKeys(const ChnKey& k, BOOL bStroke, BOOL* pHandled) {
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  *pHandled = TRUE;
  if (k.key >= '1' && k.key <= '7' && k.bSelect && k.bIndex) {
    if (ChnNptiCommit(k.e, pIme, k.key - '1')) {
      ChnSet(p, SEAM_bDrawSpellIndex, 0);
      ChnSet(p, SEAM_nChnSelectionBoxX, 0);
      if (!bStroke) ChnSpellRange0(p);
    }
    return TRUE;
  }
  switch (k.key) {
    case VK_HP_OK:
      if (!k.bFocus) return FALSE;
      if (!k.bSelect) {
        ChnSelectOn(p, 0);
        return FALSE;
      }
      if (!ChnNptiCommit(k.e, pIme, ChnGet(p, SEAM_nChnSelectionBoxX))) return FALSE;
      ChnAfterCommit(p, 0);
      return TRUE;
    case VK_HP_SYM:
      // The symbol popup marks the symbol key it took in the older editor
      // description, which this editor does not keep: nothing to undo.
      return FALSE;
    case VK_HP_RIGHTEASY:
      if (!k.bBox) return TRUE;
      ChnResetSelection(p, TRUE, 0);
      ChnSpellRange0(p);
      if (bStroke)
        ChnNptiDropStrokes(pIme);
      else
        ChnNptiDropPinyin(pIme);
      return FALSE;
    case VK_HP_LEFT:
      if (!k.bFocus || !k.bSelect) break;
      ChnHighlightLeft(p);
      return FALSE;
    default:
      break;
  }
  *pHandled = FALSE;
  return TRUE;
}

BOOL ChnNptiStrokeRelease(const ChnKey& k) {
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const UINT16 key = k.key;
  const BOOL bBox = k.bBox, bFocus = k.bFocus, bSelect = k.bSelect;
  BOOL bHandled = FALSE;
  const BOOL bCommon = ChnNptiCommonKeys(k, TRUE, &bHandled);
  if (bHandled) return bCommon;
  if (key >= '1' && key <= '6') {
    _WmImeCHNStrokeKeyFilter(pIme, key);
    ChnSpellingOn(p);
    ChnSet(p, SEAM_nChnSelectionBoxX, 0);
    return FALSE;
  }
  switch (key) {
    case VK_HP_CLEAR:
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnSelectOff(p, 0);
        return FALSE;
      }
      if (WmImeGetKeyBufferLenght(pIme) > 0) {
        _WmImeCHNStrokeKeyFilter(pIme, VK_HP_CLEAR);
        if (WmImeGetKeyBufferLenght(pIme) == 0) {
          ChnSet(p, SEAM_bDrawSelectionBox, 1);
          ChnSelectOff(p, 0);
        }
        return FALSE;
      }
      if (bBox) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
      }
      return TRUE;
    case VK_HP_UP:
      if (!bBox || !bFocus) return TRUE;
      if (_WmImeCHNCandidateCanMovePrev(pIme)) {
        _WmImeCHNStrokeKeyFilter(pIme, VK_HP_UP);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        if (ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
      } else {
        ChnNptiUpFromFirstPage(k, ChnNptiDropStrokes);
      }
      return FALSE;
    case VK_HP_RIGHT:
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnHighlightRight(p, WmImeGetSelectPageLen(pIme) - 1);
      } else {
        ChnSelectOn(p, WmImeGetSelectPageLen(pIme) == 1 ? 0 : 1);
      }
      return FALSE;
    case VK_HP_DOWN:
      if (!bFocus) return ChnDownFromText(k.e, 0);
      if (bBox && _WmImeCHNCandidateCanMoveNext(pIme)) {
        _WmImeCHNStrokeKeyFilter(pIme, VK_HP_DOWN);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        if (ChnLandscape()) ChnSet(p, SEAM_bDrawSpellIndex, 1);
      }
      return FALSE;
    default:
      return TRUE;
  }
}

// '*' in non-predictive pinyin: the next tone the active spelling allows,
// the same spelling found again among the rebuilt ones.
void ChnNptiNextTone(CWsEdit* p, void* pIme) {
  const int mask = _WmImeCHNCtrlToneOpt(pIme);
  const int current = WmImeGetTone(pIme);
  int tone = current;
  if (mask != 0) {
    tone = 0;
    for (int t = current + 1; t <= 5; t++)
      if ((mask & (1 << (t - 1))) != 0) {
        tone = t;
        break;
      }
  }
  char saved[128];
  __WmImeCHNGetSpell(pIme, saved, (INT32)sizeof(saved));
  _WmImeCHNSetTone(pIme, tone);
  int n = 0;
  if (tone != current && WmImeGetKeyBufferLenght(pIme) > 0) {
    _WmImeCHNCtrlSpellOpt(pIme);
    _WmImeCHNSetSpell(pIme, 1);
    char now[128];
    __WmImeCHNGetSpell(pIme, now, (INT32)sizeof(now));
    while (strcmp(now, saved) != 0) {
      if (!_WmImeCHNSetSpell(pIme, n + 2)) {
        n = 0;
        _WmImeCHNSetSpell(pIme, 1);
        break;
      }
      n++;
      __WmImeCHNGetSpell(pIme, now, (INT32)sizeof(now));
    }
  }
  ChnSet(p, SEAM_nDrawSpellIndex, n);
  _WmImeCHNSetTone(pIme, tone);
}

// A phonetic key of non-predictive pinyin.
BOOL ChnNptiPinyinKey(CWsEdit* p, void* pIme, UINT16 key) {
  int index = WmImeGetSpellCode(pIme);
  if (_WmImeCHNPinyinKeyFilter(pIme, key) != 0) {
    _WmImeCHNSetTone(pIme, 0);
    _WmImeCHNCtrlSpellOpt(pIme);
    index = 0;
  }
  _WmImeCHNSetSpell(pIme, index);
  ChnSpellingOn(p);
  ChnSet(p, SEAM_nChnSelectionBoxX, 0);
  ChnSpellRange0(p);
  return FALSE;
}

// The release of the non-predictive phonetic methods: pinyin, or bopomofo
// (bBpmf), whose keys are all ten digits, whose '0' enters a space while
// candidates are chosen by their index, and whose up and down page by the
// engine's page number.
BOOL ChnNptiPhoneticRelease(const ChnKey& k, BOOL bBpmf) {
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const UINT16 key = k.key;
  const BOOL bBox = k.bBox, bFocus = k.bFocus, bSelect = k.bSelect, bIndex = k.bIndex;
  const BOOL bTyped = WmImeGetKeyBufferLenght(pIme) > 0;
  if (key >= '1' && key <= '7' && bSelect && bIndex) {
    BOOL bHandled = FALSE;
    return ChnNptiCommonKeys(k, FALSE, &bHandled);
  }
  if (bBpmf && ChnIsDigit(key)) {
    if (!(bSelect && bIndex)) return ChnNptiPinyinKey(p, pIme, key);
    if (key != '0') return TRUE;
    if (ChnNoRoom(k.e)) return FALSE;
    _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
    ChnAfterCommit(p, 0);
    return TRUE;
  }
  if (bBpmf && key == VK_HP_UP && bBox && bFocus && _WmImeCHNGetCurPage(pIme) < 1) {
    // The first page: as up in the non-predictive stroke method.
    ChnNptiUpFromFirstPage(k, ChnNptiDropPinyin);
    return FALSE;
  }
  if (bBpmf && key == VK_HP_DOWN && bBox && bFocus) {
    _WmImeCHNPinyinKeyFilter(pIme, key);
    ChnSet(p, SEAM_nChnSelectionBoxX, 0);
    if (ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
    return FALSE;
  }
  if (key == '1' && !bIndex) {
    // Symbol entry from pinyin: the edit window goes to alpha with the
    // engine's Chinese symbols, and the box stays as it is.
    ChnSet(p, SEAM_bInputSymbolInPY, 1);
    _WmImeCHNSetUseChineseSymbol(pIme, TRUE);
    WsSetEditChnCommonInputMode(k.e.hWin, EDIT_INPUTMODE_ALPHA, FALSE);
    return TRUE;
  }
  if (key >= '2' && key <= '9' && !(bSelect && bIndex)) return ChnNptiPinyinKey(p, pIme, key);
  switch (key) {
    case '*':
      if (!bTyped) return TRUE;
      ChnNptiNextTone(p, pIme);
      return FALSE;
    case VK_HP_CLEAR: {
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnSelectOff(p, 0);
        return FALSE;
      }
      ChnSpellRange0(p);
      ChnSet(p, SEAM_nDrawSpellIndex, 0);
      if (!bTyped) {
        if (bBox) ChnSelectOff(p, 0);
        return TRUE;
      }
      const int tone = WmImeGetTone(pIme);
      _WmImeCHNSetTone(pIme, 0);
      _WmImeCHNCtrlSpellOpt(pIme);
      _WmImeCHNSetSpell(pIme, 0);
      if (tone == 0) _WmImeCHNPinyinKeyFilter(pIme, VK_HP_CLEAR);
      if (WmImeGetKeyBufferLenght(pIme) == 0) {
        ChnSet(p, SEAM_bDrawSelectionBox, 1);
        ChnSelectOff(p, 0);
      }
      return FALSE;
    }
    case VK_HP_LEFT:
    case VK_HP_RIGHT: {
      if (bFocus && bSelect) {
        if (key == VK_HP_LEFT) break;
        const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
        ChnHighlightRight(p, x < 6 ? WmImeGetSelectPageLen(pIme) - 1 : x);
        return FALSE;
      }
      if (!bTyped) return key == VK_HP_LEFT || ChnSpaceAtEnd(k.e, pIme);
      if (!bFocus) return TRUE;
      const int count = ChnNptiSyllables(k.e);
      const int index = WmImeGetSpellCode(pIme);
      const int drawn = ChnGet(p, SEAM_nDrawSpellIndex);
      if (key == VK_HP_LEFT) {
        if (index - 1 >= 1) {
          _WmImeCHNSetSpell(pIme, index - 1);
          if (index == drawn + 1) ChnSet(p, SEAM_nDrawSpellIndex, 0);
        }
      } else if (index + 1 <= count) {
        _WmImeCHNSetSpell(pIme, index + 1);
        if (index == 5 && WmImeGetKeyBufferLenght(pIme) >= 3 && count > 5)
          ChnSet(p, SEAM_nDrawSpellIndex, 5);
      }
      return FALSE;
    }
    case VK_HP_UP:
    case VK_HP_DOWN:
      if (key == VK_HP_DOWN && !bFocus) return bBox ? ChnDownFromText(k.e, 0) : TRUE;
      if (!bBox || !bFocus) return TRUE;
      if (key == VK_HP_UP ? _WmImeCHNCandidateCanMovePrev(pIme)
                          : _WmImeCHNCandidateCanMoveNext(pIme)) {
        _WmImeCHNPinyinKeyFilter(pIme, key);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        if (ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
      }
      return FALSE;
    default:
      break;
  }
  BOOL bHandled = FALSE;
  const BOOL bResult = ChnNptiCommonKeys(k, FALSE, &bHandled);
  if (bHandled) return bResult;
  if (ChnLandscape() && !bSelect && key != '#' && key != VK_HP_FN)
    return ChnNptiPinyinKey(p, pIme, key);
  return TRUE;
}

// Everything typed in non-predictive pinyin dropped.
void ChnNptiDropPinyin(void* pIme) {
  while (WmImeGetKeyBufferLenght(pIme) > 0) {
    _WmImeCHNSetTone(pIme, 0);
    _WmImeCHNCtrlSpellOpt(pIme);
    _WmImeCHNSetSpell(pIme, 0);
    if (_WmImeCHNPinyinKeyFilter(pIme, VK_HP_CLEAR) == 0) break;
  }
}

}  // namespace

BOOL ChnRelease(WmEvent* pEvent, ChnKind kind) {
  ChnKey k;
  BOOL bResult = FALSE;
  if (!ChnReleaseStart(pEvent, kind, k, &bResult)) return bResult;
  switch (kind) {
    case kChnPtiPinyin:
    case kChnPtiBpmf:
      return ChnPtiPhoneticRelease(k, kind == kChnPtiBpmf);
    case kChnPtiStroke:
      return ChnPtiStrokeRelease(k);
    case kChnNptiStroke:
      return ChnNptiStrokeRelease(k);
    default:
      return ChnNptiPhoneticRelease(k, kind == kChnNptiBpmf);
  }
}

// ====================================================================================
// The procedures by mode and event, and the method tables (WsEditChnCommonModes.def)
// ====================================================================================

#define CHN_KEY_PROC(name, work)                \
  BOOL name(WmState* pState, WmEvent* pEvent) { \
    (void)pState;                               \
    (void)pEvent;                               \
    return work;                                \
  }
#define CHN_DRAW_PROC(name, draw) \
  BOOL name(HWIN hWinEdit) { return draw; }
#include "WsEditChnCommonModes.def"

namespace {

#define CHN_MODE(handler, pressed, longPressed, released, draw) \
  constexpr SChnModeEventHandler handler = {pressed, longPressed, released, draw};
#include "WsEditChnCommonModes.def"

// The categories of the method rows, which must stand in their order.
#define CHN_METHOD(category, phonetic, sStroke, tStroke) category,
constexpr ChnInputMethodCategory kChnMethodOrder[] = {
#include "WsEditChnCommonModes.def"
};
constexpr bool ChnMethodsInOrder() {
  for (int i = 0; i < CIMS_MAX; i++)
    if (kChnMethodOrder[i] != i) return false;
  return true;
}
static_assert(sizeof(kChnMethodOrder) / sizeof(kChnMethodOrder[0]) == CIMS_MAX &&
                  ChnMethodsInOrder(),
              "one method row per category, in the order of ChnInputMethodCategory");

}  // namespace

#define CHN_METHOD(category, phonetic, sStroke, tStroke) {phonetic, sStroke, tStroke},
const SChnMethod gChnMethodTable[CIMS_MAX] = {
#include "WsEditChnCommonModes.def"
};

#define CHN_HWR_METHOD(phonetic, sStroke, tStroke, eng, thai, vietnamese) \
  { phonetic, sStroke, tStroke, eng, thai, vietnamese }
const SHwrChnMethod gHwrChnMethodTable =
#include "WsEditChnCommonModes.def"
    ;
