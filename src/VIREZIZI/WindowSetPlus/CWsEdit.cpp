// The abstract editor's user dictionary switch, popup bookkeeping, text
// emoticons, word-completion data, soft keys and sound, and its link to an
// on-screen keypad (CWsEdit.h).
//
// Relies on the window manager core, the input-method engine, the main
// window and its soft keys, the extended list, spin and combo box widgets,
// the overlay word-completion window, the on-screen keypad window, the
// resource strings, the NV items, the application sound service and the
// sound-state manager.
#include "CWsEdit.h"

#include <cstring>

#include "CWsComboBox.h"
#include "CWsEditAddWordPopup.h"
#include "CWsEditEmoticonPopup.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsIndicator.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsPopup.h"
#include "CWsSoftkey.h"
#include "CWsSpin.h"
#include "CWsVirtualEditPad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WsEditCIF.h"
#include "WsEditChnCommonCIF.h"
#include "appsnd/AppSnd.h"
#include "mediaport/MediaPort.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int kWordMax = 128;  // characters of a candidate read from the engine
constexpr int kGlobalFontAddWord = 50;
constexpr UINT16 kLeftSoftKey = 1226;

// The extended list behind a control: the list itself or the drop list of
// a combo box; null for other windows.
CWsListEx* WordCompList(VEZU::CWmWindow* pControl, CWsComboBox** ppCombo) {
  *ppCombo = nullptr;
  if (pControl == nullptr) return nullptr;
  if (pControl->GetWindowType() == WINDOW_LISTEX) return dynamic_cast<CWsListEx*>(pControl);
  if (pControl->GetWindowType() == WINDOW_COMBOBOX) {
    *ppCombo = dynamic_cast<CWsComboBox*>(pControl);
    if (*ppCombo == nullptr) return nullptr;
    return dynamic_cast<CWsListEx*>(pWindowManager->GetWindow((*ppCombo)->GetDropListHandle()));
  }
  return nullptr;
}

// Adds one item of two texts (the second may be empty) to a list.
BOOL AddTwoTextItem(CWsListEx* pList, MCHAR* first, MCHAR* second) {
  MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  WmBitmap* selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  text[0][0] = first;
  text[0][1] = second;
  return pList->AddItem(text, normal, selected);
}

void SetListTextAlign(CWsListEx* pList, INT32 first, INT32 second) {
  WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  for (auto& line : align)
    for (auto& a : line) a = LISTEX_ALIGN_LEFT;
  align[0][0] = (WsListExAlignStyle)first;
  align[0][1] = (WsListExAlignStyle)second;
  pList->SetDefaultTextAlignStyle(align);
}

}  // namespace

// ---- The slide-out keyboard ------------------------------------------------------------------

namespace {

// The engine's qwerty flags: FN held once, FN locked, FN shown as locked.
constexpr INT32 kFnOnce = T9QWERTY_ON_FN_KEY;
constexpr INT32 kFnLocked = T9QWERTY_ON_FN_LOCK;
constexpr INT32 kFnShownLocked = 8;
// The keyboard's language codes and the key a preconfigured handset gives
// a language key (NV_SI_ADM_PRE_CONFIGURATION 99 Thai, 100 Vietnamese).
constexpr UINT16 kVkBackslash = 92;
constexpr UINT16 kVkLang225 = 225;
constexpr UINT16 kVkLang226 = 226;
constexpr UINT16 kVkLang227 = 227;
constexpr UINT16 kVkLanguage = 228;
constexpr UINT16 kVkPreconfiguredLanguage = 1119;
constexpr INT32 kPreConfigLanguage228 = 99;
constexpr INT32 kPreConfigLanguage225 = 100;

// The Denmark, Finland, Greece, Norway, Spain and Sweden preconfigurations,
// whose caps-lock key reaches the symbols.
BOOL SymbolCapsCountry() {
  const INT32 c = NvGetInt(NV_SI_ADM_PRE_CONFIGURATION);
  return c == 7 || c == 9 || c == 12 || c == 22 || c == 27 || c == 28;
}

}  // namespace

BOOL CWsEdit::QwertyPreStep(UINT16 type, UINT16 code, BOOL bFocused, BOOL bSelection,
                            BOOL bObjectFocused) {
  if (!bFocused && m_inputMode != EDIT_INPUTMODE_SYMBOL) return TRUE;
  if (GetLanguage() == LOC_LANG_VIETNAMESE && code == VK_HP_SYM) code = kVkLang225;
  void* pIme = m_bInit ? m_pImeState : nullptr;
  if (code != VK_HP_COMPOSITION_END && pIme != nullptr) WmImeResetStateInfo(pIme);
  const BOOL bSymbolAllowed = m_fEnableSymbolMode && !bSelection;
  auto enterSymbolMode = [this]() {
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_SYMBOL);
    m_bLongPressed = FALSE;
  };
  auto clearFn = [pIme](BOOL bLockToo) {
    if (pIme == nullptr) return;
    WmImeSetQwertyFlag(pIme, kFnOnce, 0);
    if (bLockToo) WmImeSetQwertyFlag(pIme, kFnLocked, 0);
    WmImeSetQwertyFlag(pIme, kFnShownLocked, 0);
  };
  if (type == EV_KEY_PRESSED && code == VK_HP_FN) {
    if (WsIsDrawCHNInputBox(m_hWin)) return TRUE;
    // A letter being composed is committed before the numbers start.
    if (pIme != nullptr && m_inputMode == EDIT_INPUTMODE_ALPHA && WmImeGetWordLen(pIme) == 1)
      WmImeMoveCursor(pIme, IME_CURSOR_RIGHT);
    if (pIme != nullptr) {
      // Off, once, locked, off again.
      if (WmImeGetQwertyFlag(pIme, kFnLocked) != 0) {
        clearFn(TRUE);
      } else if (WmImeGetQwertyFlag(pIme, kFnOnce) != 0) {
        WmImeSetQwertyFlag(pIme, kFnLocked, 1);
        WmImeSetQwertyFlag(pIme, kFnShownLocked, 1);
      } else {
        WmImeSetQwertyFlag(pIme, kFnOnce, 1);
      }
    }
    return TRUE;
  }
  if (type == EV_KEY_PRESSED && code == VK_HP_MAIL) return TRUE;
  if (type == EV_KEY_RELEASED && !m_bLongPressed) {
    if (code == VK_HP_CAPSLOCK && m_inputMode == EDIT_INPUTMODE_FN) {
      clearFn(TRUE);
      if (bSymbolAllowed) enterSymbolMode();
    } else if ((code == VK_HP_CAPSLOCK && m_inputMode == EDIT_INPUTMODE_FN_LOCK &&
                SymbolCapsCountry()) ||
               code == VK_HP_SYM) {
      if (bSymbolAllowed && !bObjectFocused) enterSymbolMode();
    }
    return FALSE;
  }
  if (type == EV_KEY_LONGPRESSED && code == VK_HP_CAPSLOCK && SymbolCapsCountry() &&
      (m_inputMode == EDIT_INPUTMODE_FN || m_inputMode == EDIT_INPUTMODE_FN_LOCK) &&
      bSymbolAllowed && !bObjectFocused) {
    if (m_inputMode == EDIT_INPUTMODE_FN && pIme != nullptr &&
        WmImeGetQwertyFlag(pIme, kFnOnce) != 0)
      clearFn(FALSE);
    enterSymbolMode();
  }
  return FALSE;
}

UINT16 CWsEdit::QwertyLanguageKeyCode(UINT16 type, UINT16 code) const {
  if (GetLanguage() == LOC_LANG_THAI &&
      (m_inputMode == EDIT_INPUTMODE_ALPHA || m_inputMode == EDIT_INPUTMODE_T9) &&
      m_nSEAEngMode == SEA_ENG_NULL && type != EV_KEY_LONGPRESSED) {
    if (code == kVkBackslash || code == VK_HP_POINT) return kVkLang227;
    if (code == VK_HP_COMMA) return kVkLang226;
  }
  if (code == kVkPreconfiguredLanguage) {
    const INT32 config = NvGetInt(NV_SI_ADM_PRE_CONFIGURATION);
    if (config == kPreConfigLanguage228) return kVkLanguage;
    if (config == kPreConfigLanguage225) return kVkLang225;
  }
  return code;
}

namespace {

void ReloadOverlayOf(HWIN hWinWordComp, UINT16 code) {
  if (CWsEditOverlayWordCompletionWindow* p =
          CWsEditOverlayWordCompletionWindow::FromHandle(hWinWordComp))
    p->Reload(code);
}

}  // namespace

void CWsEdit::QwertyLanguageSwitch(BOOL bBarred) {
  m_IsHQLanguagePress = TRUE;
  const int language = GetLanguage();
  const int previous = m_previousLanguage;
  // The language to go back to, unless it is already one of those the key
  // switches between.
  if (previous != LOC_LANG_ENGLISH && previous != LOC_LANG_CHINESE_S &&
      previous != LOC_LANG_MALAY && previous != LOC_LANG_INDONESIAN &&
      previous != LOC_LANG_VIETNAMESE && previous != LOC_LANG_THAI)
    m_previousLanguage = language == LOC_LANG_THAI ? LOC_LANG_ENGLISH : LOC_LANG_THAI;
  if (bBarred) return;
  const WsEditInputMode mode = m_inputMode;
  auto thaiAgain = [&]() { ChangeLanguageAndIndicator(LOC_LANG_THAI); };
  auto latin = [&]() {
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA_SEA);
    ChangeLetterModeAndIndicator(EDIT_LETTERMODE_SHIFT);
  };
  if (language != LOC_LANG_THAI) {
    ChangeLanguageAndIndicator(LOC_LANG_THAI);
  } else if (mode == EDIT_INPUTMODE_ALPHA_SEA || mode == EDIT_INPUTMODE_T9_SEA) {
    thaiAgain();
  } else if (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9) {
    latin();
  } else if (mode == EDIT_INPUTMODE_FN || mode == EDIT_INPUTMODE_FN_LOCK) {
    if (m_nSEAEngMode == SEA_ENG_FROM_THAI)
      thaiAgain();
    else
      latin();
  }
}

BOOL CWsEdit::QwertyCapsLockSwitch(UINT16 code) {
  const WsEditInputMode mode = m_inputMode;
  const BOOL bLetters = mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9 ||
                        mode == EDIT_INPUTMODE_ALPHA_SEA || mode == EDIT_INPUTMODE_T9_SEA;
  if (m_nSEAEngMode != SEA_ENG_NULL && bLetters) {
    // Capitals held: back from Latin letters to the language's own input.
    if (m_letterMode != EDIT_LETTERMODE_CAPITAL) return FALSE;
    ReloadOverlayOf(m_hWinWordComp, code);
    const BOOL bSavedT9 = WsGetSavedT9ModeForSEA();
    if (m_nSEAEngMode == SEA_ENG_FROM_S) {
      ChangeInputModeAndIndicator(EDIT_INPUTMODE_CHINESE_Pinyin);
      if (bSavedT9) WsSetSavedT9ModeForSEA(TRUE);
    } else if (m_nSEAEngMode == SEA_ENG_FROM_T) {
      ChangeInputModeAndIndicator(EDIT_INPUTMODE_CHINESE_T_Stroke);
      if (bSavedT9) WsSetSavedT9ModeForSEA(TRUE);
    } else if (m_nSEAEngMode == SEA_ENG_FROM_THAI) {
      ChangeInputModeAndIndicator(bSavedT9 ? EDIT_INPUTMODE_T9 : EDIT_INPUTMODE_ALPHA);
    }
    return TRUE;
  }
  if (GetLanguage() != LOC_LANG_THAI) return FALSE;
  if (mode == EDIT_INPUTMODE_ALPHA) {
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA_SEA);
  } else if (mode == EDIT_INPUTMODE_T9) {
    ReloadOverlayOf(m_hWinWordComp, code);
    ChangeInputModeAndIndicator(EDIT_INPUTMODE_T9_SEA);
  } else {
    return FALSE;
  }
  ChangeLetterModeAndIndicator(EDIT_LETTERMODE_SHIFT);
  return TRUE;
}

// ---- Indicator -------------------------------------------------------------------------------

BOOL CWsEdit::FocusKeepsIndicator(HWIN hNewFocus, HWIN hOverlay) {
  VEZU::CWmWindow* p = pWindowManager->GetWindow(hNewFocus);
  if (p == nullptr) return FALSE;
  switch (p->GetWindowType()) {
    case WINDOW_EDITAREA:
    case WINDOW_EDITFIELD:
    case WINDOW_MENUBOX:
    case WINDOW_MESSAGEBOX:
    case WINDOW_POPUP:
      return TRUE;
    default:
      break;
  }
  return hOverlay != -1 && pWindowManager->GetParentWindowHandle(1, hNewFocus) == hOverlay;
}

BOOL CWsEdit::RefuseKeyOfFullText(UINT16 code, BOOL bComposing) {
  BOOL bRefused = TRUE;
  if (!bComposing)
    m_bLongPressed = FALSE;
  else if (m_inputMode == EDIT_INPUTMODE_T9)
    bRefused = code != '0';
  else
    bRefused = code != (UINT16)m_nPrevKeyCode;
  if (bRefused) WsRegisterEditSoundCallBack(m_hWin);
  return bRefused;
}

void CWsEdit::LeaveIndicator() {
  if (m_bInit) CWsEdit::SetIndicatorRemainByte(-1);
  if (CWsIndicator* pIndicator = GetIndicator()) {
    pIndicator->SetInputModeBitmap(nullptr);
    pIndicator->DrawInputMode();
  }
  SetNeedToShowIndicator(TRUE);
}

void CWsEdit::ShowForEdit() {
  if (CWsMain* pMain = CWsMain::GetMainWindow(pWindowManager->GetMainWindowHandle(m_hWin)))
    pMain->ShowMainSoftKeyForEdit();
  if (!HasScreenFocus()) return;
  if (CWsIndicator* pIndicator = GetIndicator()) {
    pIndicator->ShowRemainByte();
    if (IsNeededToShowIndicator()) {
      pIndicator->ShowInputMode();
      SetNeedToShowIndicator(FALSE);
    }
  }
}

// ---- User dictionary ------------------------------------------------------------------------

BOOL CWsEditUDBKeyEventAdaptor::KeyPressed(WmState* pState, const WmEvent& event) {
  return m_editInf != nullptr ? m_editInf->UdbStateKeyPressed(pState, event) : TRUE;
}

BOOL CWsEdit::TurnOnUdb(BOOL bOn) {
  if (!pWindowManager->IsWindowValid(m_hWin)) {
    _SysSaveAssertMsg("CWsEdit::turnOnUdb : m_hWin = %d\n", (int)m_hWin);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(m_hWin)");
    return FALSE;
  }
  bOn = bOn ? TRUE : FALSE;
  if (!m_bEnableUdb || pWindowManager->IsTouchScreen() || m_bSetUdbFlag == bOn) return FALSE;
  VEZU::CWmWindow* pWin = pWindowManager->GetWindow(m_hWin);
  CWsMain* pMain = CWsMain::GetMainWindow(m_hWin);
  CWsMainSoftkey* pSoftkeys = pMain != nullptr ? pMain->GetMainSoftkeyWindow() : nullptr;
  if (bOn) {
    if (!pWin->AddKeyListener(m_pUDBKeyEventAdaptor)) return FALSE;
    if (pSoftkeys != nullptr) {
      pSoftkeys->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, m_mszLeftSoftText, 128);
      pSoftkeys->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY,
                                    RsrcLoadString(EDIT_STRING_UDB_LEFTSOFTKEY));
      pMain->_DrawMainSoftKey(__FILE__, __LINE__);
      pMain->SetSoftKeyShowState(TRUE);
    }
  } else {
    if (pSoftkeys != nullptr) {
      MCHAR now[128] = {};
      pSoftkeys->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, now, 128);
      const MCHAR* label = RsrcLoadString(EDIT_STRING_UDB_LEFTSOFTKEY);
      if (label != nullptr && WmStrlen(now) == WmStrlen(label) &&
          memcmp(now, label, (size_t)WmStrlen(label) * sizeof(MCHAR)) == 0) {
        pSoftkeys->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, m_mszLeftSoftText);
        pMain->_DrawMainSoftKey(__FILE__, __LINE__);
      }
    }
    pWin->RemoveListener(m_pUDBKeyEventAdaptor, LISTENER_TYPE_KEY);
  }
  m_bSetUdbFlag = bOn;
  return TRUE;
}

BOOL CWsEdit::UdbStateKeyPressed(WmState* pState, const WmEvent& event) {
  if (event.key.keyCode == kLeftSoftKey) {
    // The left soft key reads "add word" while the dictionary is on.
    CWsEditAddWordPopup::Create(pWindowManager->GetWindow(m_hWin));
    return TRUE;
  }
  VEZU::CWmWindow* pWin = pWindowManager->GetWindow(m_hWin);
  if (pWin != nullptr) pWin->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsEdit::ProcessUDBEnabled(BOOL bEnable) {
  WmImeSetModeFlag(m_pImeState, T9MODES_ENABLE_UDB, bEnable);
  m_bEnableUdb = bEnable;
  return TRUE;
}

// ---- Popups ---------------------------------------------------------------------------------

BOOL CWsEdit::SetPopupInstance(WsEditPopupID id, void* pPopup) {
  switch (id) {
    case ID_SYMBOL_POPUP:
      m_pSymbolPopup = static_cast<CWsEditBoxSymbolPopup*>(pPopup);
      break;
    case ID_EMOTICON_POPUP:
      m_pEmoticonPopup = static_cast<CWsEditEmoticonPopup*>(pPopup);
      break;
    case ID_PAGE_SYMBOL_POPUP:
      m_pPageSymbolPopup = static_cast<CWsEditPageSymbolPopup*>(pPopup);
      break;
    case ID_OLD_SYMBOL_POPUP:
      m_pOldSymbolPopup = static_cast<CWsEditBoxOldSymbolPopup*>(pPopup);
      break;
    case ID_ADDWORD_POPUP:
      m_pAddWordPopup = static_cast<CWsEditAddWordPopup*>(pPopup);
      break;
    case ID_MATCHWORD_POPUP:
      m_pMatchWordPopup = static_cast<CWsEditMatchWordPopup*>(pPopup);
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

BOOL CWsEdit::DeletePopupInstance(WsEditPopupID id) { return SetPopupInstance(id, nullptr); }

void* CWsEdit::GetPopupInstance(WsEditPopupID id) const {
  switch (id) {
    case ID_SYMBOL_POPUP:
      return m_pSymbolPopup;
    case ID_EMOTICON_POPUP:
      return m_pEmoticonPopup;
    case ID_PAGE_SYMBOL_POPUP:
      return m_pPageSymbolPopup;
    case ID_OLD_SYMBOL_POPUP:
      return m_pOldSymbolPopup;
    case ID_ADDWORD_POPUP:
      return m_pAddWordPopup;
    case ID_MATCHWORD_POPUP:
      return m_pMatchWordPopup;
    default:
      return nullptr;
  }
}

HWIN CWsEdit::GetRefinedSymbolPopupHandle() {
  if (m_hWinSymbolPopup != -1 && pWindowManager->IsWindowValid(m_hWinSymbolPopup))
    return m_hWinSymbolPopup;
  return -1;
}

CWsEditEmoticonPopup* CWsEdit::CreateEmoticonPopup() {
  if (!m_bInit) {
    _SysSaveAssertMsg("CWsEdit::createEmoticonPopup:EditInfo is not initialized");
    REQUIRE_TEXT(FALSE, "m_bInit");
    return nullptr;
  }
  // The popup registers itself with SetPopupInstance(ID_EMOTICON_POPUP).
  return CWsEditEmoticonPopup::Create(pWindowManager->GetWindow(m_hWin));
}

BOOL CWsEdit::IsSymbolInvalid(const MCHAR* pmszSymbols, MCHAR* pmszFound) {
  if (pmszSymbols == nullptr || pmszFound == nullptr) return FALSE;
  int n = 0;
  const MCHAR* text = m_bInit ? WmImeGetText(m_pImeState) : m_pmszData;
  if (text != nullptr) {
    for (const MCHAR* p = pmszSymbols; *p != 0; p++) {
      for (const MCHAR* t = text; *t != 0; t++) {
        if (*t != *p) continue;
        pmszFound[n++] = *p;
        break;
      }
    }
  }
  pmszFound[n] = 0;
  return n > 0;
}

// ---- Extension text emoticons -------------------------------------------------------------------

BOOL CWsEdit::SetExtensionEmoticon(const MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX], int count) {
  // A count outside the 50 slots would run past the table.
  if (pTexts == nullptr || count < 0 || count > EDIT_EXTENSION_EMOTICON_MAX) return FALSE;
  m_bUseExtensionEmoticon = TRUE;
  m_nExtensionEmoticon = count;
  memset(m_TextEmoticonEx, 0, sizeof(m_TextEmoticonEx));
  for (int i = 0; i < count; i++)
    memcpy(m_TextEmoticonEx[i], pTexts[i], sizeof(m_TextEmoticonEx[i]));
  return TRUE;
}

int CWsEdit::GetExtensionTextEmoticonInfo(MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX]) const {
  if (pTexts == nullptr) return 0;
  memset(pTexts, 0, sizeof(MCHAR) * EDIT_EXTENSION_EMOTICON_MAX * EDIT_EMOTICON_CHAR_MAX);
  for (int i = 0; i < m_nExtensionEmoticon; i++)
    memcpy(pTexts[i], m_TextEmoticonEx[i], sizeof(m_TextEmoticonEx[i]));
  return m_nExtensionEmoticon;
}

// ---- Word completion data -------------------------------------------------------------------

BOOL CWsEdit::LoadWordCompItems(HWIN hWinControl, WmBitmap* pbmNormal, WmBitmap* pbmFocused,
                                BOOL bPrediction) {
  const int total =
      bPrediction ? WmImeGetNumberPredictedWords(m_pImeState) : WmImeGetWordCounts(m_pImeState);
  VEZU::CWmWindow* pControl = pWindowManager->GetWindow(hWinControl);
  if (total <= 0 || pControl == nullptr) return FALSE;
  CWsComboBox* pCombo = nullptr;
  CWsListEx* pList = WordCompList(pControl, &pCombo);
  CWsSpin* pSpin =
      pControl->GetWindowType() == WINDOW_SPIN ? dynamic_cast<CWsSpin*>(pControl) : nullptr;
  if (pList == nullptr && pSpin == nullptr) return FALSE;
  if (pList != nullptr) pList->DeleteAllItem();
  if (pSpin != nullptr) pSpin->DeleteAllItems();
  for (int i = 0; i < total; i++) {
    MCHAR word[kWordMax + 1] = {};
    if (bPrediction)
      WmImeGetNextPredictedWord(m_pImeState, i, word, kWordMax + 1);
    else
      WmImeGetMatchWord(m_pImeState, i, word, kWordMax + 1);
    if (pCombo != nullptr && i == 0) pCombo->SetEditText(word);
    if (pList != nullptr) {
      MCHAR position[24] = {};
      if (pCombo == nullptr) {
        char pos[24] = {};
        snprintf(pos, sizeof(pos), "(%d/%d)", i + 1, total);
        WmConvert2PCode(position, (INT32)sizeof(position), pos);
      }
      AddTwoTextItem(pList, word, position);
    } else {
      pSpin->AddItem(word, nullptr, nullptr);
    }
  }
  AppendAddWordButtonToWordCompList(hWinControl, pbmNormal, pbmFocused);
  return TRUE;
}

BOOL CWsEdit::LoadWordCompData(HWIN hWinControl, WmBitmap* pbmNormal, WmBitmap* pbmFocused) {
  return LoadWordCompItems(hWinControl, pbmNormal, pbmFocused, FALSE);
}

BOOL CWsEdit::LoadWordCompNextPredictionData(HWIN hWinControl, WmBitmap* pbmNormal,
                                             WmBitmap* pbmFocused) {
  return LoadWordCompItems(hWinControl, pbmNormal, pbmFocused, TRUE);
}

BOOL CWsEdit::AppendAddWordButtonToWordCompList(HWIN hWinControl, WmBitmap* pbmNormal,
                                                WmBitmap* pbmFocused) {
  VEZU::CWmWindow* pControl = pWindowManager->GetWindow(hWinControl);
  if (pControl == nullptr) return FALSE;
  if (pControl->GetWindowType() == WINDOW_LISTEX && (pbmNormal == nullptr || pbmFocused == nullptr))
    return FALSE;
  MCHAR* label = RsrcLoadString(EDIT_STRING_ADDWORD_ITEM);
  MCHAR empty[1] = {0};
  if (label == nullptr) label = empty;
  CWsComboBox* pCombo = nullptr;
  CWsListEx* pList = WordCompList(pControl, &pCombo);
  if (pList != nullptr) {
    SetListTextAlign(pList, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE);
    MCHAR none[1] = {0};
    const BOOL added = AddTwoTextItem(pList, label, none);
    SetListTextAlign(pList, WM_ALIGN_LEFT | WM_ALIGN_MIDDLE, WM_ALIGN_RIGHT | WM_ALIGN_MIDDLE);
    if (!added) return FALSE;
    const int last = pList->GetAllItemCount() - 1;
    int widths[MAX_LISTEX_COLUMN] = {};
    widths[0] = pList->GetWindowRect().w;
    pList->SetColumnWidth(0, widths, last);
    pList->SetItemBgBitmap(LISTEX_ITEMSTATE_NORMAL, pbmNormal, last);
    pList->SetItemBgBitmap(LISTEX_ITEMSTATE_SELECTED, pbmFocused, last);
    HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    COLOR selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    pList->GetColumnForm(fonts, normal, selected, last);
    fonts[0][0] = WsGetFont(pList, kGlobalFontAddWord);
    normal[0][0] = WsGetColor(pList, WS_COLOR_VE_WORD_COMPLETION_ADDWORD_TEXT);
    selected[0][0] = normal[0][0];
    pList->SetColumnForm(fonts, normal, selected, last);
    return TRUE;
  }
  CWsSpin* pSpin =
      pControl->GetWindowType() == WINDOW_SPIN ? dynamic_cast<CWsSpin*>(pControl) : nullptr;
  if (pSpin == nullptr) return FALSE;
  pSpin->AddItem(label, nullptr, nullptr);
  return TRUE;
}

HWIN CWsEdit::GetAddWordWindow() {
  if (m_hWinWordComp == -1) return -1;
  CWsEditOverlayWordCompletionWindow* pWindow =
      dynamic_cast<CWsEditOverlayWordCompletionWindow*>(pWindowManager->GetWindow(m_hWinWordComp));
  return pWindow != nullptr ? pWindow->GetAddWordEditField() : -1;
}

BOOL CWsEdit::IsLinkedToVirtualKeyPad() const {
  if (!m_bOnVirtualKeypad) return FALSE;
  const VEZU::CWmWindow* pPad = pWindowManager->GetWindow(m_hWinVirtualKeypad);
  if (pPad == nullptr) return FALSE;
  return pPad->GetWindowType() == WINDOW_VIRTUALEDITPAD ||
         pPad->GetWindowType() == WINDOW_VIRTUALEDIT;
}

// ---- Soft keys and sound ---------------------------------------------------------------------

HWIN CWsEdit::GetSoftkeyWindow(HWIN hWinEdit) {
  const HWIN hContainer = CWsLibGetContainerWindow(hWinEdit);
  VEZU::CWmWindow* pContainer = pWindowManager->GetWindow(hContainer);
  if (pContainer == nullptr) return -1;
  if (pContainer->GetWindowType() == WINDOW_POPUP) {
    CWsPopup* pPopup = dynamic_cast<CWsPopup*>(pContainer);
    return pPopup != nullptr ? pPopup->GetButtonHandle(2) : -1;
  }
  if (pContainer->GetWindowType() == WINDOW_MAIN) {
    CWsMain* pMain = dynamic_cast<CWsMain*>(pContainer);
    if (pMain == nullptr) return 0;
    CWsMainSoftkey* pSoftkeys = pMain->GetMainSoftkeyWindow();
    CWsSoftkey* pKey = pSoftkeys != nullptr ? pSoftkeys->GetSoftkey(MAIN_RIGHT_SOFT_KEY) : nullptr;
    return pKey != nullptr ? pKey->GetHandle() : -1;
  }
  return -1;
}

BOOL CWsEdit::IsSoftKeyBack() {
  if (m_bInit) return m_hText == -1 || m_hText == 0 || WmTextGetLength(m_hText) <= 0;
  return GetTextLength() <= 0;
}

BOOL CWsEdit::PlayEffectSound() {
  if (NvGetInt(NV_SI_MODE_KEYPAD_VOLUME) == -1) return TRUE;
  // Alerts switched off during a call keep the warning quiet in the sound
  // state of a call.
  UInt32 type = 0, state = 0;
  SsmGetSoundState(0, &type, &state);
  if (NvGetInt(NV_SI_MODE_ALERTS_ON_CALL_ON) == 0 && state == EDIT_SOUND_STATE_SILENT_ON_CALL)
    return TRUE;
  __AppSndPlayEffectSound(EDIT_EFFECT_SOUND_FULL, nullptr, nullptr, TRUE);
  return TRUE;
}

// ---- Virtual keypad link --------------------------------------------------------------------

BOOL CWsEdit::SetVirtualKeypadWindow(HWIN hWinVirtualKeypad, BOOL bOnVirtualKeypad) {
  if (hWinVirtualKeypad != -1 && !pWindowManager->IsWindowValid(hWinVirtualKeypad)) {
    _SysSaveAssertMsg("Valid VirtualEdit is already created and mapping to Edit.\n");
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWinVirtualKeypad)");
    return FALSE;
  }
  m_hWinVirtualKeypad = hWinVirtualKeypad;
  m_bOnVirtualKeypad = bOnVirtualKeypad;
  return TRUE;
}

BOOL CWsEdit::SetVirtualKeyStateInfo() {
  if (!m_bOnVirtualKeypad) {
    _SysSaveAssertMsg("m_bOnVirtualKeypad is not TRUE!\n");
    REQUIRE_TEXT(FALSE, "m_bOnVirtualKeypad");
    return FALSE;
  }
  VEZU::CWmWindow* pPadWin = pWindowManager->GetWindow(m_hWinVirtualKeypad);
  if (pPadWin == nullptr) return FALSE;
  const UINT16 bits = WmImeGetCurrentStateInfo(m_pImeState);
  if (bits == 0) return FALSE;
  CWsVirtualEditPad* pPad = dynamic_cast<CWsVirtualEditPad*>(pPadWin);
  if ((pPadWin->GetWindowType() != WINDOW_VIRTUALEDITPAD &&
       pPadWin->GetWindowType() != WINDOW_VIRTUALEDIT) ||
      pPad == nullptr) {
    ASSERT_TEXT(FALSE, "0");
    return FALSE;
  }
  // Engine bit -> keypad bit.
  static const struct {
    int engine;
    int pad;
  } kMap[] = {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 6}, {8, 7}, {6, 8}};
  UINT32 padBits = 0;
  for (const auto& m : kMap)
    if (bits & (1u << m.engine)) padBits |= 1u << m.pad;
  *pPad->GetEditStateBits() = padBits;
  SendEditNotify(EDITAREA_NOTIFY_INPUTSTATE_CHANGED, EDITFIELD_NOTIFY_INPUTSTATE_CHANGED);
  return TRUE;
}

BOOL CWsEdit::GetCompositionCharInAlphaMode(MCHAR* pmszChar) {
  if (!m_bOnVirtualKeypad) {
    _SysSaveAssertMsg("CWsEdit::getCompositionCharInAlphaMode : m_bOnVirtualKeypad is not TRUE!\n");
    REQUIRE_TEXT(FALSE, "m_bOnVirtualKeypad");
    return FALSE;
  }
  if (!pWindowManager->IsWindowValid(m_hWinVirtualKeypad)) {
    _SysSaveAssertMsg("CWsEdit::getCompositionCharInAlphaMode vkey hwin= %d\n",
                      (int)m_hWinVirtualKeypad);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(m_hWinVirtualKeypad)");
    return FALSE;
  }
  if (pmszChar == nullptr) return FALSE;
  const int cursor = WmImeGetCursorPos(m_pImeState);
  if ((m_inputMode == EDIT_INPUTMODE_ALPHA || m_inputMode == EDIT_INPUTMODE_ALPHA_SEA) &&
      WmImeGetWordLen(m_pImeState) == 1 && cursor > 0 && WmImeGetText(m_pImeState) != nullptr) {
    *pmszChar = WmImeGetText(m_pImeState)[cursor - 1];
    return TRUE;
  }
  *pmszChar = 0;
  return FALSE;
}
