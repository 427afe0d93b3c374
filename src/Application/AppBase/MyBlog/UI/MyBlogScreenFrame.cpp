// The blog screens' frame helpers of MyBlogScreenWm.h that go through the
// widget library's main window (its header names the screens apart from
// the window core's, so these live in a file of their own).
//
// Relies on the widget library's main window, the resource manager's
// strings and the slide switch.
#include "DevFlip.h"
#include "MyBlogDefs.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "RsrcMgr.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "WsSimpleCIF.h"

namespace blogscr {

namespace {
// Dresses the frame window the screens share, and builds and rotates the lists they put on it. A
// list screen calls CreateListScreen from its CreateWnd, SetFrame and SetSoftKeys from its Draw,
// and RotateList from its rotation handler. No state is kept here; the functions work on the
// handles passed in, and the setters ignore a dead one.
constexpr int kDisplayDirection = 9;
}  // namespace

void SetFrame(HWIN hFrame, int style, INT32 titleId) {
  if (!IsWindowValid(hFrame)) return;
  SetWindowStyle(hFrame, style);
  WsSetMainDisplayDirection(hFrame, kDisplayDirection);
  if (titleId != 0) WsSetMainTitleText(hFrame, RsrcLoadString(titleId));
}

// Both buttons are enabled again on every call, so a screen that wants one off must call
// EnableSoftKey afterwards, as the site selection does during an upload.
void SetSoftKeys(HWIN hFrame, int shape, INT32 key1Id, INT32 key2Id) {
  if (!IsWindowValid(hFrame)) return;
  WsReshapeMainSoftkey(hFrame, (WsNSoftKeyEnable)shape);
  if (key1Id != 0) WsSetMainSoftKeyText(hFrame, MAIN_SOFTKEY_BUTTON1, RsrcLoadString(key1Id));
  if (key2Id != 0) WsSetMainSoftKeyText(hFrame, MAIN_SOFTKEY_BUTTON2, RsrcLoadString(key2Id));
  WsEnableMainSoftKey(hFrame, MAIN_SOFTKEY_BUTTON1, TRUE);
  WsEnableMainSoftKey(hFrame, MAIN_SOFTKEY_BUTTON2, TRUE);
}

void EnableSoftKey(HWIN hFrame, int key, BOOL bEnable) {
  if (IsWindowValid(hFrame)) WsEnableMainSoftKey(hFrame, (WsSoftKey)key, bEnable);
}

BOOL IsSoftKeyEnabled(HWIN hFrame, int key) {
  return IsWindowValid(hFrame) && WsIsMainSoftKeyEnabled(hFrame, (WsSoftKey)key);
}

// If the list fails, the simple form already exists and its handle stays in *hSimple, so the
// caller's DestroyWnd can still end it.
BOOL CreateListScreen(HWIN hFrame, int form, int listStyle, int rowsRint, int columns,
                      WmEventMapEntry* map, const char* screen, HWIN* hSimple, HWIN* hList,
                      const char* listScreen) {
  *hSimple = WsCreateSimpleForm(hFrame, MID_MY_BLOG, form, 0, map);
  if (!IsWindowValid(*hSimple)) {
    SysDebugPrintf(MY_BLOG_DBG, "%s::CreateWnd: WsCreateSimpleForm() is failed!\n", screen);
    return FALSE;
  }
  const int rows = RsrcInt32GetItem(MID_MY_BLOG, rowsRint);
  *hList = WsCreateListExForm(*hSimple, listStyle, rows, columns, 0, 0, 0, MID_MY_BLOG, form, 1,
                              form, map);
  if (!IsWindowValid(*hList)) {
    SysDebugPrintf(MY_BLOG_DBG, "%s::CreateWnd: WsCreateListExForm() is failed!\n",
                   listScreen != nullptr ? listScreen : screen);
    return FALSE;
  }
  SetWindowBgOpacityLevel(*hList, 0);
  // Must come before the caller adds its items, since rows take their line and height from this
  // default.
  SetOneLineRows(*hList);
  ResetListRowHeight(*hList);
  return TRUE;
}

void SetOneLineRows(HWIN hList) {
  if (IsWindowValid(hList))
    WsSetListExDefaultItemForm(hList, 1,
                               RsrcInt32GetItem(MID_MY_BLOG, MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT),
                               1, 0, 0, nullptr);
}

void ResetListRowHeight(HWIN hList) {
  if (IsWindowValid(hList))
    WsSetListExDefaultLineHeight(
        hList, RsrcInt32GetItem(MID_MY_BLOG, MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT));
}

// The focus is read before anything else, because it is gone once the next handler has run. With
// row 3 focused, index[0] is 3 and row 3 gets the focus back; with no focus, nothing is restored.
BOOL RotateList(WmState* pState, WmEvent* pEvent, HWIN hList) {
  int index[4] = {-1, -1, -1, -1};
  const BOOL focused =
      IsWindowValid(hList) && WsGetListExFocusedItem(hList, index) != 0 && index[0] >= 0;
  ResetListRowHeight(hList);
  const BOOL handled = CallNextRotateHandler(pState, pEvent);
  // The handle is tested again because the next handler has run since the first test.
  if (focused && IsWindowValid(hList)) WsSetListExFocusItem(hList, 1, index[0]);
  return handled;
}

BOOL SlideIsOpen() { return SlideIsUp(); }

}  // namespace blogscr
