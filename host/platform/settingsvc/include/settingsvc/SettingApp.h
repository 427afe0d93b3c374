// Stand-in of the settings application (module 0x111009, "Setting") as
// the network applications reach it: the choice of the data account for
// an application's access-point entry.
//
// What it does: on SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT and
// SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT_WITH_SEARCH_WIFI with a
// SettingAccessPointDispatchInfo (SettingSvc.h) it shows a main window
// titled "Data account" with the indicator bar, a list of the data
// accounts the protocol manager keeps (the host network first, made when
// it is missing: SettingSvcHostNetworkAccount) with the current account
// of the entry marked, and two soft keys ("Select", "Back"). Choosing a
// row (a tap on it, the left soft key, OK or ENTER on the focused row)
// records the account for the entry (kept on flash by the settings
// service) and answers the asking event handler with an EV_RESPONSE whose
// action is the request, retCode 1 and param1 the account; "Back", the
// right soft key, CLEAR or the end key answer retCode 0 and record
// nothing. Either way the application then ends, which brings the asking
// application to the front again.
//
// What it leaves out: every other screen of the settings application, the
// editing of accounts and the WLAN search (the host offers no WLAN); its
// other requests are answered 0 and noted in the log.
//
// Relies on the settings service, the protocol manager, the application
// framework and manager stand-ins, the widget set's main window, soft keys
// and list, the window core and the module manager.
#pragma once

#include "DllMgr.h"
#include "settingsvc/SettingSvc.h"

// The module's entry in the built-in dispatch table.
BOOL SettingDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- What the picker shows (for tests and the log) ----
constexpr int SETTING_APP_ROWS_MAX = 20;
// Whether the picker is on screen.
BOOL SettingAppPickerShown();
// The accounts of its rows, in order; the count.
int SettingAppPickerAccounts(INT32* pAccounts, int max);
