// Stand-in of the messaging application (module 0x111100, "Messenger"): the
// received short messages the telephony service keeps (the SIM's among
// them), to read and to delete.
//
// What it does: on its open request (MESSENGER_DISPATCH_INBOX, from the
// main menu) it shows the list screen "Messages": one row per message (the
// parts of a concatenated one together), newest first, with its sender and
// the start of its text, an unread one marked "*"; "No messages" when there
// is none. "Select" (the left soft key, OK, ENTER, SEND or a tap of the row)
// opens the message on the screen "Message": its sender, the service
// centre's time (UTC) and the whole text over as many rows as it takes (UP
// and DOWN move through them); the message counts as read from then on, on
// the card too. There "Delete" (the left soft key, OK or ENTER) deletes it,
// from the card as well, and the list comes back; "Back" (the right soft key
// or CLEAR) goes back to the list, and "Back" on the list ends the
// application, as the end key does. The list follows the store while it is
// shown (a message that comes, one deleted).
//
// What it leaves out: writing and sending messages (the dialler's request
// to compose one is not taken up; its block is freed), the other folders and kinds of message,
// replies, forwarding and the message settings.
//
// Relies on the application framework and manager stand-ins, the list
// screen of the stand-ins, the widget set's main window and list, the
// window core, the module manager, the telephony service (the store, its
// events), the SIM inbox, the GSM alphabet and the system base's calendar.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AppsSimInbox.h"
#include "BootMgr.h"
#include "CWsListCtrl.h"
#include "DevKeypad.h"
#include "MemMgr.h"
#include "SysCalendar.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "apps/AppStandIns.h"
#include "apps/AppsHandler.h"
#include "apps/AppsListScreen.h"
#include "apps/AppsText.h"
#include "simmodem/GsmText.h"

namespace {

constexpr UINT32 MSG_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_PSH);
constexpr char kMsgName[] = "Messenger";
constexpr int AID_MESSENGER = 4;  // the application in the application manager's list
constexpr size_t kRowChars = 22;  // characters of text a row shows
constexpr ULONG kSecondsFrom1900To1970 = 2208988800u;

const char16_t kInboxTitle[] = u"Messages";
const char16_t kMessageTitle[] = u"Message";
const char16_t kSelect[] = u"Select";
const char16_t kDelete[] = u"Delete";

class MsgController;

struct MsgState {
  CMApp* pApp = nullptr;
  CMEventHandler* pHandler = nullptr;
  MsgController* pController = nullptr;
  HWIN hMain = -1;
  HWIN hList = -1;
  BOOL bClient = FALSE;
  BOOL bEnding = FALSE;
  HNetText hShown = -1;                   // the message open, -1 on the list
  std::vector<HNetText>* rows = nullptr;  // the list's messages, by row
};
MsgState gMsg;

std::vector<HNetText>& Rows() {
  if (gMsg.rows == nullptr) gMsg.rows = new std::vector<HNetText>();
  return *gMsg.rows;
}

void EndApp() {
  if (gMsg.bEnding) return;
  gMsg.bEnding = TRUE;
  SysDebugPrintf(MSG_DBG, "Messenger: ends\n");
  DllExit(DID_MESSENGER);
}

// ---- Texts ----

// The text of a message as UCS-2, by its alphabet.
std::u16string TextOf(const TapiNetTextWhole& w) {
  std::u16string s;
  if (w.alphabetType == TAPI_NETTEXT_ALPHABET_DEFAULT) {
    for (char32_t c : GsmSeptetsToChars(w.data, w.length)) s.push_back(static_cast<char16_t>(c));
  } else if (w.alphabetType == TAPI_NETTEXT_ALPHABET_UCS2) {
    for (UINT16 i = 0; i + 1 < w.length; i += 2)
      s.push_back(static_cast<char16_t>(w.data[i] << 8 | w.data[i + 1]));
  } else {
    for (UINT16 i = 0; i < w.length; ++i) s.push_back(static_cast<char16_t>(w.data[i]));
  }
  for (char16_t& c : s)
    if (c == u'\n' || c == u'\r' || c == u'\f') c = u' ';
  return s;
}

std::u16string Widen(const char* text) {
  std::u16string s;
  for (; text != nullptr && *text != '\0'; ++text)
    s.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
  return s;
}

// The sender as the log writes it: "+" in front of an international number.
std::u16string SenderOf(const TapiNetTextWhole& w) {
  const BOOL international = w.origAddress.ton == 1 && w.origAddress.szAddress[0] != '+';
  char number[TAPI_NETTEXT_ADDRESS_SIZE + 2];
  std::snprintf(number, sizeof number, "%s%.*s", international ? "+" : "",
                (int)sizeof w.origAddress.szAddress, w.origAddress.szAddress);
  return Widen(number);
}

std::u16string TimeOf(const TapiNetTextWhole& w) {
  TmDateTime dt{};
  if (w.tmTime == 0 ||
      !TmSecondsToDateTime(static_cast<ULONG>(w.tmTime) + kSecondsFrom1900To1970, &dt))
    return u" ";
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                dt.minute);
  return Widen(text);
}

// The text cut into rows of at most kRowChars characters, at a space when
// one is near.
std::vector<std::u16string> Wrap(const std::u16string& text) {
  std::vector<std::u16string> rows;
  size_t at = 0;
  while (at < text.size()) {
    size_t n = std::min(kRowChars, text.size() - at);
    if (at + n < text.size()) {
      const size_t space = text.rfind(u' ', at + n);
      if (space != std::u16string::npos && space > at + kRowChars / 2) n = space - at + 1;
    }
    rows.push_back(text.substr(at, n));
    at += n;
  }
  if (rows.empty()) rows.emplace_back(u" ");
  return rows;
}

void AddRow(const std::u16string& text, int index) {
  std::u16string t = text.empty() ? u" " : text;
  apps::AddListRow(gMsg.hList, appstext::Ucs2(t.c_str()), index);
}

// ---- The two screens ----

void SetScreen(const char16_t* title, const char16_t* left) {
  WsSetMainTitleText(gMsg.hMain, appstext::Ucs2(title));
  WsSetMainSoftKeyText(gMsg.hMain, MAIN_SOFTKEY_BUTTON1, appstext::Ucs2(left));
  WsDeleteListExAllItem(gMsg.hList);
}

void ShowInbox() {
  gMsg.hShown = -1;
  SetScreen(kInboxTitle, kSelect);
  Rows().clear();
  HNetText handles[TAPI_NETTEXT_STORE_MAX];
  const INT32 n = TapiGetNetTextHandles(handles, TAPI_NETTEXT_STORE_MAX);
  TapiNetTextWhole* w = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  // The store holds the messages of a boot in the order they came, but
  // those read back from the card in the order of its records, which a
  // deletion and a later message put out of time order: the rows go by the
  // service centre's time, newest first, the store's order among equal times.
  struct Row {
    TapiTime_t time;
    HNetText handle;
    std::u16string text;
  };
  std::vector<Row> rows;
  for (INT32 i = (n < TAPI_NETTEXT_STORE_MAX ? n : TAPI_NETTEXT_STORE_MAX) - 1;
       w != nullptr && i >= 0; --i) {
    if (!TapiGetNetTextWhole(handles[i], w) || w->hFirst != handles[i]) continue;
    std::u16string row = w->msgStatus == TAPI_NETTEXT_STATUS_UNREAD ? u"* " : u"";
    row += SenderOf(*w) + u": " + TextOf(*w);
    if (row.size() > kRowChars) row = row.substr(0, kRowChars - 1) + u"\u2026";
    rows.push_back(Row{w->tmTime, handles[i], row});
  }
  if (w != nullptr) MemFree(w);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.time > b.time; });
  for (const Row& row : rows) {
    AddRow(row.text, static_cast<int>(Rows().size()));
    Rows().push_back(row.handle);
  }
  if (Rows().empty()) AddRow(u"No messages", 0);
  WsSetListExFocusItem(gMsg.hList, 1, 0);
  apps::ShowListScreen(gMsg.hMain, gMsg.hList);
  SysDebugPrintf(MSG_DBG, "Messenger: %u message(s) listed\n", (unsigned)Rows().size());
}

void ShowMessage(HNetText hFirst) {
  TapiNetTextWhole* w = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  if (w == nullptr) return;
  if (TapiGetNetTextWhole(hFirst, w)) {
    gMsg.hShown = hFirst;
    SetScreen(kMessageTitle, kDelete);
    int i = 0;
    AddRow(SenderOf(*w), i++);
    AddRow(TimeOf(*w), i++);
    for (const std::u16string& row : Wrap(TextOf(*w))) AddRow(row, i++);
    WsSetListExFocusItem(gMsg.hList, 1, 0);
    apps::ShowListScreen(gMsg.hMain, gMsg.hList);
    SysDebugPrintf(MSG_DBG, "Messenger: message %d shown, %u part(s)\n", (int)hFirst,
                   (unsigned)w->storedParts);
    if (w->msgStatus == TAPI_NETTEXT_STATUS_UNREAD) appsinbox::MarkRead(hFirst);
  }
  MemFree(w);
}

int FocusedRow() {
  int index[4] = {-1, -1, -1, -1};
  if (WsGetListExFocusedItem(gMsg.hList, index) <= 0 || index[0] < 0) return 0;
  return index[0];
}

void Open(int row) {
  if (row >= 0 && static_cast<size_t>(row) < Rows().size()) ShowMessage(Rows()[row]);
}

void DeleteShown() {
  SysDebugPrintf(MSG_DBG, "Messenger: message %d deleted\n", (int)gMsg.hShown);
  appsinbox::Delete(gMsg.hShown);
  ShowInbox();
}

// ---- Keys and events ----

class MsgController : public CMWindowEventController {
 public:
  MsgController() {
    MapEvent(EV_KEY_PRESSED, &MsgController::OnKeyPressed);
    MapEvent(EV_NOTIFY, &MsgController::OnNotify);
  }

 private:
  BOOL OnKeyPressed(WmEvent* pEvent) {
    const bool shown = gMsg.hShown != -1;
    switch (pEvent->key.keyCode) {
      case VK_HP_BUTTON1:
      case VK_HP_LEFTEASY:
      case VK_HP_OK:
      case VK_HP_ENTER:
        shown ? DeleteShown() : Open(FocusedRow());
        return TRUE;
      case VK_HP_SEND:
        if (!shown) Open(FocusedRow());
        return TRUE;
      case VK_HP_BUTTON2:
      case VK_HP_RIGHTEASY:
      case VK_HP_CLEAR:
        shown ? ShowInbox() : EndApp();
        return TRUE;
      default:
        return appwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
    }
  }
  // A row chosen on the list opens it; the list's other notifications are
  // its own.
  BOOL OnNotify(WmEvent* pEvent) {
    if (pEvent->notify.nType != LISTEX_NOTIFY_SELECTED_ITEM)
      return appwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
    if (gMsg.hShown == -1) Open(static_cast<int>(pEvent->notify.param1));
    return TRUE;
  }
};

bool Stored(HNetText h) {
  TapiNetTextWhole* w = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  const bool found = w != nullptr && TapiGetNetTextWhole(h, w);
  if (w != nullptr) MemFree(w);
  return found;
}

// The store changed while a screen is up: the list follows it; a message
// shown that went leaves its screen.
void StoreChanged(const TapiEvent& e) {
  if (!appwm::IsWindowValid(gMsg.hMain)) return;
  const bool gone =
      e.eventType == TAPI_EVENT_NETTEXT_DELETE || e.eventType == TAPI_EVENT_NETTEXT_SIM_REFRESH;
  if (gMsg.hShown == -1 ? gone || e.eventType == TAPI_EVENT_NETTEXT_INCOM
                        : gone && !Stored(gMsg.hShown))
    ShowInbox();
}

BOOL Build() {
  const HEventHandler hEH = gMsg.pHandler->GetHandle();
  if (!AmAddMainAppToAppList(AID_MESSENGER, hEH, nullptr, 0)) return FALSE;
  gMsg.pController = new MsgController();
  if (gMsg.pController == nullptr) return FALSE;
  if (!apps::BuildListScreen(gMsg.pHandler, gMsg.pController, kInboxTitle, &gMsg.hMain,
                             &gMsg.hList))
    return FALSE;
  // The rows change while the screen is up: the list paints its ground, so
  // that fewer rows leave nothing of the ones before behind.
  appwm::SetWindowTransparentMode(gMsg.hList, FALSE);
  appwm::SetWindowBgColor(gMsg.hList, appwm::GetWindowBgColor(gMsg.hMain));
  ShowInbox();
  return TRUE;
}

void OpenInbox() {
  if (!apps::ShowOrBuild(gMsg, Build))
    SysDebugPrintf(MSG_DBG, "Messenger: the inbox cannot be made\n");
}

class MsgHandler : public CMEventHandler {
 public:
  MsgHandler() : CMEventHandler(kMsgName) {
    MapEvent(EV_REQUEST, &MsgHandler::OnRequest);
    MapEvent(EV_EXPOSE, &MsgHandler::OnExpose);
    MapEvent(EV_NOTIFY, &MsgHandler::OnNotify);
    MapEvent((UINT16)TAPI_NETTEXT_SMS, &MsgHandler::OnMessage);
  }

 private:
  BOOL OnRequest(WmEvent* pEvent) {
    if (pEvent->control.action == MESSENGER_DISPATCH_INBOX) OpenInbox();
    return TRUE;
  }
  BOOL OnExpose(WmEvent* pEvent) {
    apps::ExposeListScreen(pEvent->expose.hDestWindow, gMsg.hList);
    return TRUE;
  }
  BOOL OnNotify(WmEvent* pEvent) {
    const UINT16 n = pEvent->notify.nType;
    if (apps::IsEndNotify(n) || n == EM_NOTIFY_SHUTDOWN) EndApp();
    return TRUE;
  }
  BOOL OnMessage(WmEvent* pEvent) {
    StoreChanged(reinterpret_cast<const TapiClientEvent*>(pEvent)->tapiEvent);
    return TRUE;
  }
};

BOOL Create() {
  if (gMsg.pApp != nullptr) return TRUE;
  if (!apps::CreateState<MsgHandler>(gMsg, DID_MESSENGER, kMsgName)) return FALSE;
  apps::AsHandler(gMsg.pHandler,
                  [] { gMsg.bClient = TapiRegisterClient(TAPI_NETTEXT_SMS, nullptr, TRUE); });
  return TRUE;
}

BOOL Delete() {
  if (gMsg.bClient)
    apps::AsHandler(gMsg.pHandler, [] { TapiUnregisterClient(TAPI_NETTEXT_SMS, nullptr, TRUE); });
  std::vector<HNetText>* rows = gMsg.rows;
  apps::DeleteState(gMsg, kMsgName);
  delete rows;
  return TRUE;
}

}  // namespace

BOOL MessengerDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  // The dialler's compose request comes without a length: the block is the
  // messenger's, and since composing is left out it is freed at once.
  if (action == MESSENGER_DISPATCH_COMPOSE && param2 == 0 && pParam3 != nullptr) MemFree(pParam3);
  return apps::DispatchOwnRequest(gMsg, DID_MESSENGER, kMsgName, MESSENGER_DISPATCH_INBOX, Create,
                                  Delete, action, param1, param2);
}
