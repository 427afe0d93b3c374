// The indicator's summary states and message-indication record
// (WsIndicatorStatus.h). Each derivation is a short rule over the phone
// status; the orders of the rules (which network application decides,
// which message kind wins) are tables walked in order.
//
// Relies on the phone-status device, the flip device and the boot manager.
#include "BootMgr.h"
#include "DevFlip.h"
#include "WsIndicatorStatus.h"

// Turns raw phone-status values into the few summary states the indicator shows, and keeps the
// record of waiting messages. The status derivations read the devices anew on each call and trace
// their result, so they can be asked in any order. Two things are kept between calls: the browser
// flag, which GetIndiNetAppType sets and GetIndiPsStatus reads, and the message record, which
// SetIndiMsgStatus fills and the message queries search. In that record a time of 0 means that no
// message of the kind is waiting. The flat functions at the end pass straight on to the class.
BOOL CWsIndicatorStatus::m_bBrowser = FALSE;
WsIndiMsgInfo CWsIndicatorStatus::m_msgInfo = {};

namespace {

// NameOf indexes this by the status value, so the entries have to stay in the order of the enum;
// the same goes for the other name tables.
constexpr const char* kBatteryNames[] = {"BATTERY_NORMAL_LOW",
                                         "BATTERY_NORMAL_0",
                                         "BATTERY_NORMAL_1",
                                         "BATTERY_NORMAL_2",
                                         "BATTERY_NORMAL_3",
                                         "BATTERY_NORMAL_4",
                                         "BATTERY_NORMAL_5",
                                         "BATTERY_CHARGING_ANI_012345",
                                         "BATTERY_CHARGING_ANI_12345",
                                         "BATTERY_CHARGING_ANI_2345",
                                         "BATTERY_CHARGING_ANI_345",
                                         "BATTERY_CHARGING_ANI_45",
                                         "BATTERY_CHARGING_FULL",
                                         "BATTERY_CHARGING_DISABLED_0",
                                         "BATTERY_CHARGING_DISABLED_1",
                                         "BATTERY_CHARGING_DISABLED_2",
                                         "BATTERY_CHARGING_DISABLED_3",
                                         "BATTERY_CHARGING_DISABLED_4",
                                         "BATTERY_CHARGING_DISABLED_5"};
constexpr const char* kSyncNames[] = {
    "WS_SYNC_DISCONNECTED",      "WS_SYNC_PCSYNC_CONNECTED",  "WS_SYNC_PCSYNC_ACTIVATED",
    "WS_SYNC_DMSYNC_CONNECTED",  "WS_SYNC_DMSYNC_POSTPONED",  "WS_SYNC_PCBROWSING_ACTIVATED",
    "WS_SYNC_USB_INSERTED",      "WS_SYNC_REMOTE_SYNC",       "WS_SYNC_ACTIVE_EMAIL_ONSERVICE",
    "WS_SYNC_ACTIVE_EMAIL_BUSY", "WS_SYNC_ACTIVE_EMAIL_FAIL", "WS_SYNC_MAX"};
// Names of the raw phone-status values the sync and connectivity traces print.
constexpr const char* kPcSyncNames[] = {
    "PSV_PCSYNC_NONE",    "PSV_PCSYNC_CONNECTED",        "PSV_PCSYNC_OBEX",   "PSV_PCSYNC_SYNC",
    "PSV_PCSYNC_SYNC_DM", "PSV_PCSYNC_SYNC_DM_POSTPONE", "PSV_PCSYNC_UPLOAD", "PSV_PCSYNC_DOWNLOAD",
    "PSV_PCSYNC_BACKUP",  "PSV_PCSYNC_RESTORE"};
constexpr const char* kPcBrowsingNames[] = {
    "PSV_PCB_IDLE",          "PSV_PCB_PULLEDOUT", "PSV_PCB_PLUGGEDIN",   "PSV_PCB_CONNECTING",
    "PSV_PCB_DISCONNECTING", "PSV_PCB_CONNECTED", "PSV_PCB_DISCONNECTED"};
constexpr const char* kBluetoothNames[] = {"PSV_BLUETOOTH_OFF", "PSV_BLUETOOTH_ACTIVATED",
                                           "PSV_BLUETOOTH_TRANSMITTING"};
constexpr const char* kIrdaNames[] = {"PSV_IRDA_OFF", "PSV_IRDA_ACTIVATED", "PSV_IRDA_CONNECTED",
                                      "PSV_IRDA_DISCONNECTED"};
constexpr const char* kBatteryAniNames[] = {"BATTERY_CHARGING_ANI_0",  "BATTERY_CHARGING_ANI_1",
                                            "BATTERY_CHARGING_ANI_2",  "BATTERY_CHARGING_ANI_3",
                                            "BATTERY_CHARGING_ANI_4",  "BATTERY_CHARGING_ANI_5",
                                            "BATTERY_CHARGING_ANI_MAX"};
constexpr const char* kConnNames[] = {"WS_CONN_NONE",
                                      "WS_CONN_BT_ACTIVATED",
                                      "WS_CONN_BT_TRANSMITTING",
                                      "WS_CONN_IRDA_DISCONNECTED",
                                      "WS_CONN_IRDA_CONNECTED",
                                      "WS_CONN_IRDA_ACTIVATED"};
constexpr const char* kPsNames[] = {"WS_PS_NONE", "WS_PS_SVC_AVAILABLE", "WS_PS_PDP_ACTIVATED",
                                    "WS_PS_DATA_TRANSFER", "WS_PS_BROWSER_TRANSFER"};
constexpr const char* kCsNames[] = {
    "WS_CS_NONE",  "WS_CS_VOICE", "WS_CS_VIDEO", "WS_CS_VOICE_IMPOSSIBLE", "WS_CS_VIDEO_IMPOSSIBLE",
    "WS_CS_LINE1", "WS_CS_LINE2"};

template <size_t N>
const char* NameOf(const char* const (&names)[N], unsigned v) {
  // Taking the value as unsigned turns a negative status into a very large number, so one
  // comparison catches both ends and gives "UNKNOWN".
  return v < N ? names[v] : "UNKNOWN";
}

// The network applications in the order in which the first active one
// decides; `offlineIgnored` marks those whose two offline states do not
// count as active.
struct NetAppRule {
  int app;
  const char* name;
  bool offlineIgnored;
};
// The order matters whenever two applications are active. An MMS that is merely connecting still
// decides before a browser that is moving data, and the browser's state is then not seen at all.
constexpr NetAppRule kNetAppOrder[] = {
    {PHS_NET_APP_MMS, "PHS_NET_APP_MMS", false},
    {PHS_NET_APP_EMAIL, "PHS_NET_APP_EMAIL", false},
    {PHS_NET_APP_BROWSER, "PHS_NET_APP_BROWSER", true},
    {PHS_NET_APP_CONT_DOWNLOADER, "PHS_NET_APP_CONT_DOWNLOADER", false},
    {PHS_NET_APP_JAVA, "PHS_NET_APP_JAVA", false},
    {PHS_NET_APP_MP, "PHS_NET_APP_MP", false},
    {PHS_NET_APP_LIVECAST, "PHS_NET_APP_LIVECAST", false},
    {PHS_NET_APP_IM, "PHS_NET_APP_IM", false},
    {PHS_NET_APP_RDJ, "PHS_NET_APP_RDJ", false},
    {PHS_NET_APP_AS, "PHS_NET_APP_AS", false},
    {PHS_NET_APP_MY_BLOG, "PHS_NET_APP_MY_BLOG", true},
    {PHS_NET_APP_SNS, "PHS_NET_APP_SNS", false},
};

// Only moving data counts. An application that is connecting or idle is active for
// GetIndiNetAppType but not transmitting here.
bool IsTransmitting(INT32 a) {
  return a == PSV_NET_APP_TX_DATA || a == PSV_NET_APP_RX_DATA || a == PSV_NET_APP_TX_RX_DATA;
}

bool IsVoiceService(INT32 s) {
  return s == PSV_NETWORK_EMERGENCY || s == PSV_NETWORK_2G || s == PSV_NETWORK_2_5G ||
         s == PSV_NETWORK_2_5G_EDGE || s == PSV_NETWORK_3G || s == PSV_NETWORK_HSDPA;
}

// A subset of the voice networks: a 2G network can carry a voice call but gives no video state.
bool IsVideoService(INT32 s) { return s == PSV_NETWORK_3G || s == PSV_NETWORK_HSDPA; }

constexpr const char* kFlightLog =
    "__WsGetIndiCsStatus: not Drawing No-service icon, since it's flight mode type.\n";

// The voice kind a voice record reports.
PhsMsgIconType VoiceKind(const WsIndiMsgAttrib& v) {
  // The voice record carries its CPHS kind in msgStatus. Any other value there, 0 included, is
  // reported as plain PSV_MSG_VOICE.
  const INT32 s = v.msgStatus;
  if (s == PSV_MSG_VOICE_CPHS_1 || s == PSV_MSG_VOICE_CPHS_2 || s == PSV_MSG_VOICE_CPHS_ALL)
    return (PhsMsgIconType)s;
  return PSV_MSG_VOICE;
}

// Message kinds with their records, in the visiting order of the
// last-received search; `kind` is what a kind reports (voice: VoiceKind).
struct MsgSlot {
  // A pointer to member, so one table row can pick its record out of whichever WsIndiMsgInfo is
  // being searched.
  WsIndiMsgAttrib WsIndiMsgInfo::*field;
  PhsMsgIconType kind;
};
// Order matters here only for equal times, because a later kind must be strictly newer to win:
// voice and SMS with the same time report voice.
constexpr MsgSlot kLastReceivedOrder[] = {
    {&WsIndiMsgInfo::voice, PSV_MSG_VOICE}, {&WsIndiMsgInfo::sms, PSV_MSG_SMS},
    {&WsIndiMsgInfo::mms, PSV_MSG_MMS},     {&WsIndiMsgInfo::email, PSV_MSG_EMAIL},
    {&WsIndiMsgInfo::push, PSV_MSG_PUSH},   {&WsIndiMsgInfo::prov, PSV_MSG_PROV},
    {&WsIndiMsgInfo::video, PSV_MSG_VIDEO}, {&WsIndiMsgInfo::asemail, PSV_MSG_ASEMAIL},
};
// The first kind with a nonzero time wins, however old it is. The report record appears in neither
// table, so it never becomes an answer.
constexpr MsgSlot kPriorityOrder[] = {
    {&WsIndiMsgInfo::voice, PSV_MSG_VOICE},     {&WsIndiMsgInfo::mms, PSV_MSG_MMS},
    {&WsIndiMsgInfo::sms, PSV_MSG_SMS},         {&WsIndiMsgInfo::email, PSV_MSG_EMAIL},
    {&WsIndiMsgInfo::asemail, PSV_MSG_ASEMAIL}, {&WsIndiMsgInfo::push, PSV_MSG_PUSH},
    {&WsIndiMsgInfo::prov, PSV_MSG_PROV},       {&WsIndiMsgInfo::video, PSV_MSG_VIDEO},
};
// A voice bit in a mask means every voice kind.
constexpr int kVoiceMask =
    PSV_MSG_VOICE | PSV_MSG_VOICE_CPHS_1 | PSV_MSG_VOICE_CPHS_2 | PSV_MSG_VOICE_CPHS_ALL;

PhsMsgIconType Reported(const WsIndiMsgInfo& info, const MsgSlot& slot) {
  return slot.kind == PSV_MSG_VOICE ? VoiceKind(info.voice) : slot.kind;
}

}  // namespace

const char* WsBatteryStatusName(BatteryStatus s) { return NameOf(kBatteryNames, s); }
const char* WsBatteryAniDrawStatusName(BatteryAniDrawStatus s) {
  return NameOf(kBatteryAniNames, s);
}
const char* WsSyncStatusName(SyncStatus s) { return NameOf(kSyncNames, s); }
const char* WsConnectivityStatusName(ConnectivityStatus s) { return NameOf(kConnNames, s); }
const char* WsPsStatusName(PsStatus s) { return NameOf(kPsNames, s); }
const char* WsCsStatusName(CsStatus s) { return NameOf(kCsNames, s); }

// Read from the flip on each call, so a running blink timer moves to the other screen's bar at its
// next tick after the flip opens or closes.
WmScreen CWsIndicatorStatus::GetIndiUpdateScreen() { return FlipIsOpened() ? SCREEN_0 : SCREEN_1; }

// A plugged USB cable counts as a power source just like the TA. Without either the answer is
// BATTERY_REMOVED, whatever PS_BATTCHARGE says.
BatteryDeviceStatus CWsIndicatorStatus::GetIndiBatteryDeviceStatus() {
  BatteryDeviceStatus s = BATTERY_REMOVED;
  if (PhsIsDevInserted(PS_DEV_TA) || PhsIsDevInserted(PS_DEV_USB))
    s = PhsGetStatus(PS_BATTCHARGE) == 2 ? BATTERY_DISABLED : BATTERY_ENABLED;
  SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsGetIndiBatteryDeviceStatus : %d\n", (int)s);
  return s;
}

BatteryStatus CWsIndicatorStatus::GetIndiBatteryStatus() {
  const int level = PhsGetStatus(PS_BATTLEVEL);
  const int charge = PhsGetStatus(PS_BATTCHARGE);
  // Class 5 (the top) .. 0 of the level; on battery the top class starts
  // at 85 and the lowest splits at 15.
  auto cls = [&](bool onBattery) {
    // While plugged in, the top class needs exactly 100. Level 90 is therefore class 5 on battery
    // but class 4 when charging; 64 is class 3 and 65 is class 4 in both cases.
    if (level == 100 || (onBattery && level >= 85)) return 5;
    if (level > 64) return 4;
    if (level >= 55) return 3;
    if (level >= 45) return 2;
    if (level >= 35) return 1;
    return 0;
  };
  BatteryStatus s;
  // Tested before the charge value, so a disabled charge never shows the charging animation. The
  // sum relies on the six disabled states following each other in the enum.
  if (GetIndiBatteryDeviceStatus() == BATTERY_DISABLED) {
    s = (BatteryStatus)(BATTERY_CHARGING_DISABLED_0 + cls(false));
  } else if (charge == PSV_BATT_CHARGING) {
    // Class 5 lands on BATTERY_CHARGING_FULL, which directly follows the five animation states.
    // Level 50 is class 2 and gives BATTERY_CHARGING_ANI_2345.
    s = (BatteryStatus)(BATTERY_CHARGING_ANI_012345 + cls(false));
  } else {
    // Also reached with a charger plugged in that is neither disabled nor charging. In class 0,
    // level 20 gives BATTERY_NORMAL_0, while 15 and below give BATTERY_NORMAL_LOW, the state that
    // blinks.
    const int c = cls(true);
    s = c > 0 ? (BatteryStatus)(BATTERY_NORMAL_0 + c)
              : (level > 15 ? BATTERY_NORMAL_0 : BATTERY_NORMAL_LOW);
  }
  SysDebugPrintf(WINSET_INDICATOR_CASE,
                 "__WsGetIndiBatteryStauts : batteryCharge[%d], batteryLevel[%d] : "
                 "batteryStatus[%s]\n",
                 charge, level, WsBatteryStatusName(s));
  return s;
}

WsSubIndiDisplayStatus CWsIndicatorStatus::GetSubIndiDisplayStatus() {
  const WsSubIndiDisplayStatus s = BmGetLowPowerMode() || BmGetBootMode() == 1
                                       ? WS_SUBINDI_DISAPLAY_NONE
                                       : WS_SUBINDI_DISAPLAY_ALL;
  SysDebugPrintf(
      WINSET_INDICATOR_CASE, "__WsGetSubIndiDisplayStauts : [%s]\n",
      s == WS_SUBINDI_DISAPLAY_NONE ? "WS_SUBINDI_DISAPLAY_NONE" : "WS_SUBINDI_DISAPLAY_ALL");
  return s;
}

// Answers the state of the first active application, not the application itself. Calling it has a
// side effect: it updates m_bBrowser for GetIndiPsStatus.
INT32 CWsIndicatorStatus::GetIndiNetAppType() {
  for (size_t i = 0; i < sizeof(kNetAppOrder) / sizeof(kNetAppOrder[0]); ++i) {
    const NetAppRule& r = kNetAppOrder[i];
    const INT32 a = PhsGetNetAppStatus(r.app);
    if (a == PSV_NET_APP_NO_TRANSMIT) continue;
    // An offline browser or blog is passed over, so that an application further down the table can
    // still decide.
    if (r.offlineIgnored && (a == PSV_NET_APP_OFFLINE_PROCESSING || a == PSV_NET_APP_OFFLINE_IDLE))
      continue;
    // Only traffic in both directions sets the flag; a browser that just sends or just receives
    // counts as ordinary data. When no application is active the flag keeps its old value, which
    // does no harm because GetIndiPsStatus reads it only after a transmitting answer.
    m_bBrowser = r.app == PHS_NET_APP_BROWSER && a == PSV_NET_APP_TX_RX_DATA;
    SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsGetIndiNetAppType : appList[%d], netAppType[%s]\n",
                   (int)i, r.name);
    return a;
  }
  return PSV_NET_APP_NO_TRANSMIT;
}

SyncStatus CWsIndicatorStatus::GetIndiSyncStauts() {
  const INT32 pcb = PhsGetStatus(PS_PCBROWSING);
  const INT32 pcs = PhsGetStatus(PS_PCSYNC);
  const INT32 mtp = PhsGetStatus(PS_MTPBG);
  const INT32 as = PhsGetStatus(PS_ASEMAIL_SYNC);
  SyncStatus s = WS_SYNC_DISCONNECTED;
  // The first match wins, so the order is the rule. PC browsing comes before PC sync, then MTP
  // transfers, then the bare USB cable, and the e-mail sync states come last: with a cable plugged
  // in, a failed e-mail sync shows as WS_SYNC_USB_INSERTED. PSV_PCSYNC_CONNECTED has no branch of
  // its own and falls through to the later tests.
  if (pcb == PSV_PCB_CONNECTING || pcb == PSV_PCB_DISCONNECTING || pcb == PSV_PCB_CONNECTED)
    s = WS_SYNC_PCBROWSING_ACTIVATED;
  else if (pcs == PSV_PCSYNC_OBEX || pcs == PSV_PCSYNC_SYNC || pcs == PSV_PCSYNC_BACKUP ||
           pcs == PSV_PCSYNC_RESTORE)
    s = WS_SYNC_PCSYNC_ACTIVATED;
  else if (pcs == PSV_PCSYNC_SYNC_DM)
    s = WS_SYNC_DMSYNC_CONNECTED;
  else if (pcs == PSV_PCSYNC_SYNC_DM_POSTPONE)
    s = WS_SYNC_DMSYNC_POSTPONED;
  else if (pcs == PSV_PCSYNC_UPLOAD || pcs == PSV_PCSYNC_DOWNLOAD)
    s = WS_SYNC_REMOTE_SYNC;
  else if (mtp == PSV_MTP_UPLOAD || mtp == PSV_MTP_DOWNLOAD)
    s = WS_SYNC_PCSYNC_ACTIVATED;
  else if (PhsIsDevInserted(PS_DEV_USB))
    s = WS_SYNC_USB_INSERTED;
  else if (as == PSV_ASEMAIL_SYNC_ONSERVICE)
    s = WS_SYNC_ACTIVE_EMAIL_ONSERVICE;
  else if (as == PSV_ASEMAIL_SYNC_BUSY)
    s = WS_SYNC_ACTIVE_EMAIL_BUSY;
  else if (as == PSV_ASEMAIL_SYNC_FAIL)
    s = WS_SYNC_ACTIVE_EMAIL_FAIL;
  SysDebugPrintf(WINSET_INDICATOR_CASE,
                 "__WsGetIndiSyncStauts : pcSync[%s], pcBrowsing[%s] >> syncStatus[%s]\n",
                 NameOf(kPcSyncNames, (unsigned)pcs), NameOf(kPcBrowsingNames, (unsigned)pcb),
                 WsSyncStatusName(s));
  return s;
}

ConnectivityStatus CWsIndicatorStatus::GetIndiConnectivityStatus() {
  const INT32 bt = PhsGetStatus(PS_BLUETOOTH);
  const INT32 irda = PhsGetStatus(PS_IRDA);
  ConnectivityStatus s = WS_CONN_NONE;
  // Bluetooth hides IrDA whenever it is on: activated Bluetooth together with a connected IrDA
  // link gives WS_CONN_BT_ACTIVATED.
  if (bt == PSV_BLUETOOTH_TRANSMITTING)
    s = WS_CONN_BT_TRANSMITTING;
  else if (bt == PSV_BLUETOOTH_ACTIVATED)
    s = WS_CONN_BT_ACTIVATED;
  else if (irda == PSV_IRDA_ACTIVATED)
    s = WS_CONN_IRDA_ACTIVATED;
  else if (irda == PSV_IRDA_CONNECTED)
    s = WS_CONN_IRDA_CONNECTED;
  else if (irda == PSV_IRDA_DISCONNECTED)
    s = WS_CONN_IRDA_DISCONNECTED;
  SysDebugPrintf(WINSET_INDICATOR_CASE,
                 "__WsGetIndiConnectivityStauts : BT [%s], IRDA [%s] >> connStatus[%s]\n",
                 NameOf(kBluetoothNames, (unsigned)bt), NameOf(kIrdaNames, (unsigned)irda),
                 WsConnectivityStatusName(s));
  return s;
}

// One secure source is enough. Java is asked first, then the browser, then the general PS_SECURITY
// status; the order affects only which source the trace names.
BOOL CWsIndicatorStatus::GetIndiPsSecureStatus() {
  if (PhsGetNetAppExStatus(PHS_NET_APP_JAVA) == PSV_NET_APP_EX_SECURE_MODE) {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "__WsGetIndiPsSecureStatus : JAVA [PSV_NET_APP_EX_SECURE_MODE]\n");
    return TRUE;
  }
  if (PhsGetNetAppExStatus(PHS_NET_APP_BROWSER) == PSV_NET_APP_EX_SECURE_MODE) {
    SysDebugPrintf(WINSET_INDICATOR_CASE,
                   "__WsGetIndiPsSecureStatus : BROWSER [PSV_NET_APP_EX_SECURE_MODE]\n");
    return TRUE;
  }
  if (PhsGetStatus(PS_SECURITY) == PSV_ON) {
    SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsGetIndiPsSecureStatus : PS_SECURITY [PSV_ON]\n");
    return TRUE;
  }
  return FALSE;
}

PsStatus CWsIndicatorStatus::GetIndiPsStatus() {
  // Has to run before m_bBrowser is read below, since this call is what sets the flag for the
  // current state.
  const INT32 a = GetIndiNetAppType();
  const INT32 c = PhsGetStatus(PS_CSTYPE);
  const INT32 p = PhsGetStatus(PS_PSTYPE);
  PsStatus s = WS_PS_SVC_AVAILABLE;
  // An application that is active without moving data matches neither branch and keeps
  // WS_PS_SVC_AVAILABLE, even when the packet service is on. The activated state needs every
  // application to be idle.
  if (a == PSV_NET_APP_NO_TRANSMIT)
    s = p == PSV_CSPS_ONSERVICE ? WS_PS_PDP_ACTIVATED : WS_PS_SVC_AVAILABLE;
  else if (IsTransmitting(a))
    s = (c == PSV_CSPS_CONNECTING || c == PSV_CSPS_ONSERVICE)
            ? WS_PS_SVC_AVAILABLE
            : (m_bBrowser ? WS_PS_BROWSER_TRANSFER : WS_PS_DATA_TRANSFER);
  SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsGetIndiPsStatus : psStatus [%s]\n", WsPsStatusName(s));
  return s;
}

// Gives 0 when the voice call agent reports neither line.
INT32 CWsIndicatorStatus::GetIndiALSStatus() {
  const UINT8 e = PhsGetNetAppExStatus(PHS_NET_APP_VOICE_CALLAGENT);
  if (e == PSV_NET_APP_EX_ALS_LINE_1) return PSV_NET_APP_EX_ALS_LINE_1;
  if (e == PSV_NET_APP_EX_ALS_LINE_2) return PSV_NET_APP_EX_ALS_LINE_2;
  return 0;
}

CsStatus CWsIndicatorStatus::GetIndiCsStatus() {
  const INT32 m = PhsGetStatus(PS_MODETYPE);
  const INT32 c = PhsGetStatus(PS_CSTYPE);
  const INT32 sv = PhsGetStatus(PS_SVCTYPE);
  // This also refreshes m_bBrowser, as any call of GetIndiNetAppType may do.
  const INT32 a = GetIndiNetAppType();
  const UINT8 voice = PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT);
  const UINT8 video = PhsGetNetAppStatus(PHS_NET_APP_VIDEO_CALLAGENT);
  const bool bVoice = voice != 0;
  // The voice agent outranks the video agent: with both active, only the voice state reaches n and
  // the video branches are out.
  const bool bVideo = !bVoice && video != 0;
  const UINT8 n = bVoice ? voice : (bVideo ? video : 0);
  CsStatus s = WS_CS_NONE;
  // Shared by the two branches that report an impossible voice call. In flight mode they give
  // WS_CS_NONE, so the missing service is not shown as a failure.
  auto impossible = [&]() {
    if (m == PSV_FLIGHT) {
      SysDebugPrintf(WINSET_INDICATOR_CASE, "%s", kFlightLog);
      return WS_CS_NONE;
    }
    return WS_CS_VOICE_IMPOSSIBLE;
  };
  // Missing service outranks any call state. During a network search this branch is skipped and
  // the call state decides.
  if (c == PSV_CSPS_NOSERVICE && sv != PSV_NETWORK_SEARCH) {
    s = impossible();
  } else if (n == PSV_NET_APP_CONNECTING || n == PSV_NET_APP_ONSERVICE) {
    // A call on a network that does not suit it ends here with WS_CS_NONE: a video call on 2G does
    // not go on to the PS_CSTYPE tests below.
    if (bVoice && IsVoiceService(sv))
      s = WS_CS_VOICE;
    else if (bVideo && IsVideoService(sv))
      s = WS_CS_VIDEO;
  } else if (n == PSV_NET_APP_DISCONNECTING) {
    // A video call ending on 3G or HSDPA gives WS_CS_VIDEO_IMPOSSIBLE, on another network
    // WS_CS_NONE. For a voice call the network type does not matter, only flight mode does.
    if (bVideo && IsVideoService(sv))
      s = WS_CS_VIDEO_IMPOSSIBLE;
    else if (bVoice)
      s = impossible();
  } else if (c == PSV_CSPS_ONSERVICE) {
    s = IsTransmitting(a) ? WS_CS_NONE : WS_CS_VOICE;
  } else if (c == PSV_CSPS_CONNECTING) {
    s = WS_CS_VOICE;
  }
  SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsGetIndiCsStatus : csStatus [%s]\n", WsCsStatusName(s));
  return s;
}

// ---- Message record --------------------------------------------------------------------------

BOOL CWsIndicatorStatus::InitIndiMsgStatus() {
  SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsInitIndiStatus\n");
  // Clears the report record as well, which SetIndiMsgStatus leaves alone.
  m_msgInfo = WsIndiMsgInfo{};
  return TRUE;
}

void CWsIndicatorStatus::PrintIndiMsgStatus() {
  const WsIndiMsgInfo& i = m_msgInfo;
  SysDebugPrintf(WINSET_INDICATOR_CASE, "----------------------------------------\n");
  SysDebugPrintf(WINSET_INDICATOR_CASE,
                 "mms[%u] sms[%u] voice[%u] video[%u] email[%u] asemail[%u] push[%u] prov[%u]\n",
                 i.mms.time, i.sms.time, i.voice.time, i.video.time, i.email.time, i.asemail.time,
                 i.push.time, i.prov.time);
  SysDebugPrintf(WINSET_INDICATOR_CASE, "blinkMsgType[0x%x] voice msgStatus[%d]\n",
                 (unsigned)i.blinkMsgType, (int)i.voice.msgStatus);
  SysDebugPrintf(WINSET_INDICATOR_CASE, "----------------------------------------\n");
}

// Replaces the record rather than merging into it: a kind whose time is 0 in info is no longer
// waiting afterwards.
BOOL CWsIndicatorStatus::SetIndiMsgStatus(WsIndiMsgInfo info) {
  SysDebugPrintf(WINSET_INDICATOR_CASE, "WsSetIndiMsgStatus : Previous status.\n");
  PrintIndiMsgStatus();
  // The report record is not taken from info; the stored one survives the update, so a caller
  // cannot change it this way.
  const WsIndiMsgAttrib report = m_msgInfo.report;
  for (WsIndiMsgAttrib WsIndiMsgInfo::*f :
       {&WsIndiMsgInfo::sms, &WsIndiMsgInfo::voice, &WsIndiMsgInfo::mms, &WsIndiMsgInfo::email,
        &WsIndiMsgInfo::asemail, &WsIndiMsgInfo::push, &WsIndiMsgInfo::prov,
        &WsIndiMsgInfo::video}) {
    // Only the time is taken over and the rest of each record starts at 0, whatever status info
    // holds for these kinds.
    m_msgInfo.*f = WsIndiMsgAttrib{(info.*f).time, 0};
  }
  // Must come after the loop, which has just cleared it. Voice is the one kind whose status is
  // kept, because VoiceKind reads it; a negative one becomes 0 and so reports plain voice.
  m_msgInfo.voice.msgStatus = info.voice.msgStatus < 0 ? 0 : info.voice.msgStatus;
  m_msgInfo.report = report;
  m_msgInfo.blinkMsgType = info.blinkMsgType;
  SysDebugPrintf(WINSET_INDICATOR_CASE, "WsSetIndiMsgStatus : New incoming status !\n");
  PrintIndiMsgStatus();
  return TRUE;
}

// Hands out a copy. Changes to it take effect only when it is passed back through
// SetIndiMsgStatus.
WsIndiMsgInfo CWsIndicatorStatus::GetIndiMsgStatus() {
  SysDebugPrintf(WINSET_INDICATOR_CASE, "WsGetIndiMsgStatus.\n");
  PrintIndiMsgStatus();
  return m_msgInfo;
}

// The kind given with the last SetIndiMsgStatus, not one worked out from the times; after
// InitIndiMsgStatus it is the cleared value.
PhsMsgIconType CWsIndicatorStatus::GetIndiCurrentIncomingMsg() { return m_msgInfo.blinkMsgType; }

// Age plays no part, only whether a time is set. With an MMS at time 100 and an SMS at time 500
// this gives PSV_MSG_MMS, while GetIndiLastRecievedMsg with both bits in its mask gives
// PSV_MSG_SMS.
PhsMsgIconType CWsIndicatorStatus::GetIndiHighestPriorityMsg() {
  for (const MsgSlot& slot : kPriorityOrder)
    if ((m_msgInfo.*slot.field).time != 0) return Reported(m_msgInfo, slot);
  return PSV_MSG_NONE;
}

PhsMsgIconType CWsIndicatorStatus::GetIndiLastRecievedMsg(int mask) {
  PhsMsgIconType latest = PSV_MSG_NONE;
  UINT32 latestTime = 0;
  for (const MsgSlot& slot : kLastReceivedOrder) {
    // One voice record serves all voice kinds, so any voice bit selects it. The answer may then be
    // a different voice kind from the bit asked for: a mask of PSV_MSG_VOICE_CPHS_1 can return
    // PSV_MSG_VOICE_CPHS_2.
    const int bits = slot.kind == PSV_MSG_VOICE ? kVoiceMask : (int)slot.kind;
    if ((mask & bits) == 0) continue;
    const UINT32 t = (m_msgInfo.*slot.field).time;
    // Starting from 0 and asking for strictly more skips kinds that have no message, so an empty
    // record or a mask of 0 gives PSV_MSG_NONE.
    if (t > latestTime) {
      latestTime = t;
      latest = Reported(m_msgInfo, slot);
    }
  }
  SysDebugPrintf(WINSET_INDICATOR_CASE, "GetIndiLastRecievedMsg : latestMsg = 0x%x, time : %u \n",
                 (unsigned)latest, latestTime);
  return latest;
}

// ---- Flat functions ----------------------------------------------------------------------------

BOOL WsSetIndiMsgStatus(WsIndiMsgInfo info) { return CWsIndicatorStatus::SetIndiMsgStatus(info); }
WsIndiMsgInfo WsGetIndiMsgStatus() { return CWsIndicatorStatus::GetIndiMsgStatus(); }
PhsMsgIconType WsGetIndiCurrentIncomingMsg() {
  return CWsIndicatorStatus::GetIndiCurrentIncomingMsg();
}
PhsMsgIconType WsGetIndiHighestPriorityMsg() {
  return CWsIndicatorStatus::GetIndiHighestPriorityMsg();
}
// The mask goes through unchanged, so its bits are read as described for the class method.
PhsMsgIconType WsGetIndiLastRecievedMsg(int mask) {
  return CWsIndicatorStatus::GetIndiLastRecievedMsg(mask);
}
