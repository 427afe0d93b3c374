// The on-screen keyboard's state, editor link and command-key texts
// (CWsVirtualEditPad.h).
//
// Relies on the abstract editor, the layout and module managers, the
// input-method engine and the C library's character functions.
#include "CWsVirtualEditPad.h"

#include <cstring>

#include "AcCtype.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModuleManager.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* PadWindowManager() { return VEZU::CWmWindowManager::GetInstance(); }

void PadPutText(MCHAR* pDest, const char* text) {
  int i = 0;
  for (; text[i] != 0; i++) pDest[i] = (MCHAR)(unsigned char)text[i];
  pDest[i] = 0;
}

void PadPutChars(MCHAR* pDest, std::initializer_list<MCHAR> chars) {
  int i = 0;
  for (MCHAR c : chars) pDest[i++] = c;
  pDest[i] = 0;
}

BOOL PadIsAlphaMode(int mode) {
  return mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA;
}
BOOL PadIsT9Mode(int mode) { return mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA; }

}  // namespace

CWsVirtualEditPad::CWsVirtualEditPad(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                                     const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"),
      m_hWinEdit(-1),
      m_hWinUDBEdit(-1),
      m_hWinModeMenuBox(-1),
      m_keypadRect{0, 0, 0, 0},
      m_bUseCR(TRUE),
      m_bInit(FALSE),
      m_bLetterModeLock(FALSE),
      m_languageID(LOC_LANG_ENGLISH),
      m_pVirtualEditIMEState(nullptr),
      m_virtualEditStateBits(0),
      m_virtualEditState(VE_STATE_EDIT),
      m_inputType(EDIT_INPUTTYPE_NORMAL),
      m_layoutSubType(0),
      m_symbolType(EDIT_SYMBOLMODE_NORMAL),
      m_thaiInputType(EDIT_THAI_INPUTTYPE_CONSONANT),
      m_thaiSymbolPageNum(0),
      m_inputTypeCategory(11),
      m_category(99),
      m_inputOption(EDIT_INPUTOPTION_NORMAL),
      m_inputMode(EDIT_INPUTMODE_ALPHA),
      m_letterMode(EDIT_LETTERMODE_SMALL),
      m_characterMode(EDIT_CHARACTER_UNICODE),
      m_pLayoutManager(nullptr),
      m_pModuleManager(nullptr),
      m_editInfo{} {
  SetClassName("CWsVirtualEditPad");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
  m_pVirtualEditIMEState = WmImeCreate();
  m_pLayoutManager = new CWsVirtualEditLayoutManager(this);
  m_pModuleManager = new CWsVirtualEditModuleManager(this);
  if (m_pVirtualEditIMEState == nullptr || m_pLayoutManager == nullptr ||
      m_pLayoutManager->GetKeypadInfo() == nullptr || m_pModuleManager == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SetErrorCode(E_FAILURE);
  }
}

CWsVirtualEditPad::~CWsVirtualEditPad() {
  if (m_editInfo.pEdit != nullptr && PadWindowManager()->IsWindowValid(m_hWinEdit))
    m_editInfo.pEdit->SetVirtualKeypadWindow(-1, FALSE);
  delete m_pModuleManager;
  delete m_pLayoutManager;
  WmImeDestroy(m_pVirtualEditIMEState);
}

BOOL CWsVirtualEditPad::SetEditWindow(HWIN hWinEdit) {
  if (m_editInfo.pEdit != nullptr && PadWindowManager()->IsWindowValid(m_hWinEdit))
    m_editInfo.pEdit->SetVirtualKeypadWindow(-1, FALSE);
  m_hWinEdit = hWinEdit;
  m_editInfo = {};
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, m_editInfo)) return TRUE;
  m_editInfo.pEdit->SetVirtualKeypadWindow(GetHandle(), TRUE);
  if (!m_bInit) m_languageID = m_editInfo.pEdit->GetLanguage();
  return TRUE;
}

CWsEdit* CWsVirtualEditPad::GetEdit() const {
  WsEditWindowInfo info = {};
  return CWsEdit::GetEditWindowInfo(m_hWinEdit, info) ? info.pEdit : nullptr;
}

void* CWsVirtualEditPad::GetImeStateForEditInfo() const {
  const CWsEdit* pEdit = GetEdit();
  return pEdit != nullptr ? pEdit->GetImeState() : nullptr;
}

BOOL CWsVirtualEditPad::SetCharacterModeByCompute(WsEditCharacterMode mode) {
  m_characterMode = mode;
  return TRUE;
}

BOOL CWsVirtualEditPad::GetInputMethodString(MCHAR* pmszMethod) {
  if (pmszMethod == nullptr) return FALSE;
  CWsEdit* pEdit = GetEdit();
  const BOOL bSea = pEdit != nullptr && *pEdit->GetSEAMode(SEAM_nSEAEngMode) != 0;
  static const char* const kCase[3] = {"abc", "Abc", "ABC"};
  static const char* const kT9Case[3] = {"T9ab", "T9Ab", "T9AB"};
  const BOOL bLetter = m_letterMode <= EDIT_LETTERMODE_CAPITAL;
  if (PadIsAlphaMode(m_inputMode) && bLetter) {
    if (m_languageID == LOC_LANG_KOREAN)
      PadPutChars(pmszMethod, {0x1100, 0x1102, 0x1103});
    else if (m_languageID == LOC_LANG_THAI && !bSea)
      PadPutChars(pmszMethod, {0x0E17});
    else
      PadPutText(pmszMethod, kCase[m_letterMode]);
    return TRUE;
  }
  if (PadIsT9Mode(m_inputMode) && bLetter) {
    if (m_languageID == LOC_LANG_THAI && !bSea)
      PadPutChars(pmszMethod, {'T', '9', ' ', 0x0E17});
    else
      PadPutText(pmszMethod, kT9Case[m_letterMode]);
    return TRUE;
  }
  switch (m_inputMode) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      PadPutChars(pmszMethod, {0x62FC, 0x97F3});
      return TRUE;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      PadPutChars(pmszMethod, {0x7B14, 0x753B});
      return TRUE;
    case EDIT_INPUTMODE_NUMERIC:
    case EDIT_INPUTMODE_NUMERIC_SEA:
      PadPutText(pmszMethod, "123");
      return TRUE;
    case EDIT_INPUTMODE_SYMBOL:
    case EDIT_INPUTMODE_SYMBOL_SEA:
      PadPutText(pmszMethod, "SYM");
      return TRUE;
    case EDIT_INPUTMODE_QWERTY:
      PadPutText(pmszMethod, "QWERTY");
      return TRUE;
    default:
      break;
  }
  _SysSaveAssertMsg("CWsVirtualEditPad::getInputMethodString : invalid input method!\n");
  REQUIRE_TEXT(FALSE, "(0)");
  return FALSE;
}

BOOL CWsVirtualEditPad::GetQwertyShiftButtonString(char* pszShift) {
  if (pszShift == nullptr) return FALSE;
  const int mode = m_inputMode;
  const BOOL bMode = PadIsAlphaMode(mode) || PadIsT9Mode(mode) || mode == EDIT_INPUTMODE_NUMERIC ||
                     mode == EDIT_INPUTMODE_NUMERIC_SEA || mode == EDIT_INPUTMODE_SYMBOL ||
                     mode == EDIT_INPUTMODE_SYMBOL_SEA;
  if (bMode && m_letterMode <= EDIT_LETTERMODE_CAPITAL) {
    static const char* const kCase[3] = {"abc", "Abc", "ABC"};
    memcpy(pszShift, kCase[m_letterMode], 4);
    return TRUE;
  }
  _SysSaveAssertMsg("CWsVirtualEditPad::getQwertyShiftButtonString : invalid Alphabet mode!\n");
  REQUIRE_TEXT(FALSE, "(0)");
  return FALSE;
}

BOOL CWsVirtualEditPad::GetInputLanguageString(int languageID, char* pLangChar, BOOL bCapital) {
  if (languageID < LOC_KOREAN || languageID >= LOC_MAX) {
    _SysSaveAssertMsg("CWsVirtualEditPad::getInputLanguageString : lanugage id is invalid!");
    REQUIRE_TEXT(FALSE, "(languageID>=LOC_KOREAN&&languageID<LOC_MAX)");
    return FALSE;
  }
  if (!ASSERT_TEXT(pLangChar != nullptr, "pLangChar")) return FALSE;
  char code[8] = {};
  CWsEdit::ConvertLanguageID2LanguageString(code, languageID);
  if (code[0] == 0) return FALSE;
  if (bCapital) {
    code[0] = (char)AcToupper(code[0]);
    code[1] = (char)AcToupper(code[1]);
  }
  memcpy(pLangChar, code, 5);
  pLangChar[5] = 0;
  return TRUE;
}

BOOL CWsVirtualEditPad::GetLocalInputLanguageString(char* pLangChar, BOOL bCapital) {
  return GetInputLanguageString(m_languageID, pLangChar, bCapital);
}

BOOL CWsVirtualEditPad::IsDisabledSymbolChar(const MCHAR* pDisabledChar, const MCHAR* curChar) {
  if (!ASSERT_TEXT(pDisabledChar != nullptr, "pDisabledChar")) return FALSE;
  const int disabledCharLen = WmStrlen(pDisabledChar);
  if (!ASSERT_TEXT(disabledCharLen < VIRTUALEDIT_SYMCOUNT_MAX,
                   "disabledCharLen < VIRTUALEDIT_SYMCOUNT_MAX"))
    return FALSE;
  if (curChar == nullptr || curChar[0] == 0) return FALSE;
  for (int i = 0; i < disabledCharLen; i++)
    if (pDisabledChar[i] == curChar[0]) return TRUE;
  return FALSE;
}
