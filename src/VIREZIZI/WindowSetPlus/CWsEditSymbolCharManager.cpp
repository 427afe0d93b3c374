// The line-break conversions and the symbol table of the editors
// (CWsEditSymbolCharManager.h).
//
// The table is rebuilt for each editor that opens a symbol chooser: the 53
// single symbols first, then the text emoticons (the default ones, or the
// editor's own when it has them). The forbidden sets are matched against
// the single symbols only.
//
// Relies on the abstract editor (CWsEdit), the edit field and edit area
// style bits and the UCS-2 string functions.
#include "CWsEditSymbolCharManager.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "wmtext/WmText.h"

const MCHAR CWsEditSymbolCharManager::m_defaultSymbol[SYMBOL_NUMBER_MAX + 1] = {
    '.',    ',',    '-',    '!',    '?',    '@',    0x3002, 0x3001, 0x20AF, '^',    '~',
    '_',    ':',    ';',    '(',    ')',    '/',    '#',    '%',    0x2018, 0x2019, 0x201C,
    0x201D, '*',    '<',    '>',    '+',    '=',    '"',    '\'',   '\\',   '&',    '{',
    '}',    '[',    ']',    '|',    0x300A, 0x300B, 0x2026, 0x2022, 0x300E, 0x300F, 0x3010,
    0x3011, 0x00A7, 0x203B, 0x00B0, 0x20A9, 0x00A5, '$',    0x20AC, 0x00A3, 0};
static_assert(sizeof(CWsEditSymbolCharManager::m_defaultSymbol) / sizeof(MCHAR) ==
              SYMBOL_NUMBER_MAX + 1);

const MCHAR CWsEditSymbolCharManager::m_defaultTextEmoticon[SYMBOL_TEXTEMOTICON_MAX]
                                                           [SYMBOL_STRING_MAX] = {
                                                               {':', '-', ')'},
                                                               {':', '-', ')', ')'},
                                                               {':', '-', '>'},
                                                               {':', '-', ']'},
                                                               {':', '-', 'D'},
                                                               {':', '-', '('},
                                                               {':', '-', '(', '('},
                                                               {':', '-', '<'},
                                                               {':', '-', '['},
                                                               {':', '-', 'C'},
                                                               {':', 'C'},
                                                               {':', '<'},
                                                               {';', '-', ')'},
                                                               {'X', 'D'},
                                                               {':', '-', 'y'},
                                                               {':', '-', '*'},
                                                               {':', '-', 'X'},
                                                               {':', '-', '9'},
                                                               {':', '-', 'P'},
                                                               {':', '\'', '-', 'C'},
                                                               {':', '-', 'O'},
                                                               {':', '-', 'V'},
                                                               {':', '-', '@'},
                                                               {':', '-', '{'},
                                                               {'@', '>', '-', '-'},
                                                               {'(', '_', ')', '3'},
                                                               {'\\', '\\', '_', '/'},
                                                               {'(', '|', '0', '|', ')'},
                                                               {'_', '@', '/'},
                                                               {':', '^', ')'},
                                                               {'+', ':', '-', ')'},
                                                               {'O', '>', '<', '/'},
                                                               {'7', ':', '^', '|'},
                                                               {':', '-', ')', '8'},
                                                               {'>', ':', '-', '('},
                                                               {':', '-', 'Q'},
};

const MCHAR CWsEditSymbolCharManager::m_disabledCRSymbol[2] = {0x20AF, 0};
const MCHAR CWsEditSymbolCharManager::m_disabledMMSSymbol[2] = {'*', 0};
const MCHAR CWsEditSymbolCharManager::m_disabledRecipientSymbol[2] = {';', 0};
const MCHAR CWsEditSymbolCharManager::m_disabledFileNameSymbol[10] = {'\\', '?', ':', '<', '>',
                                                                      '|',  '*', '/', '"', 0};
const MCHAR CWsEditSymbolCharManager::m_disabledGsmSymbol[7] = {0x00A2, 0x00AB, 0x00BB, 0x00AE,
                                                                0x00A9, 0x00B0, 0};
const MCHAR CWsEditSymbolCharManager::m_disabledVolumeName[18] = {
    '.', ',', '?', 0x20AF, '\\', '/', '"', ';', '|', ':', '<', '>', '[', ']', '=', '*', '+', 0};

WsEditSymbolStringInfo CWsEditSymbolCharManager::m_SymbolCharInfo[SYMBOL_CHARINFO_MAX];

namespace {

BOOL SymReplaceAll(MCHAR* pmszData, MCHAR from, MCHAR to) {
  if (!ASSERT_TEXT(pmszData != nullptr, "pmszData")) return TRUE;
  for (MCHAR* p = pmszData; *p != 0; ++p)
    if (*p == from) *p = to;
  return TRUE;
}

}  // namespace

BOOL CWsEditSymbolCharManager::ConvertCRtoSymbolChar(MCHAR* pmszData) {
  return SymReplaceAll(pmszData, 0x000A, EDIT_LINEBREAK_SYMBOL);
}

BOOL CWsEditSymbolCharManager::ConvertSymbolChartoCR(MCHAR* pmszData) {
  return SymReplaceAll(pmszData, EDIT_LINEBREAK_SYMBOL, 0x000A);
}

BOOL CWsEditSymbolCharManager::InitSymbolCharInfo(HWIN hWinEdit, int* pDisabledFlags) {
  WsEditWindowInfo info = {};
  const BOOL bEditor = CWsEdit::GetEditWindowInfo(hWinEdit, info);
  memset(m_SymbolCharInfo, 0, sizeof(m_SymbolCharInfo));
  for (int i = 0; i < SYMBOL_NUMBER_MAX; i++) {
    m_SymbolCharInfo[i].index = i;
    m_SymbolCharInfo[i].symbolString[0] = m_defaultSymbol[i];
    m_SymbolCharInfo[i].bSymbol = TRUE;
  }
  if (bEditor && info.pEdit->IsExtensionEmoticonEnabled()) {
    MCHAR texts[EDIT_EXTENSION_EMOTICON_MAX][EDIT_EMOTICON_CHAR_MAX];
    int count = info.pEdit->GetExtensionTextEmoticonInfo(texts);
    if (count > EDIT_EXTENSION_EMOTICON_MAX) count = EDIT_EXTENSION_EMOTICON_MAX;
    for (int i = 0; i < count; i++) {
      WsEditSymbolStringInfo& rec = m_SymbolCharInfo[SYMBOL_NUMBER_MAX + i];
      rec.index = SYMBOL_NUMBER_MAX + i;
      WmStrncpy(rec.symbolString, texts[i], SYMBOL_STRING_MAX - 1);
      rec.bSymbol = FALSE;
    }
  } else {
    for (int i = 0; i < SYMBOL_TEXTEMOTICON_MAX; i++) {
      WsEditSymbolStringInfo& rec = m_SymbolCharInfo[SYMBOL_NUMBER_MAX + i];
      rec.index = SYMBOL_NUMBER_MAX + i;
      WmStrncpy(rec.symbolString, m_defaultTextEmoticon[i], SYMBOL_STRING_MAX - 1);
      rec.bSymbol = FALSE;
    }
  }
  DisableSymbols(hWinEdit, pDisabledFlags);
  return TRUE;
}

BOOL CWsEditSymbolCharManager::DisableSymbols(HWIN hWinEdit, int* pDisabledFlags) {
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, info)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditSymbolCharManager::initSymbolCharInfo: Window Type is not Editor!\n");
    NEVER_GET_HERE();
    return TRUE;
  }
  const INT32 style = info.pWindow->GetWindowStyle();
  if (info.windowType == WINDOW_EDITAREA) {
    if ((style & EDITAREA_STYLE_CRSKIP) != 0)
      DisableSymbolsByEditMode(m_disabledCRSymbol, pDisabledFlags);
  } else {
    DisableSymbolsByEditMode(m_disabledCRSymbol, pDisabledFlags);
    if ((style & EDITFIELD_STYLE_MMS) != 0)
      DisableSymbolsByEditMode(m_disabledMMSSymbol, pDisabledFlags);
    if ((style & EDITFIELD_STYLE_RECIPIENT) != 0)
      DisableSymbolsByEditMode(m_disabledRecipientSymbol, pDisabledFlags);
  }
  if (info.pEdit->GetInputOption() == EDIT_INPUTOPTION_FILENAME)
    DisableSymbolsByEditMode(m_disabledFileNameSymbol, pDisabledFlags);
  if (info.pEdit->GetCharacterMode() == EDIT_CHARACTER_GSM)
    DisableSymbolsByEditMode(m_disabledGsmSymbol, pDisabledFlags);
  if (info.pEdit->GetInputOption() == EDIT_INPUTOPTION_VOLUMENAME)
    DisableSymbolsByEditMode(m_disabledVolumeName, pDisabledFlags);
  return TRUE;
}

void CWsEditSymbolCharManager::DisableSymbolsByEditMode(const MCHAR* pDisabledChar,
                                                        int* pDisabledFlags) {
  if (!ASSERT_TEXT(pDisabledChar != nullptr, "pDisabledChar")) return;
  if (pDisabledFlags == nullptr) return;
  // A longer set than the symbols is reported, and marked all the same.
  const int disabledCharLen = WmStrlen(pDisabledChar);
  ASSERT_TEXT(disabledCharLen <= SYMBOL_NUMBER_MAX, "disabledCharLen <= SYMBOL_NUMBER_MAX");
  for (int c = 0; c < disabledCharLen; c++)
    for (int i = 0; i < SYMBOL_NUMBER_MAX; i++)
      if (m_SymbolCharInfo[i].symbolString[0] == pDisabledChar[c]) pDisabledFlags[i] = 1;
}

BOOL CWsEditSymbolCharManager::IsFileNameSymbolDisabledSymbolChar(MCHAR ch) {
  for (const MCHAR* p = m_disabledFileNameSymbol; *p != 0; ++p)
    if (*p == ch) return TRUE;
  return FALSE;
}
