// The edit field's flat functions: applications create a one-line edit
// field (CWsEditField, WINDOW_EDITFIELD) and drive it by window handle.
// Every function turns the handle into the field in the asserting frame
// (WsFunctionFrame.h: a dead handle reports "WmIsWindowValid(hWin)", a
// window of another kind "pEditFieldWin->GetWindowType() ==
// WINDOW_EDITFIELD", a null out-pointer its parameter's name) and calls
// one operation of the field or of its abstract editor.
//
// Failure values: FALSE, or -1 where the row says so (those functions
// answer -1 for a bad handle or a window of another kind, although most
// are BOOL). Rows checked EDITOR take the handle of an edit field or an
// edit area (no type check); those checked QUIET must be given a live edit
// field and answer their failure value without a report for anything else.
//
// Belongs to the widget-set component; relies on the flat-function frame,
// the edit field and the abstract editor.
#pragma once

#include "CWsEditAddWordPopup.h"
#include "CWsEditField.h"
#include "CWsEditMatchWordPopup.h"
#include "WsEditFieldCIFTable.h"
#include "WsFunctionFrame.h"

// How the application counts the field's limit (kept for callers; the
// field counts characters whatever is set).
enum WsEditFieldLimitLengthType : UINT8 {
  EDITFIELD_LIMITLENGTH_BYTE = 0,
  EDITFIELD_LIMITLENGTH_CHAR = 1,
  EDITFIELD_LIMITLENGTH_SIM = 2,
};

// The edit field's names of the input modes callers hand to
// WsSetEditFieldInputMode: the editor's own numbers (WsEditInputMode).
typedef WsEditInputMode WsEditFieldInputMode;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_ALPHA = EDIT_INPUTMODE_ALPHA;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_T9 = EDIT_INPUTMODE_T9;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_CHINESE_Pinyin = EDIT_INPUTMODE_CHINESE_Pinyin;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_CHINESE_S_Stroke =
    EDIT_INPUTMODE_CHINESE_S_Stroke;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_CHINESE_T_Stroke =
    EDIT_INPUTMODE_CHINESE_T_Stroke;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_NUMERIC = EDIT_INPUTMODE_NUMERIC;
constexpr WsEditFieldInputMode EDITFIELD_INPUTMODE_SYMBOL = EDIT_INPUTMODE_SYMBOL;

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

// ---- The functions that take the field's handle first: their handle
// checks and failure values are the rows' (WsEditFieldCIFTable.h). Beyond
// them:
// - WsSetEditFieldInputType: inputType outside 0 to 6 is the REQUIRE
//   "!( inputType >= EDIT_INPUTTYPE_MAX|| inputType < 0 )";
//   WsSetEditFieldNumericModeType: numericMode outside 0 to 4 is the
//   REQUIRE "!( numericMode >= EDIT_NUMERICMODE_MAX || numericMode < 0 )";
//   WsSetEditFieldInitialTextDisplayType: a type outside the enumeration is
//   the REQUIRE "(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&..."
// - WsGetEditFieldInputAlphabetMode: a null pAlphabetMode is the ASSERT
//   "pAlphabetMode !=NULL"
// - WsSetEditFieldRemainCallback: the application's remaining-length
//   calculator (the four standard ones of WsEditCIF.h fit it) and the
//   capacity handed to it
// - WsGetEditFieldLimitLengthType stores EDITFIELD_LIMITLENGTH_BYTE
//   whatever was set
// - WsGetEditFieldText: a negative length is the REQUIRE "length>=0"
// - WsSetEditFieldEchoChar: the field must have EDITFIELD_STYLE_PASSWORD
//   and the character must not be 0
// - _WsSetEditFieldTitleTextAlign: FALSE while the field has no title text
// - WsIsEditFieldSoftKeyEnabled: the soft-key state is the editor's
//   indicator flag
// - WsSetEditFieldOldSymbolLimitLength: the limit of the old symbol
//   popup's own field; FALSE without an open popup
// - WsCreateEditFieldEmoticon opens the text emoticon popup; the editor
//   must be initialised
// - __WsEditFieldKeyProc: the field's own key handling; TRUE once handled
// The add-word and match-word popups are opened with
// WsCreateEditFieldAddWord and WsCreateEditFieldMatchWord (their headers).
WS_EDITFIELD_CIF_LIST(WS_CIF_DECLARE_CALL)
WS_EDITFIELD_CIF_OUT_LIST(WS_CIF_DECLARE_OUT)
WS_EDITFIELD_CIF_FIXED_LIST(WS_CIF_DECLARE_FIXED)
WS_EDITFIELD_CIF_CUSTOM_LIST(WS_CIF_DECLARE_CUSTOM)

// ---- The others ----
// Any editor; a dead handle is the ASSERT "WmIsWindowValid(hWin)" and
// answers EDIT_INITGUIDETEXT_DISPLAY_MAX.
WsEditInitGuideTextDisplayType WsGetEditFieldInitialTextDisplayType(HWIN hWin);
// The field is the event's destination window (any editor); a null event
// is the ASSERT "pEvent". FALSE on failure.
BOOL WsGetEditFieldCursorPosByTouchEvent(WmEvent* pEvent, int* pCursorPos);
// The multi-tap time-out of the editor focused on screen 0 (pState is not
// used); FALSE when no editor has that focus.
BOOL _WsEditFieldABCTimeOut(WmState* pState, HWIN hWin);
