// The settings application's stand-in: the data-account picker
// (SettingApp.h).
//
// Relies on the settings service, the protocol manager, the application
// framework and manager, the widget set's main window, soft keys and list,
// the window core's flat interface, the module manager and the
// stand-ins' request trace.
#include "settingsvc/SettingApp.h"

#include <cstring>

#include "DevKeypad.h"
#include "ProtoMgr.h"
#include "WsListExCIF.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "apps/AppsHandler.h"
#include "apps/AppsListScreen.h"
#include "apps/AppsWm.h"

namespace {

constexpr UINT32 SETTING_APP_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_SETTING);
constexpr char kName[] = "Setting";
constexpr int AID_SETTING = 9;  // the settings in the application manager's list

const char16_t kTitle[] = u"Data account";

class PickerController;

// The one request being answered and the picker's windows.
struct PickerState {
  CMApp* pApp = nullptr;
  CMEventHandler* pHandler = nullptr;
  PickerController* pController = nullptr;
  HWIN hMain = -1;
  HWIN hList = -1;
  UINT32 action = 0;                    // the request, named in the answer
  HEventHandler hAsker = INVALID_HOBJ;  // who asked
  int entry = -1;                       // the access-point entry chosen for
  INT32 rows[SETTING_APP_ROWS_MAX] = {};
  int rowCount = 0;
  BOOL bAnswered = FALSE;
  BOOL bEnding = FALSE;
};
PickerState gPicker;

void End() {
  if (gPicker.bEnding) return;
  gPicker.bEnding = TRUE;
  SysDebugPrintf(SETTING_APP_DBG, "Setting: ends\n");
  DllExit(DID_SETTING);
}

// The answer to the asker: retCode 1 with the account, or 0.
void Answer(BOOL bChosen, INT32 hAccount) {
  if (gPicker.bAnswered) return;
  gPicker.bAnswered = TRUE;
  if (gPicker.hAsker == INVALID_HOBJ || !WmIsEventHandlerValid(gPicker.hAsker)) return;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = EV_RESPONSE;
  ev.control.hDestEventHandler = gPicker.hAsker;
  ev.control.hDestWindow = -1;
  ev.control.action = gPicker.action;
  ev.control.hSrcEventHandler =
      gPicker.pHandler != nullptr ? gPicker.pHandler->GetHandle() : INVALID_HOBJ;
  ev.control.param1 = bChosen ? (ULONG)hAccount : 0;
  ev.control.retCode = bChosen ? 1 : 0;
  WmSendEvent(&ev);
}

void Choose(int row) {
  if (row < 0 || row >= gPicker.rowCount) return;
  const INT32 h = gPicker.rows[row];
  SysDebugPrintf(SETTING_APP_DBG, "Setting: account %d chosen for entry %d\n", (int)h,
                 gPicker.entry);
  SettingSvcAccessPointSetAccountHandle(gPicker.entry, h);
  Answer(TRUE, h);
  End();
}

void Refuse() {
  SysDebugPrintf(SETTING_APP_DBG, "Setting: no account chosen\n");
  Answer(FALSE, -1);
  End();
}

int FocusedRow() {
  int index[4] = {-1, -1, -1, -1};
  if (gPicker.hList == -1 || WsGetListExFocusedItem(gPicker.hList, index) <= 0) return -1;
  return index[0];
}

class PickerController : public CMWindowEventController {
 public:
  PickerController() {
    MapEvent(EV_KEY_PRESSED, &PickerController::OnKeyPressed);
    MapEvent(EV_NOTIFY, &PickerController::OnNotify);
  }

 private:
  BOOL OnKeyPressed(WmEvent* pEvent) {
    switch (pEvent->key.keyCode) {
      case VK_HP_BUTTON1:
      case VK_HP_LEFTEASY:
      case VK_HP_OK:
      case VK_HP_ENTER: {
        // Without a focused row (the panel was last used by touch) the
        // first row is the one the key chooses.
        const int row = FocusedRow();
        Choose(row >= 0 ? row : 0);
        return TRUE;
      }
      case VK_HP_BUTTON2:
      case VK_HP_RIGHTEASY:
      case VK_HP_CLEAR:
        Refuse();
        return TRUE;
      default:
        return FALSE;
    }
  }
  BOOL OnNotify(WmEvent* pEvent) {
    if (pEvent->notify.nType == LISTEX_NOTIFY_SELECTED_ITEM) Choose((int)pEvent->notify.param1);
    return TRUE;
  }
};

// The rows: the host network first, then every other account.
void LoadRows() {
  gPicker.rowCount = 0;
  const INT32 host = SettingSvcHostNetworkAccount();
  if (host >= 0) gPicker.rows[gPicker.rowCount++] = host;
  ProtoAccountInfo infos[SETTING_APP_ROWS_MAX];
  int count = 0;
  if (!ProtoEnumerateAccountInfo(infos, SETTING_APP_ROWS_MAX, &count)) count = 0;
  for (int i = 0; i < count && gPicker.rowCount < SETTING_APP_ROWS_MAX; ++i)
    if (infos[i].hProtoAccount != host) gPicker.rows[gPicker.rowCount++] = infos[i].hProtoAccount;
}

BOOL AddRow(int i) {
  ProtoNetInfo info;
  std::memset(&info, 0, sizeof info);
  ProtoGetAccount(gPicker.rows[i], &info);
  WCHAR name[PROTO_ACCOUNT_NAME_SIZE];
  size_t n = 0;
  for (; n + 1 < PROTO_ACCOUNT_NAME_SIZE && info.szAccountName[n] != '\0'; ++n)
    name[n] = (WCHAR)(unsigned char)info.szAccountName[n];
  name[n] = 0;
  return apps::AddListRow(gPicker.hList, name, i);
}

BOOL Build() {
  const HEventHandler hEH = gPicker.pHandler->GetHandle();
  if (!AmAddMainAppToAppList(AID_SETTING, hEH, nullptr, 0)) return FALSE;
  gPicker.pController = new PickerController();
  if (gPicker.pController == nullptr) return FALSE;
  if (!apps::BuildListScreen(gPicker.pHandler, gPicker.pController, kTitle, &gPicker.hMain,
                             &gPicker.hList))
    return FALSE;
  LoadRows();
  for (int i = 0; i < gPicker.rowCount; ++i) AddRow(i);
  apps::ShowListScreen(gPicker.hMain, gPicker.hList);
  return TRUE;
}

void Open() {
  if (appwm::IsWindowValid(gPicker.hMain)) {
    AmSetMainAppShowState(gPicker.pHandler->GetHandle(), 1);
    return;
  }
  if (!Build()) {
    SysDebugPrintf(SETTING_APP_DBG, "Setting: the picker cannot be made\n");
    Refuse();
  }
}

class SettingHandler : public CMEventHandler {
 public:
  SettingHandler() : CMEventHandler(kName) {
    MapEvent(EV_REQUEST, &SettingHandler::OnRequest);
    MapEvent(EV_EXPOSE, &SettingHandler::OnExpose);
    MapEvent(EV_NOTIFY, &SettingHandler::OnNotify);
  }

 private:
  BOOL OnRequest(WmEvent*) {
    Open();
    return TRUE;
  }
  BOOL OnExpose(WmEvent* pEvent) {
    apps::ExposeListScreen(pEvent->expose.hDestWindow, gPicker.hList);
    return TRUE;
  }
  // The end key and the flip answer the question as "Back" does.
  BOOL OnNotify(WmEvent* pEvent) {
    if (apps::IsEndNotify(pEvent->notify.nType)) Refuse();
    return TRUE;
  }
};

BOOL Create() { return apps::CreateState<SettingHandler>(gPicker, DID_SETTING, kName); }

BOOL Delete() {
  // An application ended from outside still owes its asker the answer.
  Answer(FALSE, -1);
  apps::DeleteState(gPicker, kName);
  return TRUE;
}

// The handler the answer goes to: the main handler of the asking
// application (its requests may come from another handler of it, as the
// blog client's transfer manager's do), else the asking handler itself.
HEventHandler Asker() {
  const HEventHandler h = WmGetCurrentEventHandler();
  const HEHGroup g = WmGetEHGroupByEventHandler(h);
  const HEventHandler main = WmIsEHGroupValid(g) ? WmGetMainEventHandler(g) : INVALID_HOBJ;
  return main != INVALID_HOBJ && WmIsEventHandlerValid(main) ? main : h;
}

BOOL IsChoiceRequest(UINT32 action) {
  return action == SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT ||
         action == SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT_WITH_SEARCH_WIFI;
}

}  // namespace

BOOL SettingDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE:
      return Create();
    case DLL_START:
      return TRUE;
    case DLL_DELETE:
      return Delete();
    default:
      break;
  }
  const auto* info = static_cast<const SettingAccessPointDispatchInfo*>(pParam3);
  const int entry = info != nullptr ? SettingSvcAccessPointEntryOf(info->app) : -1;
  // Every request of its own goes into the stand-ins' request trace, as
  // the other applications' do.
  if (!IsChoiceRequest(action) || entry < 0 || gPicker.pApp == nullptr) {
    SysDebugPrintf(SETTING_APP_DBG, "Setting: request 0x%08X (%lu, %lu) is not taken up\n",
                   (unsigned)action, param1, param2);
    _AppsNoteRequest(DID_SETTING, action, param1, param2, "", FALSE);
    return FALSE;
  }
  _AppsNoteRequest(DID_SETTING, action, param1, param2, "", TRUE);
  // The block is the caller's: what the answer needs is kept now. A new
  // question while the picker is up takes the place of the old one, which
  // is answered as refused.
  if (appwm::IsWindowValid(gPicker.hMain)) Answer(FALSE, -1);
  gPicker.action = action;
  gPicker.hAsker = Asker();
  gPicker.entry = entry;
  gPicker.bAnswered = FALSE;
  return gPicker.pApp->DispatchEvent(kName, action, param1, param2, nullptr);
}

BOOL SettingAppPickerShown() { return appwm::IsWindowValid(gPicker.hMain); }

int SettingAppPickerAccounts(INT32* pAccounts, int max) {
  int n = 0;
  for (; pAccounts != nullptr && n < gPicker.rowCount && n < max; ++n)
    pAccounts[n] = gPicker.rows[n];
  return n;
}
