// The Chinese input front end's user phrases, menus and full-screen editor:
// adding a phrase to the input-method engine's user phrase dictionary
// through a small popup, deleting the highlighted candidate from it, the
// input-mode menu of an edit window, the option menu of edit windows with
// the LS_OPTION_MENU style, and the full-screen editor (an edit area on a
// main window of its own) that opens over an edit window with the
// CHN_INPUT style and copies its text back when it closes.
//
// Per edit window the front end keeps which of its menus, sub-menus and
// full-screen editor are open and whether a dictionary or option-menu
// operation runs (WsEditChnMenuInfo); every menu opened here and the
// full-screen edit area remember the edit window they belong to.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the front end's key dispatch and mode switching
// (WsEditChnCommonCIF.h), the edit field and edit area, popup, menu box,
// message box and main window flat functions, the engine's user phrase
// dictionary and the string resources.
#pragma once

#include "WsEditChnCommonCIF.h"

// Menu command identifiers of the front end's menus.
constexpr int IDM_WS_T9_ENG = 2;
constexpr int IDM_WS_CHANGE_METHOD = 6;
constexpr int IDM_WS_ADD_WORD = 7;
constexpr int IDM_WS_S_PINYIN = 8;
constexpr int IDM_WS_S_STROKE = 9;
constexpr int IDM_WS_T_STROKE = 10;
constexpr int IDM_WS_ADD_TO_UDB = 11;
constexpr int IDM_WS_DELETE_FROM_UDB = 13;
constexpr int IDM_WS_CHANGE_LANGUAGE = 14;
constexpr int IDM_WS_T9_CHANGE_LANGUAGE_CHINESE_S = 15;
constexpr int IDM_WS_NUMERIC = 17;
constexpr int IDM_WS_SYMBOL = 18;
constexpr int IDM_WS_T9 = 19;
constexpr int IDM_WS_T9_CAPITAL = 20;
constexpr int IDM_WS_T9_SMALL = 21;
constexpr int IDM_WS_ABC = 22;
constexpr int IDM_WS_ABC_CAPITAL = 23;
constexpr int IDM_WS_ABC_SMALL = 24;
constexpr int IDM_WS_CANCEL = 25;
constexpr int IDM_WS_DONE = 26;

// What the front end keeps for one edit window (handles -1 for none).
struct tagEDITCHNMENUINFO {
  HWIN hWinCrnRM;             // the open input-mode menu (or the full-screen option menu)
  HWIN hWinAttachedEditArea;  // the full-screen editor opened over the window
  HWIN hWinLSOptionMenu;      // the open option menu
  BOOL bProcessOp;            // an option-menu operation runs
  BOOL bActiveEditUDB;        // a user-dictionary edit runs
  HWIN hWinSubMenuBox;        // the open sub-menu box
};
typedef tagEDITCHNMENUINFO WsEditChnMenuInfo;

// The record of a live edit field or edit area (made on first use), null
// for any other handle.
WsEditChnMenuInfo* __WsGetEditChnCommonMenuInfo(HWIN hWinEdit);
// The edit window a menu box or the full-screen edit area belongs to, -1
// when it has none (or it is gone).
HWIN __WsGetEditChnCommonOwnerEdit(HWIN hWin);

// ---- User phrase dictionary ----
BOOL WsCreateEditChnCommonAddtoUDB(HWIN hWinMain, HWIN hWinEdit);
BOOL __WsEditCommonAddNewPhraseClose();
BOOL WsEditCommonAddNewPhraseKeyPressed(WmState* pState, WmEvent* pEvent);
BOOL WsEditCommonAddNewPhraseLongPressed(WmState* pState, WmEvent* pEvent);
BOOL WsEditCommonAddNewPhraseKeyReleased(WmState* pState, WmEvent* pEvent);
BOOL WsEditCommonAddNewPhraseDestroyed(WmState* pState, WmEvent* pEvent);
// The phrase popup and its edit field while it is open (-1 otherwise).
HWIN __WsGetEditChnCommonAddNewPhrasePopup();
HWIN __WsGetEditChnCommonAddNewPhraseField();
BOOL WsDeleteEditChnCommonFromUDB(HWIN hWinMain, HWIN hWinEdit);

// ---- Input-mode menu ----
BOOL _WsCreateEditChnInputModeMenu(HWIN hWinEdit);
BOOL WsEditChnCommonLangMenuNotify(WmState* pState, WmEvent* pEvent);
BOOL WsEditChnCommonLangMenuKeyPressed(WmState* pState, WmEvent* pEvent);

// ---- Option menu ----
HWIN WsCreateEditChnCommonLSOpMenuBox(HWIN hWinEdit);
BOOL __WsEditChnCommonLSOptionMenuNotify(WmState* pState, WmEvent* pEvent);

// ---- Full-screen editor ----
HWIN WsCreateEditChnCommonFSEditArea(HWIN hWinSrcEdit);
BOOL __AttachedLaunchVirtualKeypad(HWIN hWinEditOrg);
BOOL __WsCopyEditChnCommonAttachedEditToOwner(HWIN hWinAttachedEdit, HWIN hWinOwnerEdit,
                                              BOOL bCopyAlways, BOOL bCopyMode);
BOOL __AttachedMainRotateProc(WmState* pState, WmEvent* pEvent);
BOOL __AttachedMainExposeProc(WmState* pState, WmEvent* pEvent);
BOOL __AttachedEditAreaKeyPressed(WmState* pState, WmEvent* pEvent);
BOOL _AttachedEditAreaOptionMenuNotify(WmState* pState, WmEvent* pEvent);
BOOL __AEChangeLangSubMenuNotify(WmState* pState, WmEvent* pEvent);
BOOL __AEChangeMethodSubMenuNotify(WmState* pState, WmEvent* pEvent);
BOOL __WsCreateEditChnCommonChangeMethodSubMenuBox(int nPosition, HWIN hWinMenuBox);
BOOL __WsCreateEditChnCommonChangeLangSubMenuBox(int nPosition, HWIN hWinMenuBox);
BOOL __AESecMenuBoxEffect(HWIN hWinMenuBox, HWIN* phWinSubMenuBox, BOOL bOpenMenuBox, int Command);
