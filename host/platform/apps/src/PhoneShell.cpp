// Stand-in of the phone shell (module 0x111000, "PhoneShell"), the first
// application the boot manager starts, and its idle screen.
//
// What it does:
// - At its start (DLL_START, from the boot manager) it builds the idle
//   screen with the widget set: a main window in MAIN_STYLE_IDLE with the
//   indicator bar, a title band and two soft keys ("Menu" and "Dial"),
//   under the window system's idle root, which it holds as its
//   application's root. The indicator is fed from the phone status device
//   (the battery and charger broadcasts) and the time manager (the clock,
//   redrawn at every minute); the title band shows the operator name of the
//   network registration when the network gives one (the telephony
//   service's network events and its current registration), "No SIM
//   card" while the phone has none, and "No service" while a card is in but
//   no network is registered. Then it marks its module
//   (MID_PSH) initialised, which lets the keypad and slide devices pass
//   keys on, and the phone is idle (the shell's extended net-application
//   status).
// - The telephony service is started with the shell, its first client: the
//   port's table at once, and the network once the SIM device has answered
//   the shell's SIM session (the card, or none: then the phone status says
//   "no SIM", which the dialler's checks read). Without a card the shell
//   opens its session once more, and the SIM device answers that open when
//   a card put in has been read; when the registration falls from full
//   service to emergency calls only (a card taken out) the shell asks
//   again, counting the phone as one without a card until the answer comes.
//   The same holds for a first registration with emergency calls only: a
//   card taken out before the phone registered is not counted either, nor
//   is a card put back and taken out again before the network registered
//   with it.
//   The network's registration
//   and signal reports become the phone status's service, roaming and
//   signal items, and the indicator bar shows them; it follows a change of
//   the signal a level at a time, as the indicator does, over a few
//   redraws.
// - An incoming call (the telephony service's TAPI_EVENT_CALL_INCOM) starts
//   the voice-call application with it.
// - A short message received whole (every part of a concatenated one) is,
//   as the messaging application would do, written to the unified log as a
//   received message (when the log's component is started) and announced
//   on the indicator bar (its new-message icon, steady; the phone status
//   counts the unread messages). When a card has answered, its stored
//   messages are read into the telephony service's store (the SIM inbox),
//   so the icon shows while any message is unread, from the power-on on;
//   read and deleted messages count no more. The stores found full (a
//   message refused for want of memory) show the message-full icon until a
//   message is deleted.
// - On the idle screen a digit, '*', '#', '+' or SEND opens the dialler
//   through its dispatch entry with that key (DIAL_DISPATCH_INPUT_KEY), and
//   the long press and release of a digit, '*' or '#' follow it there (the
//   window core's hand-over of number keys after the focus moved); the
//   left soft key opens the main menu; the right soft key (or the key of
//   that name) opens the dialler empty.
// - The end key: the keypad device has already done what the end key does
//   on the idle screen (the display and the power-save time); with another
//   application in front, the application manager tells that application,
//   which ends itself. A long press of the end key powers the phone off in
//   order (BmShutdown), after the keypad device has put the phone into its
//   power-off state.
// - When an application in front of it goes, the expose the widget set
//   sends brings the idle screen back: drawn, shown and focused.
//
// What it leaves out: the shell's wallpapers, lock and greeting screens,
// its menus of its own, shortcuts, the message screens, the SIM's PIN entry
// and every idle-screen item beyond the indicator, the operator name and
// the soft keys.
//
// Relies on the application framework and manager stand-ins, the widget
// set's main window, indicator, title and soft keys, the window core, the
// event manager (handlers, timers, filter brokers), the module manager,
// the boot manager, the phone status device, the SIM device, the time
// manager, the telephony service with its port (network, call and message
// events), and the unified log's flat functions.
#include <cstdio>
#include <cstring>

#include "AppsLog.h"
#include "AppsSimInbox.h"
#include "BootMgr.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "DevSIM.h"
#include "OemTapiCall.h"
#include "TimeMgr.h"
#include "UlogSvcApi.h"
#include "WsIndicatorStatus.h"
#include "WsMainCIF.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "apps/AppsDialler.h"
#include "apps/AppsHandler.h"
#include "apps/AppsText.h"
#include "apps/AppsWm.h"
#include "telsvc/TelSvc.h"

namespace {

constexpr UINT32 PSH_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_PSH);
constexpr char kPshName[] = "PhoneShell";
constexpr int AID_PHONE_SHELL = 1;  // the phone shell in the application manager's list

constexpr INT32 kIdleStyle =
    MAIN_STYLE_IDLE | MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY;
constexpr COLOR kGround = 0x18E3;  // dark slate

const char16_t kMenuText[] = u"Menu";
const char16_t kDialText[] = u"Dial";
// The title band of a phone without a card (the idle shell's text of the
// dialler's refusal).
const char16_t kNoSimText[] = u"No SIM card";
const char16_t kNoServiceText[] = u"No service";

class PshWindowController;

// Redraws of the signal after a change: the indicator moves its picture a
// level at a time (six levels), one redraw apart.
constexpr int kSignalSteps = 6;
constexpr ULONG kSignalStepMs = 250;

struct PshState {
  CMApp* pApp = nullptr;
  CMEventHandler* pHandler = nullptr;
  PshWindowController* pController = nullptr;
  HWIN hMain = -1;
  HTimer hClock = INVALID_HOBJ;
  HTimer hSignal = INVALID_HOBJ;
  int signalSteps = 0;
  BOOL bFilter = FALSE;
  BOOL bClients = FALSE;
  HSIM hSim = INVALID_HOBJ;
  BOOL bNetworkStarted = FALSE;
  BOOL bWaitingForCard = FALSE;  // an open is pending for a card to come
  TapiServiceLevel serviceLevel = TAPI_SERVICE_LEVEL_NONE;
  char szOperator[TAPI_SYSTEM_NAME_SIZE + 1] = {};
};
PshState gPsh;

// Runs fn with the shell's handler as the task's current one, so that the
// windows, timers and registrations it makes belong to the shell.
template <class F>
void AsShell(F fn) {
  apps::AsHandler(gPsh.pHandler, fn);
}

void SetIdle(BOOL bIdle) {
  PhsSetNetAppExStatus(PHS_NET_APP_PHONESHELL,
                       bIdle ? PSV_NET_APP_EX_IDLE_STATE : PSV_NET_APP_EX_NORMAL_MODE);
}

// The dialler's request is a posted event: the shell is no longer idle
// by the time the dialler takes it.
void OpenDialler(UINT16 key) {
  if (apps::OpenDialler(key, DID_PHONE_SHELL)) SetIdle(FALSE);
}

void OpenMenu() {
  if (!apps::Reach(DID_MAIN_MENU, DID_PHONE_SHELL)) return;
  SetIdle(FALSE);
  DllCallDispatch(DID_MAIN_MENU, MAIN_MENU_DISPATCH_OPEN, 0, 0, nullptr);
}

// ---- The operator name ------------------------------------------------------------------------

BOOL NoSim() { return PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM; }

// The title band: the operator's name of the registration; without a card,
// that there is none; with a card but no network registered, that there is
// no service.
void ShowTitle() {
  if (!appwm::IsWindowValid(gPsh.hMain)) return;
  appstext::Wide name(gPsh.szOperator);
  WsSetMainTitleText(gPsh.hMain, NoSim()                      ? appstext::Ucs2(kNoSimText)
                                 : gPsh.szOperator[0] == '\0' ? appstext::Ucs2(kNoServiceText)
                                                              : name.Get());
  appwm::DrawWindow(gPsh.hMain, TRUE);
  appwm::ShowWindow(gPsh.hMain);
}

void ShowOperator(const TapiNetworkInfo& info) {
  char name[TAPI_SYSTEM_NAME_SIZE + 1] = {};
  const BOOL registered = info.serviceLevel == TAPI_SERVICE_LEVEL_FULL ||
                          info.serviceLevel == TAPI_SERVICE_LEVEL_EMERGENCY;
  if (registered) std::memcpy(name, info.systemId.szSystemName, TAPI_SYSTEM_NAME_SIZE);
  if (std::strcmp(name, gPsh.szOperator) == 0) return;
  std::memcpy(gPsh.szOperator, name, sizeof name);
  SysDebugPrintf(PSH_DBG, "PhoneShell: operator \"%s\"\n", name);
  ShowTitle();
}

// ---- The network --------------------------------------------------------------------------------

void SignalStep(HTimer, ULONG) {
  WsIndicateMainPhoneStatus(SCREEN_0, PS_RSSI);
  if (--gPsh.signalSteps > 0) WmStartTimer(gPsh.hSignal, kSignalStepMs, SignalStep, 0);
}

void ShowSignal() {
  WsIndicateMainPhoneStatus(SCREEN_0, PS_RSSI);
  if (gPsh.hSignal == INVALID_HOBJ) return;
  gPsh.signalSteps = kSignalSteps;
  WmStartTimer(gPsh.hSignal, kSignalStepMs, SignalStep, 0);
}

void AskSimAgain();

// The registration state as the phone status keeps it.
void TakeRegistration(const TapiNetworkInfo& info) {
  INT32 service = PSV_NETWORK_NOSVC;
  switch (info.serviceLevel) {
    case TAPI_SERVICE_LEVEL_FULL:
      service = info.psSeviceType == TAPI_PS_SERVICE_TYPE_EDGE   ? PSV_NETWORK_2_5G_EDGE
                : info.psSeviceType == TAPI_PS_SERVICE_TYPE_GPRS ? PSV_NETWORK_2_5G
                                                                 : PSV_NETWORK_2G;
      break;
    case TAPI_SERVICE_LEVEL_EMERGENCY:
      service = PSV_NETWORK_EMERGENCY;
      break;
    case TAPI_SERVICE_LEVEL_SEARCH:
      service = PSV_NETWORK_SEARCH;
      break;
    default:
      break;
  }
  PhsSetStatus(PS_SVCTYPE, service);
  PhsSetStatus(PS_ROAMING, info.bRoaming ? 1 : 0);
  const TapiServiceLevel was = gPsh.serviceLevel;
  gPsh.serviceLevel = info.serviceLevel;
  if (was != TAPI_SERVICE_LEVEL_EMERGENCY && info.serviceLevel == TAPI_SERVICE_LEVEL_EMERGENCY)
    AskSimAgain();
  WsIndicateMainPhoneStatus(SCREEN_0, PS_SVCTYPE);
  WsIndicateMainPhoneStatus(SCREEN_0, PS_ROAMING);
  ShowSignal();
}

void TakeRadio(const TapiNetworkRadioInfo& radio) {
  PhsSetStatus(PS_RSSI, radio.rxLevel);
  ShowSignal();
}

void SetSimMode(BOOL card, BOOL always = FALSE) {
  if (!always && PhsGetStatus(PS_SIMMODE) == (card ? PSV_SIM_MODE_NORMAL : PSV_SIM_MODE_NOSIM))
    return;
  PhsSetStatus(PS_SIMMODE, card ? PSV_SIM_MODE_NORMAL : PSV_SIM_MODE_NOSIM);
  WsIndicateMainPhoneStatus(SCREEN_0, PS_SIMMODE);
  WsIndicateMainPhoneStatus(SCREEN_0, PS_RSSI);
  ShowTitle();
}

// Opens the session (again): the SIM device asks the adaptation each time.
// An open that finds no card is answered so at once and then stays
// pending, so that a card put in later answers it once it has been read.
void SimAnswered(UINT8 eventStatus, UINT8 eventType, void*, UINT32);
void OpenSim() { gPsh.hSim = SimOpenToModem(SimAnswered); }

// The SIM device's answer to the shell's session: whether a card is there.
// Without one, the shell opens once more, to be told when a card comes;
// the network starts at the first answer.
void SimAnswered(UINT8 eventStatus, UINT8 eventType, void*, UINT32) {
  if (eventType != SIM_EVENT_SIM_OPEN) return;
  const BOOL card = eventStatus == SIM_OK;
  SysDebugPrintf(PSH_DBG, "PhoneShell: %s\n", card ? "SIM card ready" : "no SIM card");
  SetSimMode(card, !gPsh.bNetworkStarted);
  if (card) {
    gPsh.bWaitingForCard = FALSE;
    // The registration heard so far was the phone's without this card: an
    // emergency-only one reported after it (the card gone again before the
    // network registered with it) is a fall to be asked about too.
    gPsh.serviceLevel = TAPI_SERVICE_LEVEL_NONE;
  } else if (!gPsh.bWaitingForCard) {
    gPsh.bWaitingForCard = TRUE;
    OpenSim();
  }
  if (!gPsh.bNetworkStarted) {
    SysDebugPrintf(PSH_DBG, "PhoneShell: the network starts\n");
    gPsh.bNetworkStarted = TapiServiceStartNetwork();
  } else if (card) {
    TapiServiceSimReady();  // the short-message side reads this card's records
  }
  // The card's messages, as the messaging application keeps them.
  AsShell([card] {
    if (card)
      appsinbox::Load();
    else
      appsinbox::CardGone();
  });
}

// The registration came down to emergency calls only, as it does when the
// card is taken out (before or after the phone registered with it): until
// the SIM device answers the session opened again, the phone counts as one
// without a card (a card still there answers at once).
void AskSimAgain() {
  if (gPsh.hSim == INVALID_HOBJ || gPsh.bWaitingForCard || NoSim()) return;
  gPsh.bWaitingForCard = TRUE;
  SetSimMode(FALSE);
  OpenSim();
}

// The telephony service, the shell being its first client: the port's
// table now, the network once the SIM device has answered.
void StartTelephony() {
  if (TapiGetFuncTable()->pSetupCallProc == nullptr && !TapiServiceStart(OemTapiInitialize))
    SysDebugPrintf(PSH_DBG, "PhoneShell: the telephony port does not start\n");
  if (gPsh.hSim == INVALID_HOBJ && SimGetDeviceContext() != nullptr) OpenSim();
}

// ---- Calls and messages ------------------------------------------------------------------------

// An incoming call goes to the voice-call application.
void TakeIncomingCall(HCall hCall) {
  if (!apps::Reach(DID_VOICE_CALL_APP, DID_PHONE_SHELL)) return;
  SetIdle(FALSE);
  if (!DllCallDispatch(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_INCOMING, (ULONG)hCall, 0, nullptr))
    SysDebugPrintf(PSH_DBG, "PhoneShell: incoming call %d not taken up\n", (int)hCall);
}

// A received message, as the unified log keeps it.
void LogMessage(const TapiNetTextWhole& whole) {
  if (!appslog::UnifiedLogStarted()) {
    SysDebugPrintf(PSH_DBG, "PhoneShell: no unified log, the message is not logged\n");
    return;
  }
  UlogInfo* r = static_cast<UlogInfo*>(MemAlloc(sizeof(UlogInfo)));
  if (r == nullptr) return;
  std::memset(r, 0, sizeof *r);
  r->nDbIndex = r->nSortIndex = r->nPersonID = r->nParentID = r->nSnDbLastIndex = -1;
  r->hLog = ULOG_INVALID_HLOG;
  r->nCallCost = r->nCtIndex = -1;
  r->iLogType = ULOG_LOG_RECEIVED_MSG;
  r->iCallType = ULOG_CALL_NONE;
  r->iLineType = ULOG_LINE_NONE;
  r->iPhoneType = ULOG_PHONE_NONE;
  r->iStorageType = ULOG_STORAGE_NONE;
  r->bToolbarOn = TRUE;
  r->tmStart = r->tmEnd = TmGetTime();
  const BOOL international = whole.origAddress.ton == 1 && whole.origAddress.szAddress[0] != '+';
  std::snprintf(r->szNumber, sizeof r->szNumber, "%s%.*s", international ? "+" : "",
                (int)sizeof whole.origAddress.szAddress, whole.origAddress.szAddress);
  r->nMsgLogId = whole.hFirst;
  const BOOL ok = UlogAddCallLog(ULOG_LOG_RECEIVED_MSG, r);
  SysDebugPrintf(PSH_DBG, "PhoneShell: message from %s logged: %s\n", r->szNumber,
                 ok ? "yes" : "NO");
  MemFree(r);
}

// The unread messages of the store (whole ones, every part in), counted by
// the phone status; the new-message icon shows while there is one, steady
// (it does not blink, so every picture of the screen shows it), dated by
// the last arrival.
void ShowUnread(BOOL bArrived) {
  HNetText handles[TAPI_NETTEXT_STORE_MAX];
  const INT32 n = TapiGetNetTextHandles(handles, TAPI_NETTEXT_STORE_MAX);
  TapiNetTextWhole* whole = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  if (whole == nullptr) return;
  int unread = 0;
  for (INT32 i = 0; i < n && i < TAPI_NETTEXT_STORE_MAX; ++i)
    if (TapiGetNetTextWhole(handles[i], whole) && whole->hFirst == handles[i] &&
        whole->storedParts == whole->totalParts && whole->msgStatus == TAPI_NETTEXT_STATUS_UNREAD)
      ++unread;
  MemFree(whole);
  PhsSetStatus(PS_MSG, unread);
  WsIndiMsgInfo info = WsGetIndiMsgStatus();
  if (unread == 0)
    info.sms.time = 0;
  else if (bArrived || info.sms.time == 0)
    info.sms.time = TmGetTime();
  info.blinkMsgType = PSV_MSG_NONE;
  WsSetIndiMsgStatus(info);
  WsIndicateMainPhoneStatus(SCREEN_0, PS_MSG);
}

// The stores full (a message was refused for want of memory), or with room
// again: the message-full icon.
void ShowFull(BOOL bFull) {
  const INT32 v = bFull ? PSV_MSG_SMS_FULL : PSV_MSG_NO_FULL;
  if (PhsGetStatus(PS_MSG_FULL) == v) return;
  SysDebugPrintf(PSH_DBG, "PhoneShell: message memory %s\n", bFull ? "full" : "free");
  PhsSetStatus(PS_MSG_FULL, v);
  WsIndicateMainPhoneStatus(SCREEN_0, PS_MSG_FULL);
}

// A stored message: once every part of it is in, it is logged and the
// indicator bar shows the new message.
void TakeMessage(HNetText hNetText) {
  TapiNetTextWhole* whole = static_cast<TapiNetTextWhole*>(MemAlloc(sizeof(TapiNetTextWhole)));
  if (whole == nullptr) return;
  if (TapiGetNetTextWhole(hNetText, whole) && whole->storedParts == whole->totalParts) {
    SysDebugPrintf(PSH_DBG, "PhoneShell: message %d of %u part(s), %u octets\n", (int)hNetText,
                   (unsigned)whole->totalParts, (unsigned)whole->length);
    LogMessage(*whole);
    ShowUnread(TRUE);
  }
  MemFree(whole);
}

// ---- The clock ---------------------------------------------------------------------------------

void StartClock();

void ClockTick(HTimer, ULONG) {
  WsIndicateMainPhoneStatus(SCREEN_0, PS_TIME);
  StartClock();
}

// The clock is redrawn when the minute changes.
void StartClock() {
  if (gPsh.hClock == INVALID_HOBJ) return;
  const ULONG now = TmGetLocalTime();
  WmStartTimer(gPsh.hClock, (60 - now % 60) * 1000, ClockTick, 0);
}

// ---- The idle screen ---------------------------------------------------------------------------

void ShowIdle() {
  if (!appwm::IsWindowValid(gPsh.hMain)) return;
  appwm::DrawWindow(gPsh.hMain, TRUE);
  appwm::ShowWindow(gPsh.hMain);
  appwm::SetFocusWindow(gPsh.hMain);
  SetIdle(TRUE);
}

class PshWindowController : public CMWindowEventController {
 public:
  PshWindowController() {
    MapEvent(EV_KEY_PRESSED, &PshWindowController::OnKeyPressed);
    MapEvent(EV_KEY_LONGPRESSED, &PshWindowController::OnKeyLongPressed);
  }

 private:
  BOOL OnKeyPressed(WmEvent* pEvent) {
    const UINT16 key = pEvent->key.keyCode;
    if (apps::IsDialKey(key)) {
      OpenDialler(key);
    } else if (key == VK_HP_BUTTON1 || key == VK_HP_LEFTEASY) {
      OpenMenu();
    } else if (key == VK_HP_BUTTON2 || key == VK_HP_RIGHTEASY) {
      OpenDialler(0);
    }
    return TRUE;
  }
  // A long press follows its press: the window core hands the long press
  // and the release of a number key to the dialler that the press opened
  // (the idle screen asks for it, below).
  BOOL OnKeyLongPressed(WmEvent*) { return TRUE; }
};

BOOL BuildIdleScreen() {
  const HEventHandler hEH = gPsh.pHandler->GetHandle();
  AmRegisterApp(hEH, appwm::GetIdleRoot());
  if (!AmAddMainAppToAppList(AID_PHONE_SHELL, hEH, nullptr, 0)) return FALSE;
  gPsh.pController = new PshWindowController();
  if (gPsh.pController == nullptr) return FALSE;
  AsShell([] {
    gPsh.hMain = WsCreateMain(0, 0, CWsLibGetScreenWidth(SCREEN_0), CWsLibGetScreenHeight(SCREEN_0),
                              kIdleStyle, SCREEN_0, gPsh.pController->GetEventMap());
    gPsh.hClock = WmCreateTimer("PshClock");
    gPsh.hSignal = WmCreateTimer("PshSignal");
    gPsh.bClients = TapiRegisterClient(TAPI_NETWORK, nullptr, TRUE) &&
                    TapiRegisterClient(TAPI_CALL_VOICE, nullptr, TRUE) &&
                    TapiRegisterClient(TAPI_NETTEXT_SMS, nullptr, TRUE);
  });
  if (gPsh.hMain == -1) {
    SysDebugPrintf(PSH_DBG, "PhoneShell: the idle screen cannot be made\n");
    return FALSE;
  }
  gPsh.pController->BindWindow(gPsh.hMain);
  // The long press and the release of a digit, '*' or '#' whose press
  // opened the dialler go to the dialler, which then has the focus: a long
  // '0' makes '+' there, a release starts its quick search.
  appwm::SetWindowKeyReceiveType(gPsh.hMain, Wm_KEY_RECEIVE_NUMBER);
  // The screen and its title band (the operator name) paint their ground
  // each time they are drawn, over the touch screen's default of
  // transparent grounds, so that a name taken away leaves nothing behind.
  appwm::SetWindowTransparentMode(gPsh.hMain, FALSE);
  appwm::SetWindowBgColor(gPsh.hMain, kGround);
  WsSetMainTitleBgColor(gPsh.hMain, kGround);
  WsReshapeMainSoftkey(
      gPsh.hMain, (WsNSoftKeyEnable)(MAIN_SOFTKEY_BUTTON1_VISIBLE | MAIN_SOFTKEY_BUTTON2_VISIBLE));
  WsSetMainSoftKeyText(gPsh.hMain, MAIN_SOFTKEY_BUTTON1, appstext::Ucs2(kMenuText));
  WsSetMainSoftKeyText(gPsh.hMain, MAIN_SOFTKEY_BUTTON2, appstext::Ucs2(kDialText));
  TapiNetworkInfo info;
  if (TapiGetNetworkInfo(&info)) ShowOperator(info);
  ShowTitle();  // also before a registration, which may never come
  ShowIdle();
  StartClock();
  AsShell(StartTelephony);
  return TRUE;
}

// ---- Keys seen by every application -------------------------------------------------------------

// The end key as the shell hears it in front of every application: a press
// with another application in front is that application's end; a long
// press powers the phone off.
BOOL PshFilter(WmEvent* pEvent, BOOL*, BOOL*) {
  const UINT16 type = pEvent->any.type;
  if ((type != EV_KEY_PRESSED && type != EV_KEY_LONGPRESSED) || pEvent->key.keyCode != VK_HP_END)
    return TRUE;
  if (type == EV_KEY_LONGPRESSED) {
    SysDebugPrintf(PSH_DBG, "PhoneShell: end key held, power off\n");
    BmShutdown();
    return TRUE;
  }
  const HEventHandler hFront = AmGetMainAppEHFromRoot(appwm::GetCurrentRootWindow(SCREEN_0));
  if (hFront != AM_EH_NONE && gPsh.pHandler != nullptr && hFront != gPsh.pHandler->GetHandle())
    AmSendEndNotify(hFront, AM_NOTIFY_END_KEY_PRESSED);
  return TRUE;
}

// ---- The shell's event handler -----------------------------------------------------------------

class PshEventHandler : public CMEventHandler {
 public:
  PshEventHandler() : CMEventHandler(kPshName) {
    MapEvent(EV_EXPOSE, &PshEventHandler::OnExpose);
    MapEvent(EV_NOTIFY, &PshEventHandler::OnNotify);
    MapEvent((UINT16)TAPI_NETWORK, &PshEventHandler::OnNetwork);
    MapEvent((UINT16)TAPI_CALL_VOICE, &PshEventHandler::OnCall);
    MapEvent((UINT16)TAPI_NETTEXT_SMS, &PshEventHandler::OnMessage);
  }

 private:
  BOOL OnExpose(WmEvent* pEvent) {
    if (pEvent->expose.hDestWindow == gPsh.hMain) ShowIdle();
    return TRUE;
  }
  BOOL OnNotify(WmEvent* pEvent) {
    switch (pEvent->notify.nType) {
      case BATTERY_LEVEL_CHANGED:
      case BATT_REMOVED:
        WsIndicateMainPhoneStatus(SCREEN_0, PS_BATTLEVEL);
        break;
      case TA_INSERTED:
      case TA_REMOVED:
      case USB_INSERTED:
      case USB_REMOVED:
        WsIndicateMainPhoneStatus(SCREEN_0, PS_BATTCHARGE);
        break;
      case EM_NOTIFY_NOSERVICE_ENTERED:
        WsIndicateMainPhoneStatus(SCREEN_0, PS_RSSI);
        break;
      case EM_NOTIFY_SHUTDOWN:
        // The phone goes off: the shell's group ends itself, as every
        // application's does.
        SysDebugPrintf(PSH_DBG, "PhoneShell: shutdown, the shell ends\n");
        DllExit(DID_PHONE_SHELL);
        break;
      default:
        break;
    }
    return TRUE;
  }
  BOOL OnNetwork(WmEvent* pEvent) {
    const TapiClientEvent* e = reinterpret_cast<const TapiClientEvent*>(pEvent);
    const TapiEventType t = e->tapiEvent.eventType;
    if ((t == TAPI_EVENT_NETWORK_SELECTIND || t == TAPI_EVENT_NETWORK_SELECTCNF) &&
        e->tapiEvent.param1 != 0) {
      const TapiNetworkInfo& info = *reinterpret_cast<const TapiNetworkInfo*>(e->tapiEvent.param1);
      ShowOperator(info);
      TakeRegistration(info);
    } else if (t == TAPI_EVENT_NETWORK_RADIOINFO_IND && e->tapiEvent.param1 != 0) {
      TakeRadio(*reinterpret_cast<const TapiNetworkRadioInfo*>(e->tapiEvent.param1));
    }
    return TRUE;
  }
  BOOL OnCall(WmEvent* pEvent) {
    const TapiEvent& e = reinterpret_cast<const TapiClientEvent*>(pEvent)->tapiEvent;
    if (e.eventType == TAPI_EVENT_CALL_INCOM) TakeIncomingCall(static_cast<HCall>(e.param1));
    return TRUE;
  }
  BOOL OnMessage(WmEvent* pEvent) {
    const TapiEvent& e = reinterpret_cast<const TapiClientEvent*>(pEvent)->tapiEvent;
    switch (e.eventType) {
      case TAPI_EVENT_NETTEXT_INCOM:
        TakeMessage(static_cast<HNetText>(e.param1));
        break;
      case TAPI_EVENT_NETTEXT_DELETE:
        ShowFull(FALSE);
        ShowUnread(FALSE);
        break;
      case TAPI_EVENT_NETTEXT_SIM_REFRESH:
      case TAPI_EVENT_NETTEXT_READ:
        ShowUnread(FALSE);
        break;
      case TAPI_EVENT_NETTEXT_MEMORY_STATUS_IND:
        ShowFull(e.param1 == TAPI_NETTEXT_MEMORY_STATUS_FULL);
        break;
      default:
        break;
    }
    return TRUE;
  }
};

BOOL Create() {
  if (gPsh.pApp != nullptr) return TRUE;
  if (!apps::CreateState<PshEventHandler>(gPsh, DID_PHONE_SHELL, kPshName)) return FALSE;
  SysDebugPrintf(PSH_DBG, "PhoneShellDispatch: created\n");
  return TRUE;
}

BOOL Start() {
  if (gPsh.pHandler == nullptr) return FALSE;
  if (gPsh.hMain == -1 && !BuildIdleScreen()) return FALSE;
  if (!gPsh.bFilter) gPsh.bFilter = WmRegisterEventFilterBroker("PshEndKey", PshFilter);
  SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
  SysDebugPrintf(PSH_DBG, "PhoneShellDispatch: idle screen %d shown\n", gPsh.hMain);
  return TRUE;
}

BOOL Delete() {
  SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_TERMINATED);
  if (gPsh.bFilter) WmUnRegisterEventFilterBroker("PshEndKey");
  if (gPsh.hSim != INVALID_HOBJ) SimClose(gPsh.hSim);
  AsShell([] {
    for (UINT32 cls : {TAPI_NETWORK, TAPI_CALL_VOICE, TAPI_NETTEXT_SMS})
      TapiUnregisterClient(cls, nullptr, TRUE);
  });
  for (HTimer t : {gPsh.hClock, gPsh.hSignal})
    if (t != INVALID_HOBJ) WmDeleteTimer(t);
  apps::DeleteState(gPsh, kPshName);
  SysDebugPrintf(PSH_DBG, "PhoneShellDispatch: deleted\n");
  return TRUE;
}

}  // namespace

BOOL PhoneShellDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE:
      return Create();
    case DLL_START:
      return Start();
    case DLL_DELETE:
      return Delete();
    default:
      (void)pParam3;
      _AppsNoteRequest(DID_PHONE_SHELL, action, param1, param2, nullptr, FALSE);
      return FALSE;
  }
}
