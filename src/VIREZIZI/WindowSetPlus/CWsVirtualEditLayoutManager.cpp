// The keypad record of an on-screen keypad: layout selection, the
// multi-tap lists and symbol pages, hit testing and the application's
// per-button settings (CWsVirtualEditLayoutManager.h). The captions are in
// CWsVirtualEditLayoutCaption.cpp, the drawing in
// CWsVirtualEditLayoutDraw.cpp, the tables in CWsVirtualEditLayoutData.cpp.
//
// Relies on the keypad window (CWsVirtualEditPad) and its module manager,
// the abstract editor, the input-method engine and the UCS-2 string
// functions.
#include "CWsVirtualEditLayoutManager.h"

#include <cstring>

#include "CWsVirtualEditPad.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* LayoutWindowManager() { return VEZU::CWmWindowManager::GetInstance(); }

}  // namespace

const MCHAR CWsVirtualEditLayoutManager::m_disabledVKeyGsmSymbol[7] = {
    0x00A2, 0x00AB, 0x00BB, 0x00AE, 0x00A9, 0x00B0, 0};
const MCHAR CWsVirtualEditLayoutManager::m_disabledVKeyCRSymbol[2] = {0x20AF, 0};

static_assert(WM_IME_MTAP_ROW_MAX == VIRTUALEDIT_KEYPAD_MAX &&
              WM_IME_MTAP_CHAR_MAX == VIRTUALEDIT_BUTTONCHAR_MAX);

CWsVirtualEditLayoutManager::CWsVirtualEditLayoutManager(CWsVirtualEditPad* pVirtualEditPad)
    : m_pCurKeypadInfo(nullptr), m_pVirtualEditPad(pVirtualEditPad) {
  m_pCurKeypadInfo = static_cast<WsVEKeypadInfo*>(
      MemCallocTraceEx(HEAP_APP, 1, sizeof(WsVEKeypadInfo), __FILE__, __LINE__));
  if (m_pCurKeypadInfo == nullptr) {
    SysSetLastError(131113);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::CWsVirtualEditLayoutManager : Information pointer "
                   "of constructor window is invalid!\n");
    return;
  }
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  k->row = 4;
  k->column = 4;
  k->type = -1;
  k->iPreviousButton = -1;
  k->iCurrentButton = -1;
  k->iSelectButtonInAlpha = -1;
  k->pmszDisabledSym = nullptr;
  memset(&k->userSettingInfo, 0, sizeof(k->userSettingInfo));
}

CWsVirtualEditLayoutManager::~CWsVirtualEditLayoutManager() {
  if (m_pCurKeypadInfo == nullptr) return;
  if (m_pCurKeypadInfo->pmszDisabledSym != nullptr)
    MemFreeTraceMultiHeap(m_pCurKeypadInfo->pmszDisabledSym, __FILE__, __LINE__);
  MemFreeTraceMultiHeap(m_pCurKeypadInfo, __FILE__, __LINE__);
}

WsEditInputType CWsVirtualEditLayoutManager::PadInputType() const {
  return m_pVirtualEditPad->GetInputType();
}

// ---- Layouts ----------------------------------------------------------------------------

const WsVirtualEditButtonLayoutInfo* CWsVirtualEditLayoutManager::GetCurrrentLayoutRsrc() {
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  const int curModuleType = m_pVirtualEditPad->GetModuleManager()->GetModuleType(
      PadInputType(), m_pVirtualEditPad->GetLayoutSubType());
  ASSERT_TEXT(curModuleType >= 0 && curModuleType < VE_MODULE_MAX,
              "curModuleType>=0 && curModuleType < VE_MODULE_MAX");
  const int language = m_pVirtualEditPad->GetLanguageID();
  const WsVirtualEditButtonLayoutInfo* pCurrentLayout = nullptr;
  int row = k->row, column = k->column;
  switch (curModuleType) {
    case VE_MODULE_NORMAL_MTAP:
      pCurrentLayout = m_normalMTapLayoutInfo;
      row = 4;
      column = 3;
      break;
    case VE_MODULE_NORMAL_AMBIG:
      pCurrentLayout = m_normalAmbigLayoutInfo;
      row = 4;
      column = 3;
      break;
    case VE_MODULE_NORMAL_NUMERIC:
      pCurrentLayout = m_normalNumLayoutInfo;
      row = 4;
      column = 3;
      break;
    case VE_MODULE_NORMAL_SYMBOL:
      pCurrentLayout = m_normalSymLayoutInfo;
      row = 4;
      column = 3;
      break;
    case VE_MODULE_CHN_Pinyin:
      pCurrentLayout = m_normalPinyinLayoutInfo;
      row = 4;
      column = 3;
      break;
    case VE_MODULE_CHN_Sstroke:
    case VE_MODULE_CHN_Tstroke:
      pCurrentLayout = m_normalSTstorkeLayoutInfo;
      row = 4;
      column = 3;
      break;
    case VE_MODULE_QWERTY_MTAP:
      pCurrentLayout = language == LOC_LANG_FRENCH   ? m_qwertyMTapLayoutInfoFrench
                       : language == LOC_LANG_GERMAN ? m_qwertyMTapLayoutInfoGerman
                                                     : m_qwertyMTapLayoutInfoEng;
      row = 3;
      column = 10;
      break;
    case VE_MODULE_QWERTY_AMBIG:
      pCurrentLayout = language == LOC_LANG_FRENCH   ? m_qwertyAmbigLayoutInfoFrench
                       : language == LOC_LANG_GERMAN ? m_qwertyAmbigLayoutInfoGerman
                                                     : m_qwertyAmbigLayoutInfoEng;
      row = 3;
      column = 10;
      break;
    case VE_MODULE_QWERTY_NUMERIC:
      pCurrentLayout = m_qwertyNumLayoutInfo;
      row = 3;
      column = 10;
      break;
    case VE_MODULE_QWERTY_SYMBOL:
      pCurrentLayout = m_qwertySymLayoutInfo;
      row = 3;
      column = 10;
      break;
    case VE_MODULE_HWR_CONT_AMBIG:
    case VE_MODULE_HWR_CONT_MTAP:
    case VE_MODULE_HWR_CONT_NUMERIC:
    case VE_MODULE_HWR_CONT_SYMBOL:
    case VE_MODULE_HWR_CONT_PINYIN:
    case VE_MODULE_HWR_CONT_SSTROKE:
    case VE_MODULE_HWR_CONT_TSTROKE:
    case VE_MODULE_HWR_CONT_THAI:
    case VE_MODULE_HWR_CONT_VIETNAMESE:
      pCurrentLayout = m_hwrContinuousModeLayoutInfo;
      row = 4;
      column = 1;
      break;
    case VE_MODULE_HWR_FULLSCREEN_PINYIN:
    case VE_MODULE_HWR_FULLSCREEN_SSTROKE:
    case VE_MODULE_HWR_FULLSCREEN_TSTROKE:
    case VE_MODULE_HWR_FULLSCREEN_THAI:
    case VE_MODULE_HWR_FULLSCREEN_VIETNAMESE:
    case VE_MODULE_HWR_FULLSCREEN_AMBIG:
    case VE_MODULE_HWR_FULLSCREEN_MTAP:
    case VE_MODULE_HWR_FULLSCREEN_NUMERIC:
    case VE_MODULE_HWR_FULLSCREEN_SYMBOL:
      pCurrentLayout = m_hwrFullScreenModeLayoutInfo;
      row = 1;
      column = 4;
      break;
    case VE_MODULE_HWR_AMBIG:
    case VE_MODULE_HWR_MTAP:
    case VE_MODULE_HWR_NUMERIC:
    case VE_MODULE_HWR_SYMBOL:
    case VE_MODULE_HWR_PINYIN:
    case VE_MODULE_HWR_SSTROKE:
    case VE_MODULE_HWR_TSTROKE:
    case VE_MODULE_HWR_THAI:
    case VE_MODULE_HWR_VIETNAMESE:
      pCurrentLayout = m_hwrMTapLayoutInfo;
      row = 4;
      column = 1;
      break;
    default:
      break;  // the QWERTY emoticon and Chinese QWERTY modules have no table
  }
  if (!ASSERT_TEXT(pCurrentLayout != nullptr, "pCurrentLayout")) return nullptr;
  k->row = row;
  k->column = column;
  return pCurrentLayout;
}

int CWsVirtualEditLayoutManager::FitQwertyX(int x) const {
  return x * m_pVirtualEditPad->GetKeypadRect().w / VIRTUALEDIT_QWERTY_TABLE_W;
}

int CWsVirtualEditLayoutManager::FitQwertyY(int y) const {
  return y * m_pVirtualEditPad->GetKeypadRect().h / VIRTUALEDIT_QWERTY_TABLE_H;
}

WmRect CWsVirtualEditLayoutManager::FitQwertyRect(const WmRect& rc) const {
  const int x = FitQwertyX(rc.x), y = FitQwertyY(rc.y);
  return WmRect{x, y, FitQwertyX(rc.x + rc.w) - x, FitQwertyY(rc.y + rc.h) - y};
}

BOOL CWsVirtualEditLayoutManager::InitButtonLayoutInfo() {
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  memset(k->buttonInfo, 0, sizeof(k->buttonInfo));
  k->nTotalButton = 0;
  const WsVirtualEditButtonLayoutInfo* pLayout = GetCurrrentLayoutRsrc();
  if (pLayout == nullptr) return TRUE;
  // The QWERTY tables are wider and higher than a keypad of the panel:
  // their keys are laid out within the keypad rectangle.
  const BOOL bQwerty = PadInputType() == EDIT_INPUTTYPE_QWERTY;
  int n = 0;
  for (; n < VIRTUALEDIT_KEYPAD_MAX && pLayout[n].index != -1; n++) {
    WsVEButtonInfo& b = k->buttonInfo[n];
    b.index = pLayout[n].index;
    b.buttonEventType = pLayout[n].retKeyEvent;
    b.rcSelected =
        bQwerty ? FitQwertyRect(pLayout[n].rcSelectedButton) : pLayout[n].rcSelectedButton;
    b.rcUnSelected =
        bQwerty ? FitQwertyRect(pLayout[n].rcUnSelectedButton) : pLayout[n].rcUnSelectedButton;
    b.bSelected = FALSE;
    b.bDisabled = FALSE;
  }
  // The scan of the buttons stops at the first row with index -1.
  if (n < VIRTUALEDIT_KEYPAD_MAX) k->buttonInfo[n].index = -1;
  k->nTotalButton = n;
  return TRUE;
}

// ---- Multi-tap lists --------------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::UpdateMultipTapSymbols() {
  void* pVirtualEditIMEState = m_pVirtualEditPad->GetImeState();
  if (!ASSERT_TEXT(pVirtualEditIMEState != nullptr, "pVirtualEditIMEState")) return TRUE;
  int language = m_pVirtualEditPad->GetLanguageID();
  const int mode = m_pVirtualEditPad->GetInputMode();
  if ((language == LOC_LANG_CHINESE_S || language == LOC_LANG_THAI) &&
      (mode == EDIT_INPUTMODE_ALPHA_SEA || mode == EDIT_INPUTMODE_T9_SEA))
    language = LOC_LANG_ENGLISH;
  char code[8] = {};
  if (CWsEdit::ConvertLanguageID2LanguageString(code, language))
    WmImeChangeLanguage(pVirtualEditIMEState, code);
  WmImeGetXT9MultipTapSymbols(pVirtualEditIMEState, m_pCurKeypadInfo->mszUpperInputChar,
                              m_pCurKeypadInfo->mszLowerInputChar);
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::UpdateNormalMultipTapSymbols() {
  return UpdateMultipTapSymbols();
}
BOOL CWsVirtualEditLayoutManager::UpdateQwertyMultipTapSymbols() {
  return UpdateMultipTapSymbols();
}

BOOL CWsVirtualEditLayoutManager::UpdateHwrMultipTapSymbols() {
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  for (int i = 0; i < VIRTUALEDIT_KEYPAD_MAX && k->buttonInfo[i].index != -1; i++) {
    const int key = k->buttonInfo[i].buttonEventType;
    if (key >= WS_VKEY_HWR_BUTTON_AREA1 && key <= WS_VKEY_HWR_BUTTON_AREA4) {
      k->buttonInfo[i].nTotalChar = 3;
      UpdateHwrButtonInputStringInfo(i);
    } else if (key == WS_VKEY_HWR_AREA) {
      k->buttonInfo[i].nTotalChar = 0;
      UpdateHwrButtonInputStringInfo(i);
    } else if (key == WS_VE_CMD_MODECHG) {
      UpdateHwrButtonInputStringInfo(i);
    }
  }
  return UpdateMultipTapSymbols();
}

// ---- Symbol pages -----------------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::IsSymbolDisabled(const MCHAR* pSymbol) {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  if (pad->GetCharacterMode() == EDIT_CHARACTER_GSM &&
      pad->IsDisabledSymbolChar(m_disabledVKeyGsmSymbol, pSymbol))
    return TRUE;
  HWIN hWinEdit = pad->GetUDBEditWindow();
  if (!LayoutWindowManager()->IsWindowValid(hWinEdit)) hWinEdit = pad->GetEditWindow();
  const VEZU::CWmWindow* pEditWin = LayoutWindowManager()->GetWindow(hWinEdit);
  const BOOL bEditField = pEditWin != nullptr && pEditWin->GetWindowType() == WINDOW_EDITFIELD;
  if ((!pad->IsEnabledCR() || bEditField) &&
      pad->IsDisabledSymbolChar(m_disabledVKeyCRSymbol, pSymbol))
    return TRUE;
  const MCHAR* pApp = m_pCurKeypadInfo->pmszDisabledSym;
  return pApp != nullptr && pad->IsDisabledSymbolChar(pApp, pSymbol);
}

BOOL CWsVirtualEditLayoutManager::UpdateSymbols(const WsVirtualEditSymbolCharInfo* pSymbolTable) {
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  if (pSymbolTable == nullptr) return TRUE;
  memset(k->symbolInfo, 0, sizeof(k->symbolInfo));
  memset(k->symbolPageInfo, 0, sizeof(k->symbolPageInfo));
  int page = pSymbolTable[0].pageNum;
  int counted = 0;
  int i = 0;
  for (; i < VIRTUALEDIT_SYMCOUNT_MAX && pSymbolTable[i].pageNum != -1; i++) {
    const WsVirtualEditSymbolCharInfo& row = pSymbolTable[i];
    if (row.pageNum != page) {
      if (page >= 0 && page < VIRTUALEDIT_SYMPAGE_MAX) k->symbolPageInfo[page] = {page, counted};
      page = row.pageNum;
      counted = 0;
    }
    counted++;
    WsVESymButtonInfo& s = k->symbolInfo[i];
    s.pageNum = row.pageNum;
    s.buttonID = row.buttonID;
    s.buttonEventType = row.retKeyValue;
    WmStrncpy(s.mszSymString, row.symString, VIRTUALEDIT_SYMCHAR_MAX - 1);
    s.bDisabled = IsSymbolDisabled(s.mszSymString);
  }
  if (i < VIRTUALEDIT_SYMCOUNT_MAX) k->symbolInfo[i].pageNum = -1;
  if (page >= 0 && page < VIRTUALEDIT_SYMPAGE_MAX) k->symbolPageInfo[page] = {page, counted};
  k->nSYMPage = page + 1;
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::UpdateNormalSymbols() {
  return UpdateSymbols(m_defaultVENormalSymbol);
}
BOOL CWsVirtualEditLayoutManager::UpdateNormalSymbolTextEmoticons() {
  return UpdateSymbols(m_defaultVENormalTextEmoticon);
}
BOOL CWsVirtualEditLayoutManager::UpdateQwertySymbols() {
  return UpdateSymbols(m_defaultVEQwertySymbol);
}
BOOL CWsVirtualEditLayoutManager::UpdateQwertySymbolTextEmoticons() {
  return UpdateSymbols(m_defaultVEQwertyTextEmoticon);
}

int CWsVirtualEditLayoutManager::FindNormalSymBasicInfoIndexByButtonIndex(int buttonIndex) {
  const WsVEKeypadInfo* k = m_pCurKeypadInfo;
  int first = 0;
  int i = 0;
  for (; i < k->iCurrrentSYMPage && i < VIRTUALEDIT_SYMPAGE_MAX; i++)
    first += k->symbolPageInfo[i].nButton;
  if (!ASSERT_TEXT(i < VIRTUALEDIT_SYMMAXPERPAGE, "i< VIRTUALEDIT_SYMMAXPERPAGE")) return -1;
  if (k->iCurrrentSYMPage < 0 || k->iCurrrentSYMPage >= VIRTUALEDIT_SYMPAGE_MAX) return -1;
  const int n = k->symbolPageInfo[k->iCurrrentSYMPage].nButton;
  for (int e = first; e < first + n && e < VIRTUALEDIT_SYMCOUNT_MAX; e++) {
    if (k->symbolInfo[e].pageNum == -1) return -1;
    if (k->symbolInfo[e].buttonID == buttonIndex) return e;
  }
  return -1;
}

// ---- Hit testing ------------------------------------------------------------------------

int CWsVirtualEditLayoutManager::FindButtonIndex(int x, int y) {
  const WsVEKeypadInfo* k = m_pCurKeypadInfo;
  const WmRect& keypad = m_pVirtualEditPad->GetKeypadRect();
  // Touch points are screen coordinates; the buttons are relative to the
  // keypad, which sits in the pad's client area.
  int clientX = 0, clientY = 0;
  if (LayoutWindowManager()->IsWindowValid(m_pVirtualEditPad->GetHandle())) {
    clientX = m_pVirtualEditPad->GetAbsRect().x + m_pVirtualEditPad->GetClientRect().x;
    clientY = m_pVirtualEditPad->GetAbsRect().y + m_pVirtualEditPad->GetClientRect().y;
  }
  const int px = x - keypad.x - clientX;
  int py = y - clientY;
  if (PadInputType() != EDIT_INPUTTYPE_HWR_FULLSCREEN) py -= keypad.y;
  for (int i = 0; i < VIRTUALEDIT_KEYPAD_MAX && k->buttonInfo[i].index != -1; i++) {
    const WmRect& r = k->buttonInfo[i].rcUnSelected;
    if (r.x <= px && px < r.x + r.w && r.y <= py && py < r.y + r.h) return i;
  }
  return -1;
}

int CWsVirtualEditLayoutManager::FindButtonIndexByTocuhEvent(const WmEvent& event) {
  return FindButtonIndex(event.touch.rectX, event.touch.rectY);
}

BOOL CWsVirtualEditLayoutManager::GetMTapButtonInputCharID(const MCHAR* pChar, int buttonIndex,
                                                           int* retIndex) {
  if (retIndex == nullptr || pChar == nullptr) return FALSE;
  *retIndex = 0;
  if (buttonIndex < 0 || buttonIndex >= VIRTUALEDIT_KEYPAD_MAX) return FALSE;
  const WsVEKeypadInfo* k = m_pCurKeypadInfo;
  const WsVEButtonInfo& b = k->buttonInfo[buttonIndex];
  int row = 0;
  if (PadInputType() == EDIT_INPUTTYPE_NORMAL)
    row = b.buttonEventType - '0';
  else if (PadInputType() == EDIT_INPUTTYPE_QWERTY)
    row = b.buttonEventType - '@';
  if (row < 0 || row >= VIRTUALEDIT_KEYPAD_MAX) return FALSE;
  const MCHAR* list = m_pVirtualEditPad->GetLetterMode() == EDIT_LETTERMODE_SMALL
                          ? k->mszLowerInputChar[row]
                          : k->mszUpperInputChar[row];
  for (int i = 0; i < b.nTotalChar && i < VIRTUALEDIT_BUTTONCHAR_MAX; i++) {
    if (list[i] == 0) return FALSE;
    if (list[i] == *pChar) {
      *retIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWsVirtualEditLayoutManager::IsControlButton(int keyCode) const {
  return keyCode == VK_HP_CLEAR || keyCode == WS_VE_CMD_MODECHG ||
         keyCode == WS_VE_CMD_CURSORMOVE || keyCode == WS_VE_CMD_LAYOUTCHG;
}

// ---- Application settings ---------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::SetUserButtonChar(int buttonID, WsEditInputType inputType,
                                                    WsEditInputMode inputMode, MCHAR ch,
                                                    WmBitmap* pbmTitle, WmBitmap* pbmSelected) {
  (void)pbmTitle;  // the pictures of an application button are not kept
  (void)pbmSelected;
  WsVEUserSetCharInfo* e = m_pCurKeypadInfo->userSettingInfo.veUserSetCharInfo;
  for (int i = 0; i < VIRTUALEDIT_USERSETTING_MAX; i++) {
    if (e[i].buttonID != 0) continue;
    e[i] = {};
    e[i].buttonID = buttonID;
    e[i].inputMode = inputMode;
    e[i].inputType = inputType;
    e[i].userSetChar[0] = ch;
    e[i].userSetChar[1] = 0;
    e[i].bDisabled = 0;
    if (m_pVirtualEditPad->IsInitialized()) ApplyUserSettings();
    return TRUE;
  }
  return FALSE;
}

BOOL CWsVirtualEditLayoutManager::DisableButton(int buttonID, WsEditInputType inputType,
                                                WsEditInputMode inputMode) {
  WsVEUserSetCharInfo* e = m_pCurKeypadInfo->userSettingInfo.veUserSetCharInfo;
  for (int i = 0; i < VIRTUALEDIT_USERSETTING_MAX; i++) {
    if (e[i].buttonID != 0) continue;
    e[i] = {};
    e[i].buttonID = buttonID;
    e[i].inputMode = inputMode;
    e[i].inputType = inputType;
    e[i].bDisabled = 1;
    return TRUE;
  }
  return FALSE;
}

BOOL CWsVirtualEditLayoutManager::SetDisabledSymbols(const MCHAR* pmszDisabledSymbols) {
  if (!ASSERT_TEXT(pmszDisabledSymbols != nullptr, "pmszDisabledSymbols")) return FALSE;
  const int strLen = WmStrlen(pmszDisabledSymbols);
  if (strLen >= VIRTUALEDIT_SYMCOUNT_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::setDisabledSymbols : Appl Error!==> symbol "
                   "character conut\n");
    REQUIRE_TEXT(FALSE, "strLen< VIRTUALEDIT_SYMCOUNT_MAX");
    return FALSE;
  }
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  if (k->pmszDisabledSym != nullptr) {
    MemFreeTraceMultiHeap(k->pmszDisabledSym, __FILE__, __LINE__);
    k->pmszDisabledSym = nullptr;
  }
  MCHAR* copy = static_cast<MCHAR*>(
      MemCallocTraceEx(HEAP_APP, (size_t)strLen + 1, sizeof(MCHAR), __FILE__, __LINE__));
  if (copy == nullptr) {
    SysSetLastError(131113);
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::setDisabledSymbols : memory allocation fail!\n");
    return FALSE;
  }
  memcpy(copy, pmszDisabledSymbols, sizeof(MCHAR) * (size_t)strLen);
  k->pmszDisabledSym = copy;
  if (m_pVirtualEditPad->IsInitialized()) ApplyUserSettings();
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::ApplyUserSettings() {
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  const WsVEUserSetCharInfo* e = k->userSettingInfo.veUserSetCharInfo;
  for (int i = 0; i < VIRTUALEDIT_USERSETTING_MAX && e[i].buttonID != 0; i++) {
    if (e[i].inputType != PadInputType() || e[i].inputMode != m_pVirtualEditPad->GetInputMode())
      continue;
    const int b = e[i].buttonID - 1;
    if (b < 0 || b >= VIRTUALEDIT_KEYPAD_MAX) continue;
    WsVEButtonInfo& button = k->buttonInfo[b];
    if (e[i].bDisabled) {
      button.bDisabled = TRUE;
      continue;
    }
    button.buttonEventType = WS_VE_USER_DEFINE;
    WmStrncpy(button.mszInputChar, e[i].userSetChar, VIRTUALEDIT_BUTTONCHAR_MAX - 1);
    button.mszTitleChar[0] = 0;
  }
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::ProcessUserSettingOperation(int keyIndex, BOOL bLongPress) {
  if (keyIndex < 0 || keyIndex >= VIRTUALEDIT_KEYPAD_MAX) {
    _SysSaveAssertMsg(
        "CWsVirtualEditLayoutManager::processUserSettingOperation : invalid keyIndex= %d\n",
        keyIndex);
    REQUIRE_TEXT(FALSE, "(keyIndex>=0 && keyIndex<VIRTUALEDIT_KEYPAD_MAX)");
    return FALSE;
  }
  const WsVEButtonInfo* pButtonInfo = m_pCurKeypadInfo->buttonInfo;
  if (pButtonInfo[keyIndex].buttonEventType != WS_VE_USER_DEFINE) {
    _SysSaveAssertMsg(
        "CWsVirtualEditLayoutManager::processUserSettingOperation : not user define button\n");
    REQUIRE_TEXT(FALSE, "(pButtonInfo[keyIndex].buttonEventType == WS_VE_USER_DEFINE)");
    return FALSE;
  }
  VEZU::CWmWindowManager* pWinManager = LayoutWindowManager();
  const HWIN hWinEdit = m_pVirtualEditPad->GetEditWindow();
  if (!pWinManager->IsWindowValid(hWinEdit)) {
    _SysSaveAssertMsg(
        "CWsVirtualEditLayoutManager::processUserSettingOperation : hWinEdit is invalid!\n");
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(m_pVirtualEditPad->GetEditWindow())");
    return FALSE;
  }
  if (bLongPress || pButtonInfo[keyIndex].bDisabled) return FALSE;
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, info)) return FALSE;
  MCHAR one[2] = {0, 0};
  if (WmStrlen(pButtonInfo[keyIndex].mszInputChar) == 1)
    one[0] = pButtonInfo[keyIndex].mszInputChar[0];
  else if (WmStrlen(pButtonInfo[keyIndex].mszTitleChar) == 1)
    one[0] = pButtonInfo[keyIndex].mszTitleChar[0];
  if (one[0] != 0) info.pEdit->InsertText(one);
  info.pEdit->SetVirtualKeyStateInfo();
  pWinManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
  pWinManager->ShowWindow(hWinEdit);
  return TRUE;
}
