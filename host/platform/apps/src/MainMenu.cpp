// Stand-in of the main menu (module 0x111004, "MainMenu"), opened from the
// idle screen's left soft key.
//
// What it does: on its open request (MAIN_MENU_DISPATCH_OPEN) it shows a
// main window titled "Menu" with the indicator bar, a widget list of the
// applications of this image that do something (the dialler, the blog
// client and the messages) and two soft keys ("Select", "Back"). Choosing a row (the list's
// selection, the left soft key, OK, ENTER or SEND) starts that application through
// its dispatch entry and ends the menu, so that leaving the application
// brings the idle screen back; "Back", the right soft key or CLEAR end the
// menu at once, as the end key does (the application manager's end
// notification).
//
// What it leaves out: the icon grids and themes of the menu, its folders,
// the other applications (their modules do nothing in this image) and the
// menu's settings.
//
// Relies on the application framework and manager stand-ins, the widget
// set's main window, soft keys and list, the window core and the module
// manager.
#include <cstring>

#include "CWsListCtrl.h"
#include "DevKeypad.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "apps/AppsHandler.h"
#include "apps/AppsListScreen.h"
#include "apps/AppsText.h"
#include "apps/AppsWm.h"

namespace {

constexpr UINT32 MENU_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_PSH);
constexpr char kMenuName[] = "MainMenu";
constexpr int AID_MAIN_MENU = 2;  // the main menu in the application manager's list

const char16_t kTitle[] = u"Menu";

// The rows: the application, its open request and its name.
struct MenuRow {
  DID did;
  UINT32 openAction;
  const char16_t* name;
};
constexpr MenuRow kRows[] = {
    {DID_DIAL, DIAL_DISPATCH_NORMAL_DIAL, u"Dialler"},
    {DID_MY_BLOG, MY_BLOG_DISPATCH_START, u"Blog"},
    {DID_MESSENGER, MESSENGER_DISPATCH_INBOX, u"Messages"},
};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

class MenuController;

struct MenuState {
  CMApp* pApp = nullptr;
  CMEventHandler* pHandler = nullptr;
  MenuController* pController = nullptr;
  HWIN hMain = -1;
  HWIN hList = -1;
  BOOL bEnding = FALSE;
};
MenuState gMenu;

// Ends the menu: the module manager then deletes it (DLL_DELETE).
void EndMenu() {
  if (gMenu.bEnding) return;
  gMenu.bEnding = TRUE;
  SysDebugPrintf(MENU_DBG, "MainMenu: ends\n");
  DllExit(DID_MAIN_MENU);
}

void Launch(int row) {
  if (row < 0 || row >= kRowCount) return;
  const MenuRow& r = kRows[row];
  SysDebugPrintf(MENU_DBG, "MainMenu: starts %#x\n", (unsigned)r.did);
  if (DllIsAccessible(r.did) || DllExecute(r.did, DID_MAIN_MENU))
    DllCallDispatch(r.did, r.openAction, 0, 0, nullptr);
  EndMenu();
}

// The focused row; the first one while the list shows no focus (the
// panel was last used by touch).
int FocusedRow() {
  int index[4] = {-1, -1, -1, -1};
  if (gMenu.hList == -1 || WsGetListExFocusedItem(gMenu.hList, index) <= 0 || index[0] < 0)
    return 0;
  return index[0];
}

class MenuController : public CMWindowEventController {
 public:
  MenuController() {
    MapEvent(EV_KEY_PRESSED, &MenuController::OnKeyPressed);
    MapEvent(EV_NOTIFY, &MenuController::OnNotify);
  }

 private:
  BOOL OnKeyPressed(WmEvent* pEvent) {
    switch (pEvent->key.keyCode) {
      case VK_HP_BUTTON1:
      case VK_HP_LEFTEASY:
      case VK_HP_OK:
      case VK_HP_ENTER:
      case VK_HP_SEND:
        Launch(FocusedRow());
        return TRUE;
      case VK_HP_BUTTON2:
      case VK_HP_RIGHTEASY:
      case VK_HP_CLEAR:
        EndMenu();
        return TRUE;
      default:
        // The list's own keys: the arrows move its focus.
        return appwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
    }
  }
  // The list's selection names its row; the other notifications (the
  // window core's change to showing the focus among them) are the list's.
  BOOL OnNotify(WmEvent* pEvent) {
    if (pEvent->notify.nType != LISTEX_NOTIFY_SELECTED_ITEM)
      return appwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
    const ULONG row = pEvent->notify.param1;
    Launch(row < (ULONG)kRowCount ? (int)row : FocusedRow());
    return TRUE;
  }
};

BOOL BuildMenu() {
  const HEventHandler hEH = gMenu.pHandler->GetHandle();
  if (!AmAddMainAppToAppList(AID_MAIN_MENU, hEH, nullptr, 0)) return FALSE;
  gMenu.pController = new MenuController();
  if (gMenu.pController == nullptr) return FALSE;
  if (!apps::BuildListScreen(gMenu.pHandler, gMenu.pController, kTitle, &gMenu.hMain, &gMenu.hList))
    return FALSE;
  for (int i = 0; i < kRowCount; ++i)
    apps::AddListRow(gMenu.hList, appstext::Ucs2(kRows[i].name), i);
  WsSetListExFocusItem(gMenu.hList, 1, 0);
  apps::ShowListScreen(gMenu.hMain, gMenu.hList);
  return TRUE;
}

void Open() {
  if (!apps::ShowOrBuild(gMenu, BuildMenu))
    SysDebugPrintf(MENU_DBG, "MainMenu: the menu cannot be made\n");
}

class MenuHandler : public CMEventHandler {
 public:
  MenuHandler() : CMEventHandler(kMenuName) {
    MapEvent(EV_REQUEST, &MenuHandler::OnRequest);
    MapEvent(EV_EXPOSE, &MenuHandler::OnExpose);
    MapEvent(EV_NOTIFY, &MenuHandler::OnNotify);
  }

 private:
  BOOL OnRequest(WmEvent* pEvent) {
    if (pEvent->control.action == MAIN_MENU_DISPATCH_OPEN) Open();
    return TRUE;
  }
  BOOL OnExpose(WmEvent* pEvent) {
    apps::ExposeListScreen(pEvent->expose.hDestWindow, gMenu.hList);
    return TRUE;
  }
  // The application manager's end notifications end the menu.
  BOOL OnNotify(WmEvent* pEvent) {
    if (apps::IsEndNotify(pEvent->notify.nType)) EndMenu();
    return TRUE;
  }
};

BOOL Create() { return apps::CreateState<MenuHandler>(gMenu, DID_MAIN_MENU, kMenuName); }

BOOL Delete() {
  apps::DeleteState(gMenu, kMenuName);
  return TRUE;
}

}  // namespace

BOOL MainMenuDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)pParam3;
  return apps::DispatchOwnRequest(gMenu, DID_MAIN_MENU, kMenuName, MAIN_MENU_DISPATCH_OPEN, Create,
                                  Delete, action, param1, param2);
}
