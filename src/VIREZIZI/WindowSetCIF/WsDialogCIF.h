// The dialog's flat functions: a dialog built at once from a dialog
// resource (a table of item descriptions), whose items are addressed by
// their position in that table (resourceID), and the data exchange between
// its items and the application's variables. The dialog is the scrolling
// dialog (CWsDialogEx, a WINDOW_DIALOGEX window); the dialog-ex functions
// (WsDialogExCIF.h) serve the same widget.
//
// Every function that names hWinDialog (and the data-exchange functions,
// with the dialog of their exchange record) first checks the handle: a
// handle the window manager does not know is reported as the REQUIRE
// "pgManager->IsWindowValid(hWinDialog)", a window of another kind as the
// REQUIRE "pDialogWin->GetWindowType() == WINDOW_DIALOG"; the function then
// answers FALSE (0) and changes nothing.
//
// Also what both dialog files share: the split of the application's event
// map into the dialog's listener groups, the check of a dialog handle and
// the data-exchange adaptor class.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the scrolling dialog, the resource manager's forms
// and the Chinese input front end's selection-box test.
#pragma once

#include "CWsDialogEx.h"
#include "WsCifListenerHold.h"
#include "WsFunctionFrame.h"

// The application's data-exchange function: it calls WsDdxText, WsDdxCheck
// and WsDdxSpin (or the dialog-ex forms) once for each item it binds.
typedef void (*DoDataExchange)(WmState* pState, WsDlgDataExchange* pDX);

// The adaptor through which a dialog calls the application's data-exchange
// function. Each dialog file keeps one (its single instance); every dialog
// set up through that file calls the function stored last.
class CWsDialogDxAdaptor : public CWsDialogDxInterface {
 public:
  static CWsDialogDxAdaptor* GetInstance();
  // Stores the function; a null one is reported ("p_fnDdx") and the
  // adaptor keeps the function it had.
  void SetDdx(DoDataExchange p_fnDdx);
  DoDataExchange GetDdx() const { return m_fnDdx; }
  BOOL DialogDx(const WmState* pState, WsDlgDataExchange* pDX) override;

 protected:
  CWsDialogDxAdaptor() = default;
  DoDataExchange m_fnDdx = nullptr;
};

// ---- Creation ----
HWIN WsCreateDialog(HWIN hWinParent, int style, DlgDialog* pDlgDialog, int rectX, int rectY,
                    int rectW, int rectH, WmState* pState, WmEventMapEntry* pEventMap);
HWIN WsCreateDialogForm(HWIN hWndParent, int style, DlgDialog* pDlgDialog, int did, int form,
                        int item, WmState* pState, WmEventMapEntry* pDialogEventMap);

// ---- Data exchange ----
BOOL WsUpdateDialogData(HWIN hWinDialog, BOOL bSaveAndValidate);
BOOL WsSetDialogDataExchange(HWIN hWinDialog, DoDataExchange p_fnDdx);
void WsDdxText(WsDlgDataExchange* pDX, int resourceID, MCHAR* mszTextBuf, int bufLength);
void WsDdxCheck(WsDlgDataExchange* pDX, int resourceID, BOOL* pbCheck);
void WsDdxSpin(WsDlgDataExchange* pDX, int resourceID, int* pSpin);

// ---- Items, focus and scrolling ----
BOOL WsSetDialogScrollHeight(HWIN hWinDialog, int scrollHeight);
HWIN WsGetDialogItem(HWIN hWinDialog, int resourceID);
int WsGetDialogFocusItem(HWIN hWinDialog);
BOOL WsSetDialogFocusItem(HWIN hWinDialog, int resourceID);
BOOL WsSetDialogTabOrder(HWIN hWinDialog);
BOOL WsLinkDialogItem(HWIN hWinDialog, int resourceID, HWIN hChildItem);
BOOL WsSetDialogPassHookHandler(HWIN hWin, BOOL bPass);
HWIN WsGetDialogLastItem(HWIN hWinDialog);
HTimer WsGetDialogLongKeyPressedTimer(HWIN hWinDialog);
void WsSetDialogLongKeyPressedTimer(HWIN hWinDialog, HTimer hTimer);

// ---- Event-map split ----
// Slots of each group's map, the terminator included.
constexpr int WS_DIALOG_EVENTMAP_SLOTS = 27;
// Group 0 of both dialog kinds' group tables: the input callbacks.
#define WS_DIALOG_INPUT_GROUP                                                                    \
  WM_EVENT_KEYPRESSED, WM_EVENT_KEYRELEASED, WM_EVENT_KEYLONGPRESSED, WM_EVENT_FOCUS,            \
      WM_EVENT_NOTIFY, WM_EVENT_TOUCHIND, WM_EVENT_TOUCHPRESS, WM_EVENT_TOUCHLONGPRESS,          \
      WM_EVENT_TOUCHDBPRESS, WM_EVENT_TOUCHRELEASE, WM_EVENT_TOUCHMOVE, WM_EVENT_TOUCHFOCUSIN,   \
      WM_EVENT_TOUCHFOCUSOUT, WM_EVENT_TOUCHFLICK, WM_EVENT_TOUCHFLICKHOLD, WM_EVENT_TOUCH_DRAG, \
      WM_EVENT_TOUCH_DROP, WM_EVENT_END

// Splits the application's map into the dialog's three groups: 0 the
// listeners hooked into the dialog and its items, 1 those set on the dialog
// window, 2 those of linked sub-items. FALSE for a null map.
BOOL _WsDialogMakeEventMapEntry(WmEventMapEntry* pEventMap,
                                WmEventMapEntry (*resultEventMap)[WS_DIALOG_EVENTMAP_SLOTS]);

// What the two dialog files share (not part of the flat interface).
// The split with a file's group table: three lists of callback kinds, each
// ending with WM_EVENT_END. A group whose matches would need more slots
// than it has keeps the first 26 and drops the rest.
BOOL WsDialogSplitEventMap(const WmEventMapEntry* pEventMap,
                           WmEventMapEntry (*resultEventMap)[WS_DIALOG_EVENTMAP_SLOTS],
                           const INT8 (*groups)[WS_DIALOG_EVENTMAP_SLOTS]);
// Creates a dialog from the application's map with `create`, which gets
// the listener record {group 0, group 1, none}; the handle, or -1 when no
// dialog comes back. The caller has checked its arguments.
template <class F>
HWIN WsDialogCreateFrame(WmEventMapEntry* pEventMap, const INT8 (*groups)[WS_DIALOG_EVENTMAP_SLOTS],
                         F create) {
  WmEventMapEntry split[3][WS_DIALOG_EVENTMAP_SLOTS] = {};
  WsListenerVector hook;
  WsListenerVector set;
  if (WsDialogSplitEventMap(pEventMap, split, groups)) {
    WsWinSetMakeEventMapToEventLisnter(split[0], &hook);
    WsWinSetMakeEventMapToEventLisnter(split[1], &set);
  }
  WsCifListenerHold hold({&hook, &set});
  CWsDialogEx* pDialog = create(TDialogExCallerEventListener{&hook, &set, nullptr});
  return pDialog != nullptr ? pDialog->GetHandle() : -1;
}
// The dialog of hWinDialog when it is a live WINDOW_DIALOGEX window, else
// the report (saved message `savedFormat` with the handle, or the type
// text `typeText`) naming file and line, and null.
CWsDialogEx* WsDialogCheckWindow(HWIN hWinDialog, const char* savedFormat, const char* typeText,
                                 const char* file, int line);
// The handle of the long-key timer of pDialog (null allowed); 0 when
// there is none.
HTimer WsDialogLongKeyPressedTimerOf(CWsDialogEx* pDialog);
// The create functions' checks: a live parent instance, a size not below 0.
BOOL WsDialogCheckCreate(HWIN hWinParent, int rectW, int rectH, const char* file, int line);
