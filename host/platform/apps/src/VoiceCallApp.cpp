// Stand-in of the voice-call application (module 0x111350, "VoiceCall"):
// the call screen of one voice call, outgoing or incoming.
//
// What it does:
// - A call request of the dialler (VOICE_CALL_DISPATCH_CALL: the number as
//   a terminated byte string in pParam3, its length with the terminator in
//   param1, the request kind in param2) asks the telephony service for the
//   call (TapiSetupCall): an emergency number (the call service's list; its
//   wider list without a SIM) as an emergency call, any other number as a
//   voice call; a request of the kind "without a SIM" for a number that is
//   no emergency number is refused. The answer goes back to the dialler as
//   its response event: 1 (the call is made, the dialler ends), or 5 (no
//   SIM) for the refused request, 0 for a speed dial (no speed dials here).
// - An incoming call (VOICE_CALL_DISPATCH_INCOMING, the call's handle in
//   param1, from the phone shell that heard of it) shows the caller, the
//   screen lit as a key lights it. One that comes while a call is under
//   way is released at once (the caller hears the phone busy) and logged
//   as a missed call.
// - The call screen is a main window with the indicator bar, the title
//   "Call", the number (or the contact's name over it, when the contacts
//   service knows the number; "Private number" when the caller withholds
//   it), the state ("Calling", "Incoming call", "Connected" with the running
//   time, "Call ended" with the cause) and its soft keys ("End"; "Answer"
//   and "Reject" for an incoming call). END releases the call (rejects an
//   incoming one), SEND or "Answer" answers an incoming call; the end key
//   reaches the application as the application manager's end notification
//   as well, and either way the call is released once.
// - The call's events come from the telephony service (the application is
//   a client of TAPI_CALL_VOICE). When the call connects, the call audio
//   port opens the voice call's sound channel, which routes the voice path
//   to its output (the receiver unless an accessory takes it); when the
//   call ends the channel goes and the path with it.
// - At the end the call is written to the unified log, when its component
//   is started (an originated, received or missed call with its start, end
//   and talk time); "Call ended" stays 2 s, and the application ends: the
//   idle screen comes back. A dial key typed once END was pressed (or the
//   far end ended the call) closes the screen at once and opens the
//   dialler with it, as on the idle screen; keys typed before the network
//   confirmed the end go to the dialler when it has, in order.
// - The phone's orderly power-off (the boot manager's shutdown notice,
//   whatever asked for it) ends a call under way, or one whose release was
//   asked for and not yet confirmed: its release is asked for and it is
//   logged then, ended by the power-off. Once the phone powers off, the
//   telephony events that would end it no longer reach the application.
//
// What it leaves out: more than one call (waiting calls, holding, swapping,
// conferences), DTMF, the in-call menus, speed dials, video calls, the
// ringtone and the call settings.
//
// Relies on the application framework and manager stand-ins, the widget
// set's main window, labels and soft keys, the window core, the event
// manager (handlers, timers), the module manager, the telephony service,
// the call service's emergency numbers, the contacts database's number
// look-up, the call audio port over the AV call manager's records, the
// unified log's flat functions, the phone status (no SIM) and the time
// manager.
#include <cstdio>
#include <cstring>

#include "AppsLog.h"
#include "BootMgr.h"
#include "CtDbApi.h"
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "DialDefs.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemAvCaller.h"
#include "TimeMgr.h"
#include "UlogSvcApi.h"
#include "WsLabelCIF.h"
#include "WsMainCIF.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"
#include "appmgr/AppMgr.h"
#include "apps/AppStandIns.h"
#include "apps/AppsDialler.h"
#include "apps/AppsHandler.h"
#include "apps/AppsText.h"
#include "apps/AppsWm.h"
#include "callsvc/CallSvc.h"
#include "telsvc/TapiService.h"

namespace {

constexpr UINT32 CALL_DBG = SYS_DEBUG_CODE(DEBUG_ERR, MID_CALL);
constexpr char kCallName[] = "VoiceCall";
constexpr int AID_VOICE_CALL = 3;  // the application in the application manager's list

constexpr INT32 kCallStyle = MAIN_STYLE_TITLE | MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY;
constexpr COLOR kGround = 0x10CC;  // night blue
constexpr COLOR kInk = 0xFFFF;
constexpr COLOR kDimInk = 0xBDF7;
constexpr int kNameFont = 24, kNumberFont = 18, kStateFont = 22, kCauseFont = 16;
constexpr ULONG kEndedShownMs = 2000;
constexpr int kTypedMax = 40;  // dial keys kept while the call is being released
constexpr ULONG kTickMs = 1000;

const char16_t kTitle[] = u"Call";
const char16_t kEnd[] = u"End";
const char16_t kAnswer[] = u"Answer";
const char16_t kReject[] = u"Reject";
const char16_t kBlank[] = u" ";

// The texts of the causes a call ends with.
struct CauseText {
  INT8 cause;
  const char* text;
};
constexpr CauseText kCauseTexts[] = {
    {TAPI_CAUSE_SUCCESS, "Normal clearing"},
    {TAPI_CAUSE_NORMAL, "Normal clearing"},
    {TAPI_CAUSE_BUSY, "Busy"},
    {TAPI_CAUSE_NOANSWER, "No answer"},
    {TAPI_CAUSE_REJECT, "Call rejected"},
    {TAPI_CAUSE_OUTOFORDER, "Not reachable"},
    {TAPI_CAUSE_WRONGNUM, "Number not in use"},
    {TAPI_CAUSE_INVALNUM, "Invalid number"},
    {TAPI_CAUSE_NUMBERCHANGED, "Number changed"},
    {TAPI_CAUSE_CONGESTION, "Network busy"},
    {TAPI_CAUSE_NO_CIRCUIT_AVAIL, "Network busy"},
    {TAPI_CAUSE_TEMPFAILURE, "Network busy"},
    {TAPI_CAUSE_NWFAILURE, "Network failure"},
    {TAPI_CAUSE_RADIO_LINK_FAILURE, "Connection lost"},
    {TAPI_CAUSE_SERVICE_NOT_AVAIL, "No service"},
    {TAPI_CAUSE_BARR_BYOPERATOR, "Call barred"},
    {TAPI_CAUSE_UNKNOWN, "Unknown cause"},
};

class CallController;

struct CallState {
  CMApp* pApp = nullptr;
  CMEventHandler* pHandler = nullptr;
  CallController* pController = nullptr;
  HWIN hMain = -1, hName = -1, hNumber = -1, hState = -1, hCause = -1;
  HTimer hTick = INVALID_HOBJ, hClose = INVALID_HOBJ;
  VoiceCallStage stage = VOICE_CALL_NONE;
  HCall hCall = -1;
  BOOL bIncoming = FALSE;
  BOOL bEmergency = FALSE;
  BOOL bConnected = FALSE;  // the call was connected once
  BOOL bReleasing = FALSE;  // the release was asked for
  BOOL bClient = FALSE;
  BOOL bEnding = FALSE;
  INT8 endCause = 0;
  BOOL bError = FALSE;
  ULONG tStart = 0;  // time manager seconds at the set-up or the incoming call
  ULONG talkSeconds = 0;
  HAvCaller hAudio = -1;
  // The contact that owns the number, when there is one.
  INT32 ctIndex = -1;
  INT8 ctStorage = -1;
  char szNumber[TAPI_NUMBER_SIZE] = {};
  char szName[ULOG_NAME_SIZE] = {};
  // The dialler's request between its dispatch and the handler's event.
  char szRequested[TAPI_NUMBER_SIZE] = {};
  // Dial keys typed after END, before the network ended the call.
  UINT16 typed[kTypedMax] = {};
  int typedCount = 0;
};
CallState gCall;

template <class F>
void AsCall(F fn) {
  apps::AsHandler(gCall.pHandler, fn);
}

const char* CauseTextOf(INT8 cause) {
  for (const CauseText& c : kCauseTexts)
    if (c.cause == cause) return c.text;
  return "Unknown cause";
}

void SetText(HWIN h, const char* text) {
  if (!appwm::IsWindowValid(h)) return;
  appstext::Wide w(text != nullptr && text[0] != '\0' ? text : " ");
  WsSetLabelText(h, w.Get());
}

void Redraw() {
  if (!appwm::IsWindowValid(gCall.hMain)) return;
  appwm::DrawWindow(gCall.hMain, TRUE);
  appwm::ShowWindow(gCall.hMain);
}

// The two soft keys of the bar (an empty text leaves a key blank).
void SetSoftKeys(const char16_t* left, const char16_t* right) {
  if (!appwm::IsWindowValid(gCall.hMain)) return;
  WsReshapeMainSoftkey(
      gCall.hMain, (WsNSoftKeyEnable)(MAIN_SOFTKEY_BUTTON1_VISIBLE | MAIN_SOFTKEY_BUTTON2_VISIBLE));
  WsSetMainSoftKeyText(gCall.hMain, MAIN_SOFTKEY_BUTTON1, appstext::Ucs2(left));
  WsSetMainSoftKeyText(gCall.hMain, MAIN_SOFTKEY_BUTTON2, appstext::Ucs2(right));
}

void ShowState() {
  char state[40] = {};
  const char* cause = "";
  switch (gCall.stage) {
    case VOICE_CALL_CALLING:
      std::snprintf(state, sizeof state, "%s", gCall.bEmergency ? "Emergency call" : "Calling");
      break;
    case VOICE_CALL_INCOMING:
      std::snprintf(state, sizeof state, "Incoming call");
      break;
    case VOICE_CALL_CONNECTED:
      std::snprintf(state, sizeof state, "Connected %02lu:%02lu", gCall.talkSeconds / 60,
                    gCall.talkSeconds % 60);
      break;
    case VOICE_CALL_ENDED:
      std::snprintf(state, sizeof state, "Call ended");
      cause = gCall.bError ? "Call failed" : CauseTextOf(gCall.endCause);
      break;
    default:
      break;
  }
  SetText(gCall.hState, state);
  SetText(gCall.hCause, cause);
  if (gCall.stage == VOICE_CALL_INCOMING)
    SetSoftKeys(kAnswer, kReject);
  else if (gCall.stage == VOICE_CALL_ENDED)
    SetSoftKeys(kBlank, kBlank);
  else
    SetSoftKeys(kBlank, kEnd);
  Redraw();
}

// The contact that owns the number: its name and key (the log links the
// entry to it), when the contacts database knows the number.
void LookUpContact(const char* number, char (&name)[ULOG_NAME_SIZE], INT32* ctIndex,
                   INT8* ctStorage) {
  name[0] = '\0';
  *ctIndex = -1;
  *ctStorage = -1;
  if (number[0] == '\0') return;
  CtRecord* ct = static_cast<CtRecord*>(MemAlloc(sizeof(CtRecord)));
  if (ct == nullptr) return;
  if (CtDbGetCtRecordEx(CT_DB_CT_GET_RECORD_BY_PHONE, (ULONG)(uintptr_t)number, CT_RECORD_TYPE_NONE,
                        0, ct) &&
      ct->szDisplayName[0] != '\0') {
    std::snprintf(name, sizeof name, "%s", ct->szDisplayName);
    *ctIndex = ct->index;
    *ctStorage = ct->recordType == CT_RECORD_TYPE_ADN   ? ULOG_STORAGE_ADN
                 : ct->recordType == CT_RECORD_TYPE_SDN ? ULOG_STORAGE_SDN
                 : ct->recordType == CT_RECORD_TYPE_FDN ? ULOG_STORAGE_FDN
                                                        : ULOG_STORAGE_PHONE;
  }
  MemFree(ct);
}

void LookUpContact() {
  LookUpContact(gCall.szNumber, gCall.szName, &gCall.ctIndex, &gCall.ctStorage);
}

// ---- The audio path ----------------------------------------------------------------------------

void OpenAudio() {
  if (gCall.hAudio >= 0) return;
  for (HAvCaller h = 0; h < AV_CALLER_MAX && gCall.hAudio < 0; ++h)
    if (AvMgrCaller(h) != nullptr && !AvMgrCaller(h)->bUsed) gCall.hAudio = h;
  const AvVolumeCaller volume{FALSE, 5, 5, 0};
  if (gCall.hAudio < 0 || !OemAvCreateVoiceCaller(gCall.hAudio, volume)) {
    SysDebugPrintf(CALL_DBG, "VoiceCall: no voice channel\n");
    gCall.hAudio = -1;
    return;
  }
  SysDebugPrintf(CALL_DBG, "VoiceCall: voice channel %d opened\n",
                 (int)AvMgrCaller(gCall.hAudio)->hSndChannel);
}

void CloseAudio() {
  if (gCall.hAudio < 0) return;
  AvCallerInfo* c = AvMgrCaller(gCall.hAudio);
  OemAvDeleteCaller(gCall.hAudio);
  if (c != nullptr) c->bUsed = FALSE;
  gCall.hAudio = -1;
  SysDebugPrintf(CALL_DBG, "VoiceCall: voice channel closed\n");
}

// ---- The end -----------------------------------------------------------------------------------

void EndApp() {
  if (gCall.bEnding) return;
  gCall.bEnding = TRUE;
  SysDebugPrintf(CALL_DBG, "VoiceCall: ends\n");
  DllExit(DID_VOICE_CALL_APP);
}

void CloseLater(HTimer, ULONG) { EndApp(); }

// The dial keys typed since END go to the dialler, as on the idle screen,
// and the call screen goes at once.
void HandOverTyped() {
  // The application's state goes with it: the keys are taken first.
  UINT16 typed[kTypedMax];
  const int n = gCall.typedCount;
  std::memcpy(typed, gCall.typed, sizeof typed);
  gCall.typedCount = 0;
  EndApp();
  for (int i = 0; i < n; ++i) apps::OpenDialler(typed[i], DID_VOICE_CALL_APP);
}

// A dial key on the call screen: once the call is over, or while it is
// being released, it is the first key of the next number; during a call
// it is dropped (no DTMF here).
void DialKey(UINT16 key) {
  if (gCall.stage != VOICE_CALL_ENDED && !gCall.bReleasing) return;
  if (gCall.typedCount < kTypedMax) gCall.typed[gCall.typedCount++] = key;
  if (gCall.stage == VOICE_CALL_ENDED) HandOverTyped();
}

// At most size - 1 bytes of src and the terminator.
void CopyText(char* dst, size_t size, const char* src) {
  const size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// A call as the unified log keeps it: of `type`, from `tStart` until now
// with `talkSeconds` of talk, with the number and the contact that owns it.
void WriteLog(int type, ULONG tStart, ULONG talkSeconds, const char* number, const char* name,
              INT32 ctIndex, INT8 ctStorage) {
  if (!appslog::UnifiedLogStarted()) {
    SysDebugPrintf(CALL_DBG, "VoiceCall: no unified log, the call is not logged\n");
    return;
  }
  UlogInfo* r = static_cast<UlogInfo*>(MemAlloc(sizeof(UlogInfo)));
  if (r == nullptr) return;
  std::memset(r, 0, sizeof *r);
  r->nDbIndex = r->nSortIndex = r->nPersonID = r->nParentID = r->nSnDbLastIndex = -1;
  r->hLog = ULOG_INVALID_HLOG;
  r->nCallCost = -1;
  r->tmStart = tStart;
  r->tmEnd = TmGetTime();
  r->tmGsmTotal = talkSeconds;
  r->iLogType = type;
  r->bToolbarOn = r->iLogType == ULOG_LOG_MISSED;
  r->iCallType = ULOG_CALL_VOICE;
  r->iLineType = ULOG_LINE_1;
  r->iPhoneType = ULOG_PHONE_NONE;
  r->iStorageType = ctStorage;
  r->nCtIndex = ctIndex;
  CopyText(r->szNumber, sizeof r->szNumber, number);  // a longer number is cut
  CopyText(r->szName, sizeof r->szName, name);
  const BOOL ok = UlogAddCallLog(static_cast<UlogLogType>(r->iLogType), r);
  SysDebugPrintf(CALL_DBG, "VoiceCall: log entry %d (type %d, %s, %lu s) %s\n", (int)r->nDbIndex,
                 (int)r->iLogType, r->szNumber, (ULONG)r->tmGsmTotal,
                 ok ? "written" : "NOT written");
  MemFree(r);
}

// The call of the screen as the unified log keeps it.
void WriteLog() {
  WriteLog(!gCall.bIncoming   ? ULOG_LOG_ORIGINATED
           : gCall.bConnected ? ULOG_LOG_TERMINATED
                              : ULOG_LOG_MISSED,
           gCall.tStart, gCall.talkSeconds, gCall.szNumber, gCall.szName, gCall.ctIndex,
           gCall.ctStorage);
}

void Ended(INT8 cause, BOOL bError) {
  if (gCall.stage == VOICE_CALL_ENDED) return;
  if (gCall.hTick != INVALID_HOBJ) WmCancelTimer(gCall.hTick);
  CloseAudio();
  gCall.stage = VOICE_CALL_ENDED;
  gCall.endCause = cause;
  gCall.bError = bError;
  gCall.hCall = -1;
  SysDebugPrintf(CALL_DBG, "VoiceCall: call ended, %s %d\n", bError ? "error" : "cause",
                 (int)cause);
  ShowState();
  WriteLog();
  if (gCall.typedCount > 0) {
    HandOverTyped();
    return;
  }
  if (gCall.hClose != INVALID_HOBJ) WmStartTimer(gCall.hClose, kEndedShownMs, CloseLater, 0);
}

// END: the call goes (an incoming one is rejected); with the call over the
// screen goes at once.
void Hangup() {
  if (gCall.stage == VOICE_CALL_ENDED) {
    EndApp();
    return;
  }
  if (gCall.hCall < 0 || gCall.bReleasing) return;
  gCall.bReleasing = TRUE;
  if (!TapiReleaseCall(gCall.hCall)) gCall.bReleasing = FALSE;
}

// The phone powers off: a call under way (or being released) ends now,
// released and logged, as its end would not be heard any more.
void EndForPowerOff() {
  if (gCall.stage == VOICE_CALL_NONE || gCall.stage == VOICE_CALL_ENDED) return;
  if (gCall.hCall >= 0 && !gCall.bReleasing) {
    gCall.bReleasing = TRUE;
    TapiReleaseCall(gCall.hCall);
  }
  SysDebugPrintf(CALL_DBG, "VoiceCall: the phone powers off, the call ends\n");
  Ended(TAPI_CAUSE_NORMAL, FALSE);
}

void Answer() {
  if (gCall.stage != VOICE_CALL_INCOMING || gCall.hCall < 0) return;
  TapiAnswerCall(gCall.hCall);
}

// ---- The call's events ----------------------------------------------------------------------

void Tick(HTimer, ULONG) {
  if (gCall.stage != VOICE_CALL_CONNECTED) return;
  ++gCall.talkSeconds;
  ShowState();
  WmStartTimer(gCall.hTick, kTickMs, Tick, 0);
}

void OnCallEvent(const TapiEvent& e) {
  if (gCall.hCall < 0 || static_cast<HCall>(e.param1) != gCall.hCall) return;
  switch (e.eventType) {
    case TAPI_EVENT_CALL_CONNECTED:
      gCall.stage = VOICE_CALL_CONNECTED;
      gCall.bConnected = TRUE;
      gCall.talkSeconds = 0;
      OpenAudio();
      ShowState();
      if (gCall.hTick != INVALID_HOBJ) WmStartTimer(gCall.hTick, kTickMs, Tick, 0);
      break;
    case TAPI_EVENT_CALL_END:
      Ended(static_cast<INT8>(e.param2), FALSE);
      break;
    case TAPI_EVENT_CALL_ERROR:
      Ended(0, TRUE);
      break;
    default:
      break;
  }
}

// ---- The screen ---------------------------------------------------------------------------------

class CallController : public CMWindowEventController {
 public:
  CallController() { MapEvent(EV_KEY_PRESSED, &CallController::OnKeyPressed); }

 private:
  BOOL OnKeyPressed(WmEvent* pEvent) {
    switch (pEvent->key.keyCode) {
      case VK_HP_END:
      case VK_HP_BUTTON2:
        Hangup();
        return TRUE;
      case VK_HP_SEND:
        if (gCall.stage == VOICE_CALL_INCOMING)
          Answer();
        else
          DialKey(VK_HP_SEND);
        return TRUE;
      case VK_HP_BUTTON1:
        Answer();
        return TRUE;
      default:
        if (apps::IsDialKey(pEvent->key.keyCode)) DialKey(pEvent->key.keyCode);
        return TRUE;
    }
  }
};

HWIN Label(int y, int h, HFNT font, COLOR ink) {
  WmRect c = {0, 0, 0, 0};
  appwm::GetWindowClientRect(gCall.hMain, &c);
  HWIN hLabel = -1;
  AsCall([&] {
    hLabel = WsCreateLabel(gCall.hMain, LABEL_STYLE_NONE, 0, y, c.w, h,
                           gCall.pController->GetEventMap());
  });
  if (hLabel == -1) return -1;
  WsSetLabelAlign(hLabel, LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
  appwm::SetWindowTransparentMode(hLabel, FALSE);
  appwm::SetWindowBgColor(hLabel, kGround);
  appwm::SetWindowFgColor(hLabel, ink);
  if (font != 0) appwm::SetWindowFont(hLabel, font);
  return hLabel;
}

// The caller or the called: the name over the number when a contact owns
// it; the number alone otherwise.
void ShowParty() {
  const bool named = gCall.szName[0] != '\0';
  SetText(gCall.hName, named                       ? gCall.szName
                       : gCall.szNumber[0] != '\0' ? gCall.szNumber
                                                   : "Private number");
  SetText(gCall.hNumber, named ? gCall.szNumber : "");
}

// The call screen, in front, for the call now; FALSE when it cannot be
// made.
BOOL ShowScreen() {
  if (!appwm::IsWindowValid(gCall.hMain)) {
    const HEventHandler hEH = gCall.pHandler->GetHandle();
    if (!AmAddMainAppToAppList(AID_VOICE_CALL, hEH, nullptr, 0)) return FALSE;
    if (gCall.pController == nullptr) gCall.pController = new CallController();
    if (gCall.pController == nullptr) return FALSE;
    WmEventMapEntry* map = gCall.pController->GetEventMap();
    AsCall([map] {
      gCall.hMain = WsCreateMain(0, 0, CWsLibGetScreenWidth(SCREEN_0),
                                 CWsLibGetScreenHeight(SCREEN_0), kCallStyle, SCREEN_0, map);
      gCall.hTick = WmCreateTimer("CallTalkTime");
      gCall.hClose = WmCreateTimer("CallEndedShown");
    });
    if (gCall.hMain == -1) return FALSE;
    gCall.pController->BindWindow(gCall.hMain);
    appwm::SetWindowTransparentMode(gCall.hMain, FALSE);
    appwm::SetWindowBgColor(gCall.hMain, kGround);
    WsSetMainTitleText(gCall.hMain, appstext::Ucs2(kTitle));
    // Fonts of the graphics core are shared: none is made or freed here.
    gCall.hName = Label(24, 40, WmCreateFont(kNameFont, WM_FONT_REGULAR), kInk);
    gCall.hNumber = Label(64, 28, WmCreateFont(kNumberFont, WM_FONT_REGULAR), kDimInk);
    gCall.hState = Label(130, 36, WmCreateFont(kStateFont, WM_FONT_REGULAR), kInk);
    gCall.hCause = Label(166, 28, WmCreateFont(kCauseFont, WM_FONT_REGULAR), kDimInk);
    for (HWIN h : {gCall.hName, gCall.hNumber, gCall.hState, gCall.hCause})
      if (h != -1) gCall.pController->BindWindow(h);
  }
  ShowParty();
  ShowState();
  appwm::SetFocusWindow(gCall.hMain);
  return TRUE;
}

// The dialler's answer to its request.
void AnswerDialler(HEventHandler hDialler, ULONG kind, int result) {
  if (hDialler == INVALID_HOBJ) return;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = EV_RESPONSE;
  ev.control.hDestEventHandler = hDialler;
  ev.control.hDestWindow = -1;
  ev.control.action = VOICE_CALL_DISPATCH_CALL;
  ev.control.hSrcEventHandler =
      gCall.pHandler != nullptr ? gCall.pHandler->GetHandle() : INVALID_HOBJ;
  ev.control.param2 = kind;
  ev.control.retCode = result;
  WmSendEvent(&ev);
}

// A new call may start while the screen still shows the end of the last
// one: that one is done with.
bool FreeForACall() {
  if (gCall.stage == VOICE_CALL_NONE) return true;
  if (gCall.stage != VOICE_CALL_ENDED || gCall.bEnding) return false;
  if (gCall.hClose != INVALID_HOBJ) WmCancelTimer(gCall.hClose);
  gCall.stage = VOICE_CALL_NONE;
  gCall.bIncoming = gCall.bEmergency = gCall.bConnected = gCall.bReleasing = gCall.bError = FALSE;
  gCall.endCause = 0;
  gCall.talkSeconds = 0;
  return true;
}

void StartCall(const WmEvent& ev) {
  const ULONG kind = ev.control.param2;
  const HEventHandler hDialler = ev.control.hSrcEventHandler;
  if (!FreeForACall()) {
    SysDebugPrintf(CALL_DBG, "VoiceCall: a call runs, \"%s\" not called\n", gCall.szRequested);
    AnswerDialler(hDialler, kind, VOICE_CALL_RESULT_NOT_PLACED);
    return;
  }
  if (kind == CALL_VOICE_REQUEST_SPEED) {
    AnswerDialler(hDialler, kind, VOICE_CALL_RESULT_NOT_PLACED);
    return;
  }
  const BOOL noSim = kind == CALL_VOICE_REQUEST_NO_SIM || PhsGetStatus(PS_SIMMODE) == 1;
  const BOOL emergency =
      noSim ? CallIsEccNumberNoSim(gCall.szRequested) : CallIsEccNumber(gCall.szRequested);
  if (noSim && !emergency) {
    SysDebugPrintf(CALL_DBG, "VoiceCall: \"%s\" without a SIM: emergency calls only\n",
                   gCall.szRequested);
    AnswerDialler(hDialler, kind, VOICE_CALL_RESULT_NO_SIM);
    EndApp();
    return;
  }
  std::memcpy(gCall.szNumber, gCall.szRequested, sizeof gCall.szNumber);
  gCall.bIncoming = FALSE;
  gCall.bEmergency = emergency;
  gCall.tStart = TmGetTime();
  LookUpContact();
  gCall.stage = VOICE_CALL_CALLING;
  ShowScreen();
  AnswerDialler(hDialler, kind, VOICE_CALL_RESULT_PLACED);
  gCall.hCall =
      TapiSetupCall(gCall.szNumber, emergency ? TAPI_CALL_TYPE_E911 : TAPI_CALL_TYPE_VOICE,
                    TAPI_IDENTITY_DEFAULT);
  SysDebugPrintf(CALL_DBG, "VoiceCall: %s \"%s\", call %d\n", emergency ? "emergency call" : "call",
                 gCall.szNumber, (int)gCall.hCall);
  if (gCall.hCall < 0) Ended(0, TRUE);
}

// A call that comes while another is under way: the screen is one call's,
// so the new one is turned away at once (its caller hears the phone busy)
// and logged as a missed call, where the user finds it.
void TurnAway(HCall hCall, const TapiCallInfo& info) {
  TapiReleaseCall(hCall);
  char name[ULOG_NAME_SIZE];
  INT32 ctIndex = -1;
  INT8 ctStorage = -1;
  LookUpContact(info.szNumber, name, &ctIndex, &ctStorage);
  SysDebugPrintf(CALL_DBG, "VoiceCall: call %d from \"%s\" turned away, a call runs\n", (int)hCall,
                 info.szNumber);
  WriteLog(ULOG_LOG_MISSED, TmGetTime(), 0, info.szNumber, name, ctIndex, ctStorage);
}

void TakeIncoming(HCall hCall) {
  TapiCallInfo info;
  const BOOL incoming = TapiGetCallInfo(hCall, &info) && info.callState == TAPI_CALL_STATE_INCOM;
  const BOOL free = incoming && FreeForACall();
  if (incoming && hCall != gCall.hCall && !free) {
    TurnAway(hCall, info);
    return;
  }
  if (!free) {
    SysDebugPrintf(CALL_DBG, "VoiceCall: incoming call %d not taken\n", (int)hCall);
    if (gCall.stage == VOICE_CALL_NONE) EndApp();
    return;
  }
  gCall.hCall = hCall;
  gCall.bIncoming = TRUE;
  gCall.tStart = TmGetTime();
  std::snprintf(gCall.szNumber, sizeof gCall.szNumber, "%s", info.szNumber);
  LookUpContact();
  gCall.stage = VOICE_CALL_INCOMING;
  SysDebugPrintf(CALL_DBG, "VoiceCall: incoming call %d from \"%s\"\n", (int)hCall, gCall.szNumber);
  ShowScreen();
  // The caller is shown on a lit screen, lit for as long as a key lights it.
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
}

// ---- The handler --------------------------------------------------------------------------------

class CallHandler : public CMEventHandler {
 public:
  CallHandler() : CMEventHandler(kCallName) {
    MapEvent(EV_REQUEST, &CallHandler::OnRequest);
    MapEvent(EV_EXPOSE, &CallHandler::OnExpose);
    MapEvent(EV_NOTIFY, &CallHandler::OnNotify);
    MapEvent((UINT16)TAPI_CALL_VOICE, &CallHandler::OnCall);
  }

 private:
  BOOL OnRequest(WmEvent* pEvent) {
    if (pEvent->control.action == VOICE_CALL_DISPATCH_CALL)
      StartCall(*pEvent);
    else if (pEvent->control.action == VOICE_CALL_DISPATCH_INCOMING)
      TakeIncoming(static_cast<HCall>(pEvent->control.param1));
    return TRUE;
  }
  BOOL OnExpose(WmEvent* pEvent) {
    if (pEvent->expose.hDestWindow != gCall.hMain || !appwm::IsWindowValid(gCall.hMain))
      return TRUE;
    Redraw();
    appwm::SetFocusWindow(gCall.hMain);
    return TRUE;
  }
  // The application manager's end notifications are the end key's; at the
  // phone's shutdown the application ends (and its call with it, logged),
  // as every application's group does.
  BOOL OnNotify(WmEvent* pEvent) {
    const UINT16 n = pEvent->notify.nType;
    if (n == AM_NOTIFY_END_KEY_PRESSED || n == AM_NOTIFY_END_KEY_LONGPRESSED) Hangup();
    if (n == EM_NOTIFY_SHUTDOWN) {
      EndForPowerOff();
      EndApp();
    }
    return TRUE;
  }
  BOOL OnCall(WmEvent* pEvent) {
    OnCallEvent(reinterpret_cast<const TapiClientEvent*>(pEvent)->tapiEvent);
    return TRUE;
  }
};

BOOL Create() {
  if (gCall.pApp != nullptr) return TRUE;
  if (!apps::CreateState<CallHandler>(gCall, DID_VOICE_CALL_APP, kCallName)) return FALSE;
  // The call's events come to the handler from its creation on, before the
  // first request is handled.
  AsCall([] { gCall.bClient = TapiRegisterClient(TAPI_CALL_VOICE, nullptr, TRUE); });
  return TRUE;
}

BOOL Delete() {
  // A call still up when the application goes (the phone goes off) ends
  // with it.
  if (gCall.hCall >= 0 && !gCall.bReleasing) TapiReleaseCall(gCall.hCall);
  CloseAudio();
  if (gCall.bClient) AsCall([] { TapiUnregisterClient(TAPI_CALL_VOICE, nullptr, TRUE); });
  for (HTimer t : {gCall.hTick, gCall.hClose})
    if (t != INVALID_HOBJ) WmDeleteTimer(t);
  apps::DeleteState(gCall, kCallName);
  return TRUE;
}

// The dialler's request: its number is copied now (the dialler's buffer is
// its own), the call is made in the application's handler.
BOOL TakeCallRequest(ULONG param1, ULONG param2, const void* pParam3) {
  char number[TAPI_NUMBER_SIZE] = {};
  if (pParam3 != nullptr && param1 > 0) {
    // param1 counts the terminator: the number is at most param1 - 1 bytes.
    const size_t max = param1 - 1 < sizeof number - 1 ? param1 - 1 : sizeof number - 1;
    std::memcpy(number, pParam3, strnlen(static_cast<const char*>(pParam3), max));
  }
  const BOOL free = gCall.stage == VOICE_CALL_NONE || gCall.stage == VOICE_CALL_ENDED;
  const BOOL taken =
      number[0] != '\0' && gCall.pApp != nullptr && free &&
      gCall.pApp->DispatchEvent(kCallName, VOICE_CALL_DISPATCH_CALL, param1, param2, nullptr);
  if (taken) std::memcpy(gCall.szRequested, number, sizeof number);
  SysDebugPrintf(CALL_DBG, "VoiceCallAppDispatch: call request (%lu, %lu) \"%s\" %s\n", param1,
                 param2, number, taken ? "taken up" : "not taken up");
  _AppsNoteRequest(DID_VOICE_CALL_APP, VOICE_CALL_DISPATCH_CALL, param1, param2, number, taken);
  return taken;
}

}  // namespace

BOOL VoiceCallAppDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE:
      return Create();
    case DLL_START:
      return TRUE;
    case DLL_DELETE:
      return Delete();
    case VOICE_CALL_DISPATCH_CALL:
      return TakeCallRequest(param1, param2, pParam3);
    case VOICE_CALL_DISPATCH_INCOMING: {
      // With a call under way the handler turns the new one away.
      const BOOL taken = gCall.pApp != nullptr &&
                         gCall.pApp->DispatchEvent(kCallName, action, param1, param2, nullptr);
      _AppsNoteRequest(DID_VOICE_CALL_APP, action, param1, param2, nullptr, taken);
      return taken;
    }
    default:
      _AppsNoteRequest(DID_VOICE_CALL_APP, action, param1, param2, nullptr, FALSE);
      return FALSE;
  }
}

VoiceCallStage VoiceCallAppStage() { return gCall.stage; }
INT32 VoiceCallAppCall() { return gCall.hCall; }
