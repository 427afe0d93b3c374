// The edit field's flat functions as data: one row per function, in the
// row forms of WsCifTable.h. The rows declare the functions
// (WsEditFieldCIF.h), generate their bodies (WsEditFieldCIF.cpp) and drive
// the family's table test.
//
// Handle checks (the `check` column):
//   FIELD       the asserting frame: a dead handle is the REQUIRE
//               "WmIsWindowValid(hWin)", a window of another kind the
//               REQUIRE "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD"
//   EDITOR      any editor (edit field or edit area): a dead handle is the
//               REQUIRE "WmIsWindowValid(hWin)"; another kind of window has
//               no editor and gives the failure value quietly
//   VERIFY      as FIELD, but a dead handle is the REQUIRE
//               "__WsVerifyWindow(hWin)"
//   TYPED       the type alone: a window of another kind is reported as in
//               FIELD, a dead handle gives the failure value quietly
//   QUIET       the live edit field of the handle, no report
//   DEPRECATED  no check: the value whatever the handle, after a debug line
//
// Rows:
//   WS_EDITFIELD_CIF_LIST         CALL rows: `call` on the field `p`
//   WS_EDITFIELD_CIF_OUT_LIST     OUT rows: a null out-pointer is the REQUIRE
//                                 of its parameter's name
//   WS_EDITFIELD_CIF_FIXED_LIST   FIXED rows
//   WS_EDITFIELD_CIF_CUSTOM_LIST  CUSTOM rows, written out in WsEditFieldCIF.cpp
//
// Relies on the edit field and its abstract editor (the members named in
// the rows).
#pragma once

#include "CWsEditField.h"
#include "WsCifTable.h"

// clang-format off
#define WS_EDITFIELD_CIF_LIST(X)                                                                   \
  /* Input mode, language and character set */                                                     \
  X(BOOL, WsSetEditFieldCategory, (HWIN hWin, WsEditCategory category, BOOL bEnable), FIELD,       \
    FALSE, p->SetCategoryByCompute(category, bEnable))                                             \
  X(BOOL, WsSetEditFieldInputTypeCategory,                                                         \
    (HWIN hWin, WsEditInputTypeCategory inputTypeCategory, BOOL bEnable), FIELD, FALSE,            \
    p->SetInputTypeCategoryByCompute(inputTypeCategory, bEnable))                                  \
  X(BOOL, WsSetEditFieldLanguage, (HWIN hWin, int language), FIELD, -1,                            \
    p->ChangeLanguageAndIndicator(language))                                                       \
  X(BOOL, WsSetEditFieldCharacterMode, (HWIN hWin, WsEditCharacterMode characterMode), FIELD,      \
    FALSE, p->SetCharacterModeByCompute(characterMode))                                            \
  /* Letter modes */                                                                               \
  X(BOOL, WsSetEditFieldLetterMode, (HWIN hWin, WsEditFieldLetterMode letterMode), FIELD, -1,      \
    p->SetLetterModeForExternalUse(letterMode))                                                    \
  X(BOOL, WsSetEditFieldInputAlphabetMode, (HWIN hWin, WsEditLetterMode alphabetMode), FIELD,      \
    -1, p->ChangeLetterModeAndIndicator(alphabetMode))                                             \
  X(BOOL, WsSetEditFieldDefaultAlphaMode,                                                          \
    (HWIN hWin, WsEditFieldDefaultAlphaMode defaultAlphaMode), FIELD, -1,                          \
    p->SetDefaultAlphaMode(defaultAlphaMode))                                                      \
  X(BOOL, WsSetEditFieldLetterModeLock, (HWIN hWin, BOOL bLetterModeLock), FIELD, -1,              \
    p->SetLetterModeLockByCompute(bLetterModeLock))                                                \
  X(BOOL, WsGetEditFieldLetterModeLock, (HWIN hWin), FIELD, -1, p->GetLetterModeLock())            \
  /* Length limits; the limit type is kept for callers only */                                     \
  X(BOOL, WsSetEditFieldLimitLength, (HWIN hWin, int length), FIELD, FALSE,                        \
    p->SetLimitLengthAndInitText(length))                                                          \
  X(int, WsGetEditFieldLimitLength, (HWIN hWin), FIELD, -1, p->GetLimitLength())                   \
  X(int, WsGetEditFieldRemainLength, (HWIN hWin), FIELD, -1, p->GetRemainLength())                 \
  X(BOOL, WsSetEditFieldLimitLengthType,                                                           \
    (HWIN hWin, WsEditFieldLimitLengthType /*limitLengthType*/), FIELD, FALSE, TRUE)               \
  /* Text */                                                                                       \
  X(BOOL, WsSetEditFieldText, (HWIN hWin, MCHAR* mszText), FIELD, -1,                              \
    p->SetTextByComputeEx(mszText))                                                                \
  X(BOOL, WsAppendEditFieldText, (HWIN hWin, MCHAR* mszText), FIELD, -1, p->AppendText(mszText))   \
  X(BOOL, WsInsertEditFieldText, (HWIN hWin, MCHAR* mszText), FIELD, -1, p->InsertText(mszText))   \
  X(BOOL, WsAppendEditFieldChar, (HWIN hWin, MCHAR mCh), FIELD, -1, p->AppendChar(mCh))            \
  X(BOOL, WsClearEditFieldText, (HWIN hWin), FIELD, -1, p->ClearText())                            \
  X(BOOL, WsClearEditFieldCharAtCursorPos, (HWIN hWin), FIELD, -1, p->ClearCharAtCursorPos())      \
  X(BOOL, WsSelectAllEditFieldText, (HWIN hWin), FIELD, FALSE, TRUE)                               \
  X(BOOL, WsSetEditFieldIndex, (HWIN hWin), FIELD, FALSE, TRUE)                                    \
  X(BOOL, WsSetEditFieldReverseText, (HWIN hWin, MCHAR* text), FIELD, -1,                          \
    p->SetInitGuideText(text, TRUE))                                                               \
  X(BOOL, WsSetEditFieldReverseTextFlag, (HWIN hWin, BOOL bSetReverseText), FIELD, -1,             \
    (p->enableReverseText(bSetReverseText), TRUE))                                                 \
  X(BOOL, WsIsEditFieldReverseTextFlagSet, (HWIN hWin), FIELD, -1, p->IsReverseTextFlagSet())      \
  X(BOOL, WsIsEditFieldReverseTextFlag, (HWIN hWin), FIELD, -1, p->IsReverseTextFlagSet())         \
  /* Cursor and composition */                                                                     \
  X(BOOL, WsSetEditFieldCursorPos, (HWIN hWin, int cursorPos), FIELD, -1,                          \
    p->SetCursorPosByCompute(cursorPos))                                                           \
  X(BOOL, WsEditFieldCursorMove, (HWIN hWin, WsEditFieldCursorMoveType cursorMoveType), FIELD,     \
    -1, p->MoveCursorTo(cursorMoveType))                                                           \
  X(BOOL, WsIsEditFieldOnCompositionInAbcMode, (HWIN hWin), FIELD, -1,                             \
    p->IsCompositionOnInAbcMode())                                                                 \
  X(BOOL, WsIsEditFieldOnCompositionInT9Mode, (HWIN hWin), FIELD, -1,                              \
    p->IsCompositionOnInT9Mode())                                                                  \
  X(BOOL, _WsGetEditFieldCompositionCharInAlphaMode, (HWIN hWin, MCHAR* compositionChar), FIELD,   \
    FALSE, p->GetCompositionCharInAlphaMode(compositionChar))                                      \
  X(BOOL, WsGetEditFieldCompositionCharInAlphaMode, (HWIN hWin, MCHAR* compositionChar), FIELD,    \
    FALSE, p->GetCompositionCharInAlphaMode(compositionChar))                                      \
  X(BOOL, WsIsEditFieldLongPressed, (HWIN hWin), FIELD, -1, p->IsLongPressed())                    \
  X(BOOL, _WsSetEditFieldNoCursorFlag, (HWIN hWin, BOOL bEnable), FIELD, -1,                       \
    (p->DisableCursor(bEnable), TRUE))                                                             \
  X(BOOL, _WsSetEditFieldDrawCursorInNoFocus, (HWIN hWin, BOOL bDraw), FIELD, -1,                  \
    p->SetNoFocusDrawCursor(bDraw))                                                                \
  /* Title, borders and look */                                                                    \
  X(BOOL, WsSetEditFieldTitle, (HWIN hWin, MCHAR* mszTitle), FIELD, -1,                            \
    p->SetTitleTextByCompute(mszTitle))                                                            \
  X(BOOL, WsGetEditFieldTitle, (HWIN hWin, MCHAR* pmszTitle), FIELD, -1,                           \
    p->GetTitleTextByCompute(pmszTitle))                                                           \
  X(BOOL, WsSetEditFieldTitleFont, (HWIN hWin, HFNT hFont), FIELD, -1, p->SetTitleFont(hFont))     \
  X(BOOL, _WsSetEditFieldTitleTextAlign, (HWIN hWin, WmAlign align), FIELD, -1,                    \
    p->SetTitleTextAlign(align))                                                                   \
  X(BOOL, WsSetEditFieldTitleTextAlign, (HWIN hWin, WmAlign align), FIELD, -1,                     \
    p->SetTitleTextAlign(align))                                                                   \
  X(BOOL, WsSetEditFieldLeftTitleWidth, (HWIN hWin, int titleW), FIELD, -1,                        \
    p->SetTitleWidthByCompute(titleW))                                                             \
  X(BOOL, WsSetEditFieldTitleBitmap,                                                               \
    (HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptFocused,                      \
      WmBitmap* pbmFocused), FIELD, FALSE,                                                         \
    (p->SetTitleBitmap(pptNormal, pbmNormal, pptFocused, pbmFocused), TRUE))                       \
  X(BOOL, WsGetEditFieldTitleBitmap,                                                               \
    (HWIN hWin, WmPoint* pptNormal, WmBitmap** pbmNormal, WmPoint* pptFocused,                     \
      WmBitmap** pbmFocused), FIELD, FALSE,                                                        \
    (p->GetTitleBitmap(pptNormal, pbmNormal, pptFocused, pbmFocused), TRUE))                       \
  X(BOOL, WsSetEditFieldTitleTextSlidingAction, (HWIN hWin, WmAction action), FIELD, -1,           \
    p->SetTitleTextSlidingAction(action))                                                          \
  X(BOOL, WsSetEditFieldUnfocusedBottomLine, (HWIN hWin, BOOL UnfocusedBottomLine), FIELD, -1,     \
    (p->SetUnfocusedBottomLine(UnfocusedBottomLine), TRUE))                                        \
  X(BOOL, WsSetEditFieldFocusedBottomLine, (HWIN hWin, BOOL focusedBottomLine), FIELD, -1,         \
    (p->SetFocusedBottomLine(focusedBottomLine), TRUE))                                            \
  X(BOOL, WsSetEditFieldFocusedLeftBorder, (HWIN hWin, BOOL bDrawLine), FIELD, -1,                 \
    (p->SetFocusedLeftLine(bDrawLine), TRUE))                                                      \
  X(BOOL, WsSetEditFieldFocusedRightBorder, (HWIN hWin, BOOL bDrawLine), FIELD, -1,                \
    (p->SetFocusedRightLine(bDrawLine), TRUE))                                                     \
  X(BOOL, WsEnableEditFieldSoftKey, (HWIN hWin, BOOL bEnable), FIELD, -1,                          \
    p->EnableSoftKey(bEnable))                                                                     \
  X(BOOL, WsIsEditFieldSoftKeyIsBack, (HWIN hWin), FIELD, -1, p->IsSoftKeyBack())                  \
  X(BOOL, WsEnableEditFieldPasswordTimer, (HWIN hWin, BOOL bEnable), FIELD, -1,                    \
    (p->EnablePasswordTimer(bEnable), TRUE))                                                       \
  X(BOOL, WsSetEditFieldHyphenatedNumericInput, (HWIN hWin), FIELD, -1,                            \
    p->InitHyphenatedNumericInput())                                                               \
  X(BOOL, WsEditFieldStopItemsTimer, (HWIN hWin), FIELD, -1, p->StopItemsTimer())                  \
  X(BOOL, WsEditFieldRestartItemsTimer, (HWIN hWin), FIELD, -1, p->RestartItemsTimer())            \
  X(BOOL, _WsSetEditFieldVirtualKeyPadEditStateInfo, (HWIN hWin), FIELD, -1,                       \
    p->SetVirtualKeyStateInfo())                                                                   \
  /* Blocks and clipboard */                                                                       \
  X(BOOL, WsEditFieldIsBlocked, (HWIN hWin), FIELD, FALSE, p->IsBlocked())                         \
  X(BOOL, WsEditFieldBlock, (HWIN hWin), FIELD, FALSE, p->StartBlock())                            \
  X(BOOL, WsEditFieldUnblock, (HWIN hWin), FIELD, FALSE, p->Unblock())                             \
  X(BOOL, WsEditFieldCopy, (HWIN hWin), FIELD, FALSE, p->Copy())                                   \
  X(BOOL, WsEditFieldCut, (HWIN hWin), FIELD, FALSE, p->Cut())                                     \
  X(BOOL, WsEditFieldPaste, (HWIN hWin), FIELD, FALSE, p->Paste())                                 \
  X(BOOL, WsEditFieldRemove, (HWIN hWin), FIELD, FALSE, p->Remove())                               \
  X(BOOL, WsEditFieldIsCliped, (HWIN hWin), FIELD, FALSE, p->IsCliped())                           \
  X(BOOL, WsEditFieldDeleteClipedText, (HWIN hWin), FIELD, FALSE, p->DeleteClipedText())           \
  /* Popups, user dictionary and symbols */                                                        \
  X(BOOL, WsIsEditFieldMatchWordEnabled, (HWIN hWin), FIELD, FALSE, p->IsMatchWordEnabled())       \
  X(BOOL, WsEnableEditFieldUDB, (HWIN hWin, BOOL bEnable), FIELD, -1,                              \
    p->ProcessUDBEnabled(bEnable))                                                                 \
  X(BOOL, WsIsEditFieldUdbUpdateEnabled, (HWIN hWin), FIELD, -1, p->IsUdbUpdateEnabled())          \
  X(BOOL, WsEnableEditFieldSymbolIndex, (HWIN hWin, BOOL bEnable), FIELD, -1,                      \
    (p->EnableSymbolIndex(bEnable), TRUE))                                                         \
  X(HWIN, WsGetEditFieldSymbolWindow, (HWIN hWin), FIELD, -1, p->GetRefinedSymbolPopupHandle())    \
  X(BOOL, WsUseEditFieldOldSymbol, (HWIN hWin, BOOL bUse), FIELD, FALSE,                           \
    (p->SetSymbolModeType(bUse ? EDIT_SYMBOLMODE_WITH_EDITFIELD : EDIT_SYMBOLMODE_NORMAL), TRUE))  \
  X(BOOL, WsSetEditFieldOldSymbolEmptyText, (HWIN hWin), FIELD, -1,                                \
    (p->EnableOldSymbolTextEmpty(TRUE), TRUE))                                                     \
  /* No handle check: a handle that is not a live edit field answers quietly */                    \
  X(HTEXT, WsGetEditFieldTextObject, (HWIN hWin), QUIET, 0, p->GetHText())                         \
  X(BOOL, WsGetEditFieldEnableCR, (HWIN hWin), QUIET, FALSE, p->IsQwertyEnabledCR())               \
  X(BOOL, WsSetEditFieldEnableCR, (HWIN hWin, BOOL bUseCR), QUIET, FALSE,                          \
    (p->QwertyEnabledCR(bUseCR), TRUE))
#define WS_EDITFIELD_CIF_OUT_LIST(X)                                                               \
  X(BOOL, WsGetEditFieldLimitLengthType,                                                           \
    (HWIN hWin, WsEditFieldLimitLengthType* limitLengthType), FIELD, -1, limitLengthType,          \
    EDITFIELD_LIMITLENGTH_BYTE)                                                                    \
  X(BOOL, WsGetEditFieldLeftTitleWidth, (HWIN hWin, int* pTitleW), FIELD, -1, pTitleW,             \
    p->GetTitleWidth())                                                                            \
  X(BOOL, WsGetEditFieldTitleTextSlidingAction, (HWIN hWin, WmAction* pAction), FIELD, -1,         \
    pAction, p->GetTitleTextSlidingAction())                                                       \
  X(BOOL, WsIsEditFieldSoftKeyEnabled, (HWIN hWin, BOOL* pbEnable), FIELD, -1, pbEnable,           \
    p->IsIndicatorEnabled())                                                                       \
  X(BOOL, WsIsEditFieldPasswordTimerEnabled, (HWIN hWin, BOOL* pbEnable), FIELD, -1, pbEnable,     \
    p->IsPasswordTimerEnabled())                                                                   \
  X(BOOL, WsIsEditFieldUdbEnabled, (HWIN hWin, BOOL* pbEnable), FIELD, -1, pbEnable,               \
    p->IsUdbEnabled())
#define WS_EDITFIELD_CIF_FIXED_LIST(X)                                                             \
  /* Does nothing. */                                                                              \
  X(BOOL, WsSetEditFieldSaveReverseText, (HWIN /*hWin*/, MCHAR* /*text*/), TRUE)
#define WS_EDITFIELD_CIF_CUSTOM_LIST(X)                                                            \
  /* The frame, then a check or conversion of the function's own */                                \
  X(BOOL, WsGetEditFieldInputMode, (HWIN hWin, WsEditInputMode* pInputMode), FIELD, FALSE)         \
  X(BOOL, WsSetEditFieldNumericModeType, (HWIN hWin, WsEditNumericModeType numericMode), FIELD,    \
    FALSE)                                                                                         \
  X(BOOL, WsGetEditFieldNumericModeType, (HWIN hWin, WsEditNumericModeType* pNumericMode),         \
    FIELD, FALSE)                                                                                  \
  X(BOOL, WsGetEditFieldCategory, (HWIN hWin, WsEditCategory* pCategory), FIELD, FALSE)            \
  X(BOOL, WsGetEditFieldInputTypeCategory,                                                         \
    (HWIN hWin, WsEditInputTypeCategory* pInputTypeCategory), FIELD, FALSE)                        \
  X(int, WsGetEditFieldLanguage, (HWIN hWin), FIELD, -1)                                           \
  X(BOOL, WsGetEditFieldCharacterMode, (HWIN hWin, WsEditCharacterMode* pCharacterMode), FIELD,    \
    FALSE)                                                                                         \
  X(BOOL, WsGetEditFieldLetterMode, (HWIN hWin, WsEditFieldLetterMode* pLetterMode), FIELD, -1)    \
  X(BOOL, WsGetEditFieldInputAlphabetMode, (HWIN hWin, WsEditLetterMode* pAlphabetMode), FIELD,    \
    FALSE)                                                                                         \
  X(BOOL, WsGetEditFieldDefaultAlphaMode,                                                          \
    (HWIN hWin, WsEditFieldDefaultAlphaMode* pDefaultAlphaMode), FIELD, FALSE)                     \
  X(BOOL, WsSetEditFieldRemainCallback,                                                            \
    (HWIN hWin, WsEditRemainLengthCalcFunc GetRemainLength, ULONG userParam), FIELD, -1)           \
  X(BOOL, WsGetEditFieldText, (HWIN hWin, MCHAR* pmszTextBuf, int length), FIELD, FALSE)           \
  X(int, WsGetEditFieldTextLength, (HWIN hWin), FIELD, -1)                                         \
  X(BOOL, WsSetEditFieldEchoChar, (HWIN hWin, MCHAR echoChar), FIELD, FALSE)                       \
  X(int, WsGetEditFieldCursorPos, (HWIN hWin), FIELD, -1)                                          \
  X(BOOL, WsSetEditFieldOldSymbolLimitLength, (HWIN hWin, int limitLength), FIELD, -1)             \
  X(BOOL, WsCreateEditFieldEmoticon, (HWIN hWin), FIELD, FALSE)                                    \
  /* Any editor: a live handle of another kind has no editor, quietly */                           \
  X(BOOL, WsSetEditFieldInputMode, (HWIN hWin, WsEditInputMode inputMode), EDITOR, FALSE)          \
  X(BOOL, WsSetEditFieldInputType, (HWIN hWin, WsEditInputType inputType), EDITOR, FALSE)          \
  X(BOOL, WsGetEditFieldInputType, (HWIN hWin, WsEditInputType* pInputType), EDITOR, FALSE)        \
  X(BOOL, WsSetEditFieldInitialTextDisplayType,                                                    \
    (HWIN hWin, WsEditInitGuideTextDisplayType displayType), EDITOR, FALSE)                        \
  X(BOOL, WsCheckEditFieldBlockPos, (HWIN hWin), EDITOR, FALSE)                                    \
  /* The verbose handle check */                                                                   \
  X(BOOL, WsSetEditFieldGSMTableSpec,                                                              \
    (HWIN hWin, GsmLockingShiftType lockType, GsmSingleShiftType singleType), VERIFY, FALSE)       \
  X(BOOL, WsGetEditFieldGSMTableSpec,                                                              \
    (HWIN hWin, GsmLockingShiftType* pLockType, GsmSingleShiftType* pSingleType), VERIFY, FALSE)   \
  /* The type alone */                                                                             \
  X(BOOL, WsSetEditFieldInitialText, (HWIN hWin, MCHAR* pmszText), TYPED, FALSE)                   \
  /* No check; FALSE also for a null event */                                                      \
  X(BOOL, __WsEditFieldKeyProc, (HWIN hWin, WmState* pState, WmEvent* pEvent), QUIET, FALSE)       \
  /* Deprecated: a debug line that says so */                                                      \
  X(BOOL, WsSetEditFieldSymbolEventMap, (HWIN hWin, WmEventMapEntry* pSymbolEventMap),             \
    DEPRECATED, TRUE)                                                                              \
  X(BOOL, WsSetEditFieldSymbolBufferChangeFlag, (HWIN hWin, BOOL bEnable), DEPRECATED, TRUE)
// clang-format on
