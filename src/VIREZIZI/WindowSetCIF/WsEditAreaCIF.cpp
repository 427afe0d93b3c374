// The edit area's flat functions (WsEditAreaCIF.h): the frame's checks, the
// few decisions of the wrappers themselves (range checks, fixed answers,
// the symbol mode chosen, the GSM test of the text) and one call of the
// edit area or its abstract editor each.
//
// Belongs to the widget-set component's flat function interface; relies on
// the flat-function frame, the edit area, the abstract editor, its symbol
// character manager, the input engine's GSM tables, the layout forms and
// the window manager core.
#include "WsEditAreaCIF.h"

#include "CWsEditAddWordPopup.h"
#include "CWsEditMatchWordPopup.h"
#include "CWsEditSymbolCharManager.h"
#include "WsCifListenerHold.h"
#include "wmtext/WmIme.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr char kEditAreaCifTypeText[] = "pEditAreaWin->GetWindowType() == WINDOW_EDITAREA";
constexpr MCHAR kEditAreaCifObjectChar = 0xFFFC;  // an object's place in a page

// Editor only: a live editor window (edit area or edit field) gives its
// editor; a dead handle or a window of another kind gets the frame's report.
CWsEdit* EditAreaCifEditor(HWIN hWin, const char* file, int line) {
  WsEditWindowInfo info;
  if (pWindowManager->IsWindowValid(hWin) && CWsEdit::GetEditWindowInfo(hWin, info))
    return info.pEdit;
  _WsFrameCheckWindow(hWin, WINDOW_EDITAREA, kEditAreaCifTypeText, file, line);
  return nullptr;
}

// Verified: the window manager's instance check, then the type.
CWsEditArea* EditAreaCifVerified(HWIN hWin, const char* file, int line) {
  if (!pWindowManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin = %d\n", hWin);
    _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", "__WsVerifyWindow(hWin)", file, line);
    return nullptr;
  }
  return WsFrameAssertWindow<CWsEditArea>(hWin, WINDOW_EDITAREA, kEditAreaCifTypeText, file, line);
}

// The range check of a guide-text display type.
BOOL EditAreaCifDisplayTypeOk(WsEditInitGuideTextDisplayType displayType) {
  return displayType >= EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT &&
         displayType < EDIT_INITGUIDETEXT_DISPLAY_MAX;
}

}  // namespace

#define EA_AREA(hWin) WS_FRAME_ASSERT(CWsEditArea, (hWin), WINDOW_EDITAREA, kEditAreaCifTypeText)
#define EA_EDITOR(hWin) EditAreaCifEditor((hWin), __FILE__, __LINE__)
#define EA_VERIFIED(hWin) EditAreaCifVerified((hWin), __FILE__, __LINE__)
#define EA_QUIET(hWin) CWsEditArea::FromHandle(hWin)

// ---- Creation ------------------------------------------------------------------------------

HWIN WsCreateEditArea(HWIN hWinParent, int editAreaStyle, int rectX, int rectY, int rectW,
                      int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsEditArea* pEditArea =
      CWsEditArea::Create(hWinParent, editAreaStyle, rectX, rectY, rectW, rectH, listeners.Get());
  if (pEditArea == nullptr) return -1;
  return pEditArea->GetHandle();
}

HWIN WsCreateEditAreaForm(HWIN hWinParent, int editAreaStyle, int did, int form, int item,
                          WmEventMapEntry* pEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin =
      WsCreateEditArea(hWinParent, editAreaStyle, rect.x, rect.y, rect.w, rect.h, pEventMap);
  // The form variant answers 0 when no edit area was made.
  if (hWin == -1) return 0;
  RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Input mode, type, category, language, character set, letter modes ----------------

BOOL WsSetEditAreaInputMode(HWIN hWin, WsEditInputMode inputMode) {
  CWsEdit* pEdit = EA_EDITOR(hWin);
  if (pEdit == nullptr) return FALSE;
  return pEdit->ChangeInputModeAndIndicator(inputMode);
}

BOOL WsGetEditAreaInputMode(HWIN hWin, WsEditInputMode* pInputMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pInputMode != nullptr, "pInputMode")) return FALSE;
  *pInputMode = pEditAreaWin->GetInputModeByCompute();
  return TRUE;
}

BOOL WsSetEditAreaInputType(HWIN hWin, WsEditInputType inputType) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(!((int)inputType >= EDIT_INPUTTYPE_MAX || (int)inputType < 0),
                    "!( inputType >= EDIT_INPUTTYPE_MAX|| inputType < 0 )"))
    return FALSE;
  return pEditAreaWin->ChangeInputTypeAndIndicator(inputType);
}

BOOL WsGetEditAreaInputType(HWIN hWin, WsEditInputType* pInputType) {
  if (!REQUIRE_TEXT(pInputType != nullptr, "pInputType")) return FALSE;
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  *pInputType = pEditAreaWin->GetInputTypeByCompute();
  return TRUE;
}

BOOL WsSetEditAreaNumericModeType(HWIN hWin, WsEditNumericModeType numericMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(!((int)numericMode >= EDIT_NUMERICMODE_MAX || (int)numericMode < 0),
                    "!( numericMode >= EDIT_NUMERICMODE_MAX || numericMode < 0 )"))
    return FALSE;
  return pEditAreaWin->SetNumericModeTypeByCompute(numericMode);
}

BOOL WsGetEditAreaNumericModeType(HWIN hWin, WsEditNumericModeType* pNumericMode) {
  if (!REQUIRE_TEXT(pNumericMode != nullptr, "pNumericMode")) return FALSE;
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  *pNumericMode = pEditAreaWin->GetNumericModeType();
  return TRUE;
}

BOOL WsSetEditAreaCategory(HWIN hWin, WsEditCategory category, BOOL bEnable) {
  CWsEdit* pEdit = EA_EDITOR(hWin);
  if (pEdit == nullptr) return FALSE;
  return pEdit->SetCategoryByCompute(category, bEnable);
}

BOOL WsGetEditAreaCategory(HWIN hWin, WsEditCategory* pCategory) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pCategory != nullptr, "pCategory")) return FALSE;
  *pCategory = pEditAreaWin->GetCategory();
  return TRUE;
}

BOOL WsSetEditAreaInputTypeCategory(HWIN hWin, WsEditInputTypeCategory inputTypeCategory,
                                    BOOL bEnable) {
  CWsEdit* pEdit = EA_EDITOR(hWin);
  if (pEdit == nullptr) return FALSE;
  pEdit->SetInputTypeCategoryByCompute(inputTypeCategory, bEnable);
  return TRUE;
}

BOOL WsGetEditAreaInputTypeCategory(HWIN hWin, WsEditInputTypeCategory* pInputTypeCategory) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pInputTypeCategory != nullptr, "pInputTypeCategory")) return FALSE;
  *pInputTypeCategory = pEditAreaWin->GetInputTypeCategory();
  return TRUE;
}

BOOL WsSetEditAreaLanguage(HWIN hWin, int language) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->ChangeLanguageAndIndicator(language);
}

int WsGetEditAreaLanguage(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  int id = 0;
  pEditAreaWin->GetLanguageByCompute(&id);
  return id;
}

BOOL WsSetEditAreaCharacterMode(HWIN hWin, WsEditCharacterMode characterMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetCharacterModeByCompute(characterMode);
}

BOOL WsGetEditAreaCharacterMode(HWIN hWin, WsEditCharacterMode* pCharacterMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pCharacterMode != nullptr, "pCharacterMode")) return FALSE;
  *pCharacterMode = pEditAreaWin->GetCharacterModeByCompute();
  return TRUE;
}

BOOL WsSetEditAreaGSMTableSpec(HWIN hWin, GsmLockingShiftType lockType,
                               GsmSingleShiftType singleType) {
  CWsEditArea* pEditAreaWin = EA_VERIFIED(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetGSMTableSpecByCompute(lockType, singleType);
}

BOOL WsGetEditAreaGSMTableSpec(HWIN hWin, GsmLockingShiftType* pLockType,
                               GsmSingleShiftType* pSingleType) {
  CWsEditArea* pEditAreaWin = EA_VERIFIED(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pLockType != nullptr, "pLockType")) return FALSE;
  if (!REQUIRE_TEXT(pSingleType != nullptr, "pSingleType")) return FALSE;
  pEditAreaWin->GetGSMTableSpecByCompute(pLockType, pSingleType);
  return TRUE;
}

BOOL WsSetEditAreaInputAlphabetMode(HWIN hWin, WsEditLetterMode capsMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->ChangeLetterModeAndIndicator(capsMode);
}

BOOL WsGetEditAreaInputAlphabetMode(HWIN hWin, WsEditLetterMode* pCapsMode) {
  // A caller error: reported, and the missing place is not written.
  if (!ASSERT_TEXT(pCapsMode != nullptr, "pCapsMode !=NULL")) return FALSE;
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  *pCapsMode = pEditAreaWin->GetLetterModeByCompute();
  return TRUE;
}

BOOL WsSetEditAreaLetterMode(HWIN hWin, WsEditAreaLetterMode letterMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetLetterModeForExternalUse(letterMode);
}

BOOL WsGetEditAreaLetterMode(HWIN hWin, WsEditAreaLetterMode* pLetterMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pLetterMode != nullptr, "pLetterMode")) return FALSE;
  int mode = EDITAREA_LETTERMODE_NORMAL;
  const BOOL ok = pEditAreaWin->GetLetterModeForExternalUse(&mode);
  if (ok) *pLetterMode = (WsEditAreaLetterMode)mode;
  return ok;
}

BOOL WsSetEditAreaLetterModeLock(HWIN hWin, BOOL bLetterModeLock) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetLetterModeLockByCompute(bLetterModeLock);
}

BOOL WsGetEditAreaLetterModeLock(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetLetterModeLock();
}

// ---- Length limits ----------------------------------------------------------------------------

BOOL WsSetEditAreaLimitLength(HWIN hWin, int length) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetLimitLengthAndInitText(length);
}

int WsGetEditAreaLimitLength(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  return pEditAreaWin->GetLimitLengthByCompute();
}

int WsGetEditAreaRemainLength(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  return pEditAreaWin->GetRemainLength();
}

BOOL WsSetEditAreaRemainLength(HWIN hWin, int remainLength) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetRemainLength(remainLength);
}

BOOL WsSetEditAreaRemainCallback(HWIN hWin, WsEditRemainLengthCalcFunc GetRemainLength,
                                 ULONG userParam) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  pEditAreaWin->SetUserRemainCalcCallback(GetRemainLength);
  pEditAreaWin->SetUserCapacity(userParam);
  return TRUE;
}

BOOL WsSetEditAreaLimitLengthType(HWIN hWin, WsEditAreaLimitLengthType limitLengthType) {
  (void)limitLengthType;
  return EA_AREA(hWin) != nullptr;
}

BOOL WsGetEditAreaLimitLengthType(HWIN hWin, WsEditAreaLimitLengthType* limitLengthType) {
  if (EA_AREA(hWin) == nullptr) return FALSE;
  if (!REQUIRE_TEXT(limitLengthType != nullptr, "limitLengthType")) return FALSE;
  *limitLengthType = EDITAREA_LIMITLENGTH_BYTE;
  return TRUE;
}

// ---- Text -------------------------------------------------------------------------------------

BOOL WsSetEditAreaText(HWIN hWin, MCHAR* mszData) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTextByComputeEx(mszData);
}

BOOL WsGetEditAreaText(HWIN hWin, MCHAR* pmszTextBuf, int length) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetTextAndConvertSymbol(pmszTextBuf, length);
}

MCHAR* WsGetEditAreaTextBuffer(HWIN hWin, int* pBufferLength) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return nullptr;
  return pEditAreaWin->GetTextBufferByCompute(pBufferLength);
}

BOOL WsAppendEditAreaText(HWIN hWin, MCHAR* mszData) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->AppendText(mszData);
}

BOOL WsInsertEditAreaText(HWIN hWin, MCHAR* mszData) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->InsertText(mszData);
}

BOOL WsInsertEditAreaTextByOffset(HWIN hWin, MCHAR* mszData, int offset) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->InsertTextByOffset(mszData, offset);
}

BOOL WsEditAreaDeleteText(HWIN hWin, int start, int end) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->DeleteTextAndSetCurText(start, end);
}

BOOL WsRemoveEditAreaText(HWIN hWin, int offset, int count) {
  (void)hWin;
  (void)offset;
  (void)count;
  return TRUE;
}

BOOL WsClearEditAreaText(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->ClearText();
}

int WsGetEditAreaTextLength(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetTextLength();
}

BOOL WsSelectAllEditAreaText(HWIN hWin) { return EA_AREA(hWin) != nullptr; }

BOOL WsSetEditAreaIndex(HWIN hWin) { return EA_AREA(hWin) != nullptr; }

BOOL WsIsEditAreaAllGSMText(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  GsmLockingShiftType lockType = GSM_LOCKINGTBL_DEFAULT;
  GsmSingleShiftType singleType = GSM_SINGLETBL_DEFAULT;
  pEditAreaWin->GetGSMTableSpecByCompute(&lockType, &singleType);
  for (const MCHAR* p = pEditAreaWin->GetText(); *p != 0; ++p) {
    if (*p == kEditAreaCifObjectChar) continue;
    const MCHAR ch = *p == EDIT_LINEBREAK_SYMBOL ? (MCHAR)'\n' : *p;
    if (!WmGSMIsGsmChar(ch, lockType, singleType)) return FALSE;
  }
  return TRUE;
}

BOOL WsGetEditAreaTextCountByLine(HWIN hWin, int* pTextCountByLine) {
  (void)pTextCountByLine;
  return EA_AREA(hWin) != nullptr;
}

BOOL WsSetEditAreaInitialText(HWIN hWin, MCHAR* pmszText) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetInitGuideText(pmszText, FALSE);
}

BOOL WsSetEditAreaReverseText(HWIN hWin, MCHAR* text) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetInitGuideText(text, TRUE);
}

BOOL WsEnableEditAreaInitialText(HWIN hWin, BOOL bEnabled) {
  (void)hWin;
  (void)bEnabled;
  return TRUE;
}

BOOL WsSetEditAreaInitialTextDisplayType(HWIN hWin, WsEditInitGuideTextDisplayType displayType) {
  if (!EditAreaCifDisplayTypeOk(displayType)) {
    _SysSaveAssertMsg("WsSetEditAreaInitialTextDisplayType: input parameter2 error!\n");
    REQUIRE_TEXT(FALSE,
                 "(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&(displayType<EDIT_"
                 "INITGUIDETEXT_DISPLAY_MAX)");
    return FALSE;
  }
  CWsEdit* pEdit = EA_EDITOR(hWin);
  if (pEdit == nullptr) return FALSE;
  return pEdit->SetInitGuideTextDisplayType(displayType);
}

WsEditInitGuideTextDisplayType WsGetEditAreaInitialTextDisplayType(HWIN hWin) {
  // A caller error: reported, and no editor is read.
  WsEditWindowInfo info;
  if (!ASSERT_TEXT(pWindowManager->IsWindowValid(hWin), "WmIsWindowValid(hWin)") ||
      !CWsEdit::GetEditWindowInfo(hWin, info))
    return EDIT_INITGUIDETEXT_DISPLAY_MAX;
  return info.pEdit->GetInitGuideTextDisplayType();
}

HTEXT WsGetEditAreaTextComponent(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return 0;
  return pEditAreaWin->GetHText();
}

HTEXT _WsGetEditAreaTextObject(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return 0;
  return pEditAreaWin->GetHText();
}

// ---- Cursor, lines and geometry -----------------------------------------------------------

int WsGetEditAreaCursorPos(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  int pos = 0;
  return pEditAreaWin->GetCursorPosByPageConcept(&pos) ? pos : 0;
}

BOOL WsSetEditAreaCursorPos(HWIN hWin, int cursorPos) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetCursorPosByCompute(cursorPos);
}

BOOL WsEditAreaCursorMove(HWIN hWin, WsEditAreaCursorMoveType cursorMoveType) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->MoveCursorTo(cursorMoveType);
}

BOOL WsEditAreaCursorIsInFirstLine(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsCursorInFirstLine();
}

BOOL WsEditAreaCursorIsInLastLine(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsCursorInLastLine();
}

BOOL WsGetEditAreaCursorPosByTouchEvent(WmEvent* pEvent, int* pCursorPos,
                                        WmObjectType* pSelectedObjectType) {
  // A caller error: reported, and no event is read.
  if (!ASSERT_TEXT(pEvent != nullptr, "pEvent")) return FALSE;
  CWsEdit* pEdit = EA_EDITOR(pEvent->touch.hDestWindow);
  if (pEdit == nullptr) return FALSE;
  return pEdit->GetCursorPosByTouchEvent(*pEvent, pCursorPos, pSelectedObjectType);
}

int WsEditAreaGetTotalEditedLinesHeight(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetTextLinesTotalHeight();
}

int WsEditAreaGetTextComponentHeight(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetTextRectHeight();
}

int WsGetEditAreaLineCount(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetTextLineCount();
}

int WsGetEditAreaOneLineHeight(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetOneLineHeight();
}

BOOL WsSetEditAreaOneLineHeight(HWIN hWin, int lineHeight) {
  (void)hWin;
  (void)lineHeight;
  return TRUE;
}

// No checks: a handle that is not a live edit area changes nothing.
BOOL WsEditAreaSetMaximumFlexibleHeight(HWIN hWin, int height) {
  CWsEditArea* pEditAreaWin = EA_QUIET(hWin);
  if (pEditAreaWin != nullptr) pEditAreaWin->SetMaximumFlexibleHeight(height);
  return TRUE;
}

BOOL WsEditAreaSetMaximumFlexibleLineNumber(HWIN hWin, int lineNumber) {
  CWsEditArea* pEditAreaWin = EA_QUIET(hWin);
  if (pEditAreaWin != nullptr) pEditAreaWin->SetMaximumFlexibleLineNumber(lineNumber);
  return TRUE;
}

BOOL WsGetEditAreaTextRect(HWIN hWin, WmRect* pRect) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (pRect == nullptr) {
    _SysSaveAssertMsg("CWsEditArea::getDisplayTextRect : pRect is NULL");
    REQUIRE_TEXT(FALSE, "pRect != NULL");
    return FALSE;
  }
  *pRect = pEditAreaWin->GetDisplayTextRect();
  return TRUE;
}

HWIN WsGetEditAreaScrollHandler(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return 0;
  return pEditAreaWin->GetScrollHandle();
}

BOOL WsSetEditAreaTensionEffectEnable(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->EnableTensionEffect(bEnable);
  return TRUE;
}

BOOL WsIsEditAreaLongPressed(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsLongPressed();
}

BOOL WsSetEditAreaLongPressFlag(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->SetLongPressed(bEnable);
  return TRUE;
}

BOOL _WsSetEditAreaNoCursorFlag(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->DisableCursor(bEnable);
  return TRUE;
}

BOOL _WsEditAreaRestartCursorTimer(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->RestartCursorTimer();
}

BOOL __WsEditAreaSetInitialRect(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->SetEditInitialRect();
  return TRUE;
}

BOOL _WsEditAreaABCTimeOut(WmState* pState, HWIN hWin) {
  (void)pState;
  WsEditWindowInfo info;
  if (!CWsEdit::GetEditWindowInfo(pWindowManager->GetFocusWindow(SCREEN_0), info)) return FALSE;
  return info.pEdit->ABCTimeOut(hWin);
}

BOOL __WsEditAreaKeyProc(HWIN hWin, WmState* pState, WmEvent* pEvent) {
  CWsEditArea* pEditAreaWin = EA_QUIET(hWin);
  if (pEditAreaWin == nullptr || pEvent == nullptr) return FALSE;
  pEditAreaWin->KeyProc(pState, *pEvent);
  return TRUE;
}

BOOL __WsEditAreaDeleteText(HWIN hWin, int start, int end) {
  CWsEditArea* pEditAreaWin = EA_QUIET(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->DeleteText(start, end);
  return TRUE;
}

BOOL __WsEditAreaCursorMove(HWIN hWin, int keyType, int keyCode, BOOL* pConsumed) {
  CWsEditArea* pEditAreaWin = EA_QUIET(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  // The cursor moves as the key would; the key is taken in every case, so
  // it never reaches the input engine.
  pEditAreaWin->CursorMove((UINT16)keyType, (UINT16)keyCode, pConsumed);
  return TRUE;
}

BOOL _WsGetEditAreaCompositionCharInAlphaMode(HWIN hWin, MCHAR* compositionChar) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetCompositionCharInAlphaMode(compositionChar);
}

BOOL WsGetEditAreaCompositionCharInAlphaMode(HWIN hWin, MCHAR* compositionChar) {
  return _WsGetEditAreaCompositionCharInAlphaMode(hWin, compositionChar);
}

BOOL _WsSetEditAreaVirtualKeyPadEditStateInfo(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetVirtualKeyStateInfo();
}

// ---- Pages ------------------------------------------------------------------------------------

BOOL WsEditAreaAddNewPage(HWIN hWin, BOOL bSetCurPage) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->AddNewPage(bSetCurPage);
}

BOOL WsEditAreaAppendNewPage(HWIN hWin, BOOL bSetCurPage) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->AppendNewPage(bSetCurPage);
}

BOOL WsEditAreaInsertNewPage(HWIN hWin, int pageNum, BOOL bSetCurPage) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->InsertNewPage(pageNum, bSetCurPage);
}

BOOL WsEditAreaDeletePage(HWIN hWin, int pageNum) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->DeletePageAndSetCurPos(pageNum);
}

BOOL WsSetEditAreaCurrentPage(HWIN hWin, int pageNum) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  return pEditAreaWin->SetCurPage(pageNum);
}

int WsGetEditAreaCurrentPage(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetCurPage();
}

int WsGetEditAreaCurrentPageOffset(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetCurPageOffset();
}

int WsGetEditAreaPageOffset(HWIN hWin, int pageNum) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  return pEditAreaWin->GetPageOffset(pageNum);
}

int WsGetEditAreaPageLength(HWIN hWin, int pageNum) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetPageLength(pageNum);
}

int WsGetEditAreaPageCount(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetPageCount();
}

BOOL WsMakePageLineNumberInfo(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->MakePageLineNumberInfo();
}

BOOL WsSetEditAreaPageOff(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetPageOn(FALSE);
}

BOOL WsSetEditAreaPage(HWIN hWin, int curPageNum, int totalPageNum) {
  (void)curPageNum;
  (void)totalPageNum;
  return EA_AREA(hWin) != nullptr;
}

BOOL WsSetEditAreaPageNumber(HWIN hWin, int pageNumber) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetPageNumber(pageNumber);
}

int WsGetEditAreaPageNumber(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetPageNumber();
}

// ---- Objects ----------------------------------------------------------------------------------

BOOL WsEditAreaInsertObject(HWIN hWin, int index, CObjectInfo* pObject) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->InsertObjectAndChangeIndicator(index, pObject);
}

// ---- Title and soft keys ----------------------------------------------------------------------

BOOL WsSetEditAreaTitle(HWIN hWin, MCHAR* mszTitle) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTitleTextByCompute(mszTitle);
}

BOOL WsGetEditAreaTitle(HWIN hWin, MCHAR* pmszTitle) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetTitleTextByCompute(pmszTitle);
}

BOOL WsSetEditAreaTitleBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal,
                              WmPoint* pptFocused, WmBitmap* pbmFocused) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTitleBitmap(pptNormal, pbmNormal, pptFocused, pbmFocused);
}

BOOL WsSetEditAreaTitleTextSlidingAction(HWIN hWin, WmAction action) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTitleTextSlidingAction(action);
}

BOOL WsGetEditAreaTitleTextSlidingAction(HWIN hWin, WmAction* pAction) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pAction != nullptr, "pAction")) return FALSE;
  *pAction = pEditAreaWin->GetTitleTextSlidingAction();
  return TRUE;
}

BOOL WsEnableEditAreaSoftKey(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->EnableSoftKey(bEnable);
}

BOOL WsIsEditAreaSoftKeyEnabled(HWIN hWin, BOOL* pbEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pbEnable != nullptr, "pbEnable")) return FALSE;
  // The soft-key state is the editor's indicator flag.
  *pbEnable = pEditAreaWin->IsIndicatorEnabled();
  return TRUE;
}

BOOL WsIsEditAreaSoftKeyIsBack(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsSoftKeyBack();
}

// ---- Blocks and clipboard ---------------------------------------------------------------------

BOOL WsCheckEditAreaBlockPos(HWIN hWin) {
  CWsEdit* pEdit = EA_EDITOR(hWin);
  if (pEdit == nullptr) return FALSE;
  return pEdit->HasCursorMovedFromBlockStartPos();
}

BOOL WsEditAreaIsBlocked(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsBlocked();
}

BOOL WsEditAreaBlock(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->StartBlock();
}

BOOL WsEditAreaUnblock(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->Unblock();
}

BOOL WsEditAreaCopy(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->Copy();
}

BOOL WsEditAreaCut(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->Cut();
}

BOOL WsEditAreaPaste(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->Paste();
}

BOOL WsEditAreaRemove(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->Remove();
}

BOOL WsEditAreaIsCliped(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsCliped();
}

BOOL WsEditAreaDeleteClipedText(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->DeleteClipedText();
}

BOOL WsEnableEditAreaBlockTextOnly(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->EnableBlockTextOnly(bEnable);
}

BOOL WsIsEditAreaBlockTextOnlyEnabled(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsBlockTextOnlyEnabled();
}

BOOL WsEditAreaPasteEx(HWIN hWin, HTEXT hClipText) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->PasteHText(hClipText);
}

BOOL WsSetEditAreaClipTextStyle(HWIN hWin, HFNT hFont, COLOR fgColor) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetClipTextStyle(hFont, fgColor);
}

// ---- Objects: finding them, the current one and its focus ------------------------------------

CObjectInfo* WsFindEditAreaObject(HWIN hWin, int index, WmObjectType type, int* pObjectOffset) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return nullptr;
  return pEditAreaWin->FindObject(index, type, pObjectOffset);
}

CObjectInfo* WsFindEditAreaObjectInPage(HWIN hWin, int pageNum, int index, WmObjectType type,
                                        int* pObjectOffset) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return nullptr;
  return pEditAreaWin->FindObjectInPage(pageNum, index, type, pObjectOffset);
}

CObjectInfo* WsGetEditAreaCurrentObject(HWIN hWin, WmObjectType* pType) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return nullptr;
  int type = WM_MAX_OBJECT;
  CObjectInfo* pObj = pEditAreaWin->GetCurrentObject(&type);
  if (pType != nullptr) *pType = (WmObjectType)type;
  return pObj;
}

int WsGetEditAreaCurrentObjectOffset(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  return pEditAreaWin->GetCurrentObjectOffset();
}

BOOL WsEditAreaSetFocusObject(HWIN hWin, int curPos, BOOL bSelect) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetFocusObject(curPos, bSelect);
}

BOOL WsEditAreaIsObjectFocused(HWIN hWin, int curPos) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsObjectFocused(curPos);
}

// ---- The message composer's dashboard -------------------------------------------------------

BOOL WsSetEditAreaUCRemainByteText(HWIN hWin, MCHAR* pText) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetUCRemainByteText(pText);
}

BOOL WsGetEditAreaUCRemainByteText(HWIN hWin, MCHAR* pText, int strLength) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->GetUCRemainByteText(pText, strLength);
}

BOOL WsEnableEditAreaDrawUCRemainByteTextFlag(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->EnableUCRemainByteTextDraw(bEnable);
}

BOOL WsIsEditAreaDrawUCRemainByteTextFlagEnabled(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsUCRemainByteTextDrawEnabled();
}

BOOL WsSetEditAreaUCAttatchBitmap(HWIN hWin, WmBitmap* pbmAttatch, WmPoint* pptAttatch) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetUCAttatchBitmap(pbmAttatch, pptAttatch);
}

BOOL WsSetEditAreaUCMessageBitmap(HWIN hWin, WmBitmap* pbmMessage, WmPoint* pptMessage) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetUCMessageBitmap(pbmMessage, pptMessage);
}

// ---- Fonts and colours ------------------------------------------------------------------------

BOOL WsSetEditAreaFont(HWIN hWin, HFNT hFont) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTextFont(hFont);
}

BOOL WsSetEditAreaFontMode(HWIN hWin, WmFontMode fontMode) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTextFontMode(fontMode);
}

BOOL WsSetEditAreaFontColor(HWIN hWin, COLOR color) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTextFontColor(color);
}

BOOL WsSetEditAreaPageFont(HWIN hWin, HFNT hFont, int pageNum) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetPageFont(hFont, pageNum);
}

BOOL WsSetEditAreaPageFontColor(HWIN hWin, COLOR color, int pageNum) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetPageFontColor(color, pageNum);
}

BOOL WsSetEditAreaBgColor(HWIN hWin, COLOR color) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->SetTextBgColor(color);
}

// ---- Popups, user dictionary and symbols ----------------------------------------------------

// The add-word and match-word popups (declared with them) open over an area
// that passes the whole frame: a dead handle and a window of another kind
// are reported as for every other function of the area.
BOOL WsCreateEditAreaAddWord(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  // The user dictionary is switched on first; it stays on after the popup
  // has closed.
  pEditAreaWin->ProcessUDBEnabled(TRUE);
  pEditAreaWin->TurnOnUdb(TRUE);
  return CWsEditAddWordPopup::Create(pEditAreaWin) != nullptr;
}

BOOL WsCreateEditAreaMatchWord(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  // The area's list needs the predictive mode with words that match the
  // keys typed.
  if (pEditAreaWin->GetInputMode() != EDIT_INPUTMODE_T9) {
    _SysSaveAssertMsg("Input mode is wrong in creation of match word list window");
    REQUIRE_TEXT(FALSE, "pEditAreaWin->GetInputMode() == EDIT_INPUTMODE_T9");
    return FALSE;
  }
  if (!pEditAreaWin->IsMatchWordEnabled()) {
    _SysSaveAssertMsg("The current state is not match word enabled state");
    REQUIRE_TEXT(FALSE, "pEditAreaWin->IsMatchWordEnabled()");
    return FALSE;
  }
  return CWsEditMatchWordPopup::Create(pEditAreaWin) != nullptr;
}

BOOL WsIsEditAreaMatchWordEnabled(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsMatchWordEnabled();
}

BOOL WsCreateEditAreaEmoticon(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->CreateEmoticonPopup();
  return TRUE;
}

BOOL WsCreateEditAreaBmpEmoticon(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->CreateBmpEmoticonPopup();
}

BOOL WsEnableEditAreaBmpEmoticonIndex(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->EnableBmpEmoticonIndex(bEnable);
}

BOOL WsEnableEditAreaSymbolIndex(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  pEditAreaWin->EnableSymbolIndex(bEnable);
  return TRUE;
}

HWIN WsGetEditAreaSymbolWindow(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return 0;
  return pEditAreaWin->GetRefinedSymbolPopupHandle();
}

BOOL WsUseEditAreaOldSymbol(HWIN hWin, BOOL bUse) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return -1;
  pEditAreaWin->SetSymbolModeType(bUse ? EDIT_SYMBOLMODE_WITH_EDITFIELD : EDIT_SYMBOLMODE_NORMAL);
  return TRUE;
}

BOOL WsEnableEditAreaUDB(HWIN hWin, BOOL bEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->ProcessUDBEnabled(bEnable);
}

BOOL WsIsEditAreaUdbEnabled(HWIN hWin, BOOL* pbEnable) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  if (!REQUIRE_TEXT(pbEnable != nullptr, "pbEnable")) return FALSE;
  *pbEnable = pEditAreaWin->IsUdbEnabled();
  return TRUE;
}

BOOL WsIsEditAreaUdbUpdateEnabled(HWIN hWin) {
  CWsEditArea* pEditAreaWin = EA_AREA(hWin);
  if (pEditAreaWin == nullptr) return FALSE;
  return pEditAreaWin->IsUdbUpdateEnabled();
}
