// The stand-ins' list screen (apps/AppsListScreen.h).
//
// Relies on the widget set's main window, soft keys and list, and the
// window core (through apps/AppsWm.h).
#include "apps/AppsListScreen.h"

#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "apps/AppsHandler.h"
#include "apps/AppsText.h"
#include "apps/AppsWm.h"

namespace apps {

namespace {

// Builds a screen in stages and leaves the rows to the caller. The main window comes first, then
// its list, sized from the client area; both share one controller's event map. Rows are added
// next, and drawing, showing and focusing come last. No state is kept here: the handles live with
// the caller.
constexpr INT32 kStyle = MAIN_STYLE_TITLE | MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY;
constexpr int kRowHeight = 40;
constexpr int kRowsShown = 6;
constexpr COLOR kRowInk = 0xFFFF;
constexpr COLOR kFocusInk = 0xFFE0;

}  // namespace

BOOL BuildListScreen(CMEventHandler* pHandler, CMWindowEventController* pController,
                     const char16_t* title, HWIN* phMain, HWIN* phList) {
  WmEventMapEntry* map = pController->GetEventMap();
  // Only the creation call runs under pHandler, so the window belongs to it; the task's previous
  // handler is current again afterwards.
  AsHandler(pHandler, [&] {
    *phMain = WsCreateMain(0, 0, CWsLibGetScreenWidth(SCREEN_0), CWsLibGetScreenHeight(SCREEN_0),
                           kStyle, SCREEN_0, map);
  });
  if (*phMain == -1) return FALSE;
  const HWIN hMain = *phMain;
  pController->BindWindow(hMain);
  WsSetMainTitleText(hMain, appstext::Ucs2(title));
  WsReshapeMainSoftkey(
      hMain, (WsNSoftKeyEnable)(MAIN_SOFTKEY_BUTTON1_VISIBLE | MAIN_SOFTKEY_BUTTON2_VISIBLE));
  WsSetMainSoftKeyText(hMain, MAIN_SOFTKEY_BUTTON1, appstext::Ucs2(u"Select"));
  WsSetMainSoftKeyText(hMain, MAIN_SOFTKEY_BUTTON2, appstext::Ucs2(u"Back"));

  // Starts at zero, so the list gets no size if the rectangle is not filled in.
  WmRect c = {0, 0, 0, 0};
  appwm::GetWindowClientRect(hMain, &c);
  AsHandler(pHandler, [&] { *phList = WsCreateListEx(hMain, 0, kRowsShown, 0, 0, c.w, c.h, map); });
  // On this FALSE *phMain still holds a live window, which the caller has to destroy.
  if (*phList == -1) return FALSE;
  const HWIN hList = *phList;
  pController->BindWindow(hList);
  int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  widths[0][0] = c.w;
  WsSetListExDefaultItemForm(hList, 1, kRowHeight, 1, 0, 0, widths);
  COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  COLOR focused[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  // Both arrays start uninitialised and are passed whole, so every cell is filled, not just the
  // one column in use.
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int k = 0; k < MAX_LISTEX_COLUMN; ++k) {
      normal[l][k] = kRowInk;
      focused[l][k] = kFocusInk;
    }
  WsSetListExDefaultColumnForm(hList, nullptr, normal, focused);
  WsSetListExDefaultLineHeight(hList, kRowHeight);
  return TRUE;
}

BOOL AddListRow(HWIN hList, WCHAR* text, int index) {
  MCHAR* texts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  texts[0][0] = text;
  return WsAddListExItem(hList, texts, nullptr, nullptr, 1, index);
}

void ShowListScreen(HWIN hMain, HWIN hList) {
  appwm::DrawWindow(hMain, TRUE);
  appwm::ShowWindow(hMain);
  appwm::SetFocusWindow(hList);
}

// A vanished main window ends the call; a vanished list only leaves the focus where it was.
void ExposeListScreen(HWIN hDest, HWIN hList) {
  if (!appwm::IsWindowValid(hDest)) return;
  appwm::DrawWindow(hDest, TRUE);
  appwm::ShowWindow(hDest);
  if (appwm::IsWindowValid(hList)) appwm::SetFocusWindow(hList);
}

}  // namespace apps
