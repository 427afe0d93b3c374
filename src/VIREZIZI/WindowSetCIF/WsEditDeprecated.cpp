// The fixed answers of the older keypad and editor interface
// (WsEditDeprecated.h).
//
// Belongs to the widget-set component; relies on nothing but the types.
#include "WsEditDeprecated.h"

int WsGetVirtualKeypadTextLength(HWIN) { return 0; }
BOOL WsGetVirtualKeypadText(HWIN, MCHAR*, int) { return FALSE; }
BOOL WsEnableVirtualKeypadSoftKey(HWIN, WsVKeypadSoftKeyID, BOOL) { return FALSE; }
BOOL WsSetVirtualKeypadCursorPos(HWIN, int) { return FALSE; }
int WsGetVirtualKeypadCursorPos(HWIN) { return 0; }
int WsGetVirtualKeypadLimitLength(HWIN) { return 0; }
BOOL WsDisableVirtualKeypadUserButton(HWIN, int, int, BOOL) { return FALSE; }
BOOL WsSetVirtualKeypadUserButtonChar(HWIN, int, int, MCHAR, WmBitmap*, WmBitmap*, BOOL) {
  return FALSE;
}
HWIN WsGetEditAreaVirtualKeypadWindow(HWIN) { return 0; }

BOOL WsEnableEditAreaUCExternNaviFunction(HWIN, BOOL) { return TRUE; }
BOOL _WsSetEditFieldVirtualKeypadWindow(HWIN, HWIN, BOOL) { return TRUE; }
BOOL WsDisableEditFieldVirtualKeypad(HWIN, BOOL) { return TRUE; }
BOOL WsEnableEditFieldVirtualKeypadExitPopup(HWIN, BOOL) { return TRUE; }
BOOL WsGetVirtualKeypadInputMode(HWIN, WsEditInputMode*) { return TRUE; }
BOOL WsSetEditfieldPageOff(HWIN) { return TRUE; }
BOOL WsSetEditfieldPage(HWIN, int, int) { return TRUE; }
BOOL _WsSetEditAreaVirtualKeypadWindow(HWIN, HWIN, BOOL) { return TRUE; }
BOOL WsDisableEditAreaVirtualKeypad(HWIN, BOOL) { return TRUE; }
HWIN WsCreateVirtualKeypad(HWIN, int, int, int, int, int, WmEventMapEntry*, HWIN) { return 1; }
BOOL WsEnableVirtualKeypadUserBottonTouchNotify(HWIN, int, int, BOOL, int) { return TRUE; }
BOOL WsSetVirtualKeypadInputMode(HWIN, WsEditInputMode) { return TRUE; }
BOOL WsSetVirtualKepadText2OrgEditFlag(HWIN, BOOL) { return TRUE; }
BOOL WsSetVirtualKeypadText(HWIN, MCHAR*) { return TRUE; }
BOOL WsSetVirtualKepadEventMap(HWIN, WmEventMapEntry*) { return TRUE; }
BOOL WsClearVirtualKeypadText(HWIN) { return TRUE; }
BOOL WsSetVirtualKeypadTitle(HWIN, MCHAR*) { return TRUE; }
BOOL WsSetVirtualKeypadLimitLength(HWIN, int) { return TRUE; }
BOOL WsSetEditAreaDBTouchVKFlag(HWIN, BOOL) { return TRUE; }
BOOL WsGetEditAreaDBTouchVKFlag(HWIN) { return TRUE; }
BOOL _WsGetEditInfo(HWIN, WsEditInfo**) { return TRUE; }

HWIN WsGetEditFieldVirtualKeypadWindow(HWIN) { return -1; }
