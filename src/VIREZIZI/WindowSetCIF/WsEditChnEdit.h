// The edit window the Chinese input front end works for, found by its
// handle, and the assertion report of a handle that is no live window;
// shared by the front end's dispatch (WsEditChnCommonCIF.cpp) and its user
// phrases, menus and full-screen editor (WsEditChnPhraseCIF.cpp).
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the editor's window lookup and the window manager.
#pragma once

#include "CWsEdit.h"

// The edit window behind a handle: its window, type and editor.
struct ChnEdit {
  HWIN hWin = -1;
  VEZU::CWmWindow* pWin = nullptr;
  INT32 type = 0;
  CWsEdit* pEdit = nullptr;
};

// The REQUIRE report of a handle that is no live window; FALSE then.
BOOL ChnVerify(HWIN hWin, const char* expression = "__WsVerifyWindow(hWinEdit)",
               const char* format = "hWinEdit = %d\n");

// Fills e for an edit field or edit area; FALSE for other windows.
BOOL ChnLookup(HWIN hWin, ChnEdit& e);
