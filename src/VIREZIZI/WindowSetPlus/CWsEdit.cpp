// The abstract editor's input state, engine link, keypad link, text
// emoticons and the look-up of the editor behind a window (CWsEdit.h).
//
// Relies on the window manager core and the UCS-2 string functions of the
// text engine.
#include "CWsEdit.h"

#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsVirtualEditPad.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

struct EditLanguageInfo {
  int langNum;
  const char* languageCodeString;
};

// The engine codes of the languages the editors switch the engine to; the
// row numbered LOC_LANG_MAX ends the table.
constexpr EditLanguageInfo kEditLanguageInfo[] = {
    {LOC_LANG_KOREAN, "ko"},     {LOC_LANG_ENGLISH, "en"}, {LOC_LANG_INDONESIAN, "in"},
    {LOC_LANG_VIETNAMESE, "vi"}, {LOC_LANG_THAI, "th"},    {LOC_LANG_CHINESE_S, "zh_si"},
    {LOC_LANG_MALAY, "ms"},      {LOC_LANG_MAX, ""},
};

VEZU::CWmWindowManager* EditWindowManager() { return VEZU::CWmWindowManager::GetInstance(); }

}  // namespace

CWsEdit::CWsEdit()
    : m_hWin(-1),
      m_inputMode(EDIT_INPUTMODE_ALPHA),
      m_letterMode(EDIT_LETTERMODE_SMALL),
      m_characterMode(EDIT_CHARACTER_UNICODE),
      m_category(0x7F),
      m_inputOption(EDIT_INPUTOPTION_NORMAL),
      m_inputType(EDIT_INPUTTYPE_NORMAL),
      m_bInit(FALSE),
      m_language(LOC_LANG_ENGLISH),
      m_pImeState(nullptr),
      m_pSymbolCharManager(nullptr),
      m_bOnVirtualKeypad(FALSE),
      m_hWinVirtualKeypad(-1),
      m_nSEAEngMode(0),
      m_bEnableTextEmoticon(FALSE),
      m_bUseExtensionEmoticon(FALSE),
      m_nExtensionEmoticon(0),
      m_extensionEmoticon{} {}

CWsEdit::~CWsEdit() {}

BOOL CWsEdit::GetEditWindowInfo(HWIN hWin, WsEditWindowInfo& info) {
  VEZU::CWmWindow* pWindow = EditWindowManager()->GetWindow(hWin);
  if (pWindow == nullptr) return FALSE;
  const INT32 type = pWindow->GetWindowType();
  if (type == WINDOW_EDITFIELD) {
    CWsEditField* pField = dynamic_cast<CWsEditField*>(pWindow);
    if (pField == nullptr) return FALSE;
    info = {pWindow, type, pField, nullptr, pField};
    return TRUE;
  }
  if (type == WINDOW_EDITAREA) {
    CWsEditArea* pArea = dynamic_cast<CWsEditArea*>(pWindow);
    if (pArea == nullptr) return FALSE;
    info = {pWindow, type, nullptr, pArea, pArea};
    return TRUE;
  }
  return FALSE;
}

BOOL CWsEdit::ConvertLanguageID2LanguageString(char* szLang, int langID) {
  if (szLang == nullptr) return FALSE;
  for (const EditLanguageInfo& row : kEditLanguageInfo) {
    if (row.langNum == LOC_LANG_MAX) break;
    if (row.langNum != langID) continue;
    strncpy(szLang, row.languageCodeString, 5);
    szLang[5] = 0;
    return TRUE;
  }
  return FALSE;
}

UINT8* CWsEdit::GetSEAMode(WsEditSEAMode field) {
  return field == SEAM_nSEAEngMode ? &m_nSEAEngMode : nullptr;
}

BOOL CWsEdit::InsertText(const MCHAR* pText) {
  // Text enters an editor only through its running engine, which edits the
  // editor's buffer; an editor whose engine has not been started refuses.
  if (pText == nullptr || !m_bInit || m_pImeState == nullptr) return FALSE;
  return FALSE;
}

void CWsEdit::SetVirtualKeypadWindow(HWIN hWinVirtualKeypad, BOOL bOnVirtualKeypad) {
  m_hWinVirtualKeypad = hWinVirtualKeypad;
  m_bOnVirtualKeypad = bOnVirtualKeypad;
}

BOOL CWsEdit::IsLinkedToVirtualKeyPad() const {
  if (!m_bOnVirtualKeypad) return FALSE;
  const VEZU::CWmWindow* pPad = EditWindowManager()->GetWindow(m_hWinVirtualKeypad);
  if (pPad == nullptr) return FALSE;
  return pPad->GetWindowType() == WINDOW_VIRTUALEDITPAD ||
         pPad->GetWindowType() == WINDOW_VIRTUALEDIT;
}

BOOL CWsEdit::SetVirtualKeyStateInfo() {
  if (!REQUIRE_TEXT(m_bOnVirtualKeypad, "m_bOnVirtualKeypad")) return FALSE;
  VEZU::CWmWindowManager* pManager = EditWindowManager();
  CWsVirtualEditPad* pPad =
      dynamic_cast<CWsVirtualEditPad*>(pManager->GetWindow(m_hWinVirtualKeypad));
  if (pPad != nullptr) *pPad->GetEditStateBits() = WmImeGetCurrentStateInfo(m_pImeState);
  const VEZU::CWmWindow* pWin = pManager->GetWindow(m_hWin);
  if (pWin == nullptr) return FALSE;
  const UINT16 code = pWin->GetWindowType() == WINDOW_EDITFIELD
                          ? EDITFIELD_NOTIFY_INPUTSTATE_CHANGED
                          : EDITAREA_NOTIFY_INPUTSTATE_CHANGED;
  pManager->NotifyWindow(m_hWin, m_hWin, code, 0, 0, nullptr);
  return TRUE;
}

BOOL CWsEdit::SetExtensionEmoticon(const MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX], int count) {
  if (pTexts == nullptr || count < 0 || count > EDIT_EXTENSION_EMOTICON_MAX) return FALSE;
  m_bUseExtensionEmoticon = TRUE;
  m_nExtensionEmoticon = count;
  memset(m_extensionEmoticon, 0, sizeof(m_extensionEmoticon));
  for (int i = 0; i < count; i++)
    WmStrncpy(m_extensionEmoticon[i], pTexts[i], EDIT_EMOTICON_CHAR_MAX - 1);
  return TRUE;
}

int CWsEdit::GetExtensionTextEmoticonInfo(MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX]) const {
  if (pTexts == nullptr) return 0;
  memset(pTexts, 0, sizeof(MCHAR) * EDIT_EXTENSION_EMOTICON_MAX * EDIT_EMOTICON_CHAR_MAX);
  for (int i = 0; i < m_nExtensionEmoticon; i++)
    memcpy(pTexts[i], m_extensionEmoticon[i], sizeof(m_extensionEmoticon[i]));
  return m_nExtensionEmoticon;
}
