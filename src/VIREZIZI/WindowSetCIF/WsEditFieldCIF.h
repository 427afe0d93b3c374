// The edit field's flat functions: applications create a one-line edit
// field (CWsEditField, WINDOW_EDITFIELD) and drive it by window handle.
// Every function turns the handle into the field in the asserting frame
// (WsFunctionFrame.h: a dead handle reports "WmIsWindowValid(hWin)", a
// window of another kind "pEditFieldWin->GetWindowType() ==
// WINDOW_EDITFIELD", a null out-pointer its parameter's name) and calls
// one operation of the field or of its abstract editor.
//
// Failure values: FALSE, or -1 where the comment of the group says so
// (those functions answer -1 for a bad handle or a window of another
// kind, although most are BOOL). Functions marked "any editor" take the
// handle of an edit field or an edit area (no type check); those marked
// "no handle check" must be given a live edit field and answer their
// failure value without a report for anything else.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the edit field and the abstract editor.
#pragma once

#include "CWsEditAddWordPopup.h"
#include "CWsEditField.h"
#include "CWsEditMatchWordPopup.h"
#include "WsFunctionFrame.h"

// How the application counts the field's limit (kept for callers; the
// field counts characters whatever is set).
enum WsEditFieldLimitLengthType : UINT8 {
  EDITFIELD_LIMITLENGTH_BYTE = 0,
  EDITFIELD_LIMITLENGTH_CHAR = 1,
  EDITFIELD_LIMITLENGTH_SIM = 2,
};

typedef WsEditFieldCursorMove WsEditFieldCursorMoveType;
constexpr int EDITFIELD_CURSOR_MOVET_MAX = 4;

// ---- Creation ----
// The new field's handle, -1 when none was made; the event map becomes the
// field's application listeners.
HWIN WsCreateEditField(HWIN hWinParent, int editFieldStyle, int rectX, int rectY, int rectW,
                       int rectH, WmEventMapEntry* pEventMap);
// The same in the rectangle of a layout form item, bound to that item.
HWIN WsCreateEditFieldForm(HWIN hWinParent, int editFieldStyle, int did, int form, int item,
                           WmEventMapEntry* pEventMap);

// ---- Input mode, input type, language and character set (FALSE on failure,
// but -1 for the two language functions) ----
BOOL WsSetEditFieldInputMode(HWIN hWin, WsEditInputMode inputMode);  // any editor
BOOL WsGetEditFieldInputMode(HWIN hWin, WsEditInputMode* pInputMode);
// inputType outside 0 to 6 is the REQUIRE "!( inputType >= EDIT_INPUTTYPE_MAX|| inputType < 0 )".
BOOL WsSetEditFieldInputType(HWIN hWin, WsEditInputType inputType);    // any editor
BOOL WsGetEditFieldInputType(HWIN hWin, WsEditInputType* pInputType);  // any editor
// numericMode outside 0 to 4 is the REQUIRE
// "!( numericMode >= EDIT_NUMERICMODE_MAX || numericMode < 0 )".
BOOL WsSetEditFieldNumericModeType(HWIN hWin, WsEditNumericModeType numericMode);
BOOL WsGetEditFieldNumericModeType(HWIN hWin, WsEditNumericModeType* pNumericMode);
BOOL WsSetEditFieldCategory(HWIN hWin, WsEditCategory category, BOOL bEnable);
BOOL WsGetEditFieldCategory(HWIN hWin, WsEditCategory* pCategory);
BOOL WsSetEditFieldInputTypeCategory(HWIN hWin, WsEditInputTypeCategory inputTypeCategory,
                                     BOOL bEnable);
BOOL WsGetEditFieldInputTypeCategory(HWIN hWin, WsEditInputTypeCategory* pInputTypeCategory);
BOOL WsSetEditFieldLanguage(HWIN hWin, int language);
int WsGetEditFieldLanguage(HWIN hWin);
BOOL WsSetEditFieldCharacterMode(HWIN hWin, WsEditCharacterMode characterMode);
BOOL WsGetEditFieldCharacterMode(HWIN hWin, WsEditCharacterMode* pCharacterMode);
// The handle check reports "__WsVerifyWindow(hWin)" here.
BOOL WsSetEditFieldGSMTableSpec(HWIN hWin, GsmLockingShiftType lockType,
                                GsmSingleShiftType singleType);
BOOL WsGetEditFieldGSMTableSpec(HWIN hWin, GsmLockingShiftType* pLockType,
                                GsmSingleShiftType* pSingleType);

// ---- Letter modes (-1 on failure unless noted) ----
BOOL WsSetEditFieldLetterMode(HWIN hWin, WsEditFieldLetterMode letterMode);
BOOL WsGetEditFieldLetterMode(HWIN hWin, WsEditFieldLetterMode* pLetterMode);
BOOL WsSetEditFieldInputAlphabetMode(HWIN hWin, WsEditLetterMode alphabetMode);
// A null pAlphabetMode is the ASSERT "pAlphabetMode !=NULL"; FALSE on failure.
BOOL WsGetEditFieldInputAlphabetMode(HWIN hWin, WsEditLetterMode* pAlphabetMode);
BOOL WsSetEditFieldDefaultAlphaMode(HWIN hWin, WsEditFieldDefaultAlphaMode defaultAlphaMode);
// FALSE on failure.
BOOL WsGetEditFieldDefaultAlphaMode(HWIN hWin, WsEditFieldDefaultAlphaMode* pDefaultAlphaMode);
BOOL WsSetEditFieldLetterModeLock(HWIN hWin, BOOL bLetterModeLock);
BOOL WsGetEditFieldLetterModeLock(HWIN hWin);

// ---- Length limits (-1 on failure, but FALSE for the setter and the type setter) ----
BOOL WsSetEditFieldLimitLength(HWIN hWin, int length);
int WsGetEditFieldLimitLength(HWIN hWin);
int WsGetEditFieldRemainLength(HWIN hWin);
// The application's remaining-length calculator (the four standard ones of
// WsEditCIF.h fit it) and the capacity handed to it.
BOOL WsSetEditFieldRemainCallback(HWIN hWin, WsEditRemainLengthCalcFunc GetRemainLength,
                                  ULONG userParam);
BOOL WsSetEditFieldLimitLengthType(HWIN hWin, WsEditFieldLimitLengthType limitLengthType);
// Stores EDITFIELD_LIMITLENGTH_BYTE whatever was set.
BOOL WsGetEditFieldLimitLengthType(HWIN hWin, WsEditFieldLimitLengthType* limitLengthType);

// ---- Text (-1 on failure unless noted) ----
BOOL WsSetEditFieldText(HWIN hWin, MCHAR* mszText);
// FALSE on failure; a negative length is the REQUIRE "length>=0".
BOOL WsGetEditFieldText(HWIN hWin, MCHAR* pmszTextBuf, int length);
BOOL WsAppendEditFieldText(HWIN hWin, MCHAR* mszText);
BOOL WsInsertEditFieldText(HWIN hWin, MCHAR* mszText);
BOOL WsAppendEditFieldChar(HWIN hWin, MCHAR mCh);
BOOL WsClearEditFieldText(HWIN hWin);
BOOL WsClearEditFieldCharAtCursorPos(HWIN hWin);
int WsGetEditFieldTextLength(HWIN hWin);
// Check only (FALSE on failure).
BOOL WsSelectAllEditFieldText(HWIN hWin);
BOOL WsSetEditFieldIndex(HWIN hWin);
// FALSE on failure: the field must have EDITFIELD_STYLE_PASSWORD and the
// character must not be 0.
BOOL WsSetEditFieldEchoChar(HWIN hWin, MCHAR echoChar);
// No handle check (type only); FALSE on failure.
BOOL WsSetEditFieldInitialText(HWIN hWin, MCHAR* pmszText);
BOOL WsSetEditFieldReverseText(HWIN hWin, MCHAR* text);
// Does nothing; TRUE.
BOOL WsSetEditFieldSaveReverseText(HWIN hWin, MCHAR* text);
BOOL WsSetEditFieldReverseTextFlag(HWIN hWin, BOOL bSetReverseText);
BOOL WsIsEditFieldReverseTextFlagSet(HWIN hWin);
BOOL WsIsEditFieldReverseTextFlag(HWIN hWin);
// Any editor; FALSE on failure.
BOOL WsSetEditFieldInitialTextDisplayType(HWIN hWin, WsEditInitGuideTextDisplayType displayType);
// Any editor; a dead handle is the ASSERT "WmIsWindowValid(hWin)" and
// answers EDIT_INITGUIDETEXT_DISPLAY_MAX.
WsEditInitGuideTextDisplayType WsGetEditFieldInitialTextDisplayType(HWIN hWin);
// No handle check; 0 when hWin is not an edit field.
HTEXT WsGetEditFieldTextObject(HWIN hWin);

// ---- Cursor and composition (-1 on failure unless noted) ----
int WsGetEditFieldCursorPos(HWIN hWin);
BOOL WsSetEditFieldCursorPos(HWIN hWin, int cursorPos);
BOOL WsEditFieldCursorMove(HWIN hWin, WsEditFieldCursorMoveType cursorMoveType);
// The field is the event's destination window (any editor); a null event
// is the ASSERT "pEvent". FALSE on failure.
BOOL WsGetEditFieldCursorPosByTouchEvent(WmEvent* pEvent, int* pCursorPos);
BOOL WsIsEditFieldOnCompositionInAbcMode(HWIN hWin);
BOOL WsIsEditFieldOnCompositionInT9Mode(HWIN hWin);
// FALSE on failure.
BOOL _WsGetEditFieldCompositionCharInAlphaMode(HWIN hWin, MCHAR* compositionChar);
BOOL WsGetEditFieldCompositionCharInAlphaMode(HWIN hWin, MCHAR* compositionChar);
BOOL WsIsEditFieldLongPressed(HWIN hWin);
BOOL _WsSetEditFieldNoCursorFlag(HWIN hWin, BOOL bEnable);
BOOL _WsSetEditFieldDrawCursorInNoFocus(HWIN hWin, BOOL bDraw);
// The multi-tap time-out of the editor focused on screen 0 (pState is not
// used); FALSE when no editor has that focus.
BOOL _WsEditFieldABCTimeOut(WmState* pState, HWIN hWin);
// The field's own key handling; no handle check; FALSE when hWin is not an
// edit field or pEvent is null, else TRUE.
BOOL __WsEditFieldKeyProc(HWIN hWin, WmState* pState, WmEvent* pEvent);

// ---- Title, borders and look (-1 on failure unless noted) ----
BOOL WsSetEditFieldTitle(HWIN hWin, MCHAR* mszTitle);
BOOL WsGetEditFieldTitle(HWIN hWin, MCHAR* pmszTitle);
BOOL WsSetEditFieldTitleFont(HWIN hWin, HFNT hFont);
// Alignment of the title text; FALSE while the field has no title text.
BOOL _WsSetEditFieldTitleTextAlign(HWIN hWin, WmAlign align);
BOOL WsSetEditFieldTitleTextAlign(HWIN hWin, WmAlign align);
BOOL WsSetEditFieldLeftTitleWidth(HWIN hWin, int titleW);
BOOL WsGetEditFieldLeftTitleWidth(HWIN hWin, int* pTitleW);
// FALSE on failure.
BOOL WsSetEditFieldTitleBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal,
                               WmPoint* pptFocused, WmBitmap* pbmFocused);
BOOL WsGetEditFieldTitleBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap** pbmNormal,
                               WmPoint* pptFocused, WmBitmap** pbmFocused);
BOOL WsSetEditFieldTitleTextSlidingAction(HWIN hWin, WmAction action);
BOOL WsGetEditFieldTitleTextSlidingAction(HWIN hWin, WmAction* pAction);
BOOL WsSetEditFieldUnfocusedBottomLine(HWIN hWin, BOOL UnfocusedBottomLine);
BOOL WsSetEditFieldFocusedBottomLine(HWIN hWin, BOOL focusedBottomLine);
BOOL WsSetEditFieldFocusedLeftBorder(HWIN hWin, BOOL bDrawLine);
BOOL WsSetEditFieldFocusedRightBorder(HWIN hWin, BOOL bDrawLine);
BOOL WsEnableEditFieldSoftKey(HWIN hWin, BOOL bEnable);
// The soft-key state is the editor's indicator flag.
BOOL WsIsEditFieldSoftKeyEnabled(HWIN hWin, BOOL* pbEnable);
BOOL WsIsEditFieldSoftKeyIsBack(HWIN hWin);
BOOL WsEnableEditFieldPasswordTimer(HWIN hWin, BOOL bEnable);
BOOL WsIsEditFieldPasswordTimerEnabled(HWIN hWin, BOOL* pbEnable);
BOOL WsSetEditFieldHyphenatedNumericInput(HWIN hWin);
BOOL WsEditFieldStopItemsTimer(HWIN hWin);
BOOL WsEditFieldRestartItemsTimer(HWIN hWin);
BOOL _WsSetEditFieldVirtualKeyPadEditStateInfo(HWIN hWin);
// No handle check; FALSE when hEditFieldWin is not an edit field.
BOOL WsGetEditFieldEnableCR(HWIN hEditFieldWin);
BOOL WsSetEditFieldEnableCR(HWIN hEditFieldWin, BOOL bUseCR);

// ---- Blocks and clipboard (FALSE on failure) ----
BOOL WsCheckEditFieldBlockPos(HWIN hWin);  // any editor
BOOL WsEditFieldIsBlocked(HWIN hWin);
BOOL WsEditFieldBlock(HWIN hWin);
BOOL WsEditFieldUnblock(HWIN hWin);
BOOL WsEditFieldCopy(HWIN hWin);
BOOL WsEditFieldCut(HWIN hWin);
BOOL WsEditFieldPaste(HWIN hWin);
BOOL WsEditFieldRemove(HWIN hWin);
BOOL WsEditFieldIsCliped(HWIN hWin);
BOOL WsEditFieldDeleteClipedText(HWIN hWin);

// ---- Popups, user dictionary and symbols (-1 on failure unless noted) ----
// The add-word and match-word popups are opened with
// WsCreateEditFieldAddWord and WsCreateEditFieldMatchWord (their headers).
BOOL WsIsEditFieldMatchWordEnabled(HWIN hWin);  // FALSE on failure
BOOL WsEnableEditFieldUDB(HWIN hWin, BOOL bEnable);
BOOL WsIsEditFieldUdbEnabled(HWIN hWin, BOOL* pbEnable);
BOOL WsIsEditFieldUdbUpdateEnabled(HWIN hWin);
BOOL WsEnableEditFieldSymbolIndex(HWIN hWin, BOOL bEnable);
HWIN WsGetEditFieldSymbolWindow(HWIN hWin);
// FALSE on failure.
BOOL WsUseEditFieldOldSymbol(HWIN hWin, BOOL bUse);
BOOL WsSetEditFieldOldSymbolEmptyText(HWIN hWin);
// The limit of the old symbol popup's own field; FALSE without an open popup.
BOOL WsSetEditFieldOldSymbolLimitLength(HWIN hWin, int limitLength);
// Opens the text emoticon popup; the editor must be initialised.
BOOL WsCreateEditFieldEmoticon(HWIN hWin);
// Deprecated: a debug line that says so; TRUE.
BOOL WsSetEditFieldSymbolEventMap(HWIN hWin, WmEventMapEntry* pSymbolEventMap);
BOOL WsSetEditFieldSymbolBufferChangeFlag(HWIN hWin, BOOL bEnable);
