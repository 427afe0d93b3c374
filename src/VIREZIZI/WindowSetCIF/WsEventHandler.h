// The widget set's own event handler "WindowSet" in the handler group
// "VEZU": it hears the notifications that concern the whole display (the
// screen turned, a sliding keypad opened or closed, a charger or a TV-out
// cable plugged in or out, an asynchronous show completed, a priority
// popup closed, the idle screen exposed, a root window requested). Each
// notification type is looked up in gWinCoreNotifyTbl and handled by one
// small function; types the table does not name are accepted and ignored.
//
// Belongs to the widget-set component; relies on the event manager, the
// window manager core, the main window, the rotation state and the
// application manager.
#pragma once

#include "WsWidget.h"

// One row of a notify table: type, subtype (-1 any; not compared by the
// look-up), callback and the three names for tracing.
struct WsNotifyTable {
  int nType;
  int sType;
  BOOL (*fpNotifyCB)(void* state, WmEvent* event);
  const char* sznType;
  const char* szsType;
  const char* szNotiCB;
};

constexpr int WS_NOTIFY_TABLE_ROWS = 16;  // two marks around fourteen rows
extern const WsNotifyTable gWinCoreNotifyTbl[WS_NOTIFY_TABLE_ROWS];

// Creates the group "VEZU" (main handler: __VEZUGetInstance()) and the
// started handler "WindowSet" unless they exist; TRUE also when they did.
// FALSE, with a line under MID_EXCEPTION, when the handler could not be
// created.
BOOL __VEZUCreateEventHandler();
// The group's main handler record ("WindowSet", its state, no map).
WmEventHandler* __VEZUGetInstance();
// The row of nType, scanning from row 1 up to the closing mark; -1 when
// none.
int __WsGetTableIndex(const WsNotifyTable* table, int nType);

// The handler's event map callbacks.
BOOL VEZUWinsetCreate(void* state, WmEvent* event);
BOOL VEZUWinsetDestroy(void* state, WmEvent* event);
BOOL VEZUWinsetStart(void* state, WmEvent* event);
BOOL VEZUWinsetStop(void* state, WmEvent* event);
// Finds the notification's row and answers its callback's answer; TRUE for
// a type without a row.
BOOL VEZUWinsetNotify(void* state, WmEvent* event);
