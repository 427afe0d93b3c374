// The dialog-ex flat functions: an empty scrolling dialog (CWsDialogEx, a
// WINDOW_DIALOGEX window) into which the application adds item windows it
// made itself, addressing items by index or by window handle, and the data
// exchange with items given by their handles. Dialogs made by the dialog
// functions (WsDialogCIF.h) are the same widget and are accepted here too.
//
// Every function that names hWinDialog (and the data-exchange functions,
// with the dialog of their exchange record) first checks the handle: a
// handle the window manager does not know is reported as the REQUIRE
// "pgManager->IsWindowValid(hWinDialog)" (saved message "hWin = %d\n"), a
// window of another kind as the REQUIRE "pDialogWin->GetWindowType() ==
// WINDOW_DIALOGEX"; the function then answers FALSE (0) and changes nothing.
//
// Belongs to the widget set's flat function interface; relies on the
// dialog functions' shared pieces, the scrolling dialog and the resource
// manager's forms.
#pragma once

#include "WsDialogCIF.h"

// The dialog-ex file's own data-exchange adaptor (one instance).
class CWsDialogExDxAdaptor : public CWsDialogDxAdaptor {
 public:
  static CWsDialogExDxAdaptor* GetInstance();

 protected:
  CWsDialogExDxAdaptor() = default;
};

// ---- Creation and size ----
HWIN WsCreateDialogEx(HWIN hWinParent, int style, int rectX, int rectY, int rectW, int rectH,
                      WmEventMapEntry* pEventMap);
HWIN WsCreateDialogExForm(HWIN hWinParent, int style, int did, int form, int item,
                          WmEventMapEntry* pEventMap);
BOOL WsResizeDialogExRect(HWIN hWinDialog, WmRect rcResize, BOOL bNotArrangePosition);

// ---- Items ----
int WsAddDialogExItem(HWIN hWinDialog, HWIN hWinItem);
int WsInsertDialogExItem(HWIN hWinDialog, int posItem, HWIN hWinNewItem);
HWIN WsGetDialogExItemHandle(HWIN hWinDialog, int index);
int WsGetDialogExItemIndex(HWIN hWinDialog, HWIN hWinItem);
BOOL WsDeleteDialogExItem(HWIN hWinDialog, int index);
BOOL WsDeleteDialogExAllItems(HWIN hWinDialog);
int WsGetDialogExItemCount(HWIN hWinDialog);
BOOL WsLinkDialogExItem(HWIN hWinDialog, int index, HWIN hChildItem);
BOOL WsLinkExDialogExItem(HWIN hWinDialog, int index, HWIN hChildItem);
HWIN WsGetDialogExLastItem(HWIN hWinDialog);
BOOL WsSetDialogExItemPosition(HWIN hWinDialog, HWIN hWinItem);

// ---- Focus and scrolling ----
int WsGetDialogExFocusItemIndex(HWIN hWinDialog);
BOOL WsSetDialogExFocusItem(HWIN hWinDialog, int index);
BOOL WsSetDialogExTabOrder(HWIN hWinDialog);
BOOL WsSetDialogExScrollHeight(HWIN hWinDialog, int scrollHeight);
BOOL WsSetDialogExScrollSetting(HWIN hWinDialog, BOOL bScrollSet);
BOOL WsIsDialogExFocusItemWindowClipped(HWIN hWinDialog);
BOOL WsSetDialogExPassHookHandler(HWIN hWin, BOOL bPass);
HTimer WsGetDialogExLongKeyPressedTimer(HWIN hWinDialog);
void WsSetDialogExLongKeyPressedTimer(HWIN hWinDialog, HTimer hTimer);

// ---- Data exchange ----
BOOL WsSetDialogExDataExchange(HWIN hWinDialog, DoDataExchange p_fnDdx);
BOOL WsUpdateDialogExData(HWIN hWinDialog, BOOL bSaveAndValidate);
void WsDxdxText(WsDlgDataExchange* pDX, HWIN hWin, MCHAR* mszTextBuf, int bufLength);
void WsDxdxCheck(WsDlgDataExchange* pDX, HWIN hWin, BOOL* pbCheck);
void WsDxdxSpin(WsDlgDataExchange* pDX, HWIN hWin, int* pSpin);

// ---- Event-map split ----
// As _WsDialogMakeEventMapEntry, with the dialog-ex groups (group 1 also
// takes the destroy event).
BOOL _WsDialogExMakeEventMapEntry(WmEventMapEntry* pEventMap,
                                  WmEventMapEntry (*resultEventMap)[WS_DIALOG_EVENTMAP_SLOTS]);
