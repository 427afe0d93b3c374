// The captions of the keypad buttons (CWsVirtualEditLayoutManager.h): the
// big caption (mszTitleChar: a digit, a symbol, a command key's name) and
// the small caption (mszInputChar: the letters a key types) of each button,
// with the disabled flag, character count, picture and, on the QWERTY
// symbol pages, the key code that a caption rule sets. They run when an
// input module starts (the button-reset operations), after a change of
// language, letter case, input mode or focus, and after a symbol page
// change.
//
// Relies on the keypad window (CWsVirtualEditPad), the abstract editor,
// the input-method engine, the string resources and the UCS-2 string
// functions.
#include <cstdio>
#include <cstring>

#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditPad.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

// Rebuilds button captions in three steps: a refresh picks buttons of the current keypad by key
// code, an Init method resets each one's state flags, and an Update method writes its caption.
// Buttons that the filter leaves out keep what they have. The Update methods can also be called
// for a single button, and then no reset takes place. Language, letter case and input mode are
// read from the pad at each run, and the letter lists and symbol entries come from
// m_pCurKeypadInfo, which has to be filled beforehand.
constexpr INT32 VKEYPAD_STRING_SPACE = 1397;  // caption of the QWERTY space key
constexpr INT32 VKEYPAD_STRING_DONE = 1431;   // caption of the done key

// Widens a byte string into a caption, cutting it to the buffer and always ending it with 0. The
// cast through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9. The text
// must not be null.
void CapPut(MCHAR* pDest, const char* text) {
  int i = 0;
  for (; text[i] != 0 && i < VIRTUALEDIT_BUTTONCHAR_MAX - 1; i++)
    pDest[i] = (MCHAR)(unsigned char)text[i];
  pDest[i] = 0;
}

void CapPutW(MCHAR* pDest, const MCHAR* text, int max = VIRTUALEDIT_BUTTONCHAR_MAX - 1) {
  // Lets a string resource that could not be loaded end as an empty caption instead of a null
  // read.
  if (text == nullptr) {
    pDest[0] = 0;
    return;
  }
  WmStrncpy(pDest, text, max);
}

void CapPutChar(MCHAR* pDest, MCHAR c) {
  pDest[0] = c;
  pDest[1] = 0;
}

// A string resource as a caption; an empty caption when it is missing.
void CapPutRsrc(MCHAR* pDest, INT32 id) { CapPutW(pDest, RsrcLoadString(id)); }

// Guards the access to buttonInfo. The bound is the size of the array, not the layout's
// nTotalButton, so an index past the last button in use still passes. The message must hold one %d
// for the index.
BOOL CapIndexValid(int index, const char* message) {
  if (index >= 0 && index < VIRTUALEDIT_KEYPAD_MAX) return TRUE;
  _SysSaveAssertMsg(message, index);
  REQUIRE_TEXT(FALSE, "(index>=0 && index<VIRTUALEDIT_KEYPAD_MAX)");
  return FALSE;
}

// The Thai vowel keys (type 1 on page 0, type 1 on the other pages, type 2)
// for the keys '0' to '9'; 0 an empty caption.
constexpr MCHAR kThaiKeys[3][10] = {
    {' ', 0x0E31, 0x0E34, 0x0E35, 0x0E36, 0x0E37, 0x0E38, 0x0E39, 0x0E47, 0x0E48},
    {' ', 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E2F, 0x0E3F, 0x0E46, 0, 0},
    {' ', 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E2F, 0x0E3F, 0x0E46, 0}};

// The stroke keys '1' to '6' of the Chinese stroke modes.
constexpr MCHAR kStrokeKeys[6] = {0x4E00, 0x4E28, 0x4E3F, 0x4E36, 0x4E5B, 0xFE56};

}  // namespace

// ---- Helpers of the pad's state ----------------------------------------------------------

static UINT8 CapSeaEngMode(CWsVirtualEditPad* pad) {
  // Without an editor the result is 0, the value that the Thai rules below take as typing Thai
  // letters rather than English.
  CWsEdit* pEdit = pad->GetEdit();
  return pEdit != nullptr ? *pEdit->GetSEAMode(SEAM_nSEAEngMode) : 0;
}

static BOOL CapEditorHasTextEmoticons(CWsVirtualEditPad* pad) {
  CWsEdit* pEdit = pad->GetEdit();
  return pEdit != nullptr && pEdit->IsEnabledTextEmoticon();
}

// ---- Refreshes ---------------------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::UpdateKeypadInputStringInfo() {
  switch (PadInputType()) {
    case EDIT_INPUTTYPE_NORMAL:
      return UpdateNormalKeypadInputStringInfo();
    case EDIT_INPUTTYPE_QWERTY:
      return UpdateQwertyKeypadInputStringInfo();
    case EDIT_INPUTTYPE_HWR:
    case EDIT_INPUTTYPE_HWR_CONTINUOUS:
    case EDIT_INPUTTYPE_HWR_FULLSCREEN:
      return UpdateHwrKeypadInputStringInfo();
    default:
      SysDebugPrintf(
          WS_CODE_INFO,
          "CWsVirtualEditLayoutManager::updateKeypadInputStringInfo : Invalid inputType!\n");
      REQUIRE_TEXT(FALSE, "(0)");
      return FALSE;
  }
}

namespace {

// The buttons whose captions each keypad kind builds from the input
// state (the others keep their layout captions).
bool CapNormalKey(int key) { return (key >= '0' && key <= '9') || key == WS_VE_CMD_MODECHG; }
bool CapQwertyKey(int key) { return (key >= 'A' && key <= 'Z') || key == WS_VE_CMD_ALPHA; }
// The area test is a range, so it relies on the codes of the four writing boxes being consecutive.
bool CapHwrKey(int key) {
  return key == WS_VE_CMD_MODECHG ||
         (key >= WS_VKEY_HWR_BUTTON_AREA1 && key <= WS_VKEY_HWR_BUTTON_AREA4) ||
         key == WS_VKEY_HWR_AREA;
}
bool CapSymNormalKey(int key) {
  return key == WS_VE_SYMBOL || key == WS_VE_CMD_SYMPAGE || key == WS_VE_CMD_UPSYM ||
         key == WS_VE_CMD_DOWNSYM;
}
// The two command ranges take in every code between their ends, so renumbering the key codes
// changes which buttons are reset. A matched key without a rule in InitQwertyKeypadButtonInfo,
// such as VK_HP_RIGHTEASY, gets its flags cleared and keeps its caption.
bool CapSymQwertyKey(int key) {
  return key == VK_HP_CLEAR || key == ' ' || (key >= '0' && key <= '9') || key == VK_HP_ENTER ||
         key == VK_HP_RIGHTEASY || (key >= WS_VE_CMD_EMOTCHG && key <= WS_VE_CMD_RWDSYM) ||
         (key >= WS_VE_CMD_CAPSCHG && key <= WS_VE_CMD_SYMPAGE) || key == WS_VE_CMD_ALPHA ||
         key == WS_VE_CMD_DONE || key == WS_VE_BLANK;
}

}  // namespace

void CWsVirtualEditLayoutManager::InitButtonsWhere(bool (*match)(int key),
                                                   BOOL (CWsVirtualEditLayoutManager::*init)(int)) {
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  // Bounded by the layout's count and by the array's size. The result of init is dropped on
  // purpose of the loop: one button without a caption rule doesn't keep the following ones from
  // being refreshed.
  for (int i = 0; i < k->nTotalButton && i < VIRTUALEDIT_KEYPAD_MAX; i++)
    if (match(k->buttonInfo[i].buttonEventType)) (this->*init)(i);
}

BOOL CWsVirtualEditLayoutManager::UpdateNormalKeypadInputStringInfo() {
  InitButtonsWhere(CapNormalKey, &CWsVirtualEditLayoutManager::InitNormalKeypadButtonInfo);
  // Has to come after the buttons are rebuilt, since the Init methods clear bDisabled and would
  // undo a flag set earlier. The QWERTY and handwriting refreshes keep the same order.
  ApplyUserSettings();
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::UpdateQwertyKeypadInputStringInfo() {
  InitButtonsWhere(CapQwertyKey, &CWsVirtualEditLayoutManager::InitQwertyKeypadButtonInfo);
  ApplyUserSettings();
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::UpdateHwrKeypadInputStringInfo() {
  InitButtonsWhere(CapHwrKey, &CWsVirtualEditLayoutManager::InitHwrKeypadButtonInfo);
  ApplyUserSettings();
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::UpdateSYMNormalKeypadInputStringInfo() {
  InitButtonsWhere(CapSymNormalKey, &CWsVirtualEditLayoutManager::InitNormalKeypadButtonInfo);
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::UpdateSYMQwertyKeypadInputStringInfo() {
  InitButtonsWhere(CapSymQwertyKey, &CWsVirtualEditLayoutManager::InitQwertyKeypadButtonInfo);
  return TRUE;
}

// ---- Button reset ------------------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::InitNormalKeypadButtonInfo(int index) {
  if (!CapIndexValid(
          index, "CWsVirtualEditLayoutManager::initNormalKeypadButtonInfo : invalid index= %d\n"))
    return FALSE;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  WsVEButtonInfo& b = k->buttonInfo[index];
  // The caption rules mostly just switch bDisabled on, so without this reset a key disabled in one
  // input mode would stay disabled in the next. The value -1 in iCurChar stands for no character
  // chosen.
  b.bDisabled = FALSE;
  b.bSelected = FALSE;
  b.iCurChar = -1;
  const int key = b.buttonEventType;
  const BOOL bAddWord = m_pVirtualEditPad->GetVEState() == VE_STATE_ADDWORD;
  // Symbol-page keys take their caption from the symbol entries instead of the letter lists. The
  // space key has no rule there, so it keeps its layout caption and the result is FALSE.
  if (key == ' ' || key == WS_VE_SYMBOL || key == WS_VE_CMD_SYMPAGE || key == WS_VE_CMD_UPSYM ||
      key == WS_VE_CMD_DOWNSYM)
    return UpdateNormalSYMInputStringInfo(index);
  if (key >= '0' && key <= '9') {
    const MCHAR* list = m_pVirtualEditPad->GetLetterMode() == EDIT_LETTERMODE_SMALL
                            ? k->mszLowerInputChar[key - '0']
                            : k->mszUpperInputChar[key - '0'];
    // Counts the whole list, while the caption is cut to a few characters later: a list of 7
    // characters gives nTotalChar 7 and a caption of 3 or 4. Any letter mode other than small uses
    // the upper list.
    b.nTotalChar = WmStrlen(list);
    return UpdateNormalButtonInputStringInfo(index);
  }
  if (key == WS_VE_CMD_MODECHG) {
    const BOOL result = UpdateNormalButtonInputStringInfo(index);
    // While a word is being added, the mode key is disabled for Thai letters only; the layout key
    // further down is disabled in every language.
    if (m_pVirtualEditPad->GetLanguageID() == LOC_LANG_THAI &&
        CapSeaEngMode(m_pVirtualEditPad) == 0 && bAddWord)
      b.bDisabled = TRUE;
    return result;
  }
  if (key == WS_VE_CMD_LAYOUTCHG && bAddWord) b.bDisabled = TRUE;
  return TRUE;
}

BOOL CWsVirtualEditLayoutManager::InitQwertyKeypadButtonInfo(int index) {
  if (!CapIndexValid(
          index, "CWsVirtualEditLayoutManager::initQwertyKeypadButtonInfo : invalid index= %d\n"))
    return FALSE;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  WsVEButtonInfo& b = k->buttonInfo[index];
  b.bDisabled = FALSE;
  b.bSelected = FALSE;
  b.iCurChar = -1;
  const int key = b.buttonEventType;
  if (key >= 'A' && key <= 'Z') {
    // Letter lists start at slot 1, because '@' is the code before 'A': 'A' reads slot 1 and 'Z'
    // slot 26. UpdateQwertyButtonInputStringInfo uses the same offset, so the two must change
    // together.
    const MCHAR* list = m_pVirtualEditPad->GetLetterMode() == EDIT_LETTERMODE_SMALL
                            ? k->mszLowerInputChar[key - '@']
                            : k->mszUpperInputChar[key - '@'];
    b.nTotalChar = WmStrlen(list);
    return UpdateQwertyButtonInputStringInfo(index);
  }
  switch (key) {
    case VK_HP_CLEAR:
    case ' ':
    case WS_VE_CMD_BACK:
    case WS_VE_CMD_EMOTCHG:
    case WS_VE_CMD_SYMCHG:
    case WS_VE_CMD_LANCHG:
    case WS_VE_CMD_MODECHG:
    case WS_VE_CMD_FWDSYM:
    case WS_VE_CMD_RWDSYM:
    case WS_VE_CMD_CAPSCHG:
    case WS_VE_SYMBOL_1:
    case WS_VE_SYMBOL_2:
    case WS_VE_SYMBOL_3:
    case WS_VE_SYMBOL_4:
    case WS_VE_CMD_DONE:
      return UpdateQwertyButtonInputStringInfo(index);
    case WS_VE_CMD_ALPHA:
      // The shift key can be disabled for two reasons: a locked letter case here, or a numeric or
      // symbol mode in the update below. The update never clears the flag, so either reason is
      // enough.
      if (m_pVirtualEditPad->IsLetterModeLocked()) b.bDisabled = TRUE;
      return UpdateQwertyButtonInputStringInfo(index);
    // These keys carry symbols, so their caption depends on the symbol entry of their button;
    // without an entry it is emptied. Digits join them in the default branch.
    case VK_HP_ENTER:
    case WS_VE_SYMBOL:
    case WS_VE_CMD_SYMPAGE:
    case WS_VE_BLANK:
      return UpdateQwertySYMInputStringInfo(index);
    default:
      if (key >= '0' && key <= '9') return UpdateQwertySYMInputStringInfo(index);
      return TRUE;
  }
}

BOOL CWsVirtualEditLayoutManager::InitHwrKeypadButtonInfo(int index) {
  if (!CapIndexValid(index,
                     "CWsVirtualEditLayoutManager::initHwrKeypadButtonInfo : invalid index= %d\n"))
    return FALSE;
  WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  b.bDisabled = FALSE;
  b.bSelected = FALSE;
  b.iCurChar = -1;
  const int key = b.buttonEventType;
  // The four writing boxes and the sentence area differ in the character count set here; both then
  // get their caption from the same update. Other keys, apart from the mode key, only have their
  // flags reset.
  if (key >= WS_VKEY_HWR_BUTTON_AREA1 && key <= WS_VKEY_HWR_BUTTON_AREA4) {
    b.nTotalChar = 3;
    return UpdateHwrButtonInputStringInfo(index);
  }
  if (key == WS_VKEY_HWR_AREA) {
    b.nTotalChar = 0;
    return UpdateHwrButtonInputStringInfo(index);
  }
  if (key == WS_VE_CMD_MODECHG) return UpdateHwrButtonInputStringInfo(index);
  return TRUE;
}

// ---- 12-key captions ---------------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::UpdateNormalButtonInputStringInfo(int index) {
  if (!CapIndexValid(
          index,
          "CWsVirtualEditLayoutManager::updateNormalButtonInputStringInfo : invalid index= %d\n"))
    return FALSE;
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  WsVEButtonInfo& b = k->buttonInfo[index];
  const int key = b.buttonEventType;
  const int mode = pad->GetInputMode();
  const int language = pad->GetLanguageID();
  // True when the keypad types Thai letters, not English ones on a Thai keypad. It switches off
  // the four-letter captions and the predictive word key below.
  const BOOL bThaiNative = language == LOC_LANG_THAI && CapSeaEngMode(pad) == 0;

  // Stroke modes: the strokes on '1' to '6', a blank on the other digits.
  if (mode == EDIT_INPUTMODE_CHINESE_S_Stroke || mode == EDIT_INPUTMODE_CHINESE_T_Stroke) {
    // Returns early, so in the stroke modes no letter list, word picture or language rule touches
    // the digits. The mode key isn't a digit and goes on to its own rule.
    if (key >= '1' && key <= '6') {
      CapPutChar(b.mszInputChar, kStrokeKeys[key - '1']);
      return TRUE;
    }
    if ((key >= '7' && key <= '9') || key == '0') {
      CapPutChar(b.mszInputChar, ' ');
      return TRUE;
    }
  }
  if (key == WS_VE_CMD_MODECHG) {
    MCHAR method[VIRTUALEDIT_METHODSTRING_MAX + 1] = {};
    pad->GetInputMethodString(method);
    CapPutW(b.mszInputChar, method);
    return TRUE;
  }
  // From here on key is a digit, which keeps key - '0' within 0 to 9 for the letter lists and the
  // Thai table.
  if (key < '0' || key > '9') return FALSE;

  const BOOL bSmall = pad->GetLetterMode() == EDIT_LETTERMODE_SMALL;
  const MCHAR* list = bSmall ? k->mszLowerInputChar[key - '0'] : k->mszUpperInputChar[key - '0'];
  // Number of characters left visible by the cut at the end: three, or four on '7' and '9' unless
  // Thai letters are typed. Greek returns to three on all keys. A list that begins with pqrs thus
  // shows all four letters on '7', but three in Greek.
  int n = 3;
  if ((key == '7' || key == '9') && !bThaiNative) n = 4;
  if (language == LOC_LANG_GREEK) n = 3;
  CapPutW(b.mszInputChar, list);

  // The word key of predictive input: the change-word picture while a word
  // is being typed.
  if ((mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_T9_SEA) && key == '0' &&
      language != LOC_LANG_KOREAN && !bThaiNative) {
    CapPutChar(b.mszInputChar, ' ');
    // The picture depends on the word length at this moment, so the key must be refreshed when the
    // first letter is typed and when the word ends. The return also keeps the Vietnamese tone
    // marks off the key in predictive input.
    b.veSysbmpID = WmImeGetWordLen(pad->GetImeStateForEditInfo()) > 0 ? VE_SYSBMP_ID_CHANGEWORD
                                                                      : VE_SYSBMP_ID_NONE;
    return TRUE;
  }

  if (language == LOC_LANG_VIETNAMESE) {
    if (key == '0' && (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_ALPHA_SEA)) {
      void* ime = pad->GetImeStateForEditInfo();
      // The tone marks appear when the engine reports a combinable body letter, or a combinable
      // accent in a word of just one character. Otherwise '0' shows its upper list in either
      // letter case.
      if (WmImeIsCombBodyFontofVietnamese(ime) != -1 ||
          (WmImeIsCombAccentFontofVietnamese(ime) != -1 && WmImeGetWordLen(ime) == 1)) {
        // Acute, grave and hook above stand at positions 0, 3 and 6 with blanks between them,
        // which makes seven characters; n is raised to 7 so that the final cut doesn't drop the
        // last two marks.
        const MCHAR tones[8] = {0x0301, ' ', ' ', 0x0300, ' ', ' ', 0x0309, 0};
        CapPutW(b.mszInputChar, tones);
        n = 7;
      } else {
        CapPutW(b.mszInputChar, k->mszUpperInputChar[0]);
      }
    }
    static const char* const kVietSmall[3] = {"abc", "def", "tuv"};
    static const char* const kVietCapital[3] = {"ABC", "DEF", "TUV"};
    // Chosen by the button's position, not by its key code, so it depends on the order of buttons
    // in the layout. Index 7 in small letters, for example, replaces the caption taken from the
    // list with tuv.
    const int which = index == 1 ? 0 : index == 2 ? 1 : index == 7 ? 2 : -1;
    if (which >= 0) CapPut(b.mszInputChar, bSmall ? kVietSmall[which] : kVietCapital[which]);
  }

  if (language == LOC_LANG_THAI && mode == EDIT_INPUTMODE_ALPHA) {
    const int thaiType = pad->GetThaiInputType();
    if (thaiType == 1 || thaiType == 2) {
      n = 1;
      // Type 2 has one row; type 1 has one for page 0 and another for all other pages. Type 1 on
      // page 1 with key '3' reads row 1, column 3, which is 0x0E4B.
      const int row = thaiType == 2 ? 2 : (pad->GetThaiSymbolPageNum() == 0 ? 0 : 1);
      CapPutChar(b.mszInputChar, kThaiKeys[row][key - '0']);
      // In type 1 the '0' key has a blank caption and shows the page change as a picture: next on
      // page 0, previous on the others. Type 2 leaves the picture as it is.
      if (key == '0' && thaiType == 1)
        b.veSysbmpID = row == 0 ? VE_SYSBMP_ID_NORMAL_NEXT : VE_SYSBMP_ID_NORMAL_PREVIOUS;
    }
  }
  // Cuts the caption to the n worked out above. The test keeps the terminator inside the buffer,
  // should n ever exceed it.
  if (n < VIRTUALEDIT_BUTTONCHAR_MAX) b.mszInputChar[n] = 0;
  return TRUE;
}

// ---- QWERTY captions ---------------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::UpdateQwertyButtonInputStringInfo(int index) {
  if (!CapIndexValid(
          index,
          "CWsVirtualEditLayoutManager::updateQwertyButtonInputStringInfo : invalid index= %d\n"))
    return FALSE;
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  WsVEButtonInfo& b = k->buttonInfo[index];
  const int key = b.buttonEventType;
  const int mode = pad->GetInputMode();
  const BOOL bNumSym = mode == EDIT_INPUTMODE_NUMERIC || mode == EDIT_INPUTMODE_SYMBOL;
  const INT32 padType = pad->GetWindowType();
  const INT32 padStyle = pad->GetWindowStyle();
  const BOOL bUrl = ((padType == WINDOW_VIRTUALEDIT && padStyle == 3) ||
                     (padType == WINDOW_VIRTUALEDITPAD && padStyle == 2)) &&
                    (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9);

  if (key >= 'A' && key <= 'Z') {
    const MCHAR* list = pad->GetLetterMode() == EDIT_LETTERMODE_SMALL
                            ? k->mszLowerInputChar[key - '@']
                            : k->mszUpperInputChar[key - '@'];
    // A QWERTY key shows just the first character of its list, although nTotalChar counts them
    // all. An empty list gives an empty caption, since its terminator is what gets copied.
    CapPutChar(b.mszInputChar, list[0]);
    return TRUE;
  }
  switch (key) {
    case ' ':
      CapPutRsrc(b.mszTitleChar, VKEYPAD_STRING_SPACE);
      return TRUE;
    case WS_VE_CMD_MODECHG:
      CapPut(b.mszTitleChar, "T9");
      if (bNumSym) b.bDisabled = TRUE;
      return TRUE;
    case WS_VE_CMD_EMOTCHG:
      // This key has two roles. With text emoticons enabled it offers them in the numeric and
      // symbol modes; without them it is a second T9 key, disabled in those modes because
      // prediction doesn't apply.
      if (CapEditorHasTextEmoticons(pad)) {
        if (bNumSym) CapPut(b.mszTitleChar, ":-)");
      } else {
        CapPut(b.mszTitleChar, "T9");
        if (bNumSym) b.bDisabled = TRUE;
      }
      return TRUE;
    case WS_VE_CMD_SYMCHG:
    case WS_VE_CMD_FWDSYM:
    case WS_VE_CMD_RWDSYM:
      return TRUE;
    case WS_VE_CMD_LANCHG: {
      char code[8] = {};
      pad->GetLocalInputLanguageString(code, FALSE);
      CapPut(b.mszTitleChar, code);
      return TRUE;
    }
    case WS_VE_CMD_CAPSCHG:
      CapPut(b.mszTitleChar, "Caps");
      return TRUE;
    case WS_VE_SYMBOL_1:
      CapPut(b.mszTitleChar, bUrl ? "www." : ",");
      return TRUE;
    case WS_VE_SYMBOL_2:
      CapPut(b.mszTitleChar, bUrl ? ".com" : ".");
      return TRUE;
    case WS_VE_SYMBOL_3:
      CapPut(b.mszTitleChar, "?");
      return TRUE;
    case WS_VE_SYMBOL_4:
      CapPut(b.mszTitleChar, bUrl ? "/" : "'");
      return TRUE;
    case WS_VE_CMD_ALPHA: {
      char shift[8] = {};
      pad->GetQwertyShiftButtonString(shift);
      CapPut(b.mszTitleChar, shift);
      if (bNumSym) b.bDisabled = TRUE;
      return TRUE;
    }
    case WS_VE_CMD_DONE:
      CapPutRsrc(b.mszTitleChar, VKEYPAD_STRING_DONE);
      return TRUE;
    // Reached by VK_HP_CLEAR and WS_VE_CMD_BACK among others: they have no caption rule, so the
    // layout's caption stays and the result is FALSE, though the Init method has already reset
    // their flags.
    default:
      return FALSE;
  }
}

// ---- Handwriting captions ----------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::UpdateHwrButtonInputStringInfo(int index) {
  if (!CapIndexValid(
          index,
          "CWsVirtualEditLayoutManager::updateHwrButtonInputStringInfo : invalid index= %d\n"))
    return FALSE;
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int key = b.buttonEventType;
  void* ime = pad->GetImeState();
  switch (key) {
    case WS_VKEY_HWR_BUTTON_AREA1:
    case WS_VKEY_HWR_BUTTON_AREA2: {
      char code[8] = {};
      pad->GetLocalInputLanguageString(code, FALSE);
      // First choice, replaced below for English, simplified Chinese and Thai with English
      // letters. Other languages, such as Vietnamese, keep this string.
      CapPut(b.mszTitleChar, code);
      b.mszTitleChar[12] = 0;
      char engine[8] = {};
      // More than a caption refresh: it also changes the engine's language, which is why the
      // four-box module calls this method when the pen enters another box. If the language has no
      // string, the engine keeps the one it had.
      if (CWsEdit::ConvertLanguageID2LanguageString(engine, pad->GetLanguageID()))
        WmImeHwrSetEuroLanguage(ime, engine);
      b.mszInputChar[2] = 0;
      const int language = pad->GetLanguageID();
      if (language == LOC_LANG_ENGLISH) {
        CapPut(b.mszTitleChar, "ABC");
      } else if (language == LOC_LANG_CHINESE_S) {
        CWsEdit* pEdit = pad->GetEdit();
        // Without an editor the mode is -1, which matches neither Chinese mode, so the caption
        // becomes ABC.
        const int editMode = pEdit != nullptr ? pEdit->GetInputMode() : -1;
        CapPut(b.mszTitleChar, editMode == EDIT_INPUTMODE_CHINESE_Pinyin     ? "PY"
                               : editMode == EDIT_INPUTMODE_CHINESE_S_Stroke ? "S STR"
                                                                             : "ABC");
      } else if (language == LOC_LANG_THAI && CapSeaEngMode(pad) != 0) {
        CapPut(b.mszTitleChar, "ABC");
      }
      return TRUE;
    }
    case WS_VKEY_HWR_BUTTON_AREA3:
      // Box 3 gives the engine "en" whatever the keypad's language is, so updating it after box 1
      // replaces the language that box 1 set.
      WmImeHwrSetEuroLanguage(ime, "en");
      CapPut(b.mszTitleChar, "ABC");
      return TRUE;
    case WS_VKEY_HWR_BUTTON_AREA4:
      CapPut(b.mszTitleChar, "?1");
      b.mszInputChar[2] = 0;
      return TRUE;
    case WS_VKEY_HWR_AREA:
      b.mszTitleChar[0] = 0;
      return TRUE;
    case WS_VE_CMD_MODECHG: {
      MCHAR method[VIRTUALEDIT_METHODSTRING_MAX + 1] = {};
      pad->GetInputMethodString(method);
      CapPutW(b.mszInputChar, method);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// ---- Symbol-page captions ----------------------------------------------------------------

BOOL CWsVirtualEditLayoutManager::UpdateNormalSYMInputStringInfo(int index) {
  if (!CapIndexValid(
          index,
          "CWsVirtualEditLayoutManager::updateNormalSYMInputStringInfo : index is invalid %d\n "))
    return FALSE;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  WsVEButtonInfo& b = k->buttonInfo[index];
  switch (b.buttonEventType) {
    case WS_VE_SYMBOL: {
      const int e = FindNormalSymBasicInfoIndexByButtonIndex(index);
      // No entry belongs to this button on the current page. Both captions are emptied, or the
      // symbol of the page shown before would remain on the key.
      if (e < 0) {
        b.mszTitleChar[0] = 0;
        b.mszInputChar[0] = 0;
        return FALSE;
      }
      CapPutW(b.mszTitleChar, k->symbolInfo[e].mszSymString);
      b.bDisabled = k->symbolInfo[e].bDisabled;
      // A symbol that is exactly one space would be invisible as text, so it gets a picture. The
      // second comparison keeps longer symbols that merely begin with a space as text.
      b.veSysbmpID =
          (k->symbolInfo[e].mszSymString[0] == ' ' && k->symbolInfo[e].mszSymString[1] == 0)
              ? VE_SYSBMP_ID_NORMAL_SPACE
              : VE_SYSBMP_ID_NONE;
      return TRUE;
    }
    case WS_VE_CMD_UPSYM:
    case WS_VE_CMD_DOWNSYM:
      return TRUE;
    case WS_VE_CMD_SYMPAGE: {
      // Pages are stored from 0 and shown from 1, and the text emoticon pages are numbered after
      // six symbol pages. Stored page 2 shows as 3/10 for symbols and as 9/10 for text emoticons.
      const int page = k->iCurrrentSYMPage + 1 +
                       (m_pVirtualEditPad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON ? 6 : 0);
      char text[16];
      snprintf(text, sizeof(text), "%d/%d", page, 10);
      b.mszTitleChar[0] = 0;
      CapPut(b.mszInputChar, text);
      b.bDisabled = FALSE;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL CWsVirtualEditLayoutManager::UpdateQwertySYMInputStringInfo(int index) {
  if (!CapIndexValid(
          index,
          "CWsVirtualEditLayoutManager::updateQwertySYMInputStringInfo : index is invalid %d\n "))
    return FALSE;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  WsVEButtonInfo& b = k->buttonInfo[index];
  const int key = b.buttonEventType;
  if ((key >= '0' && key <= '9') || key == VK_HP_ENTER || key == WS_VE_SYMBOL ||
      key == WS_VE_BLANK) {
    const int e = FindNormalSymBasicInfoIndexByButtonIndex(index);
    if (e < 0) {
      b.mszTitleChar[0] = 0;
      b.mszInputChar[0] = 0;
      return FALSE;
    }
    // Generic symbol and blank buttons take over the key code of their entry, so a press delivers
    // the right symbol. From then on the button carries that code, and later refreshes match and
    // handle it by the new one. Digits and the enter key keep their own code.
    if (key == WS_VE_SYMBOL || key == WS_VE_BLANK)
      b.buttonEventType = k->symbolInfo[e].buttonEventType;
    CapPutW(b.mszTitleChar, k->symbolInfo[e].mszSymString);
    b.bDisabled = k->symbolInfo[e].bDisabled;
    return TRUE;
  }
  if (key == WS_VE_CMD_SYMPAGE) {
    char text[16];
    // The total is 4 with text emoticons enabled in the editor and 3 otherwise, so the first page
    // reads 1/4 or 1/3.
    snprintf(text, sizeof(text), "%d/%d", k->iCurrrentSYMPage + 1,
             CapEditorHasTextEmoticons(m_pVirtualEditPad) ? 4 : 3);
    b.mszTitleChar[0] = 0;
    CapPut(b.mszInputChar, text);
    return TRUE;
  }
  return FALSE;
}

BOOL CWsVirtualEditLayoutManager::UpdateAlphabetButtonInputStringByCurrentInputType(int index) {
  // Updates one caption without the reset of the Init methods, so a disabled or selected flag
  // survives. The full-screen handwriting type has no branch here and gives FALSE, and unlike the
  // full refresh an unknown type raises no assertion.
  switch (PadInputType()) {
    case EDIT_INPUTTYPE_NORMAL:
      return UpdateNormalButtonInputStringInfo(index);
    case EDIT_INPUTTYPE_QWERTY:
      return UpdateQwertyButtonInputStringInfo(index);
    case EDIT_INPUTTYPE_HWR:
    case EDIT_INPUTTYPE_HWR_CONTINUOUS:
      return UpdateHwrButtonInputStringInfo(index);
    default:
      return FALSE;
  }
}
