// The Chinese input front end of the edit field and the edit area
// (WsEditChnCommonCIF.h): the input method category, the procedures by
// mode and event and the method tables (rows of WsEditChnCommonModes.def),
// the key dispatch of an edit window in a Chinese mode, mode switching and
// the state queries; the key procedures of the pinyin, bopomofo and stroke
// methods, predictive and not; the selection box (where it lies, its colours, the
// spellings cut to fit, the spelling and candidate rows); the IME space (the
// label window laid over the box, the room made for it and the container's
// key and touch hooks); touches on the box, through its label window or
// passed on by the full-screen virtual edit; and, for the handwriting input
// types, the list of the recogniser's candidates (or of the phrases
// predicted after one was chosen) with its own key procedures.
//
// The selection state lives in the editor's settings (CWsEdit::GetSEAMode /
// SetSEAMode); the spellings, strokes and candidates in the editor's input
// method engine. File-static state: the category, the hooked container and
// the window manager singleton; everything runs on the window system's task.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the abstract editor, the edit field and edit area and
// their flat functions, the engine's Chinese input, the label widget, the
// window manager, the graphics core and the widget configuration.
#include "WsEditChnCommonCIF.h"

#include <cstring>

#include "CWsDialogEx.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsPopup.h"
#include "CWsWinSet.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WsConfig.h"
#include "WsDefine.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnEdit.h"
#include "WsEditChnPhraseCIF.h"
#include "WsEditFieldCIF.h"
#include "WsLabelCIF.h"
#include "WsScrollCIF.h"
#include "appsnd/AppSnd.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

// The window core's per-window key and touch handlers (WmWinCore.h, whose
// screen names clash with the resource manager's in one file).
BOOL WmHookWindowKeyPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmRemoveWindowKeyPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmCallFirstKeyPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmHookWindowTouchPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmRemoveWindowTouchPressedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmHookWindowTouchReleasedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmRemoveWindowTouchReleasedHandler(HWIN hWin, WmHandleEvent handleEvent);
BOOL WmCallFirstTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmCallNextTouchPressedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmCallFirstTouchReleasedHandler(WmState* pState, WmEvent* pEvent);
BOOL WmCallNextTouchReleasedHandler(WmState* pState, WmEvent* pEvent);

namespace {

VEZU::CWmWindowManager* getManager = nullptr;

// The file's static initialiser: the window manager singleton through
// which the front end finds window objects.
struct ChnStaticInit {
  ChnStaticInit() { getManager = VEZU::CWmWindowManager::GetInstance(); }
} __sti___22_WsEditChnCommonCIF_cpp;

constexpr UINT32 kChnDebug = SYS_DEBUG_CODE(0x0400, MID_WINSET);

ChnInputMethodCategory gnChnInputMethod = CIMS_PTI_PST;

// IME space: the container whose key handler is hooked now, and the height
// of a dialog's last item before it was collapsed (0: none).
HWIN hWinHooked = -1;
int nTempHeight = 0;

constexpr UINT16 kChnNoKey = 0xFFFF;
constexpr int kChnPhraseMax = 256;

// ---- Small helpers -------------------------------------------------------------------

}  // namespace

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

namespace {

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

BOOL ChnIsPredictive() { return (gnChnInputMethod & 1) != 0; }

BOOL ChnIsChineseMode(WsEditInputMode mode) {
  return mode == EDIT_INPUTMODE_CHINESE_Pinyin || mode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
         mode == EDIT_INPUTMODE_CHINESE_T_Stroke;
}

BOOL ChnIsHwrType(WsEditInputType type) {
  return type == EDIT_INPUTTYPE_HWR || type == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
         type == EDIT_INPUTTYPE_HWR_FULLSCREEN;
}

BOOL ChnIsDigit(int key) { return key >= '0' && key <= '9'; }

// Handwriting (defined with the handwriting procedures below): whether the
// editor's candidates are the handwriting list, and the box drawer of a
// handwriting input type.
BOOL ChnHwrUsesList(CWsEdit* p);
const SChnModeEventHandler* ChnHwrDrawHandlerOf(CWsEdit* p);

// The selection state back to "closed" in one go: focus, box, selection,
// index digits, highlight.
void ChnResetSelection(CWsEdit* p, BOOL bBox, int highlight) {
  ChnSet(p, SEAM_bFocusSelectionList, 0);
  if (bBox) ChnSet(p, SEAM_bDrawSelectionBox, 0);
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
  ChnSet(p, SEAM_nChnSelectionBoxX, highlight);
}

void ChnSpellRange0(CWsEdit* p) {
  ChnSet(p, SEAM_nSpellIndexStart, 0);
  ChnSet(p, SEAM_nSpellIndexEnd, 0);
}

void ChnClearAllSpelling(void* pIme) {
  while (_WmImeCHNGetSpellLen(pIme) > 0)
    if (WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR) == 0) break;
}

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

HWIN ChnMainOf(HWIN hWin) { return getManager->GetMainWindowHandle(hWin); }

VEZU::CWmWindow* ChnParentOf(const ChnEdit& e) { return e.pWin->GetParentWindow(); }

INT32 ChnTypeOf(const VEZU::CWmWindow* p) { return p != nullptr ? p->GetWindowType() : 0; }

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

// The edit window and main window drawn and the main window shown.
void ChnDrawAndShow(HWIN hWinEdit, BOOL bMainToo) {
  const HWIN hMain = ChnMainOf(hWinEdit);
  if (bMainToo && getManager->IsWindowValid(hMain))
    getManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
  if (getManager->IsWindowValid(hMain)) getManager->ShowWindow(hMain);
}

// Common start of the release procedures: the key is taken by a long press
// already handled, or refused for lack of room. TRUE when the procedure
// goes on.
BOOL ChnReleaseStart(const ChnEdit& e, UINT16 key, BOOL bPinyin, BOOL* pResult) {
  CWsEdit* p = e.pEdit;
  if (p->IsLongPressed() || key == kChnNoKey) {
    p->SetLongPressed(FALSE);
    *pResult = FALSE;
    return FALSE;
  }
  if (ChnRemainLength(e) == 0) {
    BOOL bGo = key == VK_HP_CLEAR || key == '#' || key == VK_HP_LEFT || key == VK_HP_RIGHT ||
               key == VK_HP_UP || key == VK_HP_DOWN || key == VK_HP_COMPOSITION_END ||
               key == VK_HP_SIDEUP || key == VK_HP_SIDEDOWN || key == VK_HP_RIGHTEASY;
    if (bPinyin && key == '1' && p->IsBlocked()) bGo = TRUE;
    if (!bGo) {
      WsRegisterEditSoundCallBack(e.hWin);
      *pResult = FALSE;
      return FALSE;
    }
  }
  return TRUE;
}

// Commits the candidate of `index` on the page when the text has room for
// it; FALSE (error sound) when not.
BOOL ChnCommitIndex(const ChnEdit& e, void* pIme, int index) {
  const int need = _WmImeCHNGetPhraseLenofPage(pIme, index);
  if (ChnRemainLength(e) >= 0 && ChnRemainLength(e) < need) {
    WsRegisterEditSoundCallBack(e.hWin);
    return FALSE;
  }
  return _WmImeCHNExtSpell(pIme, index) != 0;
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

// The width of a spelling node's text in hGC's font, its height into *pH.
INT32 ChnNodeExtent(HGC hGC, const tagSpellNodeInfo& n, INT32* pH) {
  int len = 0;
  while (n.mszSpellCode[len] != 0) len++;
  INT32 w = 0;
  WmGetGCTextExtentN(hGC, n.mszSpellCode, len, &w, pH);
  return w;
}

BOOL ChnProcStart(WmEvent* pEvent, ChnEdit& e, void** ppIme) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  *ppIme = e.pEdit->GetImeState();
  ASSERT_TEXT(*ppIme != nullptr, "pImeState");
  return *ppIme != nullptr;
}

}  // namespace

// ====================================================================================
// Key dispatch, modes and queries
// ====================================================================================

BOOL _WsEditChnCommonKeyProc(WmState* pState, WmEvent* pEvent) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 type = pEvent->key.type;
  const UINT16 key = pEvent->key.keyCode;
  SysDebugPrintf(kChnDebug, "_WsEditChnCommonKeyProc : Type - %d / code - %d\n", (int)type,
                 (int)key);
  // Remaining length: with the application's calculator, a full text only
  // takes the digit it replaces a selected block with.
  if (type == EV_KEY_RELEASED && p->GetUserRemainCalcCallback() != nullptr) {
    if (ChnRemainLength(e) == 0 && (ChnIsDigit(key) || key == '#')) {
      const BOOL bBlock = p->IsBlocked() || (p->GetHText() != -1 && p->TextIsBlock(p->GetHText()));
      BOOL bRefuse = FALSE;
      if (!bBlock) {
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
  BOOL bResult = TRUE;
  if (type == EV_KEY_PRESSED && h->m_KeyPressedProc != nullptr)
    bResult = h->m_KeyPressedProc(pState, pEvent);
  else if (type == EV_KEY_RELEASED && h->m_KeyReleasedProc != nullptr)
    bResult = h->m_KeyReleasedProc(pState, pEvent);
  else if (type == EV_KEY_LONGPRESSED && h->m_KeyLongPressedProc != nullptr)
    bResult = h->m_KeyLongPressedProc(pState, pEvent);
  if (!getManager->IsWindowValid(hWinEdit)) return bResult;
  const BOOL bBoxNow = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  if (bBoxNow != bBoxBefore) {
    if (bBoxNow) {
      WsSetEditChnCommonIMESpace(hWinEdit, TRUE, FALSE);
    } else if (ChnGet(p, SEAM_bInputSymbolInPY) == 0) {
      if (WsDeleteEditChnCommonIMESpace(hWinEdit, TRUE)) bResult = FALSE;
    }
  }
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
      if (!p->IsLinkedToVirtualKeyPad() && getManager->IsWindowValid(p->GetVirtualKeypadWindow())) {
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
               ChnCursorPos(e) == ChnTextLength(e) &&
               !(p->GetHText() != -1 && p->TextIsBlock(p->GetHText()))) {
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
  switch (nKeyCode) {
    case VK_HP_LEFTEASY:
    case VK_HP_RIGHTEASY:
    case VK_HP_BUTTON1:
    case VK_HP_BUTTON2:
    case VK_HP_BUTTON3:
    case VK_HP_BUTTON4:
    case VK_HP_LEFT:
    case VK_HP_RIGHT:
    case VK_HP_UP:
    case VK_HP_DOWN:
    case VK_HP_SIDEUP:
    case VK_HP_SIDEDOWN:
      return FALSE;
    default:
      break;
  }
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

int ChnOrderRow(WsEditInputMode mode) {
  switch (mode) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      return 0;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      return 1;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      return 2;
    case EDIT_INPUTMODE_NUMERIC:
      return 3;
    case EDIT_INPUTMODE_T9:
      return 4;
    case EDIT_INPUTMODE_ALPHA:
      return 5;
    default:
      return -1;
  }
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
  ChnSet(p, SEAM_bFocusSelectionList, 0);
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
  ChnSpellRange0(p);
  ChnSet(p, SEAM_backupModeForNumber, p->GetInputMode());
  ChnSet(p, SEAM_bChangeNumberMode, 0);
  if (e.type == WINDOW_EDITAREA) {
    if (p->IsBlocked() && !bSymbolInPy)
      WsEditAreaUnblock(hWinEdit);
    else if (p->GetHText() != -1)
      p->TextSetBlock(p->GetHText(), FALSE);
  } else if (p->GetHText() != -1) {
    p->TextSetBlock(p->GetHText(), FALSE);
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
  ChnSet(p, SEAM_bFocusSelectionList, 0);
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
  ChnSpellRange0(p);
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
  const BOOL bBlockText = p->GetHText() != -1 && p->TextIsBlock(p->GetHText());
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
// Mode procedures: predictive pinyin
// ====================================================================================

namespace {

BOOL ChnPtiPhoneticLongPress(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  // Shared by the bopomofo methods: the engine keeps the entry it has.
  CWsEdit* p = e.pEdit;
  const UINT16 key = pEvent->key.keyCode;
  const BOOL bSpelled = _WmImeCHNGetSpellLen(pIme) > 0;
  if (key == VK_HP_CLEAR && bSpelled) {
    ChnLongClear(p, pIme);
    return FALSE;
  }
  if (key == VK_HP_CLEAR || key == '*') {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    return TRUE;
  }
  if (key >= '2' && key <= '9') {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_nDrawSpellIndex, 0);
    return TRUE;
  }
  if ((key == VK_HP_LEFT || key == VK_HP_RIGHT) && bSpelled &&
      p->GetInputType() != EDIT_INPUTTYPE_HARD_QWERTY) {
    WmImeCPSetActiveSpell(pIme, key);
    return FALSE;
  }
  return TRUE;
}

// The digit keys on the hard QWERTY keyboard: the top letter row, 0 to 9.
constexpr char kChnQwertyDigitRow[] = "PQWERTYUIO";

UINT16 ChnHardQwertyPinyin(UINT16 key) {
  if (ChnIsDigit(key)) return (UINT16)kChnQwertyDigitRow[key - '0'];
  switch (key) {
    case '#':
      return 'D';
    case '*':
      return 'J';
    case '+':
      return 'Z';
    default:
      return key;
  }
}

UINT16 ChnHardQwertyStroke(UINT16 key) {
  if (ChnIsDigit(key)) return (UINT16)kChnQwertyDigitRow[key - '0'];
  switch (key) {
    case '*':
      return '3';
    case 'B':
      return '5';
    case 'G':
      return '1';
    case 'H':
      return '2';
    case 'N':
      return '6';
    case 'V':
      return '4';
    default:
      return key;
  }
}

// A committed candidate ends the selection: selection and index digits
// off, spelling range 0..0, no highlight.
void ChnAfterCommit(CWsEdit* p) {
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
  ChnSpellRange0(p);
  ChnSet(p, SEAM_nChnSelectionBoxX, -1);
}

// VK_HP_DOWN with the focus in the text: into the box when the cursor is
// on the last line (always for an edit field), the highlight on
// `highlight`; TRUE (the text's own key) otherwise.
BOOL ChnDownFromText(const ChnEdit& e, int highlight) {
  CWsEdit* p = e.pEdit;
  ChnSpellRange0(p);
  if (e.type == WINDOW_EDITFIELD || WsEditAreaCursorIsInLastLine(e.hWin)) {
    ChnSet(p, SEAM_bFocusSelectionList, 1);
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_bDrawSpellIndex, 0);
    ChnSet(p, SEAM_nChnSelectionBoxX, highlight);
    return FALSE;
  }
  return TRUE;
}

// An index digit's commit: candidate `index` of the page committed and
// the selection ended. TRUE (nothing done) for an index past the page,
// FALSE when the text has no room for the candidate.
BOOL ChnCommitOnPage(const ChnEdit& e, void* pIme, int index) {
  if (index > _WmImeCHNGetnPerPage(pIme) - 1) return TRUE;
  if (!ChnCommitIndex(e, pIme, index)) return FALSE;
  ChnAfterCommit(e.pEdit);
  return TRUE;
}

// Keys both predictive methods treat alike: up, the other down and right
// cases, clear and OK. *pHandled FALSE for a key they leave to the method.
BOOL ChnPtiCommonKeys(const ChnEdit& e, void* pIme, UINT16 key, BOOL bStroke, BOOL* pHandled) {
  CWsEdit* p = e.pEdit;
  const BOOL bBox = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bFocus = ChnGet(p, SEAM_bFocusSelectionList) != 0;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bSpelled = _WmImeCHNGetSpellLen(pIme) > 0;
  *pHandled = TRUE;
  switch (key) {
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
      if (bFocus) {
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        if (_WmImeCHNCandidateCanMoveNext(pIme)) WmImeCHNHandleLogicalKey(pIme, VK_HP_DOWN);
        if (!ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
        return FALSE;
      }
      return ChnDownFromText(e, -1);
    case VK_HP_RIGHT: {
      const int per = _WmImeCHNGetnPerPage(pIme);
      const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
      if (bFocus && bSelect) {
        if (x < per - 1) ChnSet(p, SEAM_nChnSelectionBoxX, x + 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        return FALSE;
      }
      if (bFocus && bStroke) {
        ChnSet(p, SEAM_nChnSelectionBoxX, per == 1 ? 0 : 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        return FALSE;
      }
      if (bFocus && WmImeCPGetIsSpellActiveMode(pIme) != 0) {
        WmImeCHNHandleLogicalKey(pIme, VK_HP_RIGHT);
        return FALSE;
      }
      if (ChnCursorPos(e) != ChnTextLength(e)) return TRUE;
      if (ChnRemainLength(e) == 0) {
        WsRegisterEditSoundCallBack(e.hWin);
        return FALSE;
      }
      _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
      return TRUE;
    }
    case VK_HP_CLEAR:
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        return FALSE;
      }
      ChnSpellRange0(p);
      if (bSpelled) {
        WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR);
        if (_WmImeCHNGetSpellLen(pIme) == 0) {
          ChnSet(p, SEAM_bDrawSelectionBox, 1);
          ChnSet(p, SEAM_bCHNCharSelectMode, 0);
          ChnSet(p, SEAM_bDrawSpellIndex, 0);
          ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        }
        return FALSE;
      }
      if (bBox) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_bDrawSpellIndex, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
      }
      return TRUE;
    case VK_HP_OK:
      if (bFocus && !bSelect) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        return FALSE;
      }
      if (bFocus && bSelect) {
        if (!ChnCommitIndex(e, pIme, ChnGet(p, SEAM_nChnSelectionBoxX))) {
          if (bStroke) ChnSet(p, SEAM_nChnSelectionBoxX, -1);
          return FALSE;
        }
        ChnAfterCommit(p);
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
BOOL ChnPtiPhoneticRelease(WmEvent* pEvent, BOOL bBpmf) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  ChnPhonetic(pIme, bBpmf);
  CWsEdit* p = e.pEdit;
  UINT16 key = pEvent->key.keyCode;
  BOOL bResult = TRUE;
  if (!ChnReleaseStart(e, key, !bBpmf, &bResult)) return bResult;
  if (!bBpmf && p->GetInputType() == EDIT_INPUTTYPE_HARD_QWERTY) key = ChnHardQwertyPinyin(key);
  const BOOL bBox = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bIndex = ChnGet(p, SEAM_bDrawSpellIndex) != 0;
  const BOOL bSpelled = _WmImeCHNGetSpellLen(pIme) > 0;
  auto spellingOn = [&](INT32 answer) {
    ChnSet(p, SEAM_bDrawSelectionBox, 1);
    ChnSet(p, SEAM_bFocusSelectionList, 1);
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_bDrawSpellIndex, 0);
    if (answer == 0) ChnSpellRange0(p);
  };
  if (key == VK_HP_RIGHTEASY) {
    if (!bBox) return TRUE;
    ChnResetSelection(p, TRUE, 0);
    ChnSpellRange0(p);
    ChnClearAllSpelling(pIme);
    return FALSE;
  }
  if (bBpmf && ChnIsDigit(key)) {
    if (bSelect && bIndex) {
      if (key >= '1' && key <= '7') return ChnCommitOnPage(e, pIme, key - '1');
      if (key != '0') return TRUE;
      // '0' enters a space while candidates are chosen by their index.
      if (ChnRemainLength(e) == 0) {
        WsRegisterEditSoundCallBack(e.hWin);
        return FALSE;
      }
      _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
      ChnAfterCommit(p);
      return TRUE;
    }
    // Every digit is a bopomofo key.
    WmImeCHNHandleTxtInputKey(pIme, key);
    ChnSet(p, SEAM_bDrawSelectionBox, 1);
    ChnSet(p, SEAM_bFocusSelectionList, 1);
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_bDrawSpellIndex, 0);
    ChnSet(p, SEAM_nChnSelectionBoxX, -1);
    ChnSpellRange0(p);
    return FALSE;
  }
  if (!bBpmf && key >= 'A' && key <= 'Z') {
    if (bSelect && bIndex) return FALSE;
    spellingOn(WmImeCHNHandleQwertyInputKey(pIme, key));
    return FALSE;
  }
  if (!bBpmf && key == WM_IME_CHN_DELIMITER) {
    if (bSpelled) WmImeCHNHandleQwertyInputKey(pIme, WM_IME_CHN_DELIMITER);
    return TRUE;
  }
  if (!bBpmf && key >= '1' && key <= '9') {
    if (bSelect && bIndex) {
      if (key >= '8') return FALSE;
      return ChnCommitOnPage(e, pIme, key - '1');
    }
    if (key == '1') return TRUE;
    spellingOn(WmImeCHNHandleTxtInputKey(pIme, key));
    return FALSE;
  }
  // Pinyin's hard keyboard has no selection list to move through.
  const auto qwerty = [&] { return !bBpmf && p->GetInputType() == EDIT_INPUTTYPE_HARD_QWERTY; };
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
    case '0':  // pinyin only: bopomofo took every digit above
      if (bSelect) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_bDrawSpellIndex, 0);
        WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR);
      } else if (!bSpelled && !bBox) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_bDrawSpellIndex, 0);
        WmImeCHNHandleLogicalKey(pIme, 1);
      } else {
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        WmImeCHNHandleLogicalKey(pIme, VK_HP_OK);
      }
      return FALSE;
    case VK_HP_LEFT:
      if (qwerty() || ChnGet(p, SEAM_bFocusSelectionList) == 0) return TRUE;
      if (bSelect) {
        const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
        if (x > 0) ChnSet(p, SEAM_nChnSelectionBoxX, x - 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        return FALSE;
      }
      if (WmImeCPGetIsSpellActiveMode(pIme) != 0) {
        WmImeCHNHandleLogicalKey(pIme, VK_HP_LEFT);
        return FALSE;
      }
      return TRUE;
    case VK_HP_RIGHT:
      if (qwerty()) return TRUE;
      break;
    default:
      break;
  }
  // Bopomofo takes no letters (pinyin's were spelt above).
  if (key >= 'A' && key <= 'Z') return TRUE;
  BOOL bHandled = FALSE;
  bResult = ChnPtiCommonKeys(e, pIme, key, FALSE, &bHandled);
  return bHandled ? bResult : TRUE;
}

}  // namespace

// ====================================================================================
// Mode procedures: predictive stroke (simplified and traditional)
// ====================================================================================

namespace {

BOOL ChnPtiStrokeLongPress(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 key = pEvent->key.keyCode;
  if (ChnIsDigit(key)) {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_nDrawSpellIndex, 0);
    return TRUE;
  }
  if (key == VK_HP_CLEAR && _WmImeCHNGetSpellLen(pIme) > 0) {
    ChnLongClear(p, pIme);
    return FALSE;
  }
  if (key == VK_HP_CLEAR || key == '*') ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  return TRUE;
}

BOOL ChnPtiStrokeRelease(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  UINT16 key = pEvent->key.keyCode;
  BOOL bResult = TRUE;
  if (!ChnReleaseStart(e, key, FALSE, &bResult)) return bResult;
  if (p->GetInputType() == EDIT_INPUTTYPE_HARD_QWERTY) key = ChnHardQwertyStroke(key);
  const BOOL bBox = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bIndex = ChnGet(p, SEAM_bDrawSpellIndex) != 0;
  const BOOL bFocus = ChnGet(p, SEAM_bFocusSelectionList) != 0;
  const BOOL bEntered = _WmImeCHNGetSpellLen(pIme) > 0;
  if (key == VK_HP_RIGHTEASY) {
    if (!bBox) return TRUE;
    ChnResetSelection(p, TRUE, 0);
    ChnClearAllSpelling(pIme);
    return FALSE;
  }
  if (key == WM_IME_CHN_DELIMITER) {
    if (bEntered) WmImeCHNHandleQwertyStorkeInputKey(pIme, WM_IME_CHN_DELIMITER);
    return TRUE;
  }
  if (ChnIsDigit(key) && key != '0') {
    if (bSelect && bIndex && key <= '7') {
      return ChnCommitOnPage(e, pIme, key - '1');
    }
    if (key >= '7' || (bSelect && bIndex)) return TRUE;
    WmImeCHNHandleLogicalKey(pIme, key);
    ChnSet(p, SEAM_bDrawSelectionBox, 1);
    ChnSet(p, SEAM_bFocusSelectionList, 1);
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_bDrawSpellIndex, 0);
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
      if (bBox && bFocus) {
        if (_WmImeCHNCandidateCanMoveNext(pIme)) {
          ChnSet(p, SEAM_nChnSelectionBoxX, -1);
          if (!ChnLandscape()) {
            ChnSet(p, SEAM_bDrawSpellIndex, 1);
            ChnSet(p, SEAM_bCHNCharSelectMode, 1);
          }
          WmImeCHNHandleLogicalKey(pIme, VK_HP_DOWN);
        }
        return FALSE;
      }
      break;
    case VK_HP_LEFT:
      if (bFocus && bSelect) {
        const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
        if (x > 0) ChnSet(p, SEAM_nChnSelectionBoxX, x - 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        return FALSE;
      }
      return TRUE;
    default:
      break;
  }
  BOOL bHandled = FALSE;
  bResult = ChnPtiCommonKeys(e, pIme, key, TRUE, &bHandled);
  return bHandled ? bResult : TRUE;
}

}  // namespace

// ====================================================================================
// Selection box: geometry, colours and drawing
// ====================================================================================

namespace {

// Shapes and fonts of the current screen mode (the edit window's when it
// is live), colours of the window-set table.
INT32 ChnShape(HWIN hWin, INT32 id) {
  return getManager->IsWindowValid(hWin) ? CWsShapeConfig::GetGlobalShapeByWindow(id, hWin)
                                         : CWsShapeConfig::GetGlobalShape(id);
}

HFNT ChnFont(HWIN hWin, INT32 id) {
  return (HFNT)(getManager->IsWindowValid(hWin) ? CWsFontConfig::GetGlobalFontByWindow(id, hWin)
                                                : CWsFontConfig::GetGlobalFont(id));
}

// The client rectangle of a window in screen coordinates.
WmRect ChnClientAbs(const VEZU::CWmWindow* p) {
  const WmRect& a = p->GetAbsRect();
  const WmRect& c = p->GetClientRect();
  return WmRect{a.x + c.x, a.y + c.y, c.w, c.h};
}

}  // namespace

int WsGetEditChnCommonSelBoxHeight() {
  return CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
         CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_HEIGHT);
}

BOOL __WsGetEditChnCommonSelectionBoxColor(BOOL bSelectChar, COLOR* pcrSpellBg, COLOR* pcrSpellFg,
                                           COLOR* pcrPage, COLOR* pcrCharBg, COLOR* pcrCharFg,
                                           COLOR* pcrSelRect, COLOR* pcrSelChar, COLOR* pcrIndex) {
  struct Pick {
    COLOR* out;
    INT32 on;
    INT32 off;
  };
  const Pick picks[] = {
      {pcrSpellBg, WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_BG, WS_COLOR_EDIT_CHN_SELBOX_SPELL_BG},
      {pcrSpellFg, WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_FG, WS_COLOR_EDIT_CHN_SELBOX_SPELL_FG},
      {pcrPage, WS_COLOR_EDIT_CHN_SELBOX_CS_PAGE, WS_COLOR_EDIT_CHN_SELBOX_PAGE},
      {pcrCharBg, WS_COLOR_EDIT_CHN_SELBOX_CS_CHAR_BG, WS_COLOR_EDIT_CHN_SELBOX_CHAR_BG},
      {pcrCharFg, WS_COLOR_EDIT_CHN_SELBOX_CS_CHAR_FG, WS_COLOR_EDIT_CHN_SELBOX_CHAR_FG},
      {pcrSelRect, WS_COLOR_EDIT_CHN_SELBOX_CS_SEL_RECT, WS_COLOR_EDIT_CHN_SELBOX_SEL_RECT},
      {pcrSelChar, WS_COLOR_EDIT_CHN_SELBOX_CS_SEL_CHAR, WS_COLOR_EDIT_CHN_SELBOX_SEL_CHAR},
      {pcrIndex, WS_COLOR_EDIT_CHN_SELBOX_CS_INDEX, WS_COLOR_EDIT_CHN_SELBOX_INDEX},
  };
  for (const Pick& pick : picks)
    if (pick.out != nullptr)
      *pick.out = CWsColorConfig::GetWindowColor(bSelectChar ? pick.on : pick.off);
  return TRUE;
}

BOOL WsDrawEditChnCommonSpellBox(HWIN hWinEdit) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bDrawSelectionBox) == 0) return FALSE;
  // The handwriting input types draw with the handwriting procedures.
  const SChnModeEventHandler* h =
      ChnIsHwrType(p->GetInputType()) ? ChnHwrDrawHandlerOf(p) : ChnHandlerOf(p);
  if (h == nullptr || h->m_DrawSpellBoxProc == nullptr) return FALSE;
  return h->m_DrawSpellBoxProc(hWinEdit);
}

BOOL __WsGetEditChnVKeypadSelectionBoxRect(HWIN hWinEdit, WmRect* prcDraw) {
  ChnEdit e;
  if (prcDraw == nullptr || !ChnLookup(hWinEdit, e)) return FALSE;
  if (!e.pEdit->IsLinkedToVirtualKeyPad() ||
      !getManager->IsWindowValid(e.pEdit->GetVirtualKeypadWindow()))
    return FALSE;
  const WmRect& a = e.pWin->GetAbsRect();
  *prcDraw = WmRect{a.x, a.y + a.h, a.w, WsGetEditChnCommonSelBoxHeight()};
  return TRUE;
}

BOOL WsGetEditChnCommonSelectionBoxRect(HWIN hWinEdit, WmRect* prcDraw) {
  ChnEdit e;
  if (prcDraw == nullptr || !ChnLookup(hWinEdit, e)) return FALSE;
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  const INT32 parentType = ChnTypeOf(pParent);
  VEZU::CWmWindow* pMain = getManager->GetWindow(ChnMainOf(hWinEdit));
  if (pMain == nullptr) return FALSE;
  const BOOL bKeypad = e.pEdit->IsLinkedToVirtualKeyPad() &&
                       getManager->IsWindowValid(e.pEdit->GetVirtualKeypadWindow());
  WmRect base = ChnClientAbs(pMain);
  if (parentType == WINDOW_DIALOGEX && e.type == WINDOW_EDITFIELD && bKeypad)
    return __WsGetEditChnVKeypadSelectionBoxRect(hWinEdit, prcDraw);
  if (parentType == WINDOW_POPUP && (pParent->GetWindowStyle() & POPUP_STYLE_IN_SELBOX) != 0) {
    base = ChnClientAbs(pParent);
  } else if (parentType != WINDOW_DIALOG && parentType != WINDOW_DIALOGEX &&
             parentType != WINDOW_SIMPLE) {
    VEZU::CWmWindow* pGrand = pParent != nullptr ? pParent->GetParentWindow() : nullptr;
    if (e.type == WINDOW_EDITAREA && (bKeypad || ChnTypeOf(pGrand) == WINDOW_VIRTUALKEYPAD))
      return __WsGetEditChnVKeypadSelectionBoxRect(hWinEdit, prcDraw);
  }
  const int h = WsGetEditChnCommonSelBoxHeight();
  *prcDraw = WmRect{base.x, base.y + base.h - h, base.w, h};
  return TRUE;
}

HGC __WsDrawEditChnCommonSelectionBox(HWIN hWinEdit, WmRect* prcDraw) {
  ChnEdit e;
  if (prcDraw == nullptr || !ChnLookup(hWinEdit, e)) return -1;
  CWsEdit* p = e.pEdit;
  if (!WsGetEditChnCommonSelectionBoxRect(hWinEdit, prcDraw)) return -1;
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  const BOOL bInPopup = ChnTypeOf(pParent) == WINDOW_POPUP &&
                        (pParent->GetWindowStyle() & POPUP_STYLE_IN_SELBOX) != 0;
  const HWIN hTarget = bInPopup ? pParent->GetHandle() : ChnMainOf(hWinEdit);
  VEZU::CWmWindow* pTarget = getManager->GetWindow(hTarget);
  if (pTarget == nullptr) return -1;
  HGC hGC = (HGC)ChnGet(p, SEAM_hGCSelBox);
  if (ChnGet(p, SEAM_bShowSelBox) == 1 && WmVerifyGC(hGC)) {
    SysDebugPrintf(kChnDebug,
                   "__WsDrawEditChnCommonSelectionBox: GC has already created! But spell box is "
                   "not shown yet.\n");
  } else {
    hGC = WmCreateWindowGC(hTarget);
    if (hGC < 0) {
      SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox:GC creation failed. \n");
      return -1;
    }
  }
  // The box in the target window's own coordinates.
  const WmRect& a = pTarget->GetAbsRect();
  prcDraw->x -= a.x;
  prcDraw->y -= a.y;
  COLOR crSpellBg = 0, crCharBg = 0;
  __WsGetEditChnCommonSelectionBoxColor(ChnGet(p, SEAM_bCHNCharSelectMode) != 0, &crSpellBg,
                                        nullptr, nullptr, &crCharBg, nullptr, nullptr, nullptr,
                                        nullptr);
  const int spellH = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT);
  WmSetClipRect(hGC, prcDraw->x, prcDraw->y, prcDraw->w, prcDraw->h);
  WmDrawFilledRect(hGC, crSpellBg, prcDraw->x, prcDraw->y, prcDraw->w, spellH);
  WmDrawFilledRect(hGC, crCharBg, prcDraw->x, prcDraw->y + spellH, prcDraw->w, prcDraw->h - spellH);
  return hGC;
}

BOOL __WsConvertToneChar(MCHAR* pmszText, int nTextLen) {
  if (pmszText == nullptr || nTextLen < 1) return TRUE;
  const MCHAR last = pmszText[nTextLen - 1];
  if (last < 27 || last > 31) return TRUE;
  const int tone = last - 27;  // 0..4
  pmszText[nTextLen - 1] = 0;
  const int len = nTextLen - 1;
  static const MCHAR kMarks[5][5] = {
      {0x0101, 0x00E1, 0x01CE, 0x00E0, 0x0227},  // a
      {0x0113, 0x00E9, 0x011B, 0x00E8, 0x0117},  // e
      {0x012B, 0x00ED, 0x01D0, 0x00EC, 'i'},     // i
      {0x014D, 0x00F3, 0x01D2, 0x00F2, 0x022F},  // o
      {0x016B, 0x00FA, 0x01D4, 0x00F9, 0xE000},  // u
  };
  auto find = [&](MCHAR c) {
    for (int i = 0; i < len; i++)
      if (pmszText[i] == c) return i;
    return -1;
  };
  int at = find('a');
  int row = 0;
  if (at < 0) {
    at = find('o');
    row = 3;
  }
  if (at < 0) {
    at = find('e');
    row = 1;
  }
  if (at < 0) {
    // The later of i and u takes the mark.
    int iAt = -1, uAt = -1;
    for (int i = 0; i < len; i++) {
      if (pmszText[i] == 'i') iAt = i;
      if (pmszText[i] == 'u') uAt = i;
    }
    if (iAt > uAt) {
      at = iAt;
      row = 2;
    } else if (uAt >= 0) {
      at = uAt;
      row = 4;
    }
  }
  if (at >= 0) pmszText[at] = kMarks[row][tone];
  return TRUE;
}

BOOL __WsIsEditChnCommonBPMFChar(unsigned char bChar) {
  return (bChar >= 149 && bChar <= 164) || (bChar >= 192 && bChar <= 228);
}

unsigned short __WsEditChnCommonBPMFInternalToUnicode(unsigned char bChar) {
  if (bChar == 162 || bChar == 226) return 0x30FC;
  if (bChar >= 149 && bChar <= 164) return (unsigned short)(0x311A + (bChar - 149));
  if (bChar >= 192 && bChar <= 228) return (unsigned short)(0x3105 + (bChar - 192));
  return bChar;
}

BOOL __ParseWsEditChnCommonSpell(HGC hGC, void* pImeState, MCHAR* pszSpell, int nSpellLen,
                                 int nSelectIndex, WmRect rcSelBox, SpellInfo* pSpellInfo,
                                 BOOL bPinyinMode) {
  (void)pImeState;
  if (pszSpell == nullptr || nSpellLen < 1 || pSpellInfo == nullptr) return FALSE;
  SpellInfo& info = *pSpellInfo;
  // The spellings as nodes, in buffer order.
  static tagSpellNodeInfo nodes[64];
  static int widths[64];
  int total = 0;
  const HWIN hCfg = -1;
  const HFNT hOldFont = WmGetFont(hGC);
  WmSetFont(hGC, ChnFont(hCfg, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
  for (int i = 0; i <= nSpellLen && total < 64;) {
    tagSpellNodeInfo& n = nodes[total];
    memset(&n, 0, sizeof(n));
    n.nTone = -1;
    int k = 0;
    BOOL bLetter = FALSE;
    BOOL bDigitsOnly = TRUE;
    for (; i < nSpellLen && pszSpell[i] != 0 && pszSpell[i] != info.chDelimiterBar; i++) {
      const MCHAR c = pszSpell[i];
      if (k >= SELBOX_SPELL_CODE_MAX - 2) continue;
      if (c == info.chDelimiter) {
        n.bDelimter = TRUE;
        n.mszSpellCode[k++] = ' ';
        bDigitsOnly = FALSE;
      } else if (c >= '0' && c <= '9' && !bLetter &&
                 !(c >= info.chToneStart && c <= info.chToneEnd && k > 0)) {
        n.mszSpellCode[k++] = c;
      } else if (c >= info.chToneStart && c <= info.chToneEnd && bLetter) {
        n.nTone = c;
        // Bopomofo tone marks of tones 1 to 5.
        static const MCHAR kBpmfTone[5] = {0x02C9, 0x02CA, 0x02C7, 0x02CB, 0x02D9};
        const int tone = c - info.chToneStart;
        if (bPinyinMode)
          n.mszSpellCode[k++] = c;
        else
          n.mszSpellCode[k++] = tone >= 0 && tone < 5 ? kBpmfTone[tone] : c;
      } else if (bPinyinMode) {
        n.mszSpellCode[k++] = c;
        bLetter = TRUE;
        bDigitsOnly = FALSE;
      } else if (c < 256 && __WsIsEditChnCommonBPMFChar((unsigned char)c)) {
        n.mszSpellCode[k++] = __WsEditChnCommonBPMFInternalToUnicode((unsigned char)c);
        bLetter = TRUE;
        bDigitsOnly = FALSE;
      }
    }
    i++;  // past the bar
    if (k == 0) continue;
    n.mszSpellCode[k] = 0;
    if (bDigitsOnly) {
      // Digits only: the fixed word for a spelling still being typed.
      n.mszSpellCode[0] = bPinyinMode ? 0x7B80 : 0x8A5E;
      n.mszSpellCode[1] = bPinyinMode ? 0x62FC : 0x7D44;
      n.mszSpellCode[2] = 0;
      k = 2;
    } else if (bPinyinMode && n.nTone >= 0) {
      // Each syllable (split at spaces) takes its tone mark.
      int start = 0;
      MCHAR out[SELBOX_SPELL_CODE_MAX];
      int o = 0;
      for (int j = 0; j <= k; j++) {
        if (j == k || n.mszSpellCode[j] == ' ') {
          MCHAR syl[SELBOX_SPELL_CODE_MAX];
          const int sl = j - start;
          memcpy(syl, &n.mszSpellCode[start], (size_t)sl * sizeof(MCHAR));
          syl[sl] = 0;
          __WsConvertToneChar(syl, sl);
          for (int q = 0; syl[q] != 0; q++) out[o++] = syl[q];
          if (j < k) out[o++] = ' ';
          start = j + 1;
        }
      }
      out[o] = 0;
      memcpy(n.mszSpellCode, out, (size_t)(o + 1) * sizeof(MCHAR));
      k = o;
    }
    for (int j = 0; j < k; j++)
      if (n.mszSpellCode[j] == ' ') n.mszSpellCode[j] = SELBOX_SPELL_CHAR_DELIMITER;
    INT32 w = 0, h = 0;
    WmGetGCTextExtentN(hGC, n.mszSpellCode, k, &w, &h);
    if (!bPinyinMode && n.nTone >= 0)
      w += ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_TONE_WIDTH);
    widths[total] = w;
    total++;
  }
  WmSetFont(hGC, hOldFont);
  const int avail = rcSelBox.w - ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X) -
                    ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_RIGHT_MARGIN) -
                    ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_PAGE_COUNT_LEFT_MARGIN) -
                    ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_RIGHT_MARGIN);
  const int gap = ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP);
  // The range moves with the selected spelling.
  int from = info.nIndexStart;
  int step = 1;
  if (nSelectIndex < info.nIndexStart) {
    from = info.nIndexStart - 1;
    step = -1;
  } else if (nSelectIndex > info.nIndexEnd) {
    from = info.nIndexEnd == 0 ? 0 : info.nIndexEnd + 1;
  }
  if (from < 0) from = 0;
  if (from >= total) from = total > 0 ? total - 1 : 0;
  int used = 0;
  int count = 0;
  int first = from, last = from;
  for (int i = from; i >= 0 && i < total && count < SELBOX_SPELL_COUNT_MAX; i += step) {
    if (count > 0 && used + widths[i] > avail) break;
    used += widths[i] + gap;
    if (step > 0)
      last = i;
    else
      first = i;
    count++;
  }
  if (step < 0) last = from;
  info.nCount = count;
  info.nIndexStart = count > 0 ? first : 0;
  info.nIndexEnd = count > 0 ? last : 0;
  for (int i = 0; i < count; i++) info.SpellNode[i] = nodes[first + i];
  return TRUE;
}

namespace {

// Loads image `id` of the Chinese bitmap file; null when it is missing.
WmBitmap* ChnBitmap(INT32 id) { return _RsrcLoadWindowBitmap("WsRsrcCHN.rbm", id); }

}  // namespace

BOOL __WsDrawEditChnCommonSpellBoxLRArrow(HGC hGC, HWIN hWinEdit, WmRect* pRect) {
  ChnEdit e;
  if (pRect == nullptr || !ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bFocusSelectionList) == 0) return TRUE;
  void* pIme = p->GetImeState();
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bPinyin = p->GetInputMode() == EDIT_INPUTMODE_CHINESE_Pinyin;
  INT32 left = 0, right = 0;
  if (bSelect) {
    if (_WmImeCHNCandidateCanMovePrev(pIme)) left = 24;
    if (_WmImeCHNCandidateCanMoveNext(pIme)) right = 28;
  } else if (WmImeCPGetIsSpellActiveMode(pIme) != 0) {
    left = 22;
    right = 26;
  }
  if (bPinyin) {
    if (left == 0) left = 22;
    if (right == 0) right = 26;
  }
  const INT32 yOff = bPinyin && !bSelect
                         ? ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LR_START_Y)
                         : ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_CS_LR_START_Y);
  const INT32 y = pRect->y + (bPinyin && !bSelect ? yOff : yOff);
  for (int side = 0; side < 2; side++) {
    const INT32 id = side == 0 ? left : right;
    if (id == 0) continue;
    WmBitmap* pBmp = ChnBitmap(id);
    if (pBmp == nullptr) return FALSE;  // a missing picture ends the arrows
    const INT32 x =
        side == 0 ? pRect->x + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LEFT_MARGIN)
                  : pRect->x + pRect->w - pBmp->rectW -
                        ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_RIGHT_MARGIN);
    WmDrawBitmap(hGC, x, y, pBmp);
    RsrcFreeBitmap(pBmp);
  }
  return TRUE;
}

BOOL __WsEditCommonDrawCHNIndexListPage(HGC hGC, HWIN hWinEdit, int nCurrentPage, int nPages,
                                        WmRect* pRect) {
  ChnEdit e;
  if (!ChnLandscape() || pRect == nullptr || !ChnLookup(hWinEdit, e)) return TRUE;
  const BOOL bFocus = ChnGet(e.pEdit, SEAM_bFocusSelectionList) != 0;
  auto centred = [&](INT32 id, INT32 y, BOOL bFromBottom) {
    WmBitmap* pBmp = ChnBitmap(id);
    if (pBmp == nullptr) return FALSE;
    const INT32 x = pRect->x + (pRect->w - pBmp->rectW) / 2;
    WmDrawBitmap(hGC, x, bFromBottom ? y - pBmp->rectH : y, pBmp);
    RsrcFreeBitmap(pBmp);
    return TRUE;
  };
  const INT32 top = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_TOP_MARGIN);
  if (!bFocus) return centred(19, pRect->y + top, FALSE);
  if (nPages < 1) return TRUE;
  const INT32 upY =
      pRect->y + top +
      (nCurrentPage > 0 ? ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) : 0);
  if (!centred(nCurrentPage > 0 ? 17 : 16, upY, FALSE)) return FALSE;
  return centred(
      18,
      pRect->y + pRect->h - ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_BOTTOM_MARGIN),
      TRUE);
}

namespace {

// The context kept for a caller that shows the box later, or shown and
// deleted now.
void ChnNptiPage(HWIN hWinEdit, void* pIme);

// The predictive methods' spelling row laid out in box from the engine's
// spellings, starting at the edit's remembered range, which then takes the
// layout's range; null when nothing is spelled or the layout fails. The
// layout is kept until the next call.
const SpellInfo* ChnPtiSpellLayout(HGC hGC, CWsEdit* p, void* pIme, const WmRect& box,
                                   BOOL bPinyinText = TRUE) {
  char bytes[SELBOX_SPELL_CODE_MAX * 2];
  const int spellLen = WmImeCPGetSpellBuffer(pIme, bytes, (INT32)sizeof(bytes));
  if (spellLen <= 0) return nullptr;
  static MCHAR spell[SELBOX_SPELL_CODE_MAX * 2];
  for (int i = 0; i <= spellLen; i++) spell[i] = (unsigned char)bytes[i];
  static SpellInfo info;
  memset(&info, 0, sizeof(info));
  info.chDelimiter = ' ';
  info.chDelimiterBar = '|';
  info.chToneStart = bPinyinText ? 27 : '1';
  info.chToneEnd = bPinyinText ? 31 : '5';
  info.nIndexStart = ChnGet(p, SEAM_nSpellIndexStart);
  info.nIndexEnd = ChnGet(p, SEAM_nSpellIndexEnd);
  if (!__ParseWsEditChnCommonSpell(hGC, pIme, spell, spellLen, _WmImeCHNGetActiveSpell(pIme), box,
                                   &info, bPinyinText))
    return nullptr;
  ChnSet(p, SEAM_nSpellIndexStart, info.nIndexStart);
  ChnSet(p, SEAM_nSpellIndexEnd, info.nIndexEnd);
  return &info;
}

// The page marks of a selection box: the page list, and the left/right
// arrows (with bArrowsOnFocus only while the edit has the focus).
void ChnDrawPageMarks(HGC hGC, HWIN hWinEdit, void* pIme, WmRect* pBox, BOOL bArrowsOnFocus) {
  __WsEditCommonDrawCHNIndexListPage(hGC, hWinEdit, _WmImeCHNGetCurPage(pIme),
                                     _WmImeCHNCandidateCanMoveNext(pIme) ? 2 : 1, pBox);
  if (!bArrowsOnFocus || getManager->GetFocusWindow(SCREEN_0) == hWinEdit)
    __WsDrawEditChnCommonSpellBoxLRArrow(hGC, hWinEdit, pBox);
}

// The glyphs of the stroke keys '1'..'6' (index 0 unused).
constexpr MCHAR kChnStrokeGlyph[7] = {0, 0x4E00, 0x4E28, 0x4E3F, 0x4E36, 0x4E5B, 0xFE56};

// Draws the glyph of stroke key s (a one-character text) at (x, y), the
// sixth 2 lower; its width.
INT32 ChnDrawStroke(HGC hGC, INT32 x, INT32 y, int s, const MCHAR* glyph) {
  INT32 w = 0, th = 0;
  WmGetGCTextExtentN(hGC, glyph, 1, &w, &th);
  WmDrawText(hGC, x, s == '6' ? y + 2 : y, glyph);
  return w;
}

// Looks the edit of hWinEdit up into e and opens its selection box for
// drawing, the box into *pBox: the box's GC, or -1 when the edit or the GC
// is missing. bNptiPage first brings the non-predictive methods' candidate
// page up to date.
HGC ChnOpenBox(HWIN hWinEdit, ChnEdit& e, WmRect* pBox, BOOL bNptiPage) {
  if (!ChnLookup(hWinEdit, e)) return -1;
  if (bNptiPage) ChnNptiPage(hWinEdit, e.pEdit->GetImeState());
  return __WsDrawEditChnCommonSelectionBox(hWinEdit, pBox);
}

// The selection box's colours in p's mode (choosing a candidate or not).
struct ChnBoxColors {
  COLOR crSpellBg = 0;
  COLOR crSpellFg = 0;
  COLOR crPage = 0;
  COLOR crCharBg = 0;
  COLOR crCharFg = 0;
  COLOR crSelRect = 0;
  COLOR crSelChar = 0;
  COLOR crIndex = 0;
};

ChnBoxColors ChnBoxColorsOf(CWsEdit* p) {
  ChnBoxColors c;
  __WsGetEditChnCommonSelectionBoxColor(ChnGet(p, SEAM_bCHNCharSelectMode) != 0, &c.crSpellBg,
                                        &c.crSpellFg, &c.crPage, &c.crCharBg, &c.crCharFg,
                                        &c.crSelRect, &c.crSelChar, &c.crIndex);
  return c;
}

void ChnFinishGC(CWsEdit* p, HGC hGC) {
  if (ChnGet(p, SEAM_bShowSelBox) == 1) {
    ChnSet(p, SEAM_hGCSelBox, (int)hGC);
    return;
  }
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  if (ChnGet(p, SEAM_hGCSelBox) == (int)hGC) ChnSet(p, SEAM_hGCSelBox, -1);
}

// The layout and state of a box's candidate row: choosing or not, index
// digits shown or not, the highlighted candidate, the right margin, the
// text and digit rows' y, the first candidate's x and the text font.
struct ChnCandRow {
  BOOL bSelect;
  BOOL bIndex;
  int highlight;
  INT32 right;
  INT32 y;
  INT32 indexY;
  INT32 x;
  HFNT hChar;
};

ChnCandRow ChnCandRowOf(const ChnEdit& e, const WmRect& box) {
  CWsEdit* p = e.pEdit;
  const HWIN h = e.hWin;
  return ChnCandRow{
      ChnGet(p, SEAM_bCHNCharSelectMode) != 0,
      ChnGet(p, SEAM_bDrawSpellIndex) != 0,
      ChnGet(p, SEAM_nChnSelectionBoxX),
      box.x + box.w - ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_RIGHT_MARGIN),
      box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y) +
          ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT),
      box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_INDEX_START_Y),
      box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X),
      ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_CHAR)};
}

// The index digit of candidate i (shown as i + 1) below the candidate at x.
void ChnDrawIndexDigit(HGC hGC, HWIN h, int i, INT32 x, INT32 indexY, COLOR crIndex) {
  const MCHAR digit[2] = {(MCHAR)('1' + i), 0};
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_INDEX));
  WmSetFgColor(hGC, crIndex);
  WmDrawText(hGC, x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_INDEX_START_X), indexY, digit);
}

// The candidate row of the predictive methods: phrases from the box's
// left, the highlight filled behind its text, index digits below.
void ChnDrawCandidates(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, COLOR crSelRect,
                       COLOR crSelChar, COLOR crText, COLOR crIndex, BOOL bSingleCut,
                       BOOL bOutline = FALSE) {
  CWsEdit* p = e.pEdit;
  const HWIN h = e.hWin;
  const int per = _WmImeCHNGetnPerPage(pIme);
  auto [bSelect, bIndex, highlight, right, y, indexY, x, hChar] = ChnCandRowOf(e, box);
  for (int i = 0; i < per; i++) {
    MCHAR phrase[kChnPhraseMax];
    int len = _WmImeCHNGetPhraseofPage(pIme, i, phrase, kChnPhraseMax);
    if (len <= 0) continue;
    WmSetFont(hGC, hChar);
    INT32 w = 0, th = 0;
    WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
    const BOOL bHigh = bSelect && i == highlight;
    if (x + w > right) {
      if (!(bSingleCut && per == 1)) break;
      // A single candidate too wide: its longest fitting prefix, less one
      // character, and the ellipsis mark.
      while (len > 1) {
        WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
        if (x + w <= right) break;
        len--;
      }
      len = len > 1 ? len - 1 : len;
      phrase[len++] = 0x20AD;
      phrase[len] = 0;
      WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
      WmSetFgColor(hGC, crText);
      WmDrawText(hGC, x, y, phrase);
      if (bHigh) {
        WmSetFgColor(hGC, crSelRect);
        WmDrawRect(hGC, x - 1, y - 1, w + 2, th + 2);
      }
    } else if (bOutline) {
      // The highlight outlined around text in the row's own colour.
      WmSetFgColor(hGC, crText);
      WmDrawText(hGC, x, y, phrase);
      if (bHigh) {
        WmSetFgColor(hGC, crSelRect);
        WmDrawRect(hGC, x - 1, y - 1, w + 2, th + 2);
      }
    } else {
      if (bHigh) {
        if (p->GetInputType() == EDIT_INPUTTYPE_HWR ||
            p->GetInputType() == EDIT_INPUTTYPE_HWR_CONTINUOUS ||
            p->GetInputType() == EDIT_INPUTTYPE_HWR_FULLSCREEN)
          p->SetHwrDisPredict(TRUE);
        WmDrawFilledRect(hGC, crSelRect, x - 1, y - 1, w + 2, th + 2);
        WmSetFgColor(hGC, crSelChar);
      } else {
        WmSetFgColor(hGC, crText);
      }
      WmDrawText(hGC, x, y, phrase);
    }
    if (bIndex) ChnDrawIndexDigit(hGC, h, i, x, indexY, crIndex);
    x += w + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  }
}

// The predictive phonetic methods' box: the spelling row (pinyin's
// active spelling on a filled cell, bopomofo's underlined in the spelling
// colour), the page marks and the candidates.
BOOL ChnPtiPhoneticSpellBox(HWIN hWinEdit, BOOL bBpmf) {
  ChnEdit e;
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnOpenBox(hWinEdit, e, &box, FALSE);
  if (hGC < 0) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const auto [crSpellBg, crSpellFg, crPage, crCharBg, crCharFg, crSelRect, crSelChar, crIndex] =
      ChnBoxColorsOf(p);
  const int active = _WmImeCHNGetActiveSpell(pIme);
  if (const SpellInfo* pInfo = ChnPtiSpellLayout(hGC, p, pIme, box, !bBpmf)) {
    const SpellInfo& info = *pInfo;
    INT32 x = box.x + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
    const INT32 y = box.y + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
    const COLOR crLine =
        bBpmf ? CWsColorConfig::GetWindowColor(ChnGet(p, SEAM_bCHNCharSelectMode) != 0
                                                   ? WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_SEL_LINE
                                                   : WS_COLOR_EDIT_CHN_SELBOX_SPELL_SEL_LINE)
              : 0;
    WmSetFont(hGC, ChnFont(hWinEdit, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
    const MCHAR dot[2] = {SELBOX_SPELL_CHAR_DELIMITER, 0};
    INT32 dotW = 0, dotH = 0;
    WmGetGCTextExtentN(hGC, dot, 1, &dotW, &dotH);
    for (int i = 0; i < info.nCount; i++) {
      const tagSpellNodeInfo& n = info.SpellNode[i];
      INT32 th = 0;
      const INT32 w = ChnNodeExtent(hGC, n, &th);
      const BOOL bActive = i + info.nIndexStart == active;
      if (!bBpmf && bActive) WmDrawFilledRect(hGC, crSelRect, x - 1, y - 1, w + 2, th + 2);
      WmSetFgColor(hGC, bBpmf ? crSpellFg : crSelChar);
      WmDrawText(hGC, x, y, n.mszSpellCode);
      if (bBpmf && bActive) {
        WmSetFgColor(hGC, crLine);
        WmDrawLine(hGC, x, y + th - 2, x + w, y + th - 2);
      }
      x += w + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP) +
           (n.bDelimter ? dotW : 0);
    }
  }
  ChnDrawPageMarks(hGC, hWinEdit, pIme, &box, FALSE);
  ChnDrawCandidates(hGC, e, pIme, box, crSelRect, crSelChar, bBpmf ? crCharFg : crSelChar, crIndex,
                    FALSE, bBpmf);
  ChnFinishGC(p, hGC);
  return TRUE;
}

BOOL ChnPtiStrokeBox(HWIN hWinEdit) {
  ChnEdit e;
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnOpenBox(hWinEdit, e, &box, FALSE);
  if (hGC < 0) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const auto [crSpellBg, crSpellFg, crPage, crCharBg, crCharFg, crSelRect, crSelChar, crIndex] =
      ChnBoxColorsOf(p);
  const int count = _WmImeCHNGetSpellLen(pIme);
  if (count > 0) {
    const int strokeMax = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_STROKE_MAX);
    const int gap = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_STROKE_GAP);
    INT32 x = box.x + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
    int first = 0;
    if (count > strokeMax) {
      // The leading strokes give way to the "more" picture (NV string 211
      // names it; without it no strokes are drawn).
      WmBitmap* pMore = ChnBitmap(22);
      if (pMore == nullptr) {
        SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommon_PTI_SS_SpellBox: Bitmap Load fails \n");
        first = -1;
      } else {
        x = box.x + gap + 10 + pMore->rectW;
        RsrcFreeBitmap(pMore);
        first = count - 6;
      }
    }
    const INT32 y = box.y + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
    WmSetFont(hGC, ChnFont(hWinEdit, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
    WmSetFgColor(hGC, crSelChar);
    const int delimiter = WmImeGetCPSyllableDelimiter(pIme);
    for (int i = first; first >= 0 && i < count; i++) {
      const int s = _WmImeCHNnGetSpellBuf(pIme, i);
      MCHAR glyph[2] = {0, 0};
      if (s == delimiter)
        glyph[0] = SELBOX_SPELL_CHAR_DELIMITER;
      else if (s >= '1' && s <= '6')
        glyph[0] = kChnStrokeGlyph[s - '0'];
      else
        continue;
      x += ChnDrawStroke(hGC, x, y, s, glyph) + gap;
    }
  }
  ChnDrawPageMarks(hGC, hWinEdit, pIme, &box, TRUE);
  if (_WmImeCHNGetnPerPage(pIme) == 1) {
    // A page of one: filled in the character colour when highlighted.
    ChnDrawCandidates(hGC, e, pIme, box, crSelChar, crSpellFg, crSelChar, crIndex, TRUE);
  } else {
    ChnDrawCandidates(hGC, e, pIme, box, crSelRect, crSelChar, crSelChar, crIndex, TRUE);
  }
  ChnFinishGC(p, hGC);
  return TRUE;
}

}  // namespace

// ====================================================================================
// IME space, label window and the container's key hook
// ====================================================================================

namespace {

WmEventMapEntry __gEditChnLabelEventMap[] = {
    {EV_DRAW, EV_DRAW, _WsEditChnLabelDrawProc},
    {EV_DESTROY, EV_DESTROY, _WsEditChnLabelDestroyProc},
    {EV_TOUCH_PRESSED, EV_TOUCH_PRESSED, _WsEditChnLabelTouchPressedProc},
    {EV_TOUCH_RELEASED, EV_TOUCH_RELEASED, _WsEditChnLabelTouchReleasedProc},
    {0xFFFF, 0xFFFF, nullptr},
};

constexpr int kChnLabelStyle = 0x8000;

// Hooking a container: its touch handlers (touches on the box reach the
// label) and its key handler.
void ChnHook(HWIN hWin) {
  hWinHooked = hWin;
  WmHookWindowTouchPressedHandler(hWin, _WsHookEditChnCommonTouchPressedProc);
  WmHookWindowTouchReleasedHandler(hWin, _WsHookEditChnCommonTouchReleasedProc);
  WmHookWindowKeyPressedHandler(hWin, _WsHookEditChnCommonKeyPressedProc);
}

void ChnUnhook(HWIN hWin) {
  if (getManager->IsWindowValid(hWin)) {
    WmRemoveWindowTouchPressedHandler(hWin, _WsHookEditChnCommonTouchPressedProc);
    WmRemoveWindowTouchReleasedHandler(hWin, _WsHookEditChnCommonTouchReleasedProc);
    WmRemoveWindowKeyPressedHandler(hWin, _WsHookEditChnCommonKeyPressedProc);
  }
  hWinHooked = -1;
}

// The box rectangle of the IME space (screen coordinates): across the
// bottom of the main window's client area.
WmRect ChnSpaceBox(HWIN hWinEdit) {
  VEZU::CWmWindow* pMain = getManager->GetWindow(ChnMainOf(hWinEdit));
  const int h = WsGetEditChnCommonSelBoxHeight();
  if (pMain == nullptr) return WmRect{0, 0, 0, h};
  const WmRect c = ChnClientAbs(pMain);
  return WmRect{c.x, c.y + c.h - h, c.w, h};
}

// The label over the box, in the edit window's coordinates.
void ChnMoveLabel(const ChnEdit& e, HWIN hLabel) {
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  if (pLabel == nullptr) return;
  const WmRect box = ChnSpaceBox(e.hWin);
  const WmRect& a = e.pWin->GetAbsRect();
  const WmRect& c = e.pWin->GetClientRect();
  WmRect r{box.x - a.x - c.x, box.y - a.y - c.y, box.w, box.h};
  getManager->SetWindowRect(hLabel, &r);
}

// An edit field in a label whose parent is a simple window.
BOOL ChnIsLabelInSimple(const ChnEdit& e) {
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  if (e.type != WINDOW_EDITFIELD || ChnTypeOf(pParent) != WINDOW_LABEL) return FALSE;
  return ChnTypeOf(pParent->GetParentWindow()) == WINDOW_SIMPLE;
}

BOOL ChnSetEditHeight(const ChnEdit& e, int h) {
  WmRect r = e.pWin->GetWindowRect();
  r.h = h;
  return getManager->SetWindowRect(e.hWin, &r);
}

// A dialog-ex container: the record of its scroll and of the edit's
// height; for Chinese input with the focus, room is made when the dialog is
// lower than the edit and the box: a tall edit area gives up the box's
// height, else the dialog scrolls by what is missing and its last item
// (not the edit) collapses.
void ChnOpenInDialogEx(const ChnEdit& e, CWsDialogEx* d, BOOL bFocused, int H) {
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bScrollChanged) != 0 || ChnGet(p, SEAM_bHeightChanged) != 0) return;
  VEZU::CWmWindow* pFirst = getManager->GetWindow(d->GetFirstItem());
  const int firstY = pFirst != nullptr ? pFirst->GetWindowRect().y : 0;
  ChnSet(p, SEAM_nScrollHeightOld, firstY);
  ChnSet(p, SEAM_nScrollHeightNew, firstY);
  const WmRect er = e.pWin->GetWindowRect();
  ChnSet(p, SEAM_nOldHeight, er.h);
  ChnSet(p, SEAM_nNewHeight, er.h);
  int posMin = 0, posMax = 0, pos = 0;
  if (getManager->IsWindowValid(d->GetHWinScroll())) {
    WsGetScrollRange(d->GetHWinScroll(), &posMin, &posMax);
    pos = WsGetScrollPos(d->GetHWinScroll());
  }
  ChnSet(p, SEAM_nBackupScrollMax, posMax);
  ChnSet(p, SEAM_nBackupScrollPos, pos);
  const BOOL bChinese = ChnIsChineseMode(p->GetInputMode()) || ChnIsHwrType(p->GetInputType());
  const int dialogH = d->GetWindowRect().h;
  if (!bChinese || !bFocused || dialogH >= er.y + er.h + H) return;
  int editH = er.h;
  if (e.type == WINDOW_EDITAREA && er.h + H > dialogH) {
    editH = er.h - H;
    ChnSetEditHeight(e, editH);
    ChnSet(p, SEAM_bHeightChanged, 1);
    ChnSet(p, SEAM_nNewHeight, editH);
    if (dialogH >= er.y + editH + H) return;
  }
  ChnSet(p, SEAM_bScrollChanged, 1);
  d->SetScrollHeight(er.y + editH + H - dialogH);
  VEZU::CWmWindow* pLast = getManager->GetWindow(d->GetLastItem());
  if (pLast != nullptr && pLast->GetHandle() != e.hWin && nTempHeight == 0) {
    WmRect lr = pLast->GetWindowRect();
    nTempHeight = lr.h;
    lr.h = 0;
    getManager->SetWindowRect(pLast->GetHandle(), &lr);
  }
  pFirst = getManager->GetWindow(d->GetFirstItem());
  ChnSet(p, SEAM_nScrollHeightNew, pFirst != nullptr ? pFirst->GetWindowRect().y : 0);
}

// Undoes ChnOpenInDialogEx: the dialog scrolls back, the edit and the last
// item get their heights back.
void ChnCloseInDialogEx(const ChnEdit& e, CWsDialogEx* d) {
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bScrollChanged) != 0) {
    ChnSet(p, SEAM_bScrollChanged, 0);
    VEZU::CWmWindow* pFirst = getManager->GetWindow(d->GetFirstItem());
    if (pFirst != nullptr && pFirst->GetWindowRect().y < ChnGet(p, SEAM_nScrollHeightOld))
      d->SetScrollHeight(ChnGet(p, SEAM_nScrollHeightNew) - ChnGet(p, SEAM_nScrollHeightOld));
  }
  if (ChnGet(p, SEAM_bHeightChanged) != 0) {
    ChnSet(p, SEAM_bHeightChanged, 0);
    if (e.pWin->GetWindowRect().h < ChnGet(p, SEAM_nOldHeight))
      ChnSetEditHeight(e, ChnGet(p, SEAM_nOldHeight));
  }
  VEZU::CWmWindow* pLast = getManager->GetWindow(d->GetLastItem());
  if (pLast != nullptr && pLast->GetHandle() != e.hWin && nTempHeight != 0 &&
      pLast->GetWindowRect().h < nTempHeight) {
    WmRect lr = pLast->GetWindowRect();
    lr.h = nTempHeight;
    getManager->SetWindowRect(pLast->GetHandle(), &lr);
  }
  nTempHeight = 0;
}

}  // namespace

BOOL WsSetEditChnCommonIMESpace(HWIN hWinEdit, BOOL bFocused, BOOL bDraw) {
  (void)bDraw;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bDrawSelectionBox) == 0 || ChnGet(p, SEAM_bProcessIMESpace) != 0) return FALSE;
  ChnSet(p, SEAM_bProcessIMESpace, 1);
  const int H = WsGetEditChnCommonSelBoxHeight();
  HWIN hLabel = (HWIN)ChnGet(p, SEAM_hWinChnLabel);
  if (!getManager->IsWindowValid(hLabel)) {
    const WmRect box = ChnSpaceBox(hWinEdit);
    const WmRect& a = e.pWin->GetAbsRect();
    const WmRect& c = e.pWin->GetClientRect();
    SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox : WsCreateLabel() is called\n");
    hLabel = WsCreateLabel(hWinEdit, kChnLabelStyle, box.x - a.x - c.x, box.y - a.y - c.y, box.w,
                           box.h, __gEditChnLabelEventMap);
    if (hLabel < 0 || !getManager->IsWindowValid(hLabel)) {
      SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox : WsCreateLabel() failed\n");
      ChnSet(p, SEAM_bProcessIMESpace, 0);
      return FALSE;
    }
    VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
    pLabel->SetDoClipping(FALSE);
    pLabel->SetTouchEnable(TRUE);
    ChnSet(p, SEAM_hWinChnLabel, hLabel);
  }
  // The container. An edit field in a label inside a simple window moves
  // up by the box's height and the simple window gives it up; the label
  // gets the key hook. An edit area linked to its on-screen keypad, or one
  // in a simple window, is not key-hooked (the simple window's touch hooks
  // belong to the touch part of the front end); any other container gets
  // the key hook, so that keys of a spelling reach the edit, and an edit
  // window taller than the box gives up the box's height. Dialogs, popups,
  // Flash windows and the application-specific containers are not treated
  // apart here.
  //
  // A second opening while the space is made keeps the first record:
  // recording the changed sizes again would shrink the windows once more
  // and lose their sizes for the closing.
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  VEZU::CWmWindow* pGrand = pParent != nullptr ? pParent->GetParentWindow() : nullptr;
  const BOOL bKeypad = e.type == WINDOW_EDITAREA && p->IsLinkedToVirtualKeyPad() &&
                       getManager->IsWindowValid(p->GetVirtualKeypadWindow());
  const BOOL bSimpleArea = e.type == WINDOW_EDITAREA && ChnTypeOf(pParent) == WINDOW_SIMPLE;
  if (hWinHooked != -1) ChnUnhook(hWinHooked);
  if (pParent != nullptr && !bKeypad && !bSimpleArea) ChnHook(pParent->GetHandle());
  CWsDialogEx* pDialog =
      ChnTypeOf(pParent) == WINDOW_DIALOGEX ? dynamic_cast<CWsDialogEx*>(pParent) : nullptr;
  if (pDialog != nullptr) {
    ChnOpenInDialogEx(e, pDialog, bFocused, H);
  } else if (ChnIsLabelInSimple(e)) {
    if (ChnGet(p, SEAM_bHeightChanged) == 0) {
      WmRect er = e.pWin->GetWindowRect();
      er.y -= H;
      getManager->SetWindowRect(e.hWin, &er);
      WmRect sr = pGrand->GetWindowRect();
      ChnSet(p, SEAM_nOldHeight, sr.h);
      sr.h -= H;
      getManager->SetWindowRect(pGrand->GetHandle(), &sr);
      ChnSet(p, SEAM_bHeightChanged, 1);
      ChnSet(p, SEAM_nNewHeight, sr.h);
    }
  } else if (ChnGet(p, SEAM_bHeightChanged) == 0) {
    const int editH = e.pWin->GetWindowRect().h;
    ChnSet(p, SEAM_nOldHeight, editH);
    ChnSet(p, SEAM_nNewHeight, editH);
    if (editH > H) {
      ChnSetEditHeight(e, editH - H);
      ChnSet(p, SEAM_bHeightChanged, 1);
      ChnSet(p, SEAM_nNewHeight, editH - H);
    }
  }
  ChnMoveLabel(e, hLabel);
  if (_WsEnabledEditChnCommonDrawing(hWinEdit, FALSE)) ChnDrawAndShow(hWinEdit, TRUE);
  ChnSet(p, SEAM_bProcessIMESpace, 0);
  return TRUE;
}

BOOL WsDeleteEditChnCommonIMESpace(HWIN hWinEdit, BOOL bShow) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  const WsEditInputMode mode = p->GetInputMode();
  if (mode == EDIT_INPUTMODE_SYMBOL && !ChnIsHwrType(p->GetInputType())) return FALSE;
  if (ChnGet(p, SEAM_bProcessIMESpace) != 0 || ChnGet(p, SEAM_bInputSymbolInPY) != 0) return FALSE;
  ChnSet(p, SEAM_bProcessIMESpace, 1);
  void* pIme = p->GetImeState();
  if (ChnGet(p, SEAM_bDrawSelectionBox) != 0) {
    if (mode == EDIT_INPUTMODE_CHINESE_S_Stroke || mode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
      ChnResetSelection(p, TRUE, 0);
    } else {
      ChnResetSelection(p, TRUE, 0);
      ChnSpellRange0(p);
      if (mode != EDIT_INPUTMODE_CHINESE_Pinyin) p->SetHwrDisPredict(FALSE);
    }
    if (pIme != nullptr) ChnClearAllSpelling(pIme);
  }
  const HWIN hLabel = (HWIN)ChnGet(p, SEAM_hWinChnLabel);
  ChnSet(p, SEAM_hWinChnLabel, -1);
  if (getManager->IsWindowValid(hLabel))
    getManager->_DestroyWindow(hLabel, FALSE, FALSE, __FILE__, __LINE__);
  if (hWinHooked != -1) ChnUnhook(hWinHooked);
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  CWsDialogEx* pDialog =
      ChnTypeOf(pParent) == WINDOW_DIALOGEX ? dynamic_cast<CWsDialogEx*>(pParent) : nullptr;
  if (pDialog != nullptr) {
    ChnCloseInDialogEx(e, pDialog);
  } else if (ChnGet(p, SEAM_bHeightChanged) != 0) {
    ChnSet(p, SEAM_bHeightChanged, 0);
    if (ChnIsLabelInSimple(e)) {
      // The edit back down, the simple window its height back.
      const int H = WsGetEditChnCommonSelBoxHeight();
      WmRect er = e.pWin->GetWindowRect();
      er.y += H;
      getManager->SetWindowRect(e.hWin, &er);
      VEZU::CWmWindow* pSimple = ChnParentOf(e)->GetParentWindow();
      WmRect sr = pSimple->GetWindowRect();
      sr.h = ChnGet(p, SEAM_nOldHeight);
      getManager->SetWindowRect(pSimple->GetHandle(), &sr);
    } else {
      ChnSetEditHeight(e, ChnGet(p, SEAM_nOldHeight));
    }
  }
  ChnSet(p, SEAM_bScrollChanged, 0);
  if (bShow && _WsEnabledEditChnCommonDrawing(hWinEdit, FALSE)) ChnDrawAndShow(hWinEdit, TRUE);
  ChnSet(p, SEAM_bProcessIMESpace, 0);
  return TRUE;
}

BOOL _WsEditChnLabelDrawProc(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return TRUE;
  const HWIN hLabel = pEvent->draw.hDestWindow;
  if (!ChnVerify(hLabel, "__WsVerifyWindow(hWinChnLabel)", "hDestWindow = %d\n")) return TRUE;
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  VEZU::CWmWindow* pEdit = pLabel->GetParentWindow();
  const HWIN hWinEdit = pEdit != nullptr ? pEdit->GetHandle() : -1;
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hDest = %d\n")) return TRUE;
  WsDrawEditChnCommonSpellBox(hWinEdit);
  return TRUE;
}

BOOL _WsEditChnLabelDestroyProc(WmState* pState, WmEvent* pEvent) {
  (void)pState;
  if (pEvent == nullptr) return TRUE;
  VEZU::CWmWindow* pLabel = getManager->GetWindow(pEvent->control.hDestWindow);
  if (pLabel == nullptr) return TRUE;
  VEZU::CWmWindow* pEdit = pLabel->GetParentWindow();
  ChnEdit e;
  if (pEdit == nullptr || !ChnLookup(pEdit->GetHandle(), e)) return TRUE;
  if ((HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel) != pLabel->GetHandle()) return TRUE;
  ChnSet(e.pEdit, SEAM_hWinChnLabel, -1);
  WsDeleteEditChnCommonIMESpace(e.hWin, FALSE);
  return TRUE;
}

BOOL _WsHookEditChnCommonKeyPressedProc(WmState* pState, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  const HWIN hHooked = hWinHooked;
  BOOL bResult = FALSE;
  if (ChnLookup(hWinEdit, e) &&
      getManager->IsWindowValid((HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel)) &&
      WsIsEditChnCommonInputModeActive(hWinEdit, EV_KEY_PRESSED, pEvent->key.keyCode)) {
    ChnUnhook(hHooked);
    bResult = e.type == WINDOW_EDITAREA ? __WsEditAreaKeyProc(hWinEdit, pState, pEvent)
                                        : __WsEditFieldKeyProc(hWinEdit, pState, pEvent);
    if (getManager->IsWindowValid(hHooked)) ChnHook(hHooked);
    if (!bResult)
      SysDebugPrintf(kChnDebug,
                     "_WsHookEditChnCommonKeyPressedProc: to fail to pass the keypressed event "
                     "to other window\n");
    return bResult;
  }
  ChnUnhook(hHooked);
  if (e.pEdit != nullptr && e.type == WINDOW_EDITFIELD && pEvent->key.keyCode == VK_HP_BUTTON2) {
    VEZU::CWmWindow* pParent = ChnParentOf(e);
    if (pParent != nullptr && pParent->GetWindowRect().y < 0)
      WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
  }
  bResult = WmCallFirstKeyPressedHandler(pState, pEvent);
  if (getManager->IsWindowValid(hWinEdit) && getManager->IsWindowValid(hHooked)) ChnHook(hHooked);
  if (!bResult)
    SysDebugPrintf(kChnDebug,
                   "_WsHookEditChnCommonKeyPressedProc: to fail to pass the keyReleased event to "
                   "other window\n");
  return bResult;
}

// ====================================================================================
// Mode procedures: non-predictive pinyin and stroke (simplified and traditional)
// ====================================================================================

namespace {

// The landscape keyboard's keys as the non-predictive stroke method reads
// them.
UINT16 ChnLandscapeStroke(UINT16 key) {
  switch (key) {
    case VK_HP_LEFT:
      return VK_HP_RIGHT;
    case VK_HP_RIGHT:
      return VK_HP_DOWN;
    case VK_HP_ENTER:
      return VK_HP_OK;
    case VK_HP_POINT:
      return VK_HP_UP;
    case VK_HP_COMMA:
      return VK_HP_LEFT;
    default:
      return key;
  }
}

// ... and as the non-predictive pinyin method reads them.
UINT16 ChnLandscapePinyin(UINT16 key, BOOL bSelect, BOOL bIndex) {
  switch (key) {
    case VK_HP_SPACE:
      return '#';
    case '#':
      return 'Z';
    case '*':
      return 'S';
    case '0':
      return bSelect && bIndex ? VK_HP_CLEAR : VK_HP_OK;
    case VK_HP_ENTER:
      return VK_HP_OK;
    case '1':
      return bIndex ? key : 'E';
    case VK_HP_CAPSLOCK:
      return '*';
    default:
      return key;
  }
}

// Start of every non-predictive release: the page size is the box's.
void ChnNptiPage(HWIN hWinEdit, void* pIme) {
  _WmImeCHNSetSelectPageMax(pIme, ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX));
}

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
  if (ChnRemainLength(e) == 0) {
    WsRegisterEditSoundCallBack(e.hWin);
    return FALSE;
  }
  return _WmImeCHNExtSpell(pIme, c) != 0;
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

// Every stroke entered dropped.
void ChnNptiDropStrokes(void* pIme) {
  while (WmImeGetKeyBufferLenght(pIme) > 0)
    if (_WmImeCHNStrokeKeyFilter(pIme, VK_HP_CLEAR) == 0) break;
}

// The selection state cleared, the box left as it is: selection, index
// digits off, highlight 0.
void ChnNptiSelectOff(CWsEdit* p) {
  ChnSet(p, SEAM_bCHNCharSelectMode, 0);
  ChnSet(p, SEAM_bDrawSpellIndex, 0);
  ChnSet(p, SEAM_nChnSelectionBoxX, 0);
}

// Spelling (or strokes) going on: box and focus on, no selection.
void ChnNptiSpelling(CWsEdit* p) {
  ChnSet(p, SEAM_bDrawSelectionBox, 1);
  ChnSet(p, SEAM_bFocusSelectionList, 1);
  ChnNptiSelectOff(p);
}

// The keys both non-predictive methods treat alike: OK in the box, the
// symbol key, and the right soft key. *pHandled FALSE for other keys.
BOOL ChnNptiCommonKeys(const ChnEdit& e, void* pIme, UINT16 key, BOOL bStroke, BOOL* pHandled) {
  CWsEdit* p = e.pEdit;
  const BOOL bBox = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bFocus = ChnGet(p, SEAM_bFocusSelectionList) != 0;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  *pHandled = TRUE;
  switch (key) {
    case VK_HP_OK:
      if (!bFocus) return FALSE;
      if (!bSelect) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        return FALSE;
      }
      if (!ChnNptiCommit(e, pIme, ChnGet(p, SEAM_nChnSelectionBoxX))) return FALSE;
      ChnNptiSelectOff(p);
      ChnSpellRange0(p);
      return TRUE;
    case VK_HP_SYM:
      // The symbol popup marks the symbol key it took in the older editor
      // description, which this editor does not keep: nothing to undo.
      return FALSE;
    case VK_HP_RIGHTEASY:
      if (!bBox) return TRUE;
      ChnResetSelection(p, TRUE, 0);
      ChnSpellRange0(p);
      if (bStroke)
        ChnNptiDropStrokes(pIme);
      else
        ChnNptiDropPinyin(pIme);
      return FALSE;
    default:
      *pHandled = FALSE;
      return TRUE;
  }
}

// The highlight one to the left (index digits on); FALSE.
BOOL ChnNptiLeft(CWsEdit* p) {
  const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
  if (x > 0) ChnSet(p, SEAM_nChnSelectionBoxX, x - 1);
  ChnSet(p, SEAM_bDrawSpellIndex, 1);
  return FALSE;
}

// The common start of the non-predictive releases (VK_HP_SYM goes on
// without room instead of VK_HP_COMPOSITION_END).
BOOL ChnNptiReleaseStart(const ChnEdit& e, UINT16 key, BOOL* pResult) {
  CWsEdit* p = e.pEdit;
  if (p->IsLongPressed() || key == kChnNoKey) {
    p->SetLongPressed(FALSE);
    *pResult = FALSE;
    return FALSE;
  }
  if (ChnRemainLength(e) == 0 && key != VK_HP_CLEAR && key != '#' && key != VK_HP_LEFT &&
      key != VK_HP_RIGHT && key != VK_HP_UP && key != VK_HP_DOWN && key != VK_HP_SYM &&
      key != VK_HP_SIDEUP && key != VK_HP_SIDEDOWN && key != VK_HP_RIGHTEASY) {
    WsRegisterEditSoundCallBack(e.hWin);
    *pResult = FALSE;
    return FALSE;
  }
  return TRUE;
}

BOOL ChnNptiStrokeLongPress(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 key = pEvent->key.keyCode;
  if (ChnIsDigit(key)) {
    ChnNptiDropStrokes(pIme);
    return TRUE;
  }
  if (key == VK_HP_CLEAR) {
    if (WmImeGetKeyBufferLenght(pIme) > 0) {
      ChnNptiDropStrokes(pIme);
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    } else {
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
      if (ChnGet(p, SEAM_bDrawSelectionBox) == 0) return TRUE;
    }
    ChnSet(p, SEAM_bDrawSpellIndex, 0);
    ChnSet(p, SEAM_nChnSelectionBoxX, 0);
  }
  return TRUE;
}

BOOL ChnNptiStrokeRelease(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  UINT16 key = pEvent->key.keyCode;
  BOOL bResult = TRUE;
  if (!ChnNptiReleaseStart(e, key, &bResult)) return bResult;
  ChnNptiPage(e.hWin, pIme);
  if (ChnLandscape()) key = ChnLandscapeStroke(key);
  const BOOL bBox = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bFocus = ChnGet(p, SEAM_bFocusSelectionList) != 0;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bIndex = ChnGet(p, SEAM_bDrawSpellIndex) != 0;
  if (key >= '1' && key <= '7' && bSelect && bIndex) {
    if (ChnNptiCommit(e, pIme, key - '1')) {
      ChnSet(p, SEAM_bDrawSpellIndex, 0);
      ChnSet(p, SEAM_nChnSelectionBoxX, 0);
    }
    return TRUE;
  }
  if (key >= '1' && key <= '6') {
    _WmImeCHNStrokeKeyFilter(pIme, key);
    ChnNptiSpelling(p);
    return FALSE;
  }
  switch (key) {
    case VK_HP_CLEAR:
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnNptiSelectOff(p);
        return FALSE;
      }
      if (WmImeGetKeyBufferLenght(pIme) > 0) {
        _WmImeCHNStrokeKeyFilter(pIme, VK_HP_CLEAR);
        if (WmImeGetKeyBufferLenght(pIme) == 0) {
          ChnSet(p, SEAM_bDrawSelectionBox, 1);
          ChnNptiSelectOff(p);
        }
        return FALSE;
      }
      if (bBox) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
      }
      return TRUE;
    case VK_HP_LEFT:
      if (bFocus && bSelect) return ChnNptiLeft(p);
      return TRUE;
    case VK_HP_UP:
      if (!bBox || !bFocus) return TRUE;
      if (_WmImeCHNCandidateCanMovePrev(pIme)) {
        _WmImeCHNStrokeKeyFilter(pIme, VK_HP_UP);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        if (ChnLandscape() && bSelect) ChnSet(p, SEAM_bDrawSpellIndex, 1);
      } else if (ChnLandscape()) {
        if (bSelect) {
          ChnNptiSelectOff(p);
        } else {
          ChnSet(p, SEAM_bFocusSelectionList, 0);
          ChnNptiSelectOff(p);
        }
      } else {
        ChnNptiDropStrokes(pIme);
        ChnResetSelection(p, TRUE, 0);
        ChnSpellRange0(p);
      }
      return FALSE;
    case VK_HP_RIGHT:
      if (!bFocus) return TRUE;
      if (bSelect) {
        const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
        if (x < WmImeGetSelectPageLen(pIme) - 1) ChnSet(p, SEAM_nChnSelectionBoxX, x + 1);
      } else {
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        ChnSet(p, SEAM_nChnSelectionBoxX, WmImeGetSelectPageLen(pIme) == 1 ? 0 : 1);
      }
      ChnSet(p, SEAM_bDrawSpellIndex, 1);
      return FALSE;
    case VK_HP_DOWN:
      if (!bFocus) return ChnDownFromText(e, 0);
      if (bBox && _WmImeCHNCandidateCanMoveNext(pIme)) {
        _WmImeCHNStrokeKeyFilter(pIme, VK_HP_DOWN);
        ChnSet(p, SEAM_nChnSelectionBoxX, 0);
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        if (ChnLandscape()) ChnSet(p, SEAM_bDrawSpellIndex, 1);
      }
      return FALSE;
    default:
      break;
  }
  BOOL bHandled = FALSE;
  bResult = ChnNptiCommonKeys(e, pIme, key, TRUE, &bHandled);
  return bHandled ? bResult : TRUE;
}

BOOL ChnNptiPinyinLongPress(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 key = pEvent->key.keyCode;
  if (key == VK_HP_CLEAR) {
    ChnSet(p, SEAM_nDrawSpellIndex, 0);
    if (WmImeGetKeyBufferLenght(pIme) > 0) {
      ChnNptiDropPinyin(pIme);
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    } else {
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
      if (ChnGet(p, SEAM_bDrawSelectionBox) == 0) return TRUE;
    }
    ChnSet(p, SEAM_bDrawSpellIndex, 0);
    ChnSet(p, SEAM_nChnSelectionBoxX, 0);
    return TRUE;
  }
  if (ChnIsDigit(key)) {
    ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    ChnSet(p, SEAM_nDrawSpellIndex, 0);
    return TRUE;
  }
  if ((key == VK_HP_LEFT || key == VK_HP_RIGHT) && WmImeGetKeyBufferLenght(pIme) > 0) {
    WsEditInfo info{};
    info.hWin = e.hWin;
    _WmImeCHNSetSpell(pIme, key == VK_HP_LEFT ? 1 : __WsGetEditChnCommonWordCount(&info));
    ChnSet(p, SEAM_nDrawSpellIndex, 0);
    return FALSE;
  }
  return TRUE;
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
  ChnNptiSpelling(p);
  ChnSpellRange0(p);
  return FALSE;
}

// The release of the non-predictive phonetic methods: pinyin, or bopomofo
// (bBpmf), whose keys are all ten digits, whose '0' enters a space while
// candidates are chosen by their index, and whose up and down page by the
// engine's page number.
BOOL ChnNptiPhoneticRelease(WmEvent* pEvent, BOOL bBpmf) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  ChnPhonetic(pIme, bBpmf);
  CWsEdit* p = e.pEdit;
  UINT16 key = pEvent->key.keyCode;
  BOOL bResult = TRUE;
  if (!ChnNptiReleaseStart(e, key, &bResult)) return bResult;
  ChnNptiPage(e.hWin, pIme);
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bIndex = ChnGet(p, SEAM_bDrawSpellIndex) != 0;
  if (ChnLandscape() && !bBpmf) key = ChnLandscapePinyin(key, bSelect, bIndex);
  const BOOL bBox = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bFocus = ChnGet(p, SEAM_bFocusSelectionList) != 0;
  const BOOL bTyped = WmImeGetKeyBufferLenght(pIme) > 0;
  if (key >= '1' && key <= '7' && bSelect && bIndex) {
    if (ChnNptiCommit(e, pIme, key - '1')) {
      ChnSet(p, SEAM_bDrawSpellIndex, 0);
      ChnSet(p, SEAM_nChnSelectionBoxX, 0);
      ChnSpellRange0(p);
    }
    return TRUE;
  }
  if (bBpmf && ChnIsDigit(key)) {
    if (!(bSelect && bIndex)) return ChnNptiPinyinKey(p, pIme, key);
    if (key != '0') return TRUE;
    if (ChnRemainLength(e) == 0) {
      WsRegisterEditSoundCallBack(e.hWin);
      return FALSE;
    }
    _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
    ChnNptiSelectOff(p);
    ChnSpellRange0(p);
    return TRUE;
  }
  if (bBpmf && key == VK_HP_UP && bBox && bFocus && _WmImeCHNGetCurPage(pIme) < 1) {
    // The first page: as up in the non-predictive stroke method.
    if (ChnLandscape()) {
      if (!bSelect) ChnSet(p, SEAM_bFocusSelectionList, 0);
      ChnNptiSelectOff(p);
    } else {
      ChnNptiDropPinyin(pIme);
      ChnResetSelection(p, TRUE, 0);
      ChnSpellRange0(p);
    }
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
    WsSetEditChnCommonInputMode(e.hWin, EDIT_INPUTMODE_ALPHA, FALSE);
    return TRUE;
  }
  if (key >= '2' && key <= '9' && !(bSelect && bIndex)) return ChnNptiPinyinKey(p, pIme, key);
  switch (key) {
    case '*':
      if (!bTyped) return TRUE;
      ChnNptiNextTone(p, pIme);
      return FALSE;
    case VK_HP_CLEAR:
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnNptiSelectOff(p);
        return FALSE;
      }
      ChnSpellRange0(p);
      ChnSet(p, SEAM_nDrawSpellIndex, 0);
      if (!bTyped) {
        if (bBox) ChnNptiSelectOff(p);
        return TRUE;
      }
      {
        const int tone = WmImeGetTone(pIme);
        _WmImeCHNSetTone(pIme, 0);
        _WmImeCHNCtrlSpellOpt(pIme);
        _WmImeCHNSetSpell(pIme, 0);
        if (tone == 0) _WmImeCHNPinyinKeyFilter(pIme, VK_HP_CLEAR);
      }
      if (WmImeGetKeyBufferLenght(pIme) == 0) {
        ChnSet(p, SEAM_bDrawSelectionBox, 1);
        ChnNptiSelectOff(p);
      }
      return FALSE;
    case VK_HP_LEFT:
    case VK_HP_RIGHT: {
      if (bFocus && bSelect) {
        if (key == VK_HP_LEFT) return ChnNptiLeft(p);
        const int x = ChnGet(p, SEAM_nChnSelectionBoxX);
        if (x < WmImeGetSelectPageLen(pIme) - 1 && x < 6) ChnSet(p, SEAM_nChnSelectionBoxX, x + 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        return FALSE;
      }
      if (!bTyped) {
        if (key == VK_HP_LEFT || ChnCursorPos(e) != ChnTextLength(e)) return TRUE;
        if (ChnRemainLength(e) == 0) {
          WsRegisterEditSoundCallBack(e.hWin);
          return FALSE;
        }
        _WmImeCHNExtSpell(pIme, VK_HP_SPACE);
        return TRUE;
      }
      if (!bFocus) return TRUE;
      WsEditInfo info{};
      info.hWin = e.hWin;
      const int count = __WsGetEditChnCommonWordCount(&info);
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
      if (key == VK_HP_DOWN && !bFocus) return bBox ? ChnDownFromText(e, 0) : TRUE;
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
  bResult = ChnNptiCommonKeys(e, pIme, key, FALSE, &bHandled);
  if (bHandled) return bResult;
  if (ChnLandscape() && !bSelect && key != '#' && key != VK_HP_FN)
    return ChnNptiPinyinKey(p, pIme, key);
  return TRUE;
}

}  // namespace

// ====================================================================================
// Selection box: the non-predictive spelling boxes
// ====================================================================================

namespace {

// The candidate row of the non-predictive methods: the page's single
// characters, up to CHAR_MAX and to the first space, stopping at the right
// margin; index digits below; the highlight outlined.
void ChnNptiDrawCandidates(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, COLOR crCharFg,
                           COLOR crSelRect, COLOR crIndex, BOOL bToRightMargin) {
  const HWIN h = e.hWin;
  MCHAR buf[kChnPhraseMax];
  int len = WmImeGetSelectionBuffer(pIme, buf, kChnPhraseMax);
  const int charMax = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX);
  if (len > charMax) len = charMax;
  auto [bSelect, bIndex, highlight, right, y, indexY, x, hChar] = ChnCandRowOf(e, box);
  for (int i = 0; i < len && buf[i] != ' '; i++) {
    const MCHAR ch[2] = {buf[i], 0};
    WmSetFont(hGC, hChar);
    INT32 w = 0, th = 0;
    WmGetGCTextExtentN(hGC, ch, 1, &w, &th);
    if (bToRightMargin && x + w > right) break;
    WmSetFgColor(hGC, crCharFg);
    WmDrawText(hGC, x, y, ch);
    if (bSelect && i == highlight) {
      WmSetFgColor(hGC, crSelRect);
      WmDrawRect(hGC, x - 1, y - 1, w + 2, th + 2);
    }
    if (bIndex) ChnDrawIndexDigit(hGC, h, i, x, indexY, crIndex);
    x += w + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  }
}

// The spelling row of the non-predictive phonetic methods: the engine's
// spellings cut to fit, the selected one underlined, a bopomofo tone drawn
// after its node.
void ChnNptiDrawSpellings(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, COLOR crSpellFg,
                          BOOL bPinyinText) {
  CWsEdit* p = e.pEdit;
  const HWIN h = e.hWin;
  char bytes[SELBOX_SPELL_CODE_MAX * 2];
  const int spellLen = WmImeGetSpellBuffer(pIme, bytes, (INT32)sizeof(bytes));
  if (spellLen <= 0) return;
  static MCHAR spell[SELBOX_SPELL_CODE_MAX * 2];
  for (int i = 0; i <= spellLen; i++) spell[i] = (unsigned char)bytes[i];
  static SpellInfo info;
  memset(&info, 0, sizeof(info));
  info.chDelimiter = '|';
  info.chDelimiterBar = ' ';
  info.chToneStart = '1';
  info.chToneEnd = '5';
  info.nIndexStart = ChnGet(p, SEAM_nSpellIndexStart);
  info.nIndexEnd = ChnGet(p, SEAM_nSpellIndexEnd);
  const int selected = WmImeGetSpellCode(pIme) - 1;
  if (!__ParseWsEditChnCommonSpell(hGC, pIme, spell, spellLen, selected, box, &info, bPinyinText))
    return;
  ChnSet(p, SEAM_nSpellIndexStart, info.nIndexStart);
  ChnSet(p, SEAM_nSpellIndexEnd, info.nIndexEnd);
  INT32 x = box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  const INT32 y = box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
  const COLOR crLine = CWsColorConfig::GetWindowColor(
      ChnGet(p, SEAM_bCHNCharSelectMode) != 0 ? WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_SEL_LINE
                                              : WS_COLOR_EDIT_CHN_SELBOX_SPELL_SEL_LINE);
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
  for (int i = 0; i < info.nCount; i++) {
    const tagSpellNodeInfo& n = info.SpellNode[i];
    INT32 th = 0;
    INT32 w = ChnNodeExtent(hGC, n, &th);
    WmSetFgColor(hGC, crSpellFg);
    WmDrawText(hGC, x, y, n.mszSpellCode);
    if (i + info.nIndexStart == selected) {
      WmSetFgColor(hGC, crLine);
      WmDrawLine(hGC, x, y + th - 2, x + w, y + th - 2);
    }
    if (!bPinyinText && n.nTone >= 0) w += ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_TONE_WIDTH);
    x += w + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP);
  }
}

BOOL ChnNptiPhoneticBox(HWIN hWinEdit, BOOL bPinyinText) {
  ChnEdit e;
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnOpenBox(hWinEdit, e, &box, TRUE);
  if (hGC < 0) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const auto [crSpellBg, crSpellFg, crPage, crCharBg, crCharFg, crSelRect, crSelChar, crIndex] =
      ChnBoxColorsOf(p);
  ChnNptiDrawSpellings(hGC, e, pIme, box, crSpellFg, bPinyinText);
  ChnDrawPageMarks(hGC, hWinEdit, pIme, &box, FALSE);
  ChnNptiDrawCandidates(hGC, e, pIme, box, crCharFg, crSelRect, crIndex, TRUE);
  // These boxes are always shown at once.
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  if (ChnGet(p, SEAM_hGCSelBox) == (int)hGC) ChnSet(p, SEAM_hGCSelBox, -1);
  return TRUE;
}

BOOL ChnNptiStrokeBox(HWIN hWinEdit) {
  ChnEdit e;
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnOpenBox(hWinEdit, e, &box, TRUE);
  if (hGC < 0) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const auto [crSpellBg, crSpellFg, crPage, crCharBg, crCharFg, crSelRect, crSelChar, crIndex] =
      ChnBoxColorsOf(p);
  const char* keys = WmImeGetKeyBuffer(pIme);
  const int count = (int)strlen(keys);
  if (count > 0) {
    const int strokeMax = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_STROKE_MAX);
    const int gap = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_STROKE_GAP);
    INT32 x = box.x + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
    const INT32 y =
        box.y + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y) - 3;
    int first = 0;
    if (count > strokeMax) {
      // The leading strokes give way to the left arrow; the last 7 follow.
      WmBitmap* pLeft = ChnBitmap(22);
      const INT32 ax = box.x + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LEFT_MARGIN);
      if (pLeft != nullptr) {
        WmDrawBitmap(hGC, ax, y, pLeft);
        x = ax + pLeft->rectW + gap;
        RsrcFreeBitmap(pLeft);
      }
      first = count - 7;
    }
    WmSetFont(hGC, ChnLandscape() ? ChnFont(hWinEdit, WS_FONT_EDITCOMMON_SEL_BOX_SPELL)
                                  : ChnFont(hWinEdit, 19));
    WmSetFgColor(hGC, crSpellFg);
    for (int i = first; i < count; i++) {
      const char s = keys[i];
      if (s < '1' || s > '6') continue;
      const MCHAR glyph[2] = {kChnStrokeGlyph[s - '0'], 0};
      x += ChnDrawStroke(hGC, x, y, s, glyph) + gap;
    }
  }
  ChnDrawPageMarks(hGC, hWinEdit, pIme, &box, TRUE);
  ChnNptiDrawCandidates(hGC, e, pIme, box, crCharFg, crSelRect, crIndex, FALSE);
  ChnFinishGC(p, hGC);
  return TRUE;
}

}  // namespace

// ====================================================================================
// Touch on the selection box: the label window's route and the container's hooks
// ====================================================================================

BOOL __WsEditChnUtil_IsInRect(WmRect* pRect, int pointX, int pointY) {
  if (!ASSERT_TEXT(pRect != nullptr, "pRect")) return FALSE;
  return pRect->x <= pointX && pointX <= pRect->x + pRect->w && pRect->y <= pointY &&
         pointY <= pRect->y + pRect->h;
}

namespace {

// Whether a point lies on the item at (x, y) of text size w x h, items
// `gap` apart.
BOOL ChnOnItem(INT32 x, INT32 y, INT32 w, INT32 h, int gap, int px, int py) {
  WmRect r{x - gap / 2 + 2, y - 1, gap + w - 4, h + 2};
  return __WsEditChnUtil_IsInRect(&r, px, py);
}

// The spelling row laid out again as drawn: the node under the point (-1:
// none) and the first node's x. FALSE when nothing is spelled.
BOOL ChnSpellHit(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, int px, int py,
                 int* pHit, INT32* pFirstX) {
  CWsEdit* p = e.pEdit;
  const HWIN h = e.hWin;
  const SpellInfo* pInfo = ChnPtiSpellLayout(hGC, p, pIme, box);
  if (pInfo == nullptr) return FALSE;
  const SpellInfo& info = *pInfo;
  const int gap = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP);
  INT32 x = box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  const INT32 y = box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
  *pFirstX = x;
  *pHit = -1;
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
  const MCHAR dot[2] = {SELBOX_SPELL_CHAR_DELIMITER, 0};
  INT32 dotW = 0, dotH = 0;
  WmGetGCTextExtentN(hGC, dot, 1, &dotW, &dotH);
  for (int i = 0; i < info.nCount; i++) {
    const tagSpellNodeInfo& n = info.SpellNode[i];
    INT32 th = 0;
    INT32 w = ChnNodeExtent(hGC, n, &th);
    if (*pHit < 0 && ChnOnItem(x, y, w, th, gap, px, py)) *pHit = i;
    x += w + gap + (n.bDelimter ? dotW : 0);
  }
  if (*pHit >= 0)
    SysDebugPrintf(kChnDebug, "__WsVENavigateSpellListBox: selected index is %d\n", *pHit);
  return TRUE;
}

// The candidate row laid out again as drawn: the candidate under the point
// (-1: none) and the first candidate's x.
void ChnCandidateHit(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, int px, int py,
                     int* pHit, INT32* pFirstX) {
  const HWIN h = e.hWin;
  const int gap = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  INT32 x = box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X);
  const INT32 y = box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
                  ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y);
  *pFirstX = x;
  *pHit = -1;
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_CHAR));
  const int per = _WmImeCHNGetnPerPage(pIme);
  for (int i = 0; i < per; i++) {
    MCHAR phrase[kChnPhraseMax];
    const int len = _WmImeCHNGetPhraseofPage(pIme, i, phrase, kChnPhraseMax);
    if (len <= 0) continue;
    INT32 w = 0, th = 0;
    WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
    if (ChnOnItem(x, y, w, th, gap, px, py)) {
      *pHit = i;
      break;
    }
    x += w + gap;
  }
  if (*pHit >= 0)
    SysDebugPrintf(kChnDebug, "__WsVKeyNavigateCandidateCharListBox: selected index is %d\n",
                   *pHit);
}

// The context the hit tests measure with (the box repainted as a side
// effect, as when drawing), deleted after.
HGC ChnTouchGC(const ChnEdit& e, WmRect* pBox, const char* failure) {
  const HGC hGC = __WsDrawEditChnCommonSelectionBox(e.hWin, pBox);
  if (hGC < 0) SysDebugPrintf(kChnDebug, "%s", failure);
  return hGC;
}

void ChnTouchGCDone(CWsEdit* p, HGC hGC) {
  if (ChnGet(p, SEAM_hGCSelBox) == (int)hGC) return;  // kept for a caller
  WmDeleteGC(hGC);
}

// Sends a key event (key, nKeyEventType) straight to the key procedure of
// edit hWinEdit, marked as coming from the virtual keypad while it runs:
// always with bAlwaysKeypad, else when the edit is linked to the keypad.
// who names the sender in the trace.
BOOL ChnSendKey(WmState* pState, HWIN hWinEdit, int key, int nKeyEventType, BOOL bAlwaysKeypad,
                const char* who) {
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.key.type = (UINT16)nKeyEventType;
  ev.key.hDestWindow = hWinEdit;
  ev.key.keyCode = (UINT16)key;
  SysDebugPrintf(kChnDebug, " %s): [%s %s hWin: %d]\n", who, "edit",
                 e.type == WINDOW_EDITAREA ? "WINDOW_EDITAREA" : "WINDOW_EDITFIELD", (int)hWinEdit);
  const BOOL bKeypad = bAlwaysKeypad || e.pEdit->IsLinkedToVirtualKeyPad();
  if (bKeypad) _WsSetEditVirtualKeypadKeyEventFlag(hWinEdit, TRUE);
  if (e.type == WINDOW_EDITAREA)
    __WsEditAreaKeyProc(hWinEdit, pState, &ev);
  else
    __WsEditFieldKeyProc(hWinEdit, pState, &ev);
  if (bKeypad && getManager->IsWindowValid(hWinEdit))
    _WsSetEditVirtualKeypadKeyEventFlag(hWinEdit, FALSE);
  return TRUE;
}

}  // namespace

BOOL _WsEditChnLabelCommonDoKeyProc(WmState* pState, WmTouchEvent* pEvent, HWIN hWinEdit, int key,
                                    int nKeyEventType) {
  (void)pEvent;
  if (!ASSERT_TEXT(pState != nullptr, "pState")) return FALSE;
  if (!getManager->IsWindowValid(hWinEdit)) {
    _SysSaveAssertMsg("_WsEditChnLabelCommonDoKeyProc: hWinEditField is invalid!\n");
    REQUIRE_TEXT(FALSE, "WmIsWindowValid(hWinEdit)");
    return FALSE;
  }
  return ChnSendKey(pState, hWinEdit, key, nKeyEventType, FALSE, "_WsEditChnLabelCommonDoKeyProc");
}

namespace {

// Sends one logical key to the edit behind the selection box.
using ChnDoKeyFn = BOOL (*)(WmState*, WmTouchEvent*, HWIN, int, int);

// A touch on the spell row, shared by the label's route and the virtual
// edit's: the ends of the row page the spellings with left/right, a
// spelling makes that spelling the active one. xOffset turns the touch's x
// into the row's coordinates.
BOOL ChnNavigateSpellRow(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                         WmRect* prcSelectionBox, int xOffset, ChnDoKeyFn doKey) {
  if (pTouchEvent->type == EV_TOUCH_PRESSED) return TRUE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnTouchGC(
      e, &box,
      "__WsVENavigateSpellListBox: hGC(__WsDrawEditChnCommonSelectionBox) == INVALID_HOBJ\n");
  if (hGC < 0) return FALSE;
  int hit = -1;
  INT32 firstX = 0;
  const int px = pTouchEvent->rectX + xOffset;
  const int py = pTouchEvent->rectY;
  const BOOL bSpelled = ChnSpellHit(hGC, e, pIme, *prcSelectionBox, px, py, &hit, &firstX);
  ChnTouchGCDone(p, hGC);
  if (!bSpelled) {
    SysDebugPrintf(kChnDebug, "__WsVENavigateSpellListBox: WmImeGetSpellCode(pImeState) <= 0\n");
    return FALSE;
  }
  if (px < firstX) {
    doKey(pState, pTouchEvent, hWinEdit, VK_HP_LEFT, EV_KEY_RELEASED);
    return TRUE;
  }
  if (px > prcSelectionBox->x + prcSelectionBox->w - (firstX - prcSelectionBox->x)) {
    doKey(pState, pTouchEvent, hWinEdit, VK_HP_RIGHT, EV_KEY_RELEASED);
    return TRUE;
  }
  if (hit < 0) return FALSE;
  const int start = ChnGet(p, SEAM_nSpellIndexStart);
  if (hit + start != _WmImeCHNGetActiveSpell(pIme)) {
    _WmImeCHNSetActiveSpell(pIme, start);
    if (hit == 0) {
      WmImeCHNHandleLogicalKey(pIme, VK_HP_RIGHT);
      WmImeCHNHandleLogicalKey(pIme, VK_HP_LEFT);
    }
    for (int i = 0; i < hit; i++) WmImeCHNHandleLogicalKey(pIme, VK_HP_RIGHT);
  }
  getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
  return TRUE;
}

// The hit test of a touch on the candidate row, shared by both routes:
// looks the edit up and gives the candidate under (px, py) (-1 for none)
// and the x where the first candidate begins.
BOOL ChnCandidateTouch(HWIN hWinEdit, const WmRect& rcSelectionBox, int px, int py, ChnEdit& e,
                       int* pHit, INT32* pFirstX) {
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  if (!ASSERT_TEXT(pIme != nullptr, "pImeState")) return FALSE;
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnTouchGC(e, &box,
                             "__WsVKeyNavigateCandidateCharListBox: "
                             "hGC(__WsDrawEditChnCommonSelectionBox) == INVALID_HOBJ\n");
  if (hGC < 0) return FALSE;
  ChnCandidateHit(hGC, e, pIme, rcSelectionBox, px, py, pHit, pFirstX);
  ChnTouchGCDone(p, hGC);
  return TRUE;
}

// Focuses the candidate row on candidate hit, entering candidate selection
// first when the row was not in it.
void ChnFocusCandidate(CWsEdit* p, HWIN hWinEdit, int hit) {
  ChnSet(p, SEAM_bFocusSelectionList, 1);
  if (ChnGet(p, SEAM_bCHNCharSelectMode) == 0) {
    ChnSet(p, SEAM_nChnSelectionBoxX, hit);
    ChnSet(p, SEAM_bDrawSelectionBox, 1);
    ChnSet(p, SEAM_bCHNCharSelectMode, 1);
    WsDrawEditChnCommonSpellBox(hWinEdit);
  }
}

}  // namespace

BOOL __WsEditChnLabelNavigateSpellListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                          WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  return ChnNavigateSpellRow(pState, pTouchEvent, hWinEdit, prcSelectionBox, prcSelectionBox->x,
                             _WsEditChnLabelCommonDoKeyProc);
}

BOOL __WsEditChnLabelNavigateCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent,
                                                  HWIN hWinEdit, WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  ChnEdit e;
  int hit = -1;
  INT32 firstX = 0;
  const int px = pTouchEvent->rectX + prcSelectionBox->x;
  if (!ChnCandidateTouch(hWinEdit, *prcSelectionBox, px, pTouchEvent->rectY, e, &hit, &firstX))
    return FALSE;
  CWsEdit* p = e.pEdit;
  if (pTouchEvent->type == EV_TOUCH_PRESSED) {
    if (hit >= 0) {
      ChnSet(p, SEAM_nChnSelectionBoxX, hit);
      WsDrawEditChnCommonSpellBox(hWinEdit);
    }
    return TRUE;
  }
  if (px < firstX) {
    _WsEditChnLabelCommonDoKeyProc(pState, pTouchEvent, hWinEdit, VK_HP_UP, EV_KEY_RELEASED);
    return TRUE;
  }
  if (px > prcSelectionBox->x + prcSelectionBox->w - (firstX - prcSelectionBox->x)) {
    _WsEditChnLabelCommonDoKeyProc(pState, pTouchEvent, hWinEdit, VK_HP_DOWN, EV_KEY_RELEASED);
    return TRUE;
  }
  if (hit < 0) return FALSE;
  ChnFocusCandidate(p, hWinEdit, hit);
  _WsEditChnLabelCommonDoKeyProc(pState, pTouchEvent, hWinEdit, VK_HP_OK, EV_KEY_RELEASED);
  return TRUE;
}

BOOL _WsEditChnLabelNavigateSelectionBox(WmState* pState, WmEvent* pEvent) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  WmTouchEvent* pTouchEvent = &pEvent->touch;
  const HWIN hLabel = pTouchEvent->hDestWindow;
  if (!ChnVerify(hLabel, "__WsVerifyWindow(hWinChnLabel)", "hDestWindow = %d\n")) return FALSE;
  const HWIN hWinEdit = getManager->GetParentWindowHandle(1, hLabel);
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hDest = %d\n")) return FALSE;
  WmRect box{0, 0, 0, 0};
  if (!WsGetEditChnCommonSelectionBoxRect(hWinEdit, &box)) {
    SysDebugPrintf(kChnDebug,
                   "_WsEditChnLabelNavigateSelectionBox: WmGetWindowClientRect failed\n");
    return FALSE;
  }
  SysDebugPrintf(kChnDebug,
                 "_WsEditChnLabelNavigateSelectionBox: rcSelectionBox=(%d, %d, %d, %d)\n",
                 (int)box.x, (int)box.y, (int)box.w, (int)box.h);
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  const int labelY = pTouchEvent->rectY;
  WmTouchEvent touch = *pTouchEvent;
  touch.rectY = (INT16)(labelY + box.y);
  // Handwriting candidates (a recognition other than pinyin) fill the
  // whole box; their list takes the point in the box's coordinates.
  if (ChnHwrUsesList(e.pEdit)) {
    touch.rectX = (INT16)(touch.rectX + box.x);
    return __WsVENavigateHwrCandidateCharListBox(pState, &touch, hWinEdit, &box);
  }
  if (labelY < ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT))
    return __WsEditChnLabelNavigateSpellListBox(pState, &touch, hWinEdit, &box);
  return __WsEditChnLabelNavigateCandidateCharListBox(pState, &touch, hWinEdit, &box);
}

BOOL _WsEditChnLabelTouchPressedProc(WmState* pState, WmEvent* pEvent) {
  __AppSndPlayEffectSound(46, nullptr, nullptr, TRUE);
  return _WsEditChnLabelNavigateSelectionBox(pState, pEvent);
}

BOOL _WsEditChnLabelTouchReleasedProc(WmState* pState, WmEvent* pEvent) {
  return _WsEditChnLabelNavigateSelectionBox(pState, pEvent);
}

namespace {

// The container's touch hook: a touch on the box (the label's rectangle)
// goes to the label's procedure with y made relative to the label; any
// other touch to the container's own handlers.
BOOL ChnHookTouch(WmState* pState, WmEvent* pEvent, BOOL bPressed) {
  if (pEvent == nullptr) return FALSE;
  const HWIN hWinCur = pEvent->touch.hDestWindow;
  if (!ChnVerify(hWinCur, "__WsVerifyWindow(hWinCur)", "hWinCur = %d\n")) return FALSE;
  const HWIN hWinFocus = getManager->GetFocusWindow(SCREEN_0);
  if (!ChnVerify(hWinFocus, "__WsVerifyWindow(hWinFocus)", "hWinFocus = %d\n")) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinFocus, e)) {
    const BOOL bNext = bPressed ? WmCallNextTouchPressedHandler(pState, pEvent)
                                : WmCallNextTouchReleasedHandler(pState, pEvent);
    if (!bNext)
      SysDebugPrintf(kChnDebug, bPressed ? "_WsHookEditChnCommonTouchPressedProc: to fail to pass "
                                           "the touchpressed event to other window\n"
                                         : "_WsHookEditChnCommonTouchReleasedProc: to fail to "
                                           "pass the touchreleased event to other window\n");
    return bNext;
  }
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  const HWIN hContainer =
      ChnTypeOf(pParent) == WINDOW_POPUP || pParent == nullptr ? hWinCur : pParent->GetHandle();
  const HWIN hLabel = (HWIN)ChnGet(e.pEdit, SEAM_hWinChnLabel);
  VEZU::CWmWindow* pCur = getManager->GetWindow(hWinCur);
  VEZU::CWmWindow* pLabel = getManager->GetWindow(hLabel);
  if (WsIsDrawCHNInputBox(hWinFocus) && pLabel != nullptr && pCur != nullptr) {
    WmRect la = pLabel->GetAbsRect();
    const int x = pEvent->touch.rectX + pCur->GetAbsRect().x;
    const int y = pEvent->touch.rectY + pCur->GetAbsRect().y;
    if (__WsEditChnUtil_IsInRect(&la, x, y)) {
      WmEvent ev = *pEvent;
      ev.touch.hDestWindow = hLabel;
      ev.touch.rectX = (INT16)(x - la.x);
      ev.touch.rectY = (INT16)(y - la.y);
      ChnUnhook(hContainer);
      const BOOL bResult = bPressed ? _WsEditChnLabelTouchPressedProc(pState, &ev)
                                    : _WsEditChnLabelTouchReleasedProc(pState, &ev);
      if (getManager->IsWindowValid(hContainer)) ChnHook(hContainer);
      SysDebugPrintf(kChnDebug, "_WsHookEditChnCommonTouchPressedProc: Bingo~~~\n");
      return bResult;
    }
  }
  ChnUnhook(hContainer);
  const BOOL bResult = bPressed ? WmCallFirstTouchPressedHandler(pState, pEvent)
                                : WmCallFirstTouchReleasedHandler(pState, pEvent);
  if (getManager->IsWindowValid(hContainer)) ChnHook(hContainer);
  if (!bResult)
    SysDebugPrintf(kChnDebug, bPressed ? "__WsHookDialogExKeyPressedProc: to fail to pass the "
                                         "keypressed event to other window\n"
                                       : "__WsHookDialogExKeyReleasedProc: to fail to pass the "
                                         "keyReleased event to other window\n");
  return bResult;
}

}  // namespace

BOOL _WsHookEditChnCommonTouchPressedProc(WmState* pState, WmEvent* pEvent) {
  return ChnHookTouch(pState, pEvent, TRUE);
}

BOOL _WsHookEditChnCommonTouchReleasedProc(WmState* pState, WmEvent* pEvent) {
  return ChnHookTouch(pState, pEvent, FALSE);
}

// ====================================================================================
// Touch on the selection box: the full-screen virtual edit's route
// ====================================================================================

BOOL __WsVEpadCHNCommonDoKeyProc(WmState* pState, WmTouchEvent* pEvent, HWIN hWinEdit, int key,
                                 int nKeyEventType) {
  (void)pEvent;
  if (!ASSERT_TEXT(pState != nullptr, "pState")) return FALSE;
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinDestEdit)", "hWinDestEdit = %d\n")) return FALSE;
  return ChnSendKey(pState, hWinEdit, key, nKeyEventType, TRUE, "__WsVEpadCHNCommonDoKeyProc");
}

BOOL __WsVENavigateSpellListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  return ChnNavigateSpellRow(pState, pTouchEvent, hWinEdit, prcSelectionBox, 0,
                             __WsVEpadCHNCommonDoKeyProc);
}

BOOL __WsVENavigateCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                        WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  ChnEdit e;
  int hit = -1;
  INT32 firstX = 0;
  const int px = pTouchEvent->rectX;
  if (!ChnCandidateTouch(hWinEdit, *prcSelectionBox, px, pTouchEvent->rectY, e, &hit, &firstX))
    return FALSE;
  CWsEdit* p = e.pEdit;
  if (pTouchEvent->type == EV_TOUCH_PRESSED) {
    // The press is remembered: a touch completes only on the candidate it
    // began on, and a drag pages.
    ChnSet(p, SEAM_nChnSelBoxCharIndex, hit);
    ChnSet(p, SEAM_rectChnSelBoxX, px);
    if (hit >= 0) {
      ChnSet(p, SEAM_nChnSelectionBoxX, hit);
      WsDrawEditChnCommonSpellBox(hWinEdit);
    }
    return TRUE;
  }
  auto send = [&](int key) {
    __WsVEpadCHNCommonDoKeyProc(pState, pTouchEvent, hWinEdit, key, EV_KEY_RELEASED);
    return TRUE;
  };
  if (px < firstX) return send(VK_HP_UP);
  if (px > prcSelectionBox->x + prcSelectionBox->w - (firstX - prcSelectionBox->x))
    return send(VK_HP_DOWN);
  if (hit >= 0 && hit == ChnGet(p, SEAM_nChnSelBoxCharIndex)) {
    ChnFocusCandidate(p, hWinEdit, hit);
    return send(VK_HP_OK);
  }
  const int pressX = ChnGet(p, SEAM_rectChnSelBoxX);
  if (px == pressX) return FALSE;
  return send(px > pressX ? VK_HP_DOWN : VK_HP_UP);
}

BOOL _WsVENavigateSelectionBox(WmState* pState, WmEvent* pEvent, HWIN hWinEdit) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  WmRect box{0, 0, 0, 0};
  if (!WsGetEditChnCommonSelectionBoxRect(hWinEdit, &box)) {
    SysDebugPrintf(kChnDebug,
                   "_WsVKeyNavigateSelectionBox: WsGetEditChnCommonSelectionBoxRect failed\n");
    return FALSE;
  }
  // The box relative to the edit window, in whose coordinates the touch is.
  box.y -= e.pWin->GetAbsRect().y;
  SysDebugPrintf(kChnDebug, "_WsVKeyNavigateSelectionBox: rcSelectionBox=(%d, %d, %d, %d)\n",
                 (int)box.x, (int)box.y, (int)box.w, (int)box.h);
  WmTouchEvent* pTouch = &pEvent->touch;
  // Handwriting candidates fill the whole box; a point above or below it
  // is not for them and is ignored.
  if (ChnHwrUsesList(e.pEdit)) {
    if (pTouch->rectY < box.y || pTouch->rectY > box.y + box.h) return TRUE;
    return __WsVENavigateHwrCandidateCharListBox(pState, pTouch, hWinEdit, &box);
  }
  if (pTouch->rectY < box.y + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT))
    return __WsVENavigateSpellListBox(pState, pTouch, hWinEdit, &box);
  return __WsVENavigateCandidateCharListBox(pState, pTouch, hWinEdit, &box);
}

// ====================================================================================
// Handwriting: the recogniser's candidates and the predicted phrases
// ====================================================================================

namespace {

constexpr int kHwrItemTextMax = 64;
constexpr int kHwrItemMax = 64;
constexpr int kHwrSelectedMax = 10;  // characters of m_hwrSelectedCandiChar

BOOL ChnHwrIsPinyinRecog(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_PINYIN || mode == KEYPAD_HWR_RECOG_SINGLE_PINYIN;
}

BOOL ChnHwrIsVietnamese(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_VIETNAMESE || mode == KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE;
}

BOOL ChnHwrIsSimpChn(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_SIMP_CHN || mode == KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN;
}

// The candidate list of the handwriting input types lays out the
// recogniser's candidates (a recognition other than pinyin; the pinyin
// recognition spells as the keypad does).
BOOL ChnHwrUsesList(CWsEdit* p) {
  return ChnIsHwrType(p->GetInputType()) && !ChnHwrIsPinyinRecog(p->GetHwrRecogMode());
}

// The key procedures of the recogniser the editor runs.
const SChnModeEventHandler* ChnHwrKeyHandlerOf(CWsEdit* p) {
  switch (p->GetHwrRecogMode()) {
    case KEYPAD_HWR_RECOG_SIMP_CHN:
    case KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN:
      return &gHwrChnMethodTable.m_Hwr_S_Stroke;
    case KEYPAD_HWR_RECOG_THAI:
    case KEYPAD_HWR_RECOG_SINGLE_THAI:
      return &gHwrChnMethodTable.m_Hwr_Thai;
    case KEYPAD_HWR_RECOG_VIETNAMESE:
    case KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE:
      return &gHwrChnMethodTable.m_Hwr_Vietnamese;
    default:
      return &gHwrChnMethodTable.m_Hwr_Eng;
  }
}

// The box drawer of a handwriting input type, by the editor's input mode
// (and for the letter modes by the recogniser); null for none.
const SChnModeEventHandler* ChnHwrDrawHandlerOf(CWsEdit* p) {
  const WsKeypadHwrRecogMode recog = p->GetHwrRecogMode();
  switch (p->GetInputMode()) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      return ChnHwrIsPinyinRecog(recog) ? &gHwrChnMethodTable.m_Hwr_PY_BPMF
                                        : &gHwrChnMethodTable.m_Hwr_S_Stroke;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      return &gHwrChnMethodTable.m_Hwr_S_Stroke;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      return &gHwrChnMethodTable.m_Hwr_T_Stroke;
    case EDIT_INPUTMODE_ALPHA:
    case EDIT_INPUTMODE_NUMERIC:
    case EDIT_INPUTMODE_SYMBOL:
      if (recog == KEYPAD_HWR_RECOG_THAI || recog == KEYPAD_HWR_RECOG_SINGLE_THAI)
        return &gHwrChnMethodTable.m_Hwr_Thai;
      if (ChnHwrIsVietnamese(recog)) return &gHwrChnMethodTable.m_Hwr_Vietnamese;
      return &gHwrChnMethodTable.m_Hwr_Eng;
    default:
      return nullptr;
  }
}

// The text of candidate i of the recognition: one character (single
// character input) or the i-th candidate of every written character
// (continuous input). Its length; 0 when there is none.
int ChnHwrCandidateText(CWsEdit* p, int i, MCHAR* pBuf, int size) {
  pBuf[0] = 0;
  if (i < 0 || i >= p->GetnHwrCandResults() || size < 2) return 0;
  int len = 0;
  if (p->GetInputType() == EDIT_INPUTTYPE_HWR) {
    if (i < 10 && p->GetHwrSingleChar()[i] != 0) pBuf[len++] = p->GetHwrSingleChar()[i];
  } else {
    const WsHwrContResult* cont = p->GetHwrContChar();
    const int chars = p->GetnHwrContCharResults();
    for (int k = 0; k < chars && k < 11 && len < size - 1; k++)
      if (i < 10 && i < cont[k].nCand && cont[k].cand[i] != 0) pBuf[len++] = cont[k].cand[i];
  }
  pBuf[len] = 0;
  return len;
}

// One item of the handwriting list as laid out: its text, where it is, its
// text size and the width of the hit cell.
struct ChnHwrItem {
  MCHAR text[kHwrItemTextMax];
  int len;
  INT32 x;
  INT32 y;
  INT32 w;
  INT32 h;
  INT32 cellW;
  BOOL bCut;  // a single phrase cut to fit, ending in the ellipsis mark
};

// Lays the handwriting list out in box as drawn: the predicted phrases
// while the editor shows them, else the recognition's candidates in cells
// of HWR_CAND_CELL_WIDTH. bPredict answers which. The item count.
int ChnHwrLayout(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, ChnHwrItem* items,
                 BOOL bPhrasesAllowed, BOOL* pbPredict) {
  CWsEdit* p = e.pEdit;
  const HWIN h = e.hWin;
  const INT32 startX = box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  INT32 x = startX;
  INT32 y = box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
  const INT32 rowH = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_HEIGHT);
  const int gap = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  const INT32 right =
      box.x + box.w - ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_RIGHT_MARGIN);
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_CHAR));
  int n = 0;
  const BOOL bPredict = bPhrasesAllowed && p->GetbHwrDisPredict();
  if (pbPredict != nullptr) *pbPredict = bPredict;
  if (bPredict) {
    const int max = 2 * ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX);
    for (int i = 0; i < max && n < kHwrItemMax; i++) {
      ChnHwrItem& it = items[n];
      it.len = WmImeHwrChnGetPhrase(pIme, i, it.text, kHwrItemTextMax - 1);
      if (it.len <= 0) continue;
      WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
      it.bCut = FALSE;
      n++;
    }
    if (n == 1 && x + items[0].w >= right) {
      // A single phrase too wide: its longest fitting prefix less one
      // character, and the ellipsis mark.
      ChnHwrItem& it = items[0];
      while (it.len > 1) {
        WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
        if (x + it.w < right) break;
        it.len--;
      }
      if (it.len > 1) it.len--;
      it.text[it.len++] = 0x20AD;
      it.text[it.len] = 0;
      it.bCut = TRUE;
      WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
    }
    for (int i = 0; i < n; i++) {
      ChnHwrItem& it = items[i];
      if (n > 1 && x != startX && x + it.w > box.x + box.w - 30) {
        x = startX;
        y += rowH;
      }
      it.x = x;
      it.y = y;
      it.cellW = it.w;
      x += it.w + gap;
    }
    return n;
  }
  const int count = p->GetnHwrCandResults();
  for (int i = 0; i < count && n < kHwrItemMax; i++) {
    ChnHwrItem& it = items[n];
    it.len = ChnHwrCandidateText(p, i, it.text, kHwrItemTextMax);
    if (it.len <= 0) continue;
    WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
    it.bCut = FALSE;
    if (x != startX && x + HWR_CAND_CELL_WIDTH > right) {
      x = startX;
      y += rowH;
    }
    it.x = x;
    it.y = y;
    it.cellW = HWR_CAND_CELL_WIDTH;
    x += HWR_CAND_CELL_WIDTH + gap;
    n++;
  }
  return n;
}

// Draws the handwriting list; bPhrases: the predicted phrases may be
// shown (not for Thai).
BOOL ChnHwrDrawBox(HWIN hWinEdit, BOOL bPhrases) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  WmRect box{0, 0, 0, 0};
  const HGC hGC = ChnOpenBox(hWinEdit, e, &box, FALSE);
  if (hGC < 0) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const ChnBoxColors c = ChnBoxColorsOf(p);
  if (bPhrases && pIme != nullptr) ChnDrawPageMarks(hGC, hWinEdit, pIme, &box, FALSE);
  static ChnHwrItem items[kHwrItemMax];
  BOOL bPredict = FALSE;
  const int n = ChnHwrLayout(hGC, e, pIme, box, items, bPhrases && pIme != nullptr, &bPredict);
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const int highlight = ChnGet(p, SEAM_nChnSelectionBoxX);
  BOOL bTurnPredict = FALSE;
  for (int i = 0; i < n; i++) {
    const ChnHwrItem& it = items[i];
    const BOOL bHigh = bSelect && i == highlight;
    WmSetFgColor(hGC, c.crSelChar);
    if (bPredict && n == 1) {
      if (!it.bCut) {
        if (bHigh) {
          WmDrawFilledRect(hGC, c.crSelChar, it.x - 1, it.y - 1, it.w + 2, it.h + 2);
          WmSetFgColor(hGC, c.crSpellFg);
        }
        WmDrawText(hGC, it.x, it.y, it.text);
      } else {
        WmDrawText(hGC, it.x, it.y, it.text);
        if (bHigh) {
          WmSetFgColor(hGC, c.crSelRect);
          WmDrawRect(hGC, it.x - 1, it.y - 1, it.w + 2, it.h + 2);
        }
      }
      continue;
    }
    if (bHigh) {
      WmDrawFilledRect(hGC, c.crSelRect, it.x - 1, it.y - 1, (bPredict ? it.w : it.cellW) + 2,
                       it.h + 2);
      if (!bPredict) bTurnPredict = TRUE;
    }
    WmSetFgColor(hGC, c.crSelChar);
    WmDrawText(hGC, it.x, it.y, it.text);
  }
  // A recognition candidate chosen: the row goes on with the phrases that
  // follow it.
  if (bTurnPredict && bPhrases) p->SetbHwrDisPredict(TRUE);
  ChnFinishGC(p, hGC);
  return TRUE;
}

// The text of item `index` of the list as shown now (for entering the
// highlighted one); its length.
int ChnHwrItemText(const ChnEdit& e, void* pIme, int index, MCHAR* pBuf, int size) {
  CWsEdit* p = e.pEdit;
  pBuf[0] = 0;
  if (index < 0) return 0;
  if (p->GetbHwrDisPredict() && pIme != nullptr) {
    // The phrases the engine has (as the layout skips empty ones).
    MCHAR tmp[kHwrItemTextMax];
    int seen = 0;
    const int max = 2 * ChnShape(e.hWin, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX);
    for (int i = 0; i < max; i++) {
      const int len = WmImeHwrChnGetPhrase(pIme, i, tmp, kHwrItemTextMax - 1);
      if (len <= 0) continue;
      if (seen++ == index) {
        const int n = len < size - 1 ? len : size - 1;
        memcpy(pBuf, tmp, sizeof(MCHAR) * n);
        pBuf[n] = 0;
        return n;
      }
    }
    return 0;
  }
  int seen = 0;
  for (int i = 0; i < p->GetnHwrCandResults(); i++) {
    MCHAR tmp[kHwrItemTextMax];
    const int len = ChnHwrCandidateText(p, i, tmp, kHwrItemTextMax);
    if (len <= 0) continue;
    if (seen++ == index) {
      const int n = len < size - 1 ? len : size - 1;
      memcpy(pBuf, tmp, sizeof(MCHAR) * n);
      pBuf[n] = 0;
      return n;
    }
  }
  return 0;
}

// Items the list shows now.
int ChnHwrItemCount(const ChnEdit& e, void* pIme) {
  MCHAR tmp[kHwrItemTextMax];
  int n = 0;
  while (n < kHwrItemMax && ChnHwrItemText(e, pIme, n, tmp, kHwrItemTextMax) > 0) n++;
  return n;
}

// Copies text into the editor's chosen candidate (cleared first; at most
// its 10 characters).
void ChnHwrSetSelected(CWsEdit* p, const MCHAR* text, int len) {
  MCHAR* sel = p->GetHwrSelectedCandiChar();
  memset(sel, 0, sizeof(MCHAR) * (kHwrSelectedMax + 1));
  const int n = len < kHwrSelectedMax ? len : kHwrSelectedMax;
  if (n > 0) memcpy(sel, text, sizeof(MCHAR) * n);
}

// The release procedure shared by the handwriting methods.
BOOL ChnHwrRelease(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 key = pEvent->key.keyCode;
  if (p->IsLongPressed() || key == kChnNoKey) {
    p->SetLongPressed(FALSE);
    return FALSE;
  }
  // Every handled release keeps the box or opens it.
  ChnSet(p, SEAM_bDrawSelectionBox, 1);
  const BOOL bFocus = ChnGet(p, SEAM_bFocusSelectionList) != 0;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const int highlight = ChnGet(p, SEAM_nChnSelectionBoxX);
  switch (key) {
    case VK_HP_CLEAR:
      if (!bFocus) return TRUE;
      if (bSelect) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        return FALSE;
      }
      if (_WmImeCHNGetSpellLen(pIme) > 0) {
        ChnSpellRange0(p);
        WmImeCHNHandleLogicalKey(pIme, VK_HP_CLEAR);
        if (_WmImeCHNGetSpellLen(pIme) > 0) return FALSE;
        ChnSet(p, SEAM_bDrawSelectionBox, 1);
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_bDrawSpellIndex, 0);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        return FALSE;
      }
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
      ChnSet(p, SEAM_bDrawSpellIndex, 0);
      ChnSpellRange0(p);
      ChnSet(p, SEAM_nChnSelectionBoxX, -1);
      return TRUE;
    case VK_HP_LEFT:
    case VK_HP_RIGHT: {
      const BOOL bLeft = key == VK_HP_LEFT;
      if (bFocus && bSelect) {
        if (bLeft && highlight > 0) ChnSet(p, SEAM_nChnSelectionBoxX, highlight - 1);
        if (!bLeft && highlight < ChnHwrItemCount(e, pIme) - 1)
          ChnSet(p, SEAM_nChnSelectionBoxX, highlight + 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        return FALSE;
      }
      if (bFocus && WmImeCPGetIsSpellActiveMode(pIme) != 0) {
        WmImeCHNHandleLogicalKey(pIme, key);
        return FALSE;
      }
      if (bLeft) return TRUE;
      if (ChnCursorPos(e) != ChnTextLength(e)) return TRUE;
      if (ChnRemainLength(e) == 0) {
        WsRegisterEditSoundCallBack(e.hWin);
        return FALSE;
      }
      _WmImeCHNExtSpell(pIme, 32);
      return TRUE;
    }
    case VK_HP_UP:
      if (!bFocus) return TRUE;
      if (_WmImeCHNGetCurPage(pIme) > 0) {
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        WmImeCHNHandleLogicalKey(pIme, VK_HP_UP);
      }
      return FALSE;
    case VK_HP_DOWN:
      if (bFocus) {
        if (_WmImeCHNCandidateCanMoveNext(pIme)) {
          ChnSet(p, SEAM_nChnSelectionBoxX, -1);
          WmImeCHNHandleLogicalKey(pIme, VK_HP_DOWN);
        }
        return FALSE;
      }
      return ChnDownFromText(e, -1);
    case VK_HP_RIGHTEASY:
      ChnResetSelection(p, TRUE, -1);
      ChnSpellRange0(p);
      ChnClearAllSpelling(pIme);
      return FALSE;
    case VK_HP_OK:
      if (bFocus && bSelect) {
        MCHAR text[kHwrItemTextMax];
        const int len = ChnHwrItemText(e, pIme, highlight, text, kHwrItemTextMax);
        if (ChnRemainLength(e) >= 0 && ChnRemainLength(e) < len) {
          WsRegisterEditSoundCallBack(e.hWin);
          return FALSE;
        }
        // The editor's handwriting processing enters the chosen candidate.
        if (len > 0) ChnHwrSetSelected(p, text, len);
        ChnSet(p, SEAM_bCHNCharSelectMode, 0);
        ChnSet(p, SEAM_bDrawSpellIndex, 0);
        ChnSpellRange0(p);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        return TRUE;
      }
      if (bFocus) {
        ChnSet(p, SEAM_bCHNCharSelectMode, 1);
        ChnSet(p, SEAM_bDrawSpellIndex, 1);
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        return FALSE;
      }
      ChnResetSelection(p, TRUE, -1);
      return FALSE;
    default:
      return TRUE;
  }
}

// The long-press procedure shared by the handwriting methods.
BOOL ChnHwrLongPress(WmEvent* pEvent) {
  ChnEdit e;
  void* pIme = nullptr;
  if (!ChnProcStart(pEvent, e, &pIme)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 key = pEvent->key.keyCode;
  const BOOL bSpelled = _WmImeCHNGetSpellLen(pIme) > 0;
  if (key == VK_HP_CLEAR) {
    if (bSpelled)
      ChnLongClear(p, pIme);
    else
      ChnSet(p, SEAM_bCHNCharSelectMode, 0);
    return TRUE;
  }
  if (key == VK_HP_LEFT || key == VK_HP_RIGHT) {
    if (!bSpelled) return TRUE;
    WmImeCPSetActiveSpell(pIme, key);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL _WsEditHwrChnCommonKeyProc(WmState* pState, WmEvent* pEvent) {
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  const HWIN hWinEdit = pEvent->key.hDestWindow;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  const UINT16 type = pEvent->key.type;
  const UINT16 key = pEvent->key.keyCode;
  const WsKeypadHwrRecogMode recog = p->GetHwrRecogMode();
  const BOOL bVietnamese = ChnHwrIsVietnamese(recog);
  if (type == EV_KEY_RELEASED && p->GetUserRemainCalcCallback() != nullptr)
    ChnSet(p, SEAM_nPrevKeyCode, key);
  const SChnModeEventHandler* h = ChnHwrKeyHandlerOf(p);
  const BOOL bBoxBefore = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  if (type == EV_KEY_RELEASED && !bVietnamese) {
    if (!bBoxBefore && (key == VK_HP_UP || key == VK_HP_DOWN)) return TRUE;
    if (e.type == WINDOW_EDITAREA && (key == VK_HP_LEFT || key == VK_HP_RIGHT) && p->IsBlocked() &&
        ChnGet(p, SEAM_bFocusSelectionList) == 0)
      return TRUE;
  }
  if (type == EV_KEY_PRESSED && h->m_KeyPressedProc != nullptr)
    h->m_KeyPressedProc(pState, pEvent);
  else if (type == EV_KEY_RELEASED && h->m_KeyReleasedProc != nullptr)
    h->m_KeyReleasedProc(pState, pEvent);
  else if (type == EV_KEY_LONGPRESSED && h->m_KeyLongPressedProc != nullptr)
    h->m_KeyLongPressedProc(pState, pEvent);
  if (!getManager->IsWindowValid(hWinEdit)) return TRUE;
  const BOOL bBoxNow = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  if (bBoxNow != bBoxBefore) {
    if (bBoxNow)
      WsSetEditChnCommonIMESpace(hWinEdit, TRUE, FALSE);
    else if (ChnGet(p, SEAM_bInputSymbolInPY) == 0)
      WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
  }
  // Predicted phrases only follow the simplified Chinese recognition: any
  // other recogniser gets no room for them.
  if (ChnIsHwrType(p->GetInputType()) && p->GetbHwrDisPredict() && !ChnHwrIsSimpChn(recog) &&
      bBoxNow)
    WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
  if ((type == EV_KEY_RELEASED || type == EV_KEY_LONGPRESSED) &&
      _WsEnabledEditChnCommonDrawing(hWinEdit, TRUE)) {
    const HWIN hMain = ChnMainOf(hWinEdit);
    if (!ChnLandscape() && e.type == WINDOW_EDITAREA && p->IsLinkedToVirtualKeyPad() &&
        getManager->IsWindowValid(p->GetVirtualKeypadWindow()))
      getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
    else if (getManager->IsWindowValid(hMain))
      getManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    if (getManager->IsWindowValid(hMain)) getManager->ShowWindow(hMain);
  }
  return TRUE;
}

BOOL __WsVENavigateHwrCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent,
                                           HWIN hWinEdit, WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  if (!ASSERT_TEXT(pIme != nullptr, "pImeState")) return FALSE;
  WmRect gcBox{0, 0, 0, 0};
  const HGC hGC = ChnTouchGC(e, &gcBox,
                             "__WsVENavigateHwrCandidateCharListBox: "
                             "hGC(__WsDrawEditChnCommonSelectionBox) == INVALID_HOBJ\n");
  if (hGC < 0) return FALSE;
  static ChnHwrItem items[kHwrItemMax];
  const int n = ChnHwrLayout(hGC, e, pIme, *prcSelectionBox, items, TRUE, nullptr);
  ChnTouchGCDone(p, hGC);
  const int px = pTouchEvent->rectX;
  const int py = pTouchEvent->rectY;
  const int gap = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  int hit = -1;
  for (int i = 0; i < n && hit < 0; i++)
    if (ChnOnItem(items[i].x, items[i].y, items[i].cellW, items[i].h, gap, px, py)) hit = i;
  if (hit >= 0)
    SysDebugPrintf(kChnDebug, "__WsVENavigateHwrCandidateCharListBox: selected index is %d\n", hit);
  // The touched item's whole text (a phrase cut to fit included).
  MCHAR text[kHwrItemTextMax];
  const int len = ChnHwrItemText(e, pIme, hit, text, kHwrItemTextMax);
  ChnHwrSetSelected(p, text, len);
  if (pTouchEvent->type == EV_TOUCH_PRESSED) {
    ChnSet(p, SEAM_nChnSelBoxCharIndex, hit);
    ChnSet(p, SEAM_rectChnSelBoxX, px);
    if (hit >= 0) {
      ChnSet(p, SEAM_nChnSelectionBoxX, hit);
      WsDrawEditChnCommonSpellBox(hWinEdit);
    }
    return TRUE;
  }
  if (hit < 0 || hit != ChnGet(p, SEAM_nChnSelBoxCharIndex)) return FALSE;
  ChnFocusCandidate(p, hWinEdit, hit);
  __WsVEpadCHNCommonDoKeyProc(pState, pTouchEvent, hWinEdit, VK_HP_OK, EV_KEY_RELEASED);
  return TRUE;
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
