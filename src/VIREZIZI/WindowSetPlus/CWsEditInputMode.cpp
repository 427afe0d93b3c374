// The abstract editor's modes and languages (CWsEdit.h): the "ByCompute"
// operations that keep the stored modes and the engine's modes in step,
// the conversions between the two sets of codes, the language tables, the
// input-mode indicator, the mode cycle of the right soft key and the
// input-mode file "EditInputModeConfig.ini".
//
// Relies on the input-method engine, the main window's indicator, the
// registry files, the NV items and the window manager core.
#include <cstring>

#include "CWsEdit.h"
#include "CWsEditOverlayWordCompletionWindow.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "NvMgr.h"
#include "Registry.h"
#include "WsEditCIF.h"
#include "wmtext/WmIme.h"

namespace {

// Needed by SetInputModeByCompute to turn the editor's window handle into the window object that
// the page symbol popup is created on.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The default-language table: the phone's input language to its code.
struct EditDefaultLanguage {
  int langNum;
  const char* code;
};
// The numbers have gaps (30, 33, 34, 42 and 43 have no row), so the table is searched by langNum
// and must not be indexed by it.
constexpr EditDefaultLanguage kDefaultLanguages[] = {
    {0, "ko"},  {1, "en"},  {2, "de"},     {3, "fr"},     {4, "it"},  {5, "nl"},  {6, "es"},
    {7, "sv"},  {8, "da"},  {9, "pt"},     {10, "fi"},    {11, "no"}, {12, "el"}, {13, "tr"},
    {14, "hu"}, {15, "pl"}, {16, "ru"},    {17, "cs"},    {18, "ro"}, {19, "sk"}, {20, "sl"},
    {21, "hr"}, {22, "lv"}, {23, "et"},    {24, "lt"},    {25, "uk"}, {26, "mk"}, {27, "kk"},
    {28, "bg"}, {29, "is"}, {31, "zh_si"}, {32, "zh_tr"}, {35, "sr"}, {36, "ga"}, {37, "gl"},
    {38, "ca"}, {39, "eu"}, {40, "sq"},    {41, "cy"},    {44, "ms"}, {45, "in"}, {46, "vi"},
    {47, "th"},
};

// The phone's input language (the locale's input-language NV item).
int EditPhoneInputLanguage() { return NvGetInt(NV_SI_LOCALE_INPUT_LANGUAGE); }

BOOL IsChineseMode(WsEditInputMode m) {
  return m == EDIT_INPUTMODE_CHINESE_Pinyin || m == EDIT_INPUTMODE_CHINESE_S_Stroke ||
         m == EDIT_INPUTMODE_CHINESE_T_Stroke;
}

// A category is a bit set in which bit n stands for the mode whose enum value is n, so the mode
// must be below 32 for the shift to be valid.
BOOL Allowed(WsEditCategory category, WsEditInputMode mode) {
  return (category & (1u << mode)) != 0;
}

// Returns null for a window type that has no entry in the file. Both callers test for that while
// the registry handle is already open, so they must unload it before they return.
const char* ConfigKey(int windowType) {
  if (windowType == WINDOW_EDITAREA) return "EDITAREA_INPUT_MODE";
  if (windowType == WINDOW_EDITFIELD) return "EDITFIELD_INPUT_MODE";
  return nullptr;
}

}  // namespace

// Searched in both directions, id to code and code to id. The LOC_LANG_MAX row ends each search
// and is never matched itself, so a new language has to go above it.
const WsEditLanguageInfo CWsEdit::m_languageInfo[] = {
    {LOC_LANG_KOREAN, "ko"},     {LOC_LANG_ENGLISH, "en"}, {LOC_LANG_INDONESIAN, "in"},
    {LOC_LANG_VIETNAMESE, "vi"}, {LOC_LANG_THAI, "th"},    {LOC_LANG_CHINESE_S, "zh_si"},
    {LOC_LANG_MALAY, "ms"},      {LOC_LANG_MAX, ""},
};

// ---- Modes ----------------------------------------------------------------------------------

BOOL CWsEdit::SetInputModeByCompute(WsEditInputMode mode) {
  // This is the base language: English typed from Chinese or Thai is reported as Chinese or Thai.
  // The id stays 0 if the current code has no row in the table.
  int langID = 0;
  GetLanguageByCompute(&langID);
  switch (m_inputMode) {
    case EDIT_INPUTMODE_ALPHA:
    case EDIT_INPUTMODE_ALPHA_SEA:
    case EDIT_INPUTMODE_T9:
    case EDIT_INPUTMODE_T9_SEA:
    case EDIT_INPUTMODE_CHINESE_Pinyin:
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      // Updated only when one of the modes listed above is left. Leaving any other mode keeps the
      // earlier backup, so going from numbers to symbols does not lose the letter mode.
      m_backupModeForSymbol = m_inputMode;
      break;
    default:
      break;
  }
  if (m_inputMode != EDIT_INPUTMODE_NUMERIC && m_inputMode != EDIT_INPUTMODE_SYMBOL)
    m_backupModeForNumber = m_inputMode;
  if (mode == EDIT_INPUTMODE_ALPHA) m_hwrBackUpModeNumSym = EDIT_INPUTMODE_ALPHA;

  // Without an engine the mode is only stored. The backups above are already updated, but no
  // language change, popup or saved-mode update happens.
  if (!m_bInit) {
    m_inputMode = mode;
    return TRUE;
  }
  // The candidates of the predictive mode go with it.
  if (m_inputMode == EDIT_INPUTMODE_T9) {
    if (CWsEditOverlayWordCompletionWindow* pOverlay =
            CWsEditOverlayWordCompletionWindow::FromHandle(m_hWinWordComp))
      pOverlay->Hide();
  }

  // Symbol mode on a landscape screen without an on-screen keypad is the
  // page symbol popup's; the mode change goes on below.
  if (mode == EDIT_INPUTMODE_SYMBOL && !IsLinkedToVirtualKeyPad() &&
      CWsLibIsScreenHorizontal(m_hWin))
    CWsEditPageSymbolPopup::Create(pWindowManager->GetWindow(m_hWin));

  // Language adjustments for the SEA and Chinese modes.
  if (langID == LOC_LANG_THAI && m_nSEAEngMode == SEA_ENG_FROM_THAI &&
      (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9)) {
    // English was being typed from Thai and a plain letter mode is requested, which means a return
    // to Thai itself. The marker is cleared explicitly because SetLanguageByCompute leaves it
    // alone while m_bOnAddWord is set.
    SetLanguageByCompute(LOC_LANG_THAI);
    m_nSEAEngMode = SEA_ENG_NULL;
  } else if (langID != LOC_LANG_CHINESE_S && langID != LOC_LANG_CHINESE_T &&
             (mode == EDIT_INPUTMODE_CHINESE_Pinyin || mode == EDIT_INPUTMODE_CHINESE_S_Stroke)) {
    SetLanguageByCompute(LOC_LANG_CHINESE_S);
    m_nSEAEngMode = SEA_ENG_NULL;
  } else if (langID == LOC_LANG_CHINESE_S || langID == LOC_LANG_CHINESE_T) {
    // Under a Chinese base language, plain letters mean English typed from Chinese. With
    // Simplified Chinese active, ALPHA becomes ALPHA_SEA here; the SEA step below then switches
    // the language to English, sets SEA_ENG_FROM_S and turns the mode back into ALPHA for the
    // engine.
    if (mode == EDIT_INPUTMODE_ALPHA) mode = EDIT_INPUTMODE_ALPHA_SEA;
    if (mode == EDIT_INPUTMODE_T9) mode = EDIT_INPUTMODE_T9_SEA;
    if (mode == EDIT_INPUTMODE_CHINESE_Pinyin || mode == EDIT_INPUTMODE_CHINESE_S_Stroke) {
      SetLanguageByCompute(LOC_LANG_CHINESE_S);
      m_nSEAEngMode = SEA_ENG_NULL;
    } else if (mode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
      SetLanguageByCompute(LOC_LANG_CHINESE_T);
      m_nSEAEngMode = SEA_ENG_NULL;
    }
  }

  // The engine has no SEA modes of its own, so they become English plus a plain mode, with
  // m_nSEAEngMode remembering the language they came from. If the marker is already set, the
  // language is English already and only the mode is reduced.
  if (mode >= EDIT_INPUTMODE_ALPHA_SEA && mode <= EDIT_INPUTMODE_SYMBOL_SEA) {
    if (m_nSEAEngMode == SEA_ENG_NULL) {
      int base = 0;
      // Read before the switch to English, since afterwards the base language could no longer be
      // found out.
      GetLanguageByCompute(&base);
      WsSEAEngMode from = SEA_ENG_NULL;
      if (base == LOC_LANG_CHINESE_S) from = SEA_ENG_FROM_S;
      if (base == LOC_LANG_CHINESE_T) from = SEA_ENG_FROM_T;
      if (base == LOC_LANG_THAI) from = SEA_ENG_FROM_THAI;
      SetLanguageByCompute(LOC_LANG_ENGLISH);
      // Must follow SetLanguageByCompute, which resets the marker to SEA_ENG_NULL when it changes
      // the engine's language.
      m_nSEAEngMode = from;
    }
    // Offsets from ALPHA_SEA up to T9_SEA are used as the plain mode directly. Later ones are
    // shifted so that offset 2 gives EDIT_INPUTMODE_NUMERIC and offset 3 the value after it, which
    // ties this line to the order of the enum.
    mode = (WsEditInputMode)(mode - EDIT_INPUTMODE_ALPHA_SEA +
                             (mode <= EDIT_INPUTMODE_T9_SEA ? 0 : EDIT_INPUTMODE_NUMERIC - 2));
  }

  // The Chinese sub-mode is set even when the block below is skipped because the mode has not
  // changed.
  if (mode == EDIT_INPUTMODE_CHINESE_Pinyin) WmImeCPSetInputMode(m_pImeState, 0);
  if (mode == EDIT_INPUTMODE_CHINESE_S_Stroke || mode == EDIT_INPUTMODE_CHINESE_T_Stroke)
    WmImeCPSetInputMode(m_pImeState, 2);

  // While a SEA marker is set the engine is told again even if the mode is the same, because the
  // language may have just changed beneath it. With m_bOnAddWord set, neither m_inputMode nor the
  // engine's mode is touched.
  if (!m_bOnAddWord && (mode != m_inputMode || m_nSEAEngMode != SEA_ENG_NULL)) {
    m_inputMode = mode;
    WmImeChangeMode(m_pImeState, ConvertImeInputMode(mode));
    if (mode == EDIT_INPUTMODE_CHINESE_Pinyin) {
      m_bCHNCharSelectMode = FALSE;
      WmImeCHNCtrlPhAmbig(m_pImeState, WmImeCHNGetUdbValue(m_pImeState));
    } else if (mode == EDIT_INPUTMODE_CHINESE_S_Stroke || mode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
      WmImeCHNGetUdbValue(m_pImeState);
    }
    // The input-mode memory of the edit flat functions keeps the mode for
    // the next editor (English typed from a third language as its SEA form).
    if (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9)
      WsSetSavedT9ModeForSEA(mode == EDIT_INPUTMODE_T9);
    // Compared in its SEA form: ALPHA typed from Chinese counts as ALPHA_SEA, so it differs from a
    // remembered plain ALPHA and is saved. Number and symbol modes are not saved, which leaves the
    // last letter mode for the next editor.
    int saved = mode;
    if (m_nSEAEngMode != SEA_ENG_NULL &&
        (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9))
      saved = mode + (EDIT_INPUTMODE_ALPHA_SEA - EDIT_INPUTMODE_ALPHA);
    if (saved != EDIT_INPUTMODE_NUMERIC && saved != EDIT_INPUTMODE_SYMBOL &&
        saved != WsGetSavedInputModeForSEA())
      WsSaveInputModeForSEA(m_hWin);
  }
  return TRUE;
}

// The symbol flag wins, then the stored mode if there is no engine, then the engine's own mode. A
// stored Chinese mode is kept unless the engine reports one of the FN states. In the other cases
// this getter overwrites m_inputMode, possibly with a SEA form.
WsEditInputMode CWsEdit::GetInputModeByCompute() {
  if (m_bSymbolMode) return EDIT_INPUTMODE_SYMBOL;
  if (!m_bInit) return m_inputMode;
  const WsEditInputMode converted = ConvertEditInputMode(WmImeGetMode(m_pImeState));
  if (IsChineseMode(m_inputMode) && converted != EDIT_INPUTMODE_FN &&
      converted != EDIT_INPUTMODE_FN_LOCK)
    return m_inputMode;
  m_inputMode = converted;
  return converted;
}

// The engine's mode word holds a group in the high byte and a variant in the low byte. Predictive
// and plain letters share the INPUTMODE_T9 group and differ only in the variant, 1 or 2. Any mode
// without a case of its own, ALPHA and ALPHA_SEA included, is sent as plain letters.
UINT16 CWsEdit::ConvertImeInputMode(WsEditInputMode mode) {
  switch (mode) {
    case EDIT_INPUTMODE_T9:
    case EDIT_INPUTMODE_T9_SEA:
      return INPUTMODE_T9 | 0x01;
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      return INPUTMODE_PINIYN | 0x04;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      return INPUTMODE_S_STROKE | 0x04;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      return INPUTMODE_T_STROKE | 0x04;
    case EDIT_INPUTMODE_NUMERIC:
      return INPUTMODE_NUMBER;
    case EDIT_INPUTMODE_SYMBOL:
      return INPUTMODE_SYMBOL;
    default:
      return INPUTMODE_T9 | 0x02;
  }
}

// Reverses ConvertImeInputMode: 0x0301 splits into group 3 and variant 1 and gives T9, while
// 0x0302 gives ALPHA. A group without a case gives EDIT_INPUTMODE_MAX unless an FN state replaces
// it below.
WsEditInputMode CWsEdit::ConvertEditInputMode(int imeMode) {
  const int group = (imeMode >> 8) & 0xFF;
  WsEditInputMode mode = EDIT_INPUTMODE_MAX;
  switch (group) {
    case 0x05:
      mode = EDIT_INPUTMODE_CHINESE_Pinyin;
      break;
    case 0x06:
      mode = EDIT_INPUTMODE_CHINESE_S_Stroke;
      break;
    case 0x07:
      mode = EDIT_INPUTMODE_CHINESE_T_Stroke;
      break;
    case 0x01:
      mode = EDIT_INPUTMODE_NUMERIC;
      break;
    case 0x02:
      mode = EDIT_INPUTMODE_SYMBOL;
      break;
    case 0x03:
      mode = (imeMode & 0xFF) == 1 ? EDIT_INPUTMODE_T9 : EDIT_INPUTMODE_ALPHA;
      // The engine only knows plain letters, so the SEA form is restored from the marker. The
      // fixed step of 10 relies on the SEA letter modes lying ten places above the plain ones in
      // the enum.
      if (m_nSEAEngMode != SEA_ENG_NULL) mode = (WsEditInputMode)(mode + 10);
      break;
    default:
      break;
  }
  // On a hardware QWERTY keyboard an active FN state hides the engine's mode, except in number
  // mode. The lock is tested first, so it wins when both flags are set.
  if (m_inputType == EDIT_INPUTTYPE_HARD_QWERTY && group != 0x01) {
    if (WmImeGetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_LOCK) != 0)
      mode = EDIT_INPUTMODE_FN_LOCK;
    else if (WmImeGetQwertyFlag(m_pImeState, T9QWERTY_ON_FN_KEY) != 0)
      mode = EDIT_INPUTMODE_FN;
  }
  return mode;
}

int CWsEdit::ConvertImeInputType(WsEditInputType type) {
  return type >= 1 && type <= 5 ? (int)type : 0;
}

// Accepts 1, 3, 4 and 5; everything else, 2 included, reads as EDIT_INPUTTYPE_NORMAL.
// GetInputTypeByCompute stores the result, so a type the engine reports as 2 becomes NORMAL in the
// editor too.
WsEditInputType CWsEdit::ConvertEditInputType(int imeType) {
  return imeType == 1 || (imeType >= 3 && imeType <= 5) ? (WsEditInputType)imeType
                                                        : EDIT_INPUTTYPE_NORMAL;
}

// Values 1 to 4 are the same on both sides; anything else becomes 0 here and
// EDIT_NUMERICMODE_NORMAL on the way back.
int CWsEdit::ConvertImeNumericModeType(WsEditNumericModeType type) {
  return type >= 1 && type <= 4 ? (int)type : 0;
}

WsEditNumericModeType CWsEdit::ConvertEditNumericModeType(int imeType) {
  return imeType >= 1 && imeType <= 4 ? (WsEditNumericModeType)imeType : EDIT_NUMERICMODE_NORMAL;
}

// The type is stored even without an engine, so it can be set early and GetInputTypeByCompute
// returns it until an engine is there to ask.
BOOL CWsEdit::SetInputTypeByCompute(WsEditInputType type) {
  m_inputType = type;
  if (m_bInit) WmImeSetInputKeyType(m_pImeState, ConvertImeInputType(type));
  return TRUE;
}

WsEditInputType CWsEdit::GetInputTypeByCompute() {
  if (m_bInit) m_inputType = ConvertEditInputType(WmImeGetInputKeyType(m_pImeState));
  return m_inputType;
}

BOOL CWsEdit::SetNumericModeTypeByCompute(WsEditNumericModeType type) {
  m_numericModeType = type;
  if (m_bInit) WmImeSetNumericModeType(m_pImeState, ConvertImeNumericModeType(type));
  return TRUE;
}

// Sets every mode flag, not just those named. With ALPHA and NUMERIC and bEnable TRUE, spelling
// and numbers go on while T9 and symbols go off; with FALSE the same call turns spelling and
// numbers off and the other two on. Unlike the type setters, it calls the engine without checking
// m_bInit.
BOOL CWsEdit::SetCategoryByCompute(WsEditCategory category, BOOL bEnable) {
  // Allowing a plain letter mode allows its SEA form as well, so the stored category also covers
  // English typed from another language.
  if (category & (1u << EDIT_INPUTMODE_ALPHA)) category |= 1u << EDIT_INPUTMODE_ALPHA_SEA;
  if (category & (1u << EDIT_INPUTMODE_T9)) category |= 1u << EDIT_INPUTMODE_T9_SEA;
  auto follow = [&](INT32 flag, int bit) {
    const BOOL present = (category & (1u << bit)) != 0;
    WmImeSetModeFlag(m_pImeState, flag, present ? bEnable : !bEnable);
    return present ? bEnable : !bEnable;
  };
  follow(T9MODES_ENABLE_SPELL_MODE, EDIT_INPUTMODE_ALPHA);
  follow(T9MODES_ENABLE_AMBIGUOS_MODE, EDIT_INPUTMODE_T9);
  follow(T9MODES_ENABLE_NUMBER_MODE, EDIT_INPUTMODE_NUMERIC);
  const BOOL symbol = follow(T9MODES_ENABLE_SYMBOL_MODE, EDIT_INPUTMODE_SYMBOL);
  // If none of bits 2 to 4 is set, the engine's ambiguous flag keeps its earlier value instead of
  // being inverted like the flags above.
  if (category & 0x1Cu) WmImeSetAmbiguousModeFlag(m_pImeState, bEnable);
  m_fEnableSymbolMode = symbol;
  // Disabling stores the complement, so m_category holds the allowed modes in both cases and
  // Allowed can test it directly.
  m_category = bEnable ? category : ~category;
  return TRUE;
}

// Follows the same rule as SetCategoryByCompute: types present get bEnable, absent ones its
// opposite.
BOOL CWsEdit::SetInputTypeCategoryByCompute(WsEditInputTypeCategory category, BOOL bEnable) {
  // Maps the engine's types 0, 1 and 2 to category bits 0, 1 and 3. Bit 2 has no engine flag and
  // survives only in m_inputTypeCategory.
  static const int kBits[3] = {0, 1, 3};
  for (int type = 0; type < 3; type++) {
    const BOOL present = (category & (1u << kBits[type])) != 0;
    WmImeSetInputTypeFlag(m_pImeState, type, present ? bEnable : !bEnable);
  }
  m_inputTypeCategory = bEnable ? category : ~category;
  return TRUE;
}

// The result is the engine's, but m_letterMode is stored whatever the engine answers. An unknown
// mode trips the assertion and is then sent as small letters.
BOOL CWsEdit::SetLetterModeByCompute(WsEditLetterMode mode) {
  m_letterMode = mode;
  INT32 alphabet = 0;
  switch (mode) {
    case EDIT_LETTERMODE_SMALL:
      alphabet = 0;
      break;
    case EDIT_LETTERMODE_SHIFT:
      alphabet = 1;
      break;
    case EDIT_LETTERMODE_CAPITAL:
      alphabet = 2;
      break;
    default:
      NEVER_GET_HERE();
      break;
  }
  return WmImeSetAlphabetMode(m_pImeState, alphabet);
}

WsEditLetterMode CWsEdit::GetLetterModeByCompute() {
  if (m_bInit) {
    // Only the low four bits carry the letter state. 1 and 2 match what SetLetterModeByCompute
    // sends, and any other value reads as small.
    const INT32 a = WmImeGetAlphabetMode(m_pImeState) & 0x0F;
    m_letterMode = a == 1   ? EDIT_LETTERMODE_SHIFT
                   : a == 2 ? EDIT_LETTERMODE_CAPITAL
                            : EDIT_LETTERMODE_SMALL;
  }
  return m_letterMode;
}

BOOL CWsEdit::SetSmartLetterModeByCompute(WsEditSmartLetterMode mode) {
  m_smartLetterMode = mode;
  if (!m_bInit) {
    m_letterMode = EDIT_LETTERMODE_SHIFT;
    return TRUE;
  }
  // The mask clears the second and fourth hex digits and keeps the others, so 0x1234 becomes
  // 0x0204 before the new rule is added. For EDIT_SMART_LETTERMODE_NONE nothing is added.
  UINT16 caps = (UINT16)(WmImeGetCapsMode(m_pImeState) & 0x0F0F);
  if (mode == EDIT_SMART_LETTERMODE_WORD)
    caps |= CAPSMODE_WORD;
  else if (mode == EDIT_SMART_LETTERMODE_SENTENCE)
    caps |= CAPSMODE_SENTENCE;
  else if (mode != EDIT_SMART_LETTERMODE_NONE)
    NEVER_GET_HERE();
  WmImeSetCapsMode(m_pImeState, caps);
  return TRUE;
}

// Decides from the text before the cursor whether the next letter should be a capital, and returns
// TRUE only if it changed the letter mode. It moves only between SMALL and SHIFT, so a CAPITAL
// mode chosen by the user stays.
BOOL CWsEdit::SetSmartLetterModeByCompute() {
  if (m_smartLetterMode != EDIT_SMART_LETTERMODE_WORD &&
      m_smartLetterMode != EDIT_SMART_LETTERMODE_SENTENCE)
    return FALSE;
  const MCHAR* text = m_bInit ? WmImeGetText(m_pImeState) : nullptr;
  // Starts at the character left of the cursor. With no engine or with the cursor at 0, i is -1,
  // the loop is skipped and text, which may be null, is not read.
  int i = m_bInit ? WmImeGetCursorPos(m_pImeState) - 1 : -1;
  BOOL due = FALSE;
  BOOL blankSeen = FALSE;
  BOOL decided = FALSE;
  for (; i >= 0 && !decided; i--) {
    // IsTabChar gives 0 for an ordinary character. Any other result is either a blank (space or
    // line feed) or a mark that can end a sentence.
    const MCHAR c = IsTabChar(text[i]);
    if (c == 0) {
      // An ordinary character: no capital is due; a pending shift lapses.
      if (WmImeGetWordLen(m_pImeState) == 0 && m_letterMode == EDIT_LETTERMODE_SHIFT) {
        SetLetterModeByCompute(EDIT_LETTERMODE_SMALL);
        if (HasScreenFocus()) ChangeIndicator();
        return TRUE;
      }
      return FALSE;
    }
    // In word mode one blank is enough. In sentence mode blanks are only noted and the scan goes
    // on: after a mark and a space a capital is due, after the mark alone it is not, and after a
    // letter and a space the ordinary character ends the scan.
    if (c == 0x20 || c == 0x0A) {
      if (m_smartLetterMode == EDIT_SMART_LETTERMODE_WORD) {
        due = TRUE;
        decided = TRUE;
      } else {
        blankSeen = TRUE;
      }
    } else {
      due = m_smartLetterMode == EDIT_SMART_LETTERMODE_SENTENCE && blankSeen;
      decided = TRUE;
    }
  }
  // Also reached in sentence mode when only blanks stand before the cursor.
  if (!decided) due = TRUE;  // the start of the text
  if (due && m_letterMode == EDIT_LETTERMODE_SMALL) {
    SetLetterModeByCompute(EDIT_LETTERMODE_SHIFT);
    if (HasScreenFocus()) ChangeIndicator();
    return TRUE;
  }
  return FALSE;
}

BOOL CWsEdit::SetLetterModeLockByCompute(BOOL bLock) {
  m_bLetterModeLock = bLock;
  if (m_bInit) {
    // The upper byte is dropped before the lock is added, so unlocking leaves that byte zero and
    // the caps rules in the lower byte survive.
    const UINT16 caps = (UINT16)(WmImeGetCapsMode(m_pImeState) & 0xFF);
    WmImeSetCapsMode(m_pImeState, (UINT16)(caps | (bLock ? CAPSMODE_LOCK : 0)));
  }
  return TRUE;
}

BOOL CWsEdit::SetCharacterModeByCompute(WsEditCharacterMode mode) {
  m_characterMode = mode;
  WmImeSetInputCode(m_pImeState, mode == EDIT_CHARACTER_GSM ? INPUTCODE_GSM : INPUTCODE_UNICODE);
  return TRUE;
}

// AUTOMATIC and UNICODE are both sent to the engine as INPUTCODE_UNICODE, so the engine cannot
// tell them apart. On that code a stored AUTOMATIC is therefore kept.
WsEditCharacterMode CWsEdit::GetCharacterModeByCompute() {
  if (m_bInit) {
    const INT32 code = WmImeGetInputCode(m_pImeState);
    if (code == INPUTCODE_GSM)
      m_characterMode = EDIT_CHARACTER_GSM;
    else if (code != INPUTCODE_UNICODE)
      m_characterMode = EDIT_CHARACTER_UNICODE;
    else
      m_characterMode = m_characterMode == EDIT_CHARACTER_AUTOMATIC ? EDIT_CHARACTER_AUTOMATIC
                                                                    : EDIT_CHARACTER_UNICODE;
  }
  return m_characterMode;
}

BOOL CWsEdit::SetGSMTableSpecByCompute(GsmLockingShiftType lock, GsmSingleShiftType single) {
  m_lockType = lock;
  m_singleType = single;
  WmImeSetGSMTableSpec(m_pImeState, lock, single);
  return TRUE;
}

// The stored pair is the fallback: it changes only if the engine call succeeds. Either output
// pointer may be null.
BOOL CWsEdit::GetGSMTableSpecByCompute(GsmLockingShiftType* pLock, GsmSingleShiftType* pSingle) {
  INT32 lock = m_lockType;
  INT32 single = m_singleType;
  if (WmImeGetGSMTableSpec(m_pImeState, &lock, &single)) {
    m_lockType = (GsmLockingShiftType)lock;
    m_singleType = (GsmSingleShiftType)single;
  }
  if (pLock != nullptr) *pLock = m_lockType;
  if (pSingle != nullptr) *pSingle = m_singleType;
  return TRUE;
}

BOOL CWsEdit::IsNumericPlusCharInputEnabled() {
  switch (m_numericModeType) {
    case EDIT_NUMERICMODE_SAT:
    case EDIT_NUMERICMODE_DTMF:
    case EDIT_NUMERICMODE_PHONENUM_EX:
      return TRUE;
    // For phone numbers the extra characters are allowed at the very start, or at cursor 1 while
    // the engine's composition key reads 0x30.
    case EDIT_NUMERICMODE_PHONENUM: {
      const INT32 cursor = WmImeGetCursorPos(m_pImeState);
      if (cursor == 0) return TRUE;
      return cursor == 1 &&
             WmImeGetQwertyFlag(m_pImeState, T9QWERTY_ON_QWERTY_COMPOSITION_KEY) == 0x30;
    }
    default:
      return FALSE;
  }
}

BOOL CWsEdit::IsMatchWordEnabled() {
  return m_inputMode == EDIT_INPUTMODE_T9 && WmImeGetWordCounts(m_pImeState) > 0;
}

// ---- Languages ---------------------------------------------------------------------------------

BOOL CWsEdit::GetDefaultLanguage(char* szLang) {
  if (szLang == nullptr) return FALSE;
  const int lang = EditPhoneInputLanguage();
  for (const EditDefaultLanguage& row : kDefaultLanguages) {
    if (row.langNum != lang) continue;
    strncpy(szLang, row.code, EDIT_LANGUAGE_CODE_MAX);
    szLang[EDIT_LANGUAGE_CODE_MAX] = 0;
    return TRUE;
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsEdit::getDefaultLanguage: input value is not matched with any language!\n");
  NEVER_GET_HERE();
  return FALSE;
}

BOOL CWsEdit::ConvertLanguageID2LanguageString(char* szLang, int langID) {
  if (szLang == nullptr) return FALSE;
  for (const WsEditLanguageInfo* row = m_languageInfo; row->langNum != LOC_LANG_MAX; row++) {
    if (row->langNum != langID) continue;
    strncpy(szLang, row->languageCodeString, EDIT_LANGUAGE_CODE_MAX);
    szLang[EDIT_LANGUAGE_CODE_MAX] = 0;
    return TRUE;
  }
  return FALSE;
}

// Gives just the first two letters, so "zh_si" becomes "ZH" or "zh". szLang needs three characters
// and is not written if the id has no row.
BOOL CWsEdit::ConvertLanguageID2LanguageString(char* szLang, int langID, BOOL bUpper) {
  char code[EDIT_LANGUAGE_CODE_MAX + 1] = {};
  if (szLang == nullptr || !ConvertLanguageID2LanguageString(code, langID)) return FALSE;
  for (int i = 0; i < 2; i++) {
    const char c = code[i];
    szLang[i] = bUpper && c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
  }
  szLang[2] = 0;
  return TRUE;
}

BOOL CWsEdit::ConvertLanguageString2LanguageID(const char* szLang, int* pLangID) {
  if (szLang == nullptr || pLangID == nullptr) return FALSE;
  for (const WsEditLanguageInfo* row = m_languageInfo; row->langNum != LOC_LANG_MAX; row++) {
    if (strcmp(row->languageCodeString, szLang) != 0) continue;
    *pLangID = row->langNum;
    return TRUE;
  }
  return FALSE;
}

// Changes the engine's language, then the letter rules that depend on it, then the stored code and
// the saved mode. An id outside the range changes nothing, while a valid id without a row still
// runs the later steps and returns TRUE.
BOOL CWsEdit::SetLanguageByCompute(int langID) {
  if (langID < LOC_KOREAN || langID >= LOC_MAX) {
    _SysSaveAssertMsg("CWsEdit::setLanguageByCompute: lanugage id is invalid!");
    REQUIRE_TEXT(FALSE, "(langID>=LOC_KOREAN&&langID<LOC_MAX)");
    return FALSE;
  }
  // The replacement happens before the table lookup, so the code, the Greek test and the
  // saved-language comparison all use the phone's language instead of Korean.
  if (langID == LOC_LANG_KOREAN && m_inputType == EDIT_INPUTTYPE_HARD_QWERTY)
    langID = EditPhoneInputLanguage();
  char code[10] = {};
  // A language without a row of the table keeps the engine's language:
  // the editor records the id's code only when the table has one.
  const BOOL bKnown = ConvertLanguageID2LanguageString(code, langID);
  if (m_bInit && bKnown) {
    // The last module is read before the language change and put back after it, so the switch does
    // not disturb it.
    const INT32 module = WmImeGetLastModule(m_pImeState);
    WmImeChangeLanguage(m_pImeState, code);
    WmImeSetLastModule(m_pImeState, module);
    WmImeSetUserSelctedLangeInfo(m_pImeState, code);
    if (!m_bOnAddWord) m_nSEAEngMode = SEA_ENG_NULL;
  }
  if (m_characterMode == EDIT_CHARACTER_GSM) {
    if (langID == LOC_LANG_GREEK) {
      // GSM carries only the capital Greek letters.
      WmImeSetAlphabetMode(m_pImeState, 2);
      m_letterMode = EDIT_LETTERMODE_CAPITAL;
      SetLetterModeLockByCompute(TRUE);
    } else {
      SetLetterModeLockByCompute(FALSE);
    }
  }
  if (bKnown) SetLanguage(code);
  // The input-mode memory of the edit flat functions follows the language.
  WsSetSavedT9ModeForSEA(FALSE);
  // Saves only when the id differs from the remembered one, and only with an engine.
  // SetInputModeByCompute sets the T9 memory again after this call, since it was just cleared.
  if (m_bInit && langID != WsGetSavedLanguageForSEA()) WsSaveInputModeForSEA(m_hWin);
  return TRUE;
}

// Reports the base language rather than the engine's: with "en" active and SEA_ENG_FROM_THAI set,
// the result is LOC_LANG_THAI. If the code has no row, FALSE is returned and *pLangID is
// unchanged, so callers set it to a default first.
BOOL CWsEdit::GetLanguageByCompute(int* pLangID) {
  if (pLangID == nullptr) return FALSE;
  const char* code = m_language;
  if (m_bInit) {
    code = WmImeGetLanguage(m_pImeState);
    if (!ASSERT_TEXT(code != nullptr && code[0] != 0, "pCurrentLanguage")) return FALSE;
  }
  const BOOL ok = ConvertLanguageString2LanguageID(code, pLangID);
  if (ok && *pLangID == LOC_LANG_ENGLISH) {
    if (m_nSEAEngMode == SEA_ENG_FROM_S) *pLangID = LOC_LANG_CHINESE_S;
    if (m_nSEAEngMode == SEA_ENG_FROM_T) *pLangID = LOC_LANG_CHINESE_T;
    if (m_nSEAEngMode == SEA_ENG_FROM_THAI) *pLangID = LOC_LANG_THAI;
  }
  return ok;
}

// ---- Indicator ---------------------------------------------------------------------------------

BOOL CWsEdit::LoadIndicatorBitmap() {
  int langID = LOC_LANG_ENGLISH;
  if (!GetLanguageByCompute(&langID)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditArea::loadIndicatorBitmap: Language ID convesion failed!\n");
    NEVER_GET_HERE();
  }
  const WsEditLetterMode letter = GetLetterModeByCompute();
  WsEditInputMode mode = GetInputModeByCompute();
  m_lastLetterMode = letter;
  // The indicator is given the SEA forms so that English typed from another language can be told
  // from plain letters, whichever form the getter returned.
  if (m_nSEAEngMode != SEA_ENG_NULL) {
    if (mode == EDIT_INPUTMODE_ALPHA) mode = EDIT_INPUTMODE_ALPHA_SEA;
    if (mode == EDIT_INPUTMODE_T9) mode = EDIT_INPUTMODE_T9_SEA;
  }
  CWsIndicator* pIndicator = GetIndicator();
  if (m_bDrawIndicator && pIndicator != nullptr) pIndicator->SetInputMode(langID, mode, letter);
  return TRUE;
}

BOOL CWsEdit::ChangeIndicator() {
  if (m_bInit && m_bDrawIndicator) {
    LoadIndicatorBitmap();
    m_bIndicatorChanged = TRUE;
  }
  return TRUE;
}

BOOL CWsEdit::ClearIndicatorBitmap() {
  CWsIndicator* pIndicator = GetIndicator();
  if (pIndicator == nullptr) return FALSE;
  return pIndicator->SetInputModeBitmap(nullptr);
}

BOOL CWsEdit::EnableSoftKey(BOOL bEnable) {
  // Takes the mode off the screen at once. With m_bDrawIndicator then FALSE, LoadIndicatorBitmap
  // no longer passes modes to the indicator and ChangeIndicator does nothing.
  if (!bEnable) {
    ClearIndicatorBitmap();
    CWsIndicator* pIndicator = GetIndicator();
    if (pIndicator != nullptr) pIndicator->DrawInputMode();
    m_bNeedToShowIndi = TRUE;
  } else if (m_bInit) {
    LoadIndicatorBitmap();
  }
  m_bDrawIndicator = bEnable;
  return TRUE;
}

// ---- The input-mode file -----------------------------------------------------------------------

WsEditInputMode CWsEdit::ReadInputModeConfig(int windowType) {
  INT32 def = NvGetInt(NV_EDIT_INIT_INPUT_MODE);
  if (def != 0 && def != 1) {
    ASSERT_TEXT(FALSE, "FALSE");
    def = EDIT_INPUTMODE_ALPHA;
  }
  const HReg hReg = RegLoad(EDIT_INPUTMODE_CONFIG_FILE, REG_LOAD_WRITE);
  if (hReg == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEdit::readInputModeConfig: %s can't create registery\n",
                   EDIT_INPUTMODE_CONFIG_FILE);
    return EDIT_INPUTMODE_ALPHA;
  }
  const char* key = ConfigKey(windowType);
  if (key == nullptr) {
    RegUnload(hReg);
    return EDIT_INPUTMODE_ALPHA;
  }
  INT32 value = def;
  if (!RegGetInt(hReg, "EDIT_INFO", key, &value)) value = def;
  RegUnload(hReg);
  // The low eight bits, signed; a value that names no mode reads as the
  // default (a damaged file must not leave an editor without a mode).
  const INT32 mode = (INT8)(value & 0xFF);
  if (mode < 0 || mode >= EDIT_INPUTMODE_MAX) return (WsEditInputMode)def;
  return (WsEditInputMode)mode;
}

BOOL CWsEdit::WriteInputModeConfig(WsEditInputMode mode, int windowType) {
  // Modes in this range are not remembered between editors; skipping them counts as success and
  // the file keeps its earlier mode.
  if (mode >= EDIT_INPUTMODE_NUMERIC && mode <= EDIT_INPUTMODE_QWERTY) return TRUE;
  const HReg hReg = RegLoad(EDIT_INPUTMODE_CONFIG_FILE, REG_LOAD_WRITE);
  if (hReg == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEdit::writeInputModeConfig: %s can't create registery\n",
                   EDIT_INPUTMODE_CONFIG_FILE);
    return FALSE;
  }
  const char* key = ConfigKey(windowType);
  if (key == nullptr) {
    RegUnload(hReg);
    return FALSE;
  }
  RegSetInt(hReg, "EDIT_INFO", key, mode);
  // Flushed before the handle is unloaded, and the flush alone decides the result.
  const BOOL bFlushed = RegFlush(hReg);
  RegUnload(hReg);
  return bFlushed;
}

// ---- The right soft key
// --------------------------------------------------------------------------

BOOL CWsEdit::ChangeInputModeByRightSoftKey() {
  // A word in progress and a marked block are dealt with before the mode changes, and this happens
  // even if no next mode is found. Both -1 and 0 mean there is no text handle.
  if (m_bInit && WmImeGetWordLen(m_pImeState) > 0) WmImeMoveCursor(m_pImeState, IME_CURSOR_RIGHT);
  if (m_hText != -1 && m_hText != 0 && TextIsBlock(m_hText)) TextSetBlock(m_hText, FALSE);
  // Symbols need the category bit and m_fEnableSymbolMode together; the other modes need only
  // their bit.
  const BOOL symbolOk = Allowed(m_category, EDIT_INPUTMODE_SYMBOL) && m_fEnableSymbolMode;
  WsEditInputMode next = EDIT_INPUTMODE_MAX;
  switch (m_inputMode) {
    case EDIT_INPUTMODE_ALPHA:
      if (Allowed(m_category, EDIT_INPUTMODE_NUMERIC))
        next = EDIT_INPUTMODE_NUMERIC;
      else if (symbolOk)
        next = EDIT_INPUTMODE_SYMBOL;
      else if (Allowed(m_category, EDIT_INPUTMODE_T9))
        next = EDIT_INPUTMODE_T9;
      break;
    case EDIT_INPUTMODE_T9:
      if (Allowed(m_category, EDIT_INPUTMODE_ALPHA))
        next = EDIT_INPUTMODE_ALPHA;
      else if (Allowed(m_category, EDIT_INPUTMODE_NUMERIC))
        next = EDIT_INPUTMODE_NUMERIC;
      else if (symbolOk)
        next = EDIT_INPUTMODE_SYMBOL;
      break;
    case EDIT_INPUTMODE_NUMERIC:
      if (symbolOk)
        next = EDIT_INPUTMODE_SYMBOL;
      else if (Allowed(m_category, EDIT_INPUTMODE_T9))
        next = EDIT_INPUTMODE_T9;
      else if (Allowed(m_category, EDIT_INPUTMODE_ALPHA))
        next = EDIT_INPUTMODE_ALPHA;
      break;
    case EDIT_INPUTMODE_SYMBOL:
      return FALSE;
    default:
      return TRUE;
  }
  if (next == EDIT_INPUTMODE_MAX) return FALSE;
  SetInputModeByCompute(next);
  return TRUE;
}
