// The flat functions of the edit area (WINDOW_EDITAREA): applications, the
// saved input modes and the Chinese input front end create edit areas and
// drive them by window handle through these. Each one checks the handle and
// the window kind in the frame of WsFunctionFrame.h, finds the CWsEditArea
// (or its abstract editor CWsEdit) behind the window and calls one of its
// operations. Failure values are FALSE unless a declaration says otherwise
// (-1, 0 or NULL).
//
// Variants of the frame named below:
//   - editor only: the handle is checked, then any editor window is
//     accepted (an edit field given here reaches its own editor); another
//     kind of window gets the type report;
//   - verified: the handle is checked with the window manager's instance
//     check (report "__WsVerifyWindow(hWin)"), then the type;
//   - quiet: a handle that is not an edit area fails without a report (the
//     hooks of the input front end that run inside key handling).
//
// Belongs to the widget-set component's flat function interface; relies on
// the flat-function frame, the edit area, the abstract editor, the layout
// forms and the window manager core.
#pragma once

#include "CWsEdit.h"
#include "CWsEditArea.h"
#include "WsFunctionFrame.h"

// Kinds of length limit an application may name; the edit area always
// counts characters, whatever is named.
enum WsEditAreaLimitLengthType : UINT8 {
  EDITAREA_LIMITLENGTH_BYTE = 0,
  EDITAREA_LIMITLENGTH_CHAR = 1,
  EDITAREA_LIMITLENGTH_SIM = 2,
};

// ---- Creation ------------------------------------------------------------------------------
// The new edit area's handle, -1 when none was created (the map's adaptors
// are then freed with it).
HWIN WsCreateEditArea(HWIN hWinParent, int editAreaStyle, int rectX, int rectY, int rectW,
                      int rectH, WmEventMapEntry* pEventMap);
// Made at a layout form's item and bound to it; 0 (not -1) when no edit
// area was created.
HWIN WsCreateEditAreaForm(HWIN hWinParent, int editAreaStyle, int did, int form, int item,
                          WmEventMapEntry* pEventMap);

// ---- Input mode, type, category, language, character set, letter modes ----------------
BOOL WsSetEditAreaInputMode(HWIN hWin, WsEditInputMode inputMode);  // editor only
BOOL WsGetEditAreaInputMode(HWIN hWin, WsEditInputMode* pInputMode);
// A type outside 0 to 6 is refused with a report.
BOOL WsSetEditAreaInputType(HWIN hWin, WsEditInputType inputType);
BOOL WsGetEditAreaInputType(HWIN hWin, WsEditInputType* pInputType);
// A mode outside 0 to 4 is refused with a report.
BOOL WsSetEditAreaNumericModeType(HWIN hWin, WsEditNumericModeType numericMode);
BOOL WsGetEditAreaNumericModeType(HWIN hWin, WsEditNumericModeType* pNumericMode);
BOOL WsSetEditAreaCategory(HWIN hWin, WsEditCategory category, BOOL bEnable);  // editor only
BOOL WsGetEditAreaCategory(HWIN hWin, WsEditCategory* pCategory);
// Editor only; TRUE whatever the editor answered.
BOOL WsSetEditAreaInputTypeCategory(HWIN hWin, WsEditInputTypeCategory inputTypeCategory,
                                    BOOL bEnable);
BOOL WsGetEditAreaInputTypeCategory(HWIN hWin, WsEditInputTypeCategory* pInputTypeCategory);
// The language id (0 when the editor could not tell it); -1 on failure.
int WsGetEditAreaLanguage(HWIN hWin);
// Ids outside 0..48 are refused; Chinese languages pick their input mode.
BOOL WsSetEditAreaLanguage(HWIN hWin, int language);
BOOL WsSetEditAreaCharacterMode(HWIN hWin, WsEditCharacterMode characterMode);
BOOL WsGetEditAreaCharacterMode(HWIN hWin, WsEditCharacterMode* pCharacterMode);
BOOL WsSetEditAreaGSMTableSpec(HWIN hWin, GsmLockingShiftType lockType,
                               GsmSingleShiftType singleType);  // verified
BOOL WsGetEditAreaGSMTableSpec(HWIN hWin, GsmLockingShiftType* pLockType,
                               GsmSingleShiftType* pSingleType);  // verified
BOOL WsGetEditAreaInputAlphabetMode(HWIN hWin, WsEditLetterMode* pCapsMode);
BOOL WsSetEditAreaInputAlphabetMode(HWIN hWin, WsEditLetterMode capsMode);
BOOL WsSetEditAreaLetterMode(HWIN hWin, WsEditAreaLetterMode letterMode);
BOOL WsGetEditAreaLetterMode(HWIN hWin, WsEditAreaLetterMode* pLetterMode);
BOOL WsSetEditAreaLetterModeLock(HWIN hWin, BOOL bLetterModeLock);
BOOL WsGetEditAreaLetterModeLock(HWIN hWin);

// ---- Length limits ----------------------------------------------------------------------------
BOOL WsSetEditAreaLimitLength(HWIN hWin, int length);
int WsGetEditAreaLimitLength(HWIN hWin);   // -1 on failure
int WsGetEditAreaRemainLength(HWIN hWin);  // -1 on failure
BOOL WsSetEditAreaRemainLength(HWIN hWin, int remainLength);
// The application's remaining-length calculator and the capacity it is
// given; TRUE, -1 on failure.
BOOL WsSetEditAreaRemainCallback(HWIN hWin, WsEditRemainLengthCalcFunc GetRemainLength,
                                 ULONG userParam);
BOOL WsSetEditAreaLimitLengthType(HWIN hWin, WsEditAreaLimitLengthType limitLengthType);
// Always EDITAREA_LIMITLENGTH_BYTE.
BOOL WsGetEditAreaLimitLengthType(HWIN hWin, WsEditAreaLimitLengthType* limitLengthType);

// ---- Text -------------------------------------------------------------------------------------
BOOL WsSetEditAreaText(HWIN hWin, MCHAR* mszData);
BOOL WsGetEditAreaText(HWIN hWin, MCHAR* pmszTextBuf, int length);
// The current page's live buffer and its length; NULL on failure.
MCHAR* WsGetEditAreaTextBuffer(HWIN hWin, int* pBufferLength);
BOOL WsAppendEditAreaText(HWIN hWin, MCHAR* mszData);
BOOL WsInsertEditAreaText(HWIN hWin, MCHAR* mszData);
BOOL WsInsertEditAreaTextByOffset(HWIN hWin, MCHAR* mszData, int offset);
BOOL WsEditAreaDeleteText(HWIN hWin, int start, int end);
BOOL WsRemoveEditAreaText(HWIN hWin, int offset, int count);  // does nothing
BOOL WsClearEditAreaText(HWIN hWin);
int WsGetEditAreaTextLength(HWIN hWin);   // the current page, objects not counted
BOOL WsSelectAllEditAreaText(HWIN hWin);  // checks only
BOOL WsSetEditAreaIndex(HWIN hWin);       // checks only
// Whether every character of the whole text has a GSM 7-bit code under the
// editor's national tables (objects are not characters; the stored
// line-break symbol counts as the line feed it stands for).
BOOL WsIsEditAreaAllGSMText(HWIN hWin);
BOOL WsGetEditAreaTextCountByLine(HWIN hWin, int* pTextCountByLine);  // checks only
BOOL WsSetEditAreaInitialText(HWIN hWin, MCHAR* pmszText);
BOOL WsSetEditAreaReverseText(HWIN hWin, MCHAR* text);
BOOL WsEnableEditAreaInitialText(HWIN hWin, BOOL bEnabled);  // does nothing
// A display type outside 0 to 1 is refused with a report; then editor only.
BOOL WsSetEditAreaInitialTextDisplayType(HWIN hWin, WsEditInitGuideTextDisplayType displayType);
// The editor's display type; EDIT_INITGUIDETEXT_DISPLAY_MAX for a handle
// that is no editor (reported).
WsEditInitGuideTextDisplayType WsGetEditAreaInitialTextDisplayType(HWIN hWin);
HTEXT WsGetEditAreaTextComponent(HWIN hWin);  // 0 on failure
HTEXT _WsGetEditAreaTextObject(HWIN hWin);    // 0 on failure

// ---- Cursor, lines and geometry -----------------------------------------------------------
// The cursor counted from the start of page 0; -1 on failure.
int WsGetEditAreaCursorPos(HWIN hWin);
BOOL WsSetEditAreaCursorPos(HWIN hWin, int cursorPos);
BOOL WsEditAreaCursorMove(HWIN hWin, WsEditAreaCursorMoveType cursorMoveType);
BOOL WsEditAreaCursorIsInFirstLine(HWIN hWin);
BOOL WsEditAreaCursorIsInLastLine(HWIN hWin);
// The text position under a touch of the event's destination window (an
// editor), and the kind of object touched.
BOOL WsGetEditAreaCursorPosByTouchEvent(WmEvent* pEvent, int* pCursorPos,
                                        WmObjectType* pSelectedObjectType);
int WsEditAreaGetTotalEditedLinesHeight(HWIN hWin);
int WsEditAreaGetTextComponentHeight(HWIN hWin);
int WsGetEditAreaLineCount(HWIN hWin);
int WsGetEditAreaOneLineHeight(HWIN hWin);
BOOL WsSetEditAreaOneLineHeight(HWIN hWin, int lineHeight);  // does nothing
// The limits a flexible edit area grows to (TRUE; a handle that is not a
// live edit area changes nothing).
BOOL WsEditAreaSetMaximumFlexibleHeight(HWIN hWin, int height);
BOOL WsEditAreaSetMaximumFlexibleLineNumber(HWIN hWin, int lineNumber);
BOOL WsGetEditAreaTextRect(HWIN hWin, WmRect* pRect);
HWIN WsGetEditAreaScrollHandler(HWIN hWin);  // 0 on failure
BOOL WsSetEditAreaTensionEffectEnable(HWIN hWin, BOOL bEnable);
BOOL WsIsEditAreaLongPressed(HWIN hWin);
BOOL WsSetEditAreaLongPressFlag(HWIN hWin, BOOL bEnable);
BOOL _WsSetEditAreaNoCursorFlag(HWIN hWin, BOOL bEnable);
BOOL _WsEditAreaRestartCursorTimer(HWIN hWin);
BOOL __WsEditAreaSetInitialRect(HWIN hWin);
// The multi-tap time-out of the editor that has the focus of screen 0
// (pState is not used); FALSE when that window is no editor.
BOOL _WsEditAreaABCTimeOut(WmState* pState, HWIN hWin);
// Hooks of the input front end (quiet): the area's own key handling, a
// deletion, and a cursor key (*pConsumed is set TRUE).
BOOL __WsEditAreaKeyProc(HWIN hWin, WmState* pState, WmEvent* pEvent);
BOOL __WsEditAreaDeleteText(HWIN hWin, int start, int end);
BOOL __WsEditAreaCursorMove(HWIN hWin, int keyType, int keyCode, BOOL* pConsumed);
BOOL _WsGetEditAreaCompositionCharInAlphaMode(HWIN hWin, MCHAR* compositionChar);
BOOL WsGetEditAreaCompositionCharInAlphaMode(HWIN hWin, MCHAR* compositionChar);
BOOL _WsSetEditAreaVirtualKeyPadEditStateInfo(HWIN hWin);

// ---- Pages ------------------------------------------------------------------------------------
BOOL WsEditAreaAddNewPage(HWIN hWin, BOOL bSetCurPage);
BOOL WsEditAreaAppendNewPage(HWIN hWin, BOOL bSetCurPage);
BOOL WsEditAreaInsertNewPage(HWIN hWin, int pageNum, BOOL bSetCurPage);
BOOL WsEditAreaDeletePage(HWIN hWin, int pageNum);
BOOL WsSetEditAreaCurrentPage(HWIN hWin, int pageNum);  // -1 on failure
int WsGetEditAreaCurrentPage(HWIN hWin);
int WsGetEditAreaCurrentPageOffset(HWIN hWin);
int WsGetEditAreaPageOffset(HWIN hWin, int pageNum);  // -1 on failure
int WsGetEditAreaPageLength(HWIN hWin, int pageNum);
int WsGetEditAreaPageCount(HWIN hWin);
BOOL WsMakePageLineNumberInfo(HWIN hWin);
BOOL WsSetEditAreaPageOff(HWIN hWin);
BOOL WsSetEditAreaPage(HWIN hWin, int curPageNum, int totalPageNum);  // checks only
BOOL WsSetEditAreaPageNumber(HWIN hWin, int pageNumber);
int WsGetEditAreaPageNumber(HWIN hWin);

// ---- Objects ----------------------------------------------------------------------------------
// The edit area takes the object over when the call reaches it.
BOOL WsEditAreaInsertObject(HWIN hWin, int index, CObjectInfo* pObject);
// The index-th (from 0) object of a kind in the whole text, or counted
// from a page's start (0xFFFF: the current page; an object beyond the
// page gives NULL and offset 0), with its offset; NULL on failure.
CObjectInfo* WsFindEditAreaObject(HWIN hWin, int index, WmObjectType type, int* pObjectOffset);
CObjectInfo* WsFindEditAreaObjectInPage(HWIN hWin, int pageNum, int index, WmObjectType type,
                                        int* pObjectOffset);
// The object at or before the cursor and its kind (WM_MAX_OBJECT when
// there is none); NULL on failure.
CObjectInfo* WsGetEditAreaCurrentObject(HWIN hWin, WmObjectType* pType);
int WsGetEditAreaCurrentObjectOffset(HWIN hWin);  // -1: no current object
// Moves the cursor (0xFFFF: stays) and focuses (bSelect) or unfocuses its
// object.
BOOL WsEditAreaSetFocusObject(HWIN hWin, int curPos, BOOL bSelect);
BOOL WsEditAreaIsObjectFocused(HWIN hWin, int curPos);

// ---- The message composer's dashboard -------------------------------------------------------
// An application text shown instead of the remaining count (at most 20
// characters kept, EDITAREA_UC_BYTE_TEXT_LENGTH); the getter copies at most
// min(strLength, 20) characters and a terminator.
BOOL WsSetEditAreaUCRemainByteText(HWIN hWin, MCHAR* pText);
BOOL WsGetEditAreaUCRemainByteText(HWIN hWin, MCHAR* pText, int strLength);
BOOL WsEnableEditAreaDrawUCRemainByteTextFlag(HWIN hWin, BOOL bEnable);
BOOL WsIsEditAreaDrawUCRemainByteTextFlagEnabled(HWIN hWin);
// The bitmaps are kept, not owned; a null point keeps the place.
BOOL WsSetEditAreaUCAttatchBitmap(HWIN hWin, WmBitmap* pbmAttatch, WmPoint* pptAttatch);
BOOL WsSetEditAreaUCMessageBitmap(HWIN hWin, WmBitmap* pbmMessage, WmPoint* pptMessage);

// ---- Title and soft keys ----------------------------------------------------------------------
BOOL WsSetEditAreaTitle(HWIN hWin, MCHAR* mszTitle);
BOOL WsGetEditAreaTitle(HWIN hWin, MCHAR* pmszTitle);
// EDITAREA_STYLE_TITLE_TOP only; null points are (0,0), a null focused
// bitmap is the normal one.
BOOL WsSetEditAreaTitleBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal,
                              WmPoint* pptFocused, WmBitmap* pbmFocused);
BOOL WsSetEditAreaTitleTextSlidingAction(HWIN hWin, WmAction action);
BOOL WsGetEditAreaTitleTextSlidingAction(HWIN hWin, WmAction* pAction);
BOOL WsEnableEditAreaSoftKey(HWIN hWin, BOOL bEnable);
BOOL WsIsEditAreaSoftKeyEnabled(HWIN hWin, BOOL* pbEnable);
BOOL WsIsEditAreaSoftKeyIsBack(HWIN hWin);

// ---- Blocks and clipboard ---------------------------------------------------------------------
BOOL WsCheckEditAreaBlockPos(HWIN hWin);  // editor only
BOOL WsEditAreaIsBlocked(HWIN hWin);
BOOL WsEditAreaBlock(HWIN hWin);
BOOL WsEditAreaUnblock(HWIN hWin);
BOOL WsEditAreaCopy(HWIN hWin);
BOOL WsEditAreaCut(HWIN hWin);
BOOL WsEditAreaPaste(HWIN hWin);
BOOL WsEditAreaRemove(HWIN hWin);
BOOL WsEditAreaIsCliped(HWIN hWin);
BOOL WsEditAreaDeleteClipedText(HWIN hWin);
// A selection that holds text only (the cursor does not pass images,
// thumbnails or page lines while selecting).
BOOL WsEnableEditAreaBlockTextOnly(HWIN hWin, BOOL bEnable);
BOOL WsIsEditAreaBlockTextOnlyEnabled(HWIN hWin);
// Pastes the items of the given text object at the cursor.
BOOL WsEditAreaPasteEx(HWIN hWin, HTEXT hClipText);
// Font and colour of the whole clip text (0xFFFF keeps one).
BOOL WsSetEditAreaClipTextStyle(HWIN hWin, HFNT hFont, COLOR fgColor);

// ---- Fonts and colours ------------------------------------------------------------------------
// A font, font mode or text colour for the selection, or without one for
// what is typed next at the cursor (a mode outside WmFontMode is refused).
BOOL WsSetEditAreaFont(HWIN hWin, HFNT hFont);
BOOL WsSetEditAreaFontMode(HWIN hWin, WmFontMode fontMode);
BOOL WsSetEditAreaFontColor(HWIN hWin, COLOR color);
// The font or text colour of a whole page's text (0xFFFF: the current
// page); FALSE for a page that does not exist.
BOOL WsSetEditAreaPageFont(HWIN hWin, HFNT hFont, int pageNum);
BOOL WsSetEditAreaPageFontColor(HWIN hWin, COLOR color, int pageNum);
// The window's background and the background of all the text.
BOOL WsSetEditAreaBgColor(HWIN hWin, COLOR color);

// ---- Popups, user dictionary and symbols (the add-word and match-word
// popups are opened by WsCreateEditAreaAddWord and WsCreateEditAreaMatchWord,
// declared with their popups) ------------------------------------------------------------
BOOL WsIsEditAreaMatchWordEnabled(HWIN hWin);
// Opens the text emoticon popup (CWsEdit::CreateEmoticonPopup); TRUE.
BOOL WsCreateEditAreaEmoticon(HWIN hWin);
BOOL WsCreateEditAreaBmpEmoticon(HWIN hWin);
BOOL WsEnableEditAreaBmpEmoticonIndex(HWIN hWin, BOOL bEnable);
BOOL WsEnableEditAreaSymbolIndex(HWIN hWin, BOOL bEnable);
HWIN WsGetEditAreaSymbolWindow(HWIN hWin);  // 0 on failure
// The symbol popup with an edit field (bUse) or the normal one; TRUE, -1
// on failure.
BOOL WsUseEditAreaOldSymbol(HWIN hWin, BOOL bUse);
BOOL WsEnableEditAreaUDB(HWIN hWin, BOOL bEnable);
BOOL WsIsEditAreaUdbEnabled(HWIN hWin, BOOL* pbEnable);
BOOL WsIsEditAreaUdbUpdateEnabled(HWIN hWin);
