// The list screen of the application stand-ins that offer a choice of rows
// (the main menu, the settings application's data-account picker): a main
// window with its title, the indicator bar and the soft keys "Select" and
// "Back", and a one-column list of 40-pixel rows filling its client area,
// white rows with the focused one yellow.
//
// Relies on the application framework's window controller, the widget
// set's main window, soft keys and list, and the window core.
#pragma once

#include "WmManager.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"

namespace apps {

// Makes the screen's main window (titled `title`) and its list, both as
// the windows of pHandler, with pController's events, into *phMain and
// *phList; FALSE when either cannot be made. The rows come after
// (AddListRow), then the screen is shown (ShowListScreen).
BOOL BuildListScreen(CMEventHandler* pHandler, CMWindowEventController* pController,
                     const char16_t* title, HWIN* phMain, HWIN* phList);
// Adds a row of one text (copied) with its index.
BOOL AddListRow(HWIN hList, WCHAR* text, int index);
// Draws and shows the main window with the list focused.
void ShowListScreen(HWIN hMain, HWIN hList);
// The application's expose of window hDest: drawn and shown again, the
// list focused.
void ExposeListScreen(HWIN hDest, HWIN hList);

}  // namespace apps
