// The window core's flat functions the blog client's upload and settings
// screens call, under their names in the namespace blogscr
// (blogscr::DrawWindow is WmDrawWindow). The flat interface's header names
// the screens apart from the resource manager's header that the widgets'
// flat functions include, so the screens reach the window core through
// this one file.
//
// Relies on the window core's flat interface.
#pragma once

#include "MyBlogDefs.h"
#include "MyBlogWm.h"
#include "WmManager.h"

// The update code a screen sends itself to draw again (the others of the
// screens are in MyBlogDefs.h).
constexpr int MY_BLOG_UPDATE_REDRAW = 34;

// Soft-key shapes (the buttons shown) and the buttons of SetSoftKeys.
constexpr int MY_BLOG_SOFTKEYS_NONE = 0;
constexpr int MY_BLOG_SOFTKEYS_ONE = 1;  // button 1
constexpr int MY_BLOG_SOFTKEYS_TWO = 3;  // buttons 1 and 2
constexpr int MY_BLOG_SOFTKEY_1 = 0;
constexpr int MY_BLOG_SOFTKEY_2 = 1;

namespace blogscr {

// The window core's wrappers the other blog screens use too (MyBlogWm.h).
using blogwm::CallNextKeyPressedHandler;
using blogwm::CallNextKeyReleasedHandler;
using blogwm::CallNextNotifyHandler;
using blogwm::CallNextRotateHandler;
using blogwm::CallNextTouchPressedHandler;
using blogwm::CallNextTouchReleasedHandler;
using blogwm::DrawWindow;
using blogwm::IsWindowValid;
using blogwm::SetFocusWindow;
using blogwm::SetWindowBgOpacityLevel;
using blogwm::SetWindowState;
using blogwm::SetWindowStyle;
using blogwm::ShowWindow;
using blogwm::WindowType;
// Destroys a live window; FALSE for -1 or a dead handle.
BOOL DestroyWindow(HWIN hWin);
BOOL SetShowState(HWIN hWin, WmShowState state);

// ---- The frame (the main view's main form) every screen draws on ----
// Window style, display direction 9, title by string id (0: none).
void SetFrame(HWIN hFrame, int style, INT32 titleId);
// Soft keys: shape (MAIN_SOFTKEY_BUTTON*_VISIBLE bits), the texts of
// buttons 1 and 2 by string id (0: none).
void SetSoftKeys(HWIN hFrame, int shape, INT32 key1Id, INT32 key2Id);
void EnableSoftKey(HWIN hFrame, int key, BOOL bEnable);
BOOL IsSoftKeyEnabled(HWIN hFrame, int key);
// A list screen's windows: a simple form (item 0 of `form`) in the frame
// and a list over it (item 1, `columns` columns in the first line, as many
// rows a screen as resource integer rowsRint says), both sending their
// events to the map, the list without background and with the client's
// row height. FALSE, with the log line of `screen` ("<screen>::CreateWnd:
// ... is failed!"), when a window cannot be made; a failed list names
// listScreen instead when one is given (the menus share the list view's).
BOOL CreateListScreen(HWIN hFrame, int form, int listStyle, int rowsRint, int columns,
                      WmEventMapEntry* map, const char* screen, HWIN* hSimple, HWIN* hList,
                      const char* listScreen = nullptr);
// Rows of one line of the client's row height, their cells from the list's
// item form. A list's items start with no lines at all: without this it
// draws no rows.
void SetOneLineRows(HWIN hList);
// The client's one-line row height again (after a rotation).
void ResetListRowHeight(HWIN hList);
// A list screen's rotation: the row height of the new orientation, the
// next rotation handler, then the focus back on the row that had it (the
// list forgets its focus as it turns).
BOOL RotateList(WmState* pState, WmEvent* pEvent, HWIN hList);
// Whether the keyboard slide is open.
BOOL SlideIsOpen();

}  // namespace blogscr
