// The abstract editor's life cycle, text and length limits (CWsEdit.h):
// construction and destruction, the engine start, the text and buffer
// operations, the remaining-length computation with its four calculators
// (characters, GSM 7-bit units, SIM bytes, local-code bytes), the look-up
// of the editor behind a window and the SEA settings table.
//
// Relies on the window manager core, the input-method engine, text
// objects, the main window's indicator, the NV items and the SEA
// input-mode memory of the edit flat functions.
#include <cstdio>
#include <cstring>

#include "CWsEdit.h"
#include "CWsEditArea.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsPopupFunction.h"
#include "WsEditCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr MCHAR kObjectChar = 0xFFFC;
constexpr MCHAR kLineFeedMark = 0x20AF;

BOOL LiveText(HTEXT h) { return h != -1 && h != 0; }

int TextLen(const MCHAR* p) { return p == nullptr ? 0 : WmStrlen(p); }

// A zeroed heap copy of the first n units (terminated); null on failure.
MCHAR* HeapCopy(const MCHAR* src, int n) {
  MCHAR* p = static_cast<MCHAR*>(
      MemCallocTraceEx(0, (size_t)n + 1, sizeof(MCHAR), const_cast<char*>(__FILE__), __LINE__));
  if (p != nullptr && src != nullptr && n > 0) memcpy(p, src, (size_t)n * sizeof(MCHAR));
  return p;
}

void HeapFree(void* p) {
  if (p != nullptr) MemFreeTraceMultiHeap(p, const_cast<char*>(__FILE__), __LINE__);
}

}  // namespace

int CWsEdit::m_previousLanguage = -1;

// ---- Construction and destruction ---------------------------------------------------------

CWsEdit::CWsEdit()
    : m_userRemainLengthCalcFunc(nullptr),
      m_hWin(-1),
      m_inputMode(EDIT_INPUTMODE_ALPHA),
      m_letterMode(EDIT_LETTERMODE_SHIFT),
      m_smartLetterMode(EDIT_SMART_LETTERMODE_NONE),
      m_characterMode(EDIT_CHARACTER_UNICODE),
      m_category(EDIT_CATEGORY_DEFAULT),
      m_numericModeType(EDIT_NUMERICMODE_NORMAL),
      m_symbolModeType(EDIT_SYMBOLMODE_NORMAL),
      m_inputOption(EDIT_INPUTOPTION_NORMAL),
      m_backupModeForSymbol(EDIT_INPUTMODE_ALPHA),
      m_lastLetterMode(EDIT_LETTERMODE_SMALL),
      m_editQwertyTimer{-1, 0, 0, 0},
      m_inputType(EDIT_INPUTTYPE_NORMAL),
      m_inputTypeCategory(pWindowManager->IsTouchScreen() ? 11u : 1u),
      m_lockType(GSM_LOCKINGTBL_DEFAULT),
      m_singleType(GSM_SINGLETBL_DEFAULT),
      m_bSetColorByUser(FALSE),
      m_colorInfo{},
      m_keyAcceleratorInfo{},
      m_bInit(FALSE),
      m_bResized(FALSE),
      m_fEnableSymbolMode(TRUE),
      m_bSymbolMode(FALSE),
      m_bExternBuffer(FALSE),
      m_bLetterModeLock(FALSE),
      m_language{},
      m_limitLength(0),
      m_remainLength(-1),
      m_initCursorPos(-1),
      m_pmszData(nullptr),
      m_pmszInitData(nullptr),
      m_capacityForUserRemainLengthCalc(0),
      m_pImeState(nullptr),
      m_hText(-1),
      m_dspTextRect{},
      m_dspTitleRect{},
      m_bIndicatorChanged(FALSE),
      m_bDrawIndicator(FALSE),
      m_bNeedToShowIndi(FALSE),
      m_bSetUdbFlag(FALSE),
      m_bEnableUdb(FALSE),
      m_pUDBKeyEventAdaptor(nullptr),
      m_mszLeftSoftText{},
      m_bLongPressed(FALSE),
      m_hWinSymbolPopup(-1),
      m_hWinMatchwordPopup(-1),
      m_hWinAddwordPopup(-1),
      m_pSymbolPopup(nullptr),
      m_pEmoticonPopup(nullptr),
      m_pPageSymbolPopup(nullptr),
      m_pOldSymbolPopup(nullptr),
      m_pAddWordPopup(nullptr),
      m_pMatchWordPopup(nullptr),
      m_pEditWordCompletionWindow(nullptr),
      m_hWinWordComp(-1),
      m_bOnAddWord(FALSE),
      m_hTitleText(-1),
      m_hTitleSlideTimer(-1),
      m_pbmNormal(nullptr),
      m_pbmFocused(nullptr),
      m_ptNormal{},
      m_ptFocused{},
      m_titleSlidingAction(WM_ACTION_SLIDING_NONE),
      m_hInitGuideText(-1),
      m_mszInitGuideText{},
      m_initGuideTextDisplayType(EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT),
      m_bBlock(FALSE),
      m_bStartBlock(FALSE),
      m_blockStart(0),
      m_hClipText(-1),
      m_pSymbolCharManager(nullptr),
      m_bEnableSymbolIndex(FALSE),
      m_TextEmoticonEx{},
      m_bUseExtensionEmoticon(FALSE),
      m_nExtensionEmoticon(0),
      m_bNoFocusDrawCursor(FALSE),
      m_curPos(0),
      m_bShowCursor(FALSE),
      m_bShowKoreanCursor(FALSE),
      m_bCursorChange(FALSE),
      m_hCursorTimer(-1),
      m_hKoreanCursorTimer(-1),
      m_bDisabledCursor(FALSE),
      m_bOnVirtualKeypad(FALSE),
      m_hWinVirtualKeypad(-1),
      m_bVKeypadKeyEvent(FALSE),
      m_bDrawBorder(FALSE),
      m_bTextEmoticIcon(FALSE),
      m_hScrollEffectTimer(-1),
      m_nScrollEffectCount(0),
      m_bSkipShow(FALSE),
      m_bHWRInitState(FALSE),
      m_hwrRecogMode(0),
      m_hwrRecogLangID(0),
      m_hwrBackupMode(EDIT_INPUTMODE_ALPHA),
      m_hwrBackUpModeNumSym(EDIT_INPUTMODE_ALPHA),
      m_cntHwrChars(0),
      m_bHwrAmbigEnabled(FALSE),
      m_hwrCanvasRect{},
      m_bHWRNewRegion(FALSE),
      m_nMoveCount_HWR(0),
      m_pNonGSMErrPopup(nullptr),
      m_bEnableNonGsm(FALSE),
      m_cntNonGSMChars(0),
      m_convertCharKeyCode(0),
      m_hwrNonGSMChar{},
      m_hwrSingleChar{},
      m_hwrContChar{},
      m_nHwrCandResults(0),
      m_nHwrContCharResults(0),
      m_bHwrDisPredict(FALSE),
      m_hwrSelectedCandiChar{},
      m_hTimerBlock(-1),
      m_hwrblockStart(0),
      m_hwrblockEnd(0),
      m_hwrblockCount(0),
      m_hwrLowerYCord(0),
      m_hwrUpperYCord(0),
      m_bFocusSelectionList(FALSE),
      m_bDrawSelectionBox(FALSE),
      m_bCHNCharSelectMode(FALSE),
      m_bDrawSpellIndex(FALSE),
      m_nChnSelectionBoxX(0),
      m_nSpellIndexStart(0),
      m_nSpellIndexEnd(0),
      m_nDrawSpellIndex(0),
      m_bScrFirstItem(FALSE),
      m_nScrFirstItemY(0),
      m_bScrollChanged(FALSE),
      m_nBackupScrollMax(0),
      m_nBackupScrollPos(0),
      m_nScrollHeightOld(0),
      m_nScrollHeightNew(0),
      m_bHeightChanged(FALSE),
      m_nOldHeight(0),
      m_nNewHeight(0),
      m_nPrevKeyCode(0),
      m_hGCSelBox(-1),
      m_bShowSelBox(FALSE),
      m_bChangeNumberMode(FALSE),
      m_backupModeForNumber(EDIT_INPUTMODE_MAX),
      m_bInputSymbolInPY(FALSE),
      m_bProcessIMESpace(FALSE),
      m_nChnStrokeWordMax(0),
      m_hWinChnLabel(-1),
      m_nChnSelBoxCharIndex(0),
      m_rectChnSelBoxX(0),
      m_nSEAEngMode(SEA_ENG_NULL),
      m_bNoLangChange(FALSE),
      m_bSkipSaveMode(FALSE),
      m_IsHQLanguagePress(FALSE) {
  GetDefaultLanguage(m_language);
  m_pImeState = WmImeCreate(EDIT_IME_HEAP_SIZE);
  ASSERT_TEXT(m_pImeState != nullptr, "m_pImeState");
  InitKeyAcceleratorInfo();
  m_pUDBKeyEventAdaptor = new CWsEditUDBKeyEventAdaptor(this);
}

CWsEdit::~CWsEdit() {
  if (m_pImeState != nullptr) ASSERT_TEXT(WmImeDestroy(m_pImeState), "WmImeDestroy(m_pImeState)");
  m_pImeState = nullptr;
  if (!m_bExternBuffer) HeapFree(m_pmszData);
  m_pmszData = nullptr;
  HeapFree(m_pmszInitData);
  m_pmszInitData = nullptr;
  if (m_hTitleSlideTimer != -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsEditField::~CWsEditField: hTitleSlideTimer is deleted becuase EDITFIELD is "
                   "destructed\n");
    __WmDeleteTimer(m_hTitleSlideTimer, __FILE__, __LINE__);
    m_hTitleSlideTimer = -1;
  }
  for (HTEXT* ph : {&m_hText, &m_hTitleText, &m_hInitGuideText, &m_hClipText}) {
    if (LiveText(*ph)) WmTextDestroy(*ph);
    *ph = -1;
  }
  for (HWIN* ph : {&m_hWinSymbolPopup, &m_hWinMatchwordPopup, &m_hWinAddwordPopup}) {
    if (*ph != -1 && pWindowManager->IsWindowValid(*ph))
      pWindowManager->_DestroyWindow(*ph, 1, 0, __FILE__, __LINE__);
    *ph = -1;
  }
  for (HTimer* ph : {&m_hCursorTimer, &m_hKoreanCursorTimer}) {
    if (*ph != -1) {
      WmCancelTimer(*ph);
      __WmDeleteTimer(*ph, __FILE__, __LINE__);
    }
    *ph = -1;
  }
  if (m_keyAcceleratorInfo.hAcceleratorTimer != -1)
    __WmDeleteTimer(m_keyAcceleratorInfo.hAcceleratorTimer, __FILE__, __LINE__);
  // The popup objects belong to their own classes, which unregister
  // themselves from the editor when they close.
  delete m_pUDBKeyEventAdaptor;
  m_pUDBKeyEventAdaptor = nullptr;
  ClearIndicatorBitmap();
  CWsIndicator* pIndicator = GetIndicator();
  if (pIndicator != nullptr) {
    const MCHAR empty[1] = {0};
    pIndicator->SetSRemainByte(m_hWin, empty);
  }
  if (m_hGCSelBox != -1) __WmDeleteGCA(m_hGCSelBox, __FILE__, __LINE__);
  m_hGCSelBox = -1;
  if (m_hWinChnLabel != -1 && pWindowManager->IsWindowValid(m_hWinChnLabel))
    pWindowManager->_DestroyWindow(m_hWinChnLabel, 1, 0, __FILE__, __LINE__);
}

// ---- Derived operations (the abstract editor refuses them) ---------------------------------

BOOL CWsEdit::DeleteText(int, int) { return FALSE; }
BOOL CWsEdit::CopyObject(BOOL) { return FALSE; }
BOOL CWsEdit::InsertObject(int, CObjectInfo*) { return EDITAREA_INSERT_FAIL; }
BOOL CWsEdit::SetCurTextObject() { return FALSE; }
BOOL CWsEdit::GetCursorPosByPageConcept(int* pPos) {
  // The whole text is one page: the engine cursor.
  return GetImeCursorPos(pPos);
}
BOOL CWsEdit::SetEditInitialRect() { return FALSE; }
BOOL CWsEdit::ABCTimeOut(HWIN) { return FALSE; }
BOOL CWsEdit::GetCursorPosByTouchEvent(const WmEvent&, int*, WmObjectType*) { return FALSE; }
BOOL CWsEdit::ChangeInputModeAndIndicator(WsEditInputMode) { return FALSE; }
BOOL CWsEdit::ChangeInputTypeAndIndicator(WsEditInputType) { return FALSE; }
BOOL CWsEdit::ChangeLanguageAndIndicator(int) { return FALSE; }
BOOL CWsEdit::SetTitleBitmap(WmPoint*, WmBitmap*, WmPoint*, WmBitmap*) { return FALSE; }
BOOL CWsEdit::SetTitleTextByCompute(MCHAR*) { return FALSE; }
BOOL CWsEdit::GetTitleTextByCompute(MCHAR*) { return FALSE; }
BOOL CWsEdit::SetInitGuideText(MCHAR*, BOOL) { return FALSE; }
BOOL CWsEdit::IsNeededToDisplayInitGuideText() { return FALSE; }
BOOL CWsEdit::ChangeLetterModeAndIndicator(WsEditLetterMode) { return FALSE; }
BOOL CWsEdit::InsertText(MCHAR* pmszText) {
  // Without a derived editor: the engine inserts the whole string.
  return pmszText != nullptr && InsertText(pmszText, WmStrlen(pmszText));
}
BOOL CWsEdit::SetLetterModeForExternalUse(int) { return FALSE; }
BOOL CWsEdit::SetTextByComputeEx(MCHAR* pmszText) { return SetTextByCompute(pmszText); }
BOOL CWsEdit::SetLimitLengthAndInitText(int limit) { return SetLimitLengthByCompute(limit); }
BOOL CWsEdit::SetEditClientRect() { return FALSE; }
BOOL CWsEdit::ClearKey(int, int, BOOL*) { return FALSE; }

// ---- Plain accessors with checks -----------------------------------------------------------

BOOL CWsEdit::SetRemainLength(int remainLength) {
  if (remainLength < 0) {
    _SysSaveAssertMsg("CWsEdit::setRemainLength: remainLength parameter is out of range!");
    REQUIRE_TEXT(FALSE, "(remainLength>=0)");
    return FALSE;
  }
  m_remainLength = remainLength;
  return TRUE;
}

BOOL CWsEdit::GetLanguage(char* szLang) const {
  if (szLang == nullptr) return FALSE;
  strncpy(szLang, m_language, EDIT_LANGUAGE_CODE_MAX);
  szLang[EDIT_LANGUAGE_CODE_MAX] = 0;
  return TRUE;
}

BOOL CWsEdit::SetLanguage(const char* szLang) {
  if (szLang == nullptr) return FALSE;
  memset(m_language, 0, sizeof(m_language));
  strncpy(m_language, szLang, EDIT_LANGUAGE_CODE_MAX);
  return TRUE;
}

int CWsEdit::GetLanguage() const {
  int id = LOC_LANG_ENGLISH;
  char code[10] = {};
  memcpy(code, m_language, strnlen(m_language, EDIT_LANGUAGE_CODE_MAX));
  ConvertLanguageString2LanguageID(code, &id);
  return id;
}

void CWsEdit::GetGSMTableSpec(GsmLockingShiftType* pLock, GsmSingleShiftType* pSingle) const {
  if (pLock != nullptr) *pLock = m_lockType;
  if (pSingle != nullptr) *pSingle = m_singleType;
}

void CWsEdit::SetGSMTableSpec(GsmLockingShiftType lock, GsmSingleShiftType single) {
  m_lockType = lock;
  m_singleType = single;
}

// ---- Initialisation -----------------------------------------------------------------------

BOOL CWsEdit::InitializeImeInfo() {
  if ((m_category & (1u << GetInputMode())) == 0) {
    _SysSaveAssertMsg("CWsEdit::initializeImeInfo: appl. setting error!...category & inputmode");
    REQUIRE_TEXT(FALSE, "(m_category)&(1<<GetInputMode())");
    return FALSE;
  }
  // The input-mode memory of the edit flat functions keeps quiet while the
  // editor starts.
  WsSetDuringInitForSEA(TRUE);
  const UINT16 imeMode = ConvertImeInputMode(m_inputMode);
  const int imeType = ConvertImeInputType(m_inputType);
  InitBuffer();

  UINT16 caps = 0;
  if (m_bLetterModeLock) caps |= CAPSMODE_LOCK;
  if (m_smartLetterMode == EDIT_SMART_LETTERMODE_WORD) caps |= CAPSMODE_WORD;
  if (m_smartLetterMode == EDIT_SMART_LETTERMODE_SENTENCE) caps |= CAPSMODE_SENTENCE;
  if (m_letterMode == EDIT_LETTERMODE_SHIFT) caps |= CAPSMODE_SHIFT;
  if (m_letterMode == EDIT_LETTERMODE_CAPITAL) caps |= CAPSMODE_CAPITAL;

  GiveEngineTextRules();

  if (m_inputMode == EDIT_INPUTMODE_ALPHA_SEA || m_inputMode == EDIT_INPUTMODE_T9_SEA) {
    if (m_nSEAEngMode == SEA_ENG_NULL) {
      int id = -1;
      ConvertLanguageString2LanguageID(m_language, &id);
      if (id == LOC_LANG_CHINESE_S) m_nSEAEngMode = SEA_ENG_FROM_S;
      if (id == LOC_LANG_THAI) m_nSEAEngMode = SEA_ENG_FROM_THAI;
    }
    SetLanguage("en");
  }

  if (m_pmszData != nullptr &&
      WmImeInit(m_pImeState, imeMode, imeType, m_language, m_limitLength, m_pmszData)) {
    m_bInit = TRUE;
    if (m_pmszInitData != nullptr) {
      WmImeSetText(m_pImeState, m_pmszInitData, TextLen(m_pmszInitData));
      HeapFree(m_pmszInitData);
      m_pmszInitData = nullptr;
    }
  }
  WmImeSetABCTimerCallback(m_pImeState, &CWsEdit::CallbackABCTimeOut, m_hWin);
  WmImeSetCapsMode(m_pImeState, caps);

  if (m_symbolModeType != EDIT_SYMBOLMODE_WITH_EDITFIELD) m_symbolModeType = EDIT_SYMBOLMODE_NORMAL;
  if (m_initCursorPos >= 0) WmImeSetCursorPos(m_pImeState, m_initCursorPos);

  if (m_userRemainLengthCalcFunc != nullptr)
    m_userRemainLengthCalcFunc(m_hWin, WmImeGetText(m_pImeState), WmImeGetTextLength(m_pImeState),
                               m_capacityForUserRemainLengthCalc, &m_remainLength);
  else
    m_remainLength = WmImeGetMaxLength(m_pImeState) - WmImeGetTextLength(m_pImeState);

  m_bResized = FALSE;
  m_hwrBackupMode = m_inputMode;
  m_hwrBackUpModeNumSym = EDIT_INPUTMODE_ALPHA;
  m_editQwertyTimer = {-1, 0, 0, 0};

  switch (m_inputMode) {
    case EDIT_INPUTMODE_ALPHA:
    case EDIT_INPUTMODE_T9:
    case EDIT_INPUTMODE_ALPHA_SEA:
    case EDIT_INPUTMODE_T9_SEA:
      SetLetterModeByCompute(m_letterMode);
      break;
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      SetLanguageByCompute(LOC_LANG_ENGLISH);
      SetLanguageByCompute(LOC_LANG_CHINESE_S);
      WmImeCPSetInputMode(m_pImeState, 0);
      break;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      SetLanguageByCompute(LOC_LANG_ENGLISH);
      SetLanguageByCompute(LOC_LANG_CHINESE_S);
      WmImeCPSetInputMode(m_pImeState, 2);
      break;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      SetLanguageByCompute(LOC_LANG_ENGLISH);
      SetLanguageByCompute(LOC_LANG_CHINESE_T);
      WmImeCPSetInputMode(m_pImeState, 2);
      break;
    default:
      break;
  }
  m_hWinChnLabel = -1;
  WsSetDuringInitForSEA(FALSE);
  // The editor starts in the mode the last editor left the memory with.
  WsLoadInputModeForSEA(m_hWin);
  return TRUE;
}

void CWsEdit::GiveEngineTextRules() {
  WmImeSetNumericModeType(m_pImeState, ConvertImeNumericModeType(m_numericModeType));
  WmImeSetInputOption(m_pImeState, m_inputOption);
  WmImeSetInputCode(m_pImeState,
                    m_characterMode == EDIT_CHARACTER_GSM ? INPUTCODE_GSM : INPUTCODE_UNICODE);
}

// ---- Text ------------------------------------------------------------------------------------

BOOL CWsEdit::GetTextByCompute(MCHAR* pmszText, int length) {
  if (pmszText == nullptr || length < 0) return FALSE;
  if (!m_bInit) {
    const int n = m_pmszInitData != nullptr ? TextLen(m_pmszInitData) : 0;
    const int k = n < length ? n : length;
    if (k > 0) memcpy(pmszText, m_pmszInitData, (size_t)k * sizeof(MCHAR));
    pmszText[k] = 0;
    return TRUE;
  }
  const MCHAR* text = WmImeGetText(m_pImeState);
  const int textLen = WmImeGetTextLength(m_pImeState);
  int n = textLen < length ? textLen : length;

  if (m_inputOption == EDIT_INPUTOPTION_FILENAME && n > 0 && !pWindowManager->IsTouchScreen()) {
    // A file name keeps no trailing spaces (its first character always
    // stays) and no leading spaces or full stops.
    int end = n;
    while (end > 1 && text[end - 1] == 0x20) end--;
    int start = 0;
    while (start < end && (text[start] == 0x20 || text[start] == 0x2E)) start++;
    const int k = end - start;
    if (k > 0) memmove(pmszText, &text[start], (size_t)k * sizeof(MCHAR));
    pmszText[k] = 0;
    return TRUE;
  }
  if (m_characterMode != EDIT_CHARACTER_GSM || textLen == 0) {
    if (n > 0) memmove(pmszText, text, (size_t)n * sizeof(MCHAR));
    pmszText[n] = 0;
    return TRUE;
  }
  MCHAR* copy = HeapCopy(text, n);
  if (copy == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    pmszText[0] = 0;
    return FALSE;
  }
  if (m_bSymbolMode && m_symbolModeType == EDIT_SYMBOLMODE_NORMAL) {
    for (int i = 0; i < n; i++)
      if (copy[i] == kLineFeedMark) copy[i] = 0x000A;
  }
  WmImeChangeUniToGSMCode(pmszText, length, copy, n, m_lockType, m_singleType);
  HeapFree(copy);
  return TRUE;
}

BOOL CWsEdit::SetTextByCompute(MCHAR* pmszText) {
  if (m_bInit) {
    WmImeClearText(m_pImeState);
    if (pmszText != nullptr && pmszText[0] != 0)
      WmImeSetText(m_pImeState, pmszText, WmStrlen(pmszText));
    return TRUE;
  }
  HeapFree(m_pmszInitData);
  m_pmszInitData = nullptr;
  if (pmszText != nullptr && pmszText[0] != 0)
    m_pmszInitData = HeapCopy(pmszText, WmStrlen(pmszText));
  return TRUE;
}

int CWsEdit::GetTextLength() {
  if (m_bInit) return WmImeGetTextLength(m_pImeState);
  return m_pmszInitData != nullptr ? TextLen(m_pmszInitData) : -1;
}

BOOL CWsEdit::GetTextBlock(MCHAR* pmszText, int start, int length) {
  if (!m_bInit || pmszText == nullptr || m_pmszData == nullptr) return FALSE;
  const int textLen = WmImeGetTextLength(m_pImeState);
  // Only characters of the text are copied (a range past its end is cut).
  if (start < 0 || length < 0 || start > textLen) return FALSE;
  if (length > textLen - start) length = textLen - start;
  memcpy(pmszText, &m_pmszData[start], (size_t)length * sizeof(MCHAR));
  return TRUE;
}

BOOL CWsEdit::InsertText(MCHAR* pmszText, int length) {
  if (!m_bInit || pmszText == nullptr) return FALSE;
  return WmImeInsertText(m_pImeState, pmszText, length) > 0;
}

BOOL CWsEdit::AppendText(MCHAR* pmszText, int /*length*/) {
  if (!m_bInit || pmszText == nullptr) return FALSE;
  if (WmImeGetCursorPos(m_pImeState) != WmImeGetTextLength(m_pImeState))
    WmImeMoveCursor(m_pImeState, IME_CURSOR_END);
  return WmImeInsertText(m_pImeState, pmszText, WmStrlen(pmszText)) > 0;
}

BOOL CWsEdit::ClearText() {
  if (m_bInit) return WmImeClearText(m_pImeState);
  HeapFree(m_pmszInitData);
  m_pmszInitData = nullptr;
  return TRUE;
}

BOOL CWsEdit::ClearCharAtCursorPos() {
  if (!m_bInit) return FALSE;
  return WmImeClearCharAtCursor(m_pImeState);
}

BOOL CWsEdit::GetImeCursorPos(int* pPos) {
  if (pPos == nullptr) return FALSE;
  if (m_bInit) {
    *pPos = WmImeGetCursorPos(m_pImeState);
    return TRUE;
  }
  if (m_initCursorPos != -1) {
    *pPos = m_initCursorPos;
    return TRUE;
  }
  const MCHAR* text = m_pmszData != nullptr ? m_pmszData : m_pmszInitData;
  if (text == nullptr) return FALSE;
  *pPos = TextLen(text);
  return TRUE;
}

BOOL CWsEdit::SetImeCursorPos(int pos) {
  if (m_bInit) return WmImeSetCursorPos(m_pImeState, pos);
  m_initCursorPos = pos;
  return TRUE;
}

BOOL CWsEdit::GetCurrentTextRange(int* pStart, int* pEnd) {
  if (pStart == nullptr || pEnd == nullptr) return FALSE;
  if (!m_bInit) {
    *pStart = 0;
    *pEnd = 0;
    return FALSE;
  }
  const MCHAR* text = WmImeGetText(m_pImeState);
  const int len = WmImeGetTextLength(m_pImeState);
  const int cursor = WmImeGetCursorPos(m_pImeState);
  int start = cursor;
  while (start > 0 && text[start - 1] != kObjectChar) start--;
  int end = cursor;
  while (end < len && text[end] != kObjectChar) end++;
  *pStart = start;
  *pEnd = end;
  return TRUE;
}

MCHAR CWsEdit::IsTabChar(MCHAR ch) {
  static const MCHAR kSeparators[] = {0x20, 0x2E, 0x21, 0x3F, 0x0A};
  for (MCHAR s : kSeparators)
    if (s == ch) return ch;
  return 0;
}

// ---- Buffer -------------------------------------------------------------------------------

BOOL CWsEdit::InitBuffer() {
  if (m_bExternBuffer) return TRUE;
  const int limit = m_limitLength < 0 ? 0 : m_limitLength;
  MCHAR* pmszData = HeapCopy(nullptr, limit);
  if (!ASSERT_TEXT(pmszData != nullptr, "pmszData")) return FALSE;
  if (m_pmszData != nullptr) {
    const int old = TextLen(m_pmszData);
    const int k = old < limit ? old : limit;
    memcpy(pmszData, m_pmszData, (size_t)k * sizeof(MCHAR));
    HeapFree(m_pmszData);
  }
  m_pmszData = pmszData;
  return TRUE;
}

BOOL CWsEdit::SetLimitLengthByCompute(int limit) {
  if (m_bExternBuffer) return FALSE;
  if (limit == m_limitLength) return TRUE;
  m_limitLength = limit;
  if (m_bInit) {
    if (!ASSERT_TEXT(InitBuffer(), "InitBuffer()")) return FALSE;
    // The engine goes on over the new buffer with the text that fits.
    const int cursor = WmImeGetCursorPos(m_pImeState);
    WmImeChangeBuffer(m_pImeState, m_pmszData, m_limitLength);
    WmImeSetCursorPos(m_pImeState, cursor < WmImeGetTextLength(m_pImeState)
                                       ? cursor
                                       : WmImeGetTextLength(m_pImeState));
  }
  return TRUE;
}

BOOL CWsEdit::EnableExternBuffer() {
  if (m_bInit) return FALSE;
  m_bExternBuffer = TRUE;
  return TRUE;
}

BOOL CWsEdit::SetExternBuffer(MCHAR* pmszBuffer, int limit) {
  if (!ASSERT_TEXT(m_bExternBuffer, "m_bExternBuffer")) return FALSE;
  if (pmszBuffer == nullptr || limit < 0) return FALSE;
  if (m_bInit) WmImeResetStateInfo(m_pImeState);
  m_pmszData = pmszBuffer;
  m_limitLength = limit;
  if (m_bInit) {
    WmImeChangeBuffer(m_pImeState, pmszBuffer, limit);
    WmImeMoveCursor(m_pImeState, IME_CURSOR_END);
  }
  return TRUE;
}

// ---- Remaining length ------------------------------------------------------------------------

BOOL CWsEdit::ComputeRemainLength() {
  const BOOL bCut = ComputeSEACommonRemainLength();
  if (WmImeGetLastError(m_pImeState) == IME_ERROR_FULL) PlayEffectSound();
  return !bCut;
}

BOOL CWsEdit::ComputeSEACommonRemainLength(BOOL bFullTone) {
  const INT32 type = GetEditWindowType();
  const int length = WmImeGetTextLength(m_pImeState);
  const int maxLength = WmImeGetMaxLength(m_pImeState);
  int remain = m_remainLength;
  BOOL bCut = FALSE;
  if (m_userRemainLengthCalcFunc != nullptr) {
    const int cut = m_userRemainLengthCalcFunc(m_hWin, WmImeGetText(m_pImeState), length,
                                               m_capacityForUserRemainLengthCalc, &remain);
    if (cut >= 1) {
      WmImeDeleteText(m_pImeState, cut);
      m_userRemainLengthCalcFunc(m_hWin, WmImeGetText(m_pImeState), WmImeGetTextLength(m_pImeState),
                                 m_capacityForUserRemainLengthCalc, &remain);
      PlayEffectSound();
      bCut = TRUE;
    }
  } else {
    remain = maxLength - length;
    if (bFullTone && WmImeGetLastError(m_pImeState) == IME_ERROR_FULL && HasScreenFocus())
      PlayEffectSound();
    if (remain < 0) {
      WmImeDeleteText(m_pImeState, -remain);
      remain = 0;
      bCut = TRUE;
    }
  }
  m_remainLength = remain;
  if (type == WINDOW_EDITFIELD && bCut && m_userRemainLengthCalcFunc != nullptr &&
      WmImeGetWordLen(m_pImeState) == 0 && LiveText(m_hText) && TextIsBlock(m_hText))
    TextSetBlock(m_hText, FALSE);
  // An edit area keeps the remaining length per page.
  if (type == WINDOW_EDITAREA) static_cast<CWsEditArea*>(this)->SetRemainLengthOfCurPage(remain);
  return bCut;
}

int CWsEdit::GetRemainLengthByUnicode(HWIN, const MCHAR* pmszData, int, ULONG capacity,
                                      int* remainLength) {
  if (!ASSERT_TEXT(pmszData != nullptr, "pmszData")) return 0;
  if (!ASSERT_TEXT(remainLength != nullptr, "remainLength")) return 0;
  const int len = TextLen(pmszData);
  const long remain = (long)capacity - 2L * len;
  if (remain >= 0) {
    *remainLength = (int)remain;
    return 0;
  }
  // Over the capacity: the characters that must go (the excess bytes
  // halved, rounded up), so that the editor cuts the text down to what
  // the capacity holds; the out value is the room left after the cut.
  int cut = (int)((-remain + 1) / 2);
  if (cut > len) cut = len;
  *remainLength = (int)((long)capacity - 2L * (len - cut));
  return cut;
}

int CWsEdit::GetRemainLengthByGSMByte(HWIN hWin, const MCHAR* pmszData, int, ULONG capacity,
                                      int* remainLength) {
  if (!ASSERT_TEXT(pmszData != nullptr, "pmszData")) return 0;
  if (!ASSERT_TEXT(remainLength != nullptr, "remainLength")) return 0;
  GsmLockingShiftType lock = GSM_LOCKINGTBL_DEFAULT;
  GsmSingleShiftType single = GSM_SINGLETBL_DEFAULT;
  WsEditWindowInfo info = {};
  if (GetEditWindowInfo(hWin, info)) info.edit->GetGSMTableSpec(&lock, &single);
  const int len = TextLen(pmszData);
  *remainLength = (int)((long)capacity - WmGSMGetCodeSizeEx(pmszData, lock, single));
  if (*remainLength >= 0) return 0;
  for (int k = 1; k <= len; k++) {
    *remainLength = (int)((long)capacity - WmGSMGetCodeSizeNEx(pmszData, len - k, lock, single));
    if (*remainLength >= 0) return k;
  }
  return len + 1;
}

int CWsEdit::GetRemainLengthBySimByte(HWIN hWin, const MCHAR* pmszData, int, ULONG capacity,
                                      int* remainLength) {
  if (!ASSERT_TEXT(pmszData != nullptr, "pmszData")) return 0;
  if (!ASSERT_TEXT(remainLength != nullptr, "remainLength")) return 0;
  *remainLength = (int)((long)capacity - WmGetSimCodeSize(pmszData));
  if (*remainLength >= 0) return 0;
  const int len = TextLen(pmszData);
  MCHAR* copy = HeapCopy(pmszData, len);
  if (copy == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR, "WsSetEditAreaText: memory allocation fail!\n");
    return 0;
  }
  int cursor = 0;
  WsEditWindowInfo info = {};
  if (GetEditWindowInfo(hWin, info) && info.edit->m_bInit) {
    cursor = WmImeGetCursorPos(info.edit->m_pImeState);
    if (cursor < 0) cursor = 0;
  }
  if (cursor > len) cursor = len;
  int result = len + 1;
  for (int k = 1; k <= len; k++) {
    if (cursor > 0) cursor = DeleteCharacterWithCursorForSEA(copy, cursor, 1);
    if (cursor < 0) cursor = 0;
    *remainLength = (int)((long)capacity - WmGetSimCodeSizeN(copy, len - k));
    if (*remainLength >= 0) {
      result = k;
      break;
    }
  }
  HeapFree(copy);
  return result;
}

int CWsEdit::GetLCodeSizeNForSymbol(const MCHAR* mszText, int count) {
  if (!ASSERT_TEXT(mszText != nullptr, "mszText")) return 0;
  int size = 0;
  for (int i = 0; i < count && mszText[i] != 0; i++) {
    const MCHAR c = mszText[i];
    if (c == kLineFeedMark || c < 128)
      size += 1;
    else if (c < 2048)
      size += 2;
    else
      size += 3;
  }
  return size;
}

int CWsEdit::GetLCodeSizeNForSymbolSEASIA(const MCHAR* mszText, int count, BOOL* pbChinese,
                                          BOOL* pbThai) {
  if (pbChinese != nullptr) *pbChinese = FALSE;
  if (pbThai != nullptr) *pbThai = FALSE;
  if (!ASSERT_TEXT(mszText != nullptr, "mszText")) return 0;
  for (int i = 0; i < count && mszText[i] != 0; i++) {
    const MCHAR c = mszText[i];
    if (c >= 0x0E01 && c <= 0x0E5B) {
      if (pbThai != nullptr) *pbThai = TRUE;
    } else if (c >= 2048 && c != 0x20AC && c != kLineFeedMark) {
      if (pbChinese != nullptr) *pbChinese = TRUE;
    }
  }
  return GetLCodeSizeNForSymbol(mszText, count);
}

int CWsEdit::GetRemainLengthByLCodeByte(HWIN hWin, const MCHAR* pmszData, int length,
                                        ULONG capacity, int* remainLength) {
  if (!ASSERT_TEXT(pmszData != nullptr, "pmszData")) return 0;
  if (!ASSERT_TEXT(remainLength != nullptr, "remainLength")) return 0;
  const int len = TextLen(pmszData);
  BOOL bChinese = FALSE;
  BOOL bThai = FALSE;
  const int size = GetLCodeSizeNForSymbolSEASIA(pmszData, len, &bChinese, &bThai);
  *remainLength = (int)((long)capacity - size);
  if (*remainLength < 0) {
    for (int k = 1; k <= len; k++) {
      *remainLength = (int)((long)capacity - GetLCodeSizeNForSymbol(pmszData, len - k));
      if (*remainLength >= 0) return k;
    }
    return len + 1;
  }
  const int inChars = (int)(capacity / 3) - length;
  if (size > len) {
    // At least one character takes two or three bytes: count in characters.
    *remainLength = inChars < 0 ? 0 : inChars;
    if (inChars < 0) return 0;
  }
  WsEditWindowInfo info = {};
  if (GetEditWindowInfo(hWin, info)) {
    CWsEdit* e = info.edit;
    const WsEditInputMode mode = e->m_inputMode;
    const BOOL bChineseMode = mode == EDIT_INPUTMODE_CHINESE_Pinyin ||
                              mode == EDIT_INPUTMODE_CHINESE_S_Stroke ||
                              mode == EDIT_INPUTMODE_CHINESE_T_Stroke;
    const BOOL bThaiLetters = e->GetLanguage() == LOC_LANG_THAI &&
                              (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9) &&
                              e->m_nSEAEngMode == SEA_ENG_NULL;
    if (bChineseMode || bThaiLetters) *remainLength = inChars < 0 ? 0 : inChars;
  }
  return 0;
}

int CWsEdit::DeleteCharacterWithCursorForSEA(MCHAR* pmszText, int cursor, int count) {
  if (pmszText == nullptr || count < 0 || count > cursor) return -1;
  const int len = TextLen(pmszText);
  if (cursor > len) return -1;
  memmove(&pmszText[cursor - count], &pmszText[cursor], (size_t)(len - cursor) * sizeof(MCHAR));
  for (int i = len - count; i < len; i++) pmszText[i] = 0;
  return cursor - count;
}

// ---- Look-up and settings -------------------------------------------------------------------

BOOL CWsEdit::GetEditWindowInfo(HWIN hWin, WsEditWindowInfo& info) {
  VEZU::CWmWindow* pWindow = pWindowManager->GetWindow(hWin);
  if (pWindow == nullptr) return FALSE;
  const INT32 type = pWindow->GetWindowType();
  if (type != WINDOW_EDITAREA && type != WINDOW_EDITFIELD) return FALSE;
  // The editor part lies in front of the window part of the same object.
  CWsEdit* pEdit = dynamic_cast<CWsEdit*>(pWindow);
  if (pEdit == nullptr) return FALSE;
  info.window = pWindow;
  info.type = type;
  info.pEditObject = dynamic_cast<void*>(pWindow);
  info.edit = pEdit;
  info.pWindow = pWindow;
  info.windowType = type;
  info.pEdit = pEdit;
  return TRUE;
}

UINT8* CWsEdit::GetSEAMode(WsEditSEAMode mode) {
  void* const addr[SEAM_WsEdiSEAModeMax] = {
      &m_fEnableSymbolMode,   &m_bFocusSelectionList, &m_bDrawSelectionBox, &m_bCHNCharSelectMode,
      &m_bDrawSpellIndex,     &m_nChnSelectionBoxX,   &m_nSpellIndexStart,  &m_nSpellIndexEnd,
      &m_nDrawSpellIndex,     &m_bScrFirstItem,       &m_nScrFirstItemY,    &m_bScrollChanged,
      &m_nBackupScrollMax,    &m_nBackupScrollPos,    &m_nScrollHeightOld,  &m_nScrollHeightNew,
      &m_bHeightChanged,      &m_nOldHeight,          &m_nNewHeight,        &m_nPrevKeyCode,
      &m_hGCSelBox,           &m_bShowSelBox,         &m_bChangeNumberMode, &m_backupModeForNumber,
      &m_bInputSymbolInPY,    &m_bProcessIMESpace,    &m_nChnStrokeWordMax, &m_hWinChnLabel,
      &m_nChnSelBoxCharIndex, &m_rectChnSelBoxX,      &m_nSEAEngMode,       &m_bNoLangChange,
      &m_bSkipSaveMode,
  };
  if (mode >= SEAM_WsEdiSEAModeMax) return nullptr;
  return static_cast<UINT8*>(addr[mode]);
}

BOOL CWsEdit::SetSEAMode(WsEditSEAMode mode, void* pValue) {
  UINT8* dst = GetSEAMode(mode);
  if (dst == nullptr || pValue == nullptr) return TRUE;
  if (mode == SEAM_backupModeForNumber || mode == SEAM_nSEAEngMode)
    memcpy(dst, pValue, 1);
  else
    memcpy(dst, pValue, sizeof(INT32));
  return TRUE;
}

CWsIndicator* CWsEdit::GetIndicator() {
  // The editor is a child of its main window, never the main window itself.
  CWsMain* pMain = CWsMain::GetMainWindow(WsGetMainWindow(m_hWin));
  if (pMain == nullptr) return nullptr;
  const HWIN hIndicator = pMain->GetMainIndicatorWindow();
  if (hIndicator == -1 || !pWindowManager->IsWindowValid(hIndicator)) return nullptr;
  return dynamic_cast<CWsIndicator*>(pWindowManager->GetWindow(hIndicator));
}

BOOL CWsEdit::SetIndicatorRemainByte(int remain) {
  CWsIndicator* pIndicator = GetIndicator();
  if (pIndicator == nullptr) return FALSE;
  char text[12] = {};
  MCHAR mszText[12] = {};
  if (remain >= 0) snprintf(text, sizeof(text), "%d", remain);
  WmConvert2PCode(mszText, (INT32)sizeof(mszText), text);
  return pIndicator->SetSRemainByte(m_hWin, mszText);
}

// ---- Helpers of the editor's sources ----------------------------------------------------------

INT32 CWsEdit::GetEditWindowType() const {
  const VEZU::CWmWindow* pWin = pWindowManager->GetWindow(m_hWin);
  return pWin != nullptr ? pWin->GetWindowType() : 0;
}

UINT16 CWsEdit::EditNotifyCode(UINT16 areaCode, UINT16 fieldCode) const {
  return GetEditWindowType() == WINDOW_EDITFIELD ? fieldCode : areaCode;
}

BOOL CWsEdit::SendEditNotify(UINT16 areaCode, UINT16 fieldCode, ULONG param1, void* pParam3) {
  if (!pWindowManager->IsWindowValid(m_hWin)) return FALSE;
  return pWindowManager->NotifyWindow(m_hWin, m_hWin, EditNotifyCode(areaCode, fieldCode), param1,
                                      0, pParam3);
}

BOOL CWsEdit::HasScreenFocus() const {
  const VEZU::CWmWindow* pWin = pWindowManager->GetWindow(m_hWin);
  if (pWin == nullptr) return FALSE;
  return pWindowManager->GetFocusWindow(pWin->GetDestinationScreen()) == m_hWin;
}
