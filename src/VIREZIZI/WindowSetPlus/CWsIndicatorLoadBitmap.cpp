// The indicator's picture choice (CWsIndicatorLoadBitmap.h). Each item kind
// has a rule that turns the phone status into a picture index; value ->
// picture tables are data, the rules that read several items are short
// functions. The selectors share one loader that logs a failed load under
// the selector's own name.
//
// Relies on the status derivations, the item model, the resource manager,
// the NV manager and the window manager.
#include "CWsIndicatorLoadBitmap.h"

#include "NvMgr.h"
#include "RsrcMgr.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The signal level shown, and the level the last computation proposed
// (kept once its picture loaded).
INT32 sShownRssi = 0;
INT32 sPendingRssi = 0;

struct ValuePicture {
  INT32 value;
  INT32 picture;
};

template <size_t N>
INT32 Lookup(const ValuePicture (&table)[N], INT32 value) {
  for (const ValuePicture& r : table)
    if (r.value == value) return r.picture;
  return INDI_BMP_NONE;
}

constexpr ValuePicture kWifi[] = {{PSV_WLAN_UNAVAILABLE, 144}, {PSV_WLAN_AVAILABLE, 145}};
constexpr ValuePicture kWifiLevel[] = {{0, 146}, {1, 147}, {2, 148}};
constexpr ValuePicture kSyncStill[] = {{WS_SYNC_DMSYNC_CONNECTED, 38},
                                       {WS_SYNC_DMSYNC_POSTPONED, 39},
                                       {WS_SYNC_USB_INSERTED, 33},
                                       {WS_SYNC_REMOTE_SYNC, 37},
                                       {WS_SYNC_ACTIVE_EMAIL_ONSERVICE, 141},
                                       {WS_SYNC_ACTIVE_EMAIL_BUSY, 142},
                                       {WS_SYNC_ACTIVE_EMAIL_FAIL, 143}};
constexpr ValuePicture kIm[] = {
    {PSV_IM_ONLINE, 43},       {PSV_IM_ONLINE_BUSY, 44},    {PSV_IM_NEW_CHAT, 45},
    {PSV_IM_ONGOING_CHAT, 46}, {PSV_IM_ONLINE_NEW_MSG, 47}, {PSV_IM_NEW_GROUP_CHAT, 48},
    {PSV_IM_LOGIN_ALERT, 49},  {PSV_IM_ONLINE_AWAY, 50},    {PSV_IM_ONLINE_INVISIBLE, 51}};
constexpr ValuePicture kDivert[] = {{PSV_DIVERT_LINE, 52},
                                    {PSV_DIVERT_LINE_1, 53},
                                    {PSV_DIVERT_LINE_2, 54},
                                    {PSV_DIVERT_LINE_ALL, 55},
                                    {PSV_DIVERT_VIDEO_LINE, 56},
                                    {PSV_DIVERT_VIDEO_VOICE_LINE, 60},
                                    {PSV_DIVERT_VIDEO_VOICE_LINE_1, 57},
                                    {PSV_DIVERT_VIDEO_VOICE_LINE_2, 58},
                                    {PSV_DIVERT_VIDEO_VOICE_LINE_ALL, 59}};
constexpr ValuePicture kMsgFull[] = {{PSV_MSG_SMS_FULL, 61},     {PSV_MSG_VOICE_FULL, 66},
                                     {PSV_MSG_MMS_FULL, 62},     {PSV_MSG_EMAIL_FULL, 63},
                                     {PSV_MSG_PUSH_FULL, 65},    {PSV_MSG_PROV_FULL, 64},
                                     {PSV_MSG_ASEMAIL_FULL, 140}};
constexpr ValuePicture kVoiceMsg[] = {{PSV_MSG_VOICE_CPHS_1, 102},
                                      {PSV_MSG_VOICE_CPHS_2, 103},
                                      {PSV_MSG_VOICE_CPHS_ALL, 104},
                                      {PSV_MSG_VOICE, 73}};
constexpr ValuePicture kGlobalMsg[] = {{PSV_MSG_SMS, 68},
                                       {PSV_MSG_MMS, 69},
                                       {PSV_MSG_PUSH, 72},
                                       {PSV_MSG_PROV, 71},
                                       {PSV_MSG_VIDEO, 112}};
constexpr ValuePicture kEmailMsg[] = {{PSV_MSG_EMAIL, 70}, {PSV_MSG_ASEMAIL, 139}};
constexpr ValuePicture kBgm[] = {{PSV_BGM_PLAY, 115}, {PSV_BGM_PAUSE, 116}, {PSV_BGM_STOP, 117}};
constexpr ValuePicture kFmRadio[] = {{PSV_FMRADIO_ON, 113}, {PSV_FMRADIO_OFF, 114}};
constexpr ValuePicture kRdj[] = {{PSV_RDJ_PLAY, 99}, {PSV_RDJ_PAUSE, 100}, {PSV_RDJ_STOP, 101}};
constexpr ValuePicture kAls[] = {{PSV_NET_APP_EX_ALS_LINE_1, 23}, {PSV_NET_APP_EX_ALS_LINE_2, 24}};
constexpr ValuePicture kProfile[] = {{PSV_NORMAL, 17}, {PSV_MEETING, 16}, {PSV_MANNER, 19},
                                     {PSV_DRIVE, 15},  {PSV_OUTDOOR, 18}, {PSV_FLIGHT, 20}};
// Battery state -> picture for the still states.
constexpr ValuePicture kBatteryStill[] = {
    {BATTERY_NORMAL_LOW, 106},          {BATTERY_NORMAL_0, 106},
    {BATTERY_CHARGING_DISABLED_0, 106}, {BATTERY_NORMAL_1, 107},
    {BATTERY_CHARGING_DISABLED_1, 107}, {BATTERY_NORMAL_2, 108},
    {BATTERY_CHARGING_DISABLED_2, 108}, {BATTERY_NORMAL_3, 109},
    {BATTERY_CHARGING_DISABLED_3, 109}, {BATTERY_NORMAL_4, 110},
    {BATTERY_CHARGING_DISABLED_4, 110}, {BATTERY_NORMAL_5, 111},
    {BATTERY_CHARGING_FULL, 111},       {BATTERY_CHARGING_DISABLED_5, 111}};
// Packet-service base picture by service type.
constexpr ValuePicture kPsBase[] = {{PSV_NETWORK_2_5G, 91},
                                    {PSV_NETWORK_2_5G_EDGE, 86},
                                    {PSV_NETWORK_3G, 96},
                                    {PSV_NETWORK_HSDPA, 81}};
// Signal and broadcast-TV thresholds: first level at or above wins.
constexpr ValuePicture kRssiLevel[] = {{86, 7}, {72, 6}, {58, 5}, {43, 4}, {29, 3}, {15, 2}};
constexpr ValuePicture kDvb[] = {{86, 14}, {72, 13}, {58, 12}, {43, 11}, {29, 10}, {15, 9}};

template <size_t N>
INT32 AtLeast(const ValuePicture (&table)[N], INT32 value, INT32 below) {
  for (const ValuePicture& r : table)
    if (value >= r.value) return r.picture;
  return below;
}

bool Animating(const CWsIndicatorItemInfo* p) { return p->m_displayType == INDI_DISPLAY_ANIMATION; }

// base + the current frame while animating (the frame wraps at the count).
INT32 Frame(CWsIndicatorItemInfo* p, INT32 base) {
  if (!Animating(p)) return INDI_BMP_NONE;
  if (p->m_iAniCountMax > 0 && p->m_iAniCount >= p->m_iAniCountMax) p->m_iAniCount = 0;
  return base + (p->m_iAniCount < 0 ? 0 : p->m_iAniCount);
}

bool IsFlight() { return PhsGetStatus(PS_MODETYPE) == PSV_FLIGHT; }
bool IsVideoService(INT32 s) { return s == PSV_NETWORK_3G || s == PSV_NETWORK_HSDPA; }

// ---- Rules ----

INT32 RuleCSType(CWsIndicatorItemInfo*) {
  const INT32 c = PhsGetStatus(PS_CSTYPE);
  const INT32 s = PhsGetStatus(PS_SVCTYPE);
  const UINT8 voice = PhsGetNetAppStatus(PHS_NET_APP_VOICE_CALLAGENT);
  const UINT8 video = PhsGetNetAppStatus(PHS_NET_APP_VIDEO_CALLAGENT);
  const bool bVoice = voice != 0;
  const bool bVideo = !bVoice && video != 0;
  const UINT8 n = bVoice ? voice : (bVideo ? video : 0);
  auto noService = []() -> INT32 {
    if (IsFlight()) {
      SysDebugPrintf(WINSET_INDICATOR_CASE,
                     "getMainIndicatorBmpCSType: not Drawing No-service icon, since it's flight "
                     "mode type.\n");
      return INDI_BMP_NONE;
    }
    return 22;
  };
  if (c == PSV_CSPS_NOSERVICE && s != PSV_NETWORK_SEARCH) {
    if (pWindowManager->IsTouchScreen()) {
      SysDebugPrintf(WINSET_INDICATOR_CASE,
                     "getMainIndicatorBmpCSType: not Drawing No-service icon - UI concept, \n");
      return INDI_BMP_NONE;
    }
    return noService();
  }
  if (n == PSV_NET_APP_CONNECTING || n == PSV_NET_APP_ONSERVICE) {
    if (bVoice && (s == PSV_NETWORK_EMERGENCY || s == PSV_NETWORK_2G || s == PSV_NETWORK_2_5G ||
                   s == PSV_NETWORK_2_5G_EDGE || IsVideoService(s)))
      return 21;
    if (bVideo && IsVideoService(s)) return 25;
    return INDI_BMP_NONE;
  }
  if (n == PSV_NET_APP_DISCONNECTING) {
    if (bVideo && IsVideoService(s)) return 25;
    if (bVoice) return noService();
    return INDI_BMP_NONE;
  }
  const UINT8 e = PhsGetNetAppExStatus(PHS_NET_APP_VOICE_CALLAGENT);
  if (e == PSV_NET_APP_EX_ALS_LINE_1) return 23;
  if (e == PSV_NET_APP_EX_ALS_LINE_2) return 24;
  const INT32 a = CWsIndicatorStatus::GetIndiNetAppType();
  const bool transmitting =
      a == PSV_NET_APP_TX_DATA || a == PSV_NET_APP_RX_DATA || a == PSV_NET_APP_TX_RX_DATA;
  if ((c == PSV_CSPS_ONSERVICE && !transmitting) || c == PSV_CSPS_CONNECTING) return 21;
  return INDI_BMP_NONE;
}

INT32 RuleSos(CWsIndicatorItemInfo* p) {
  switch (PhsGetStatus(PS_SOSTYPE)) {
    case PSV_SOS_ACTIVATED:
      return 120;
    case PSV_SOS_WAITING:
      return Frame(p, 118);
    case PSV_SOS_PREWAITING:
      return 118;
    default:
      return INDI_BMP_NONE;
  }
}

// The signal picture, with the level it would show in sPendingRssi.
INT32 RuleRssi(CWsIndicatorItemInfo*) {
  sPendingRssi = sShownRssi;
  if (IsFlight()) return 7;
  if (PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM) return 0;
  const INT32 s = PhsGetStatus(PS_SVCTYPE);
  if (s == PSV_NETWORK_NONE || s == PSV_NETWORK_EMERGENCY || s == PSV_NETWORK_SEARCH) return 0;
  if (s == PSV_NETWORK_NOSVC) return 7;
  if (NvGetInt(NV_SI_OFFLINE) == 1) return 7;
  const INT32 g = AtLeast(kRssiLevel, PhsGetStatus(PS_RSSI), 1);
  INT32 v = sShownRssi;
  if (v - g >= 2)
    --v;
  else if (g - v >= 2)
    ++v;
  else
    v = g;
  sPendingRssi = v;
  return v >= 2 && v <= 7 ? v - 1 : 0;
}

INT32 RuleWIFI(CWsIndicatorItemInfo*) {
  const INT32 w = PhsGetStatus(PS_WLAN);
  if (w == PSV_WLAN_CONNETED) return Lookup(kWifiLevel, PhsGetStatus(PS_WLAN_SIGNAL_LEVEL));
  return Lookup(kWifi, w);
}

INT32 RuleRoaming(CWsIndicatorItemInfo*) {
  return PhsGetStatus(PS_ROAMING) == 1 ? 76 : INDI_BMP_NONE;
}

INT32 RuleHomezone(CWsIndicatorItemInfo*) {
  return PhsGetStatus(PS_HOMEZONE) == PSV_HOMEZONE_HOME ? 134 : INDI_BMP_NONE;
}

INT32 RuleSync(CWsIndicatorItemInfo* p) {
  const SyncStatus s = CWsIndicatorStatus::GetIndiSyncStauts();
  if (s == WS_SYNC_PCSYNC_ACTIVATED) return Frame(p, 34);
  if (s == WS_SYNC_PCBROWSING_ACTIVATED) return Frame(p, 27);
  return Lookup(kSyncStill, s);
}

INT32 RuleConnectivity(CWsIndicatorItemInfo* p) {
  switch (CWsIndicatorStatus::GetIndiConnectivityStatus()) {
    case WS_CONN_BT_TRANSMITTING:
      if (!Animating(p)) return INDI_BMP_NONE;
      if (p->m_iAniCount >= p->m_iAniCountMax) {
        SysDebugPrintf(WS_CODE_ERR,
                       "getMainIndicatorBmpConnectivity: BT : pMainIndiInfo->iAniCount[%d] >= "
                       "pMainIndiInfo->iAniCountMax[%d]\n",
                       (int)p->m_iAniCount, (int)p->m_iAniCountMax);
        return INDI_BMP_NONE;
      }
      return 30 + (p->m_iAniCount < 0 ? 0 : p->m_iAniCount);
    case WS_CONN_BT_ACTIVATED:
      return 30;
    case WS_CONN_IRDA_ACTIVATED:
    case WS_CONN_IRDA_CONNECTED:
    case WS_CONN_IRDA_DISCONNECTED:
      return 42;
    default:
      return INDI_BMP_NONE;
  }
}

INT32 RuleBTnHeadset(CWsIndicatorItemInfo*) {
  return PhsGetStatus(PS_HEADSET) == PSV_HEADSET_CONNECTED ||
                 PhsGetStatus(PS_AVHEADSET) == PSV_HEADSET_CONNECTED
             ? 32
             : INDI_BMP_NONE;
}

INT32 RuleIM(CWsIndicatorItemInfo*) { return Lookup(kIm, PhsGetStatus(PS_IM)); }
INT32 RuleDivert(CWsIndicatorItemInfo*) { return Lookup(kDivert, PhsGetStatus(PS_DIVERT)); }

INT32 RuleMsgFull(CWsIndicatorItemInfo*) {
  const INT32 v = PhsGetStatus(PS_MSG_FULL);
  if (v == PSV_MSG_NO_FULL) return INDI_BMP_NONE;
  const INT32 pic = Lookup(kMsgFull, v);
  return pic == INDI_BMP_NONE ? 67 : pic;
}

INT32 RuleMemFull(CWsIndicatorItemInfo*) { return INDI_BMP_NONE; }

// The message kind an item shows: the incoming kind while it blinks or
// animates, else the last received kind of its mask.
PhsMsgIconType MsgKind(const CWsIndicatorItemInfo* p, int mask) {
  if (p->m_displayType != INDI_DISPLAY_FIXED)
    return CWsIndicatorStatus::GetIndiCurrentIncomingMsg();
  return CWsIndicatorStatus::GetIndiLastRecievedMsg(mask);
}

INT32 RuleVoiceMsg(CWsIndicatorItemInfo* p) { return Lookup(kVoiceMsg, MsgKind(p, PSV_MSG_VOICE)); }
INT32 RuleGlobalMsg(CWsIndicatorItemInfo* p) {
  return Lookup(kGlobalMsg, MsgKind(p, PSV_MSG_SMS | PSV_MSG_MMS | PSV_MSG_PUSH | PSV_MSG_PROV |
                                           PSV_MSG_VIDEO));
}
INT32 RuleEmailMsg(CWsIndicatorItemInfo* p) {
  return Lookup(kEmailMsg, MsgKind(p, PSV_MSG_EMAIL | PSV_MSG_ASEMAIL));
}
INT32 RuleBGM(CWsIndicatorItemInfo*) { return Lookup(kBgm, PhsGetStatus(PS_BGM)); }
INT32 RuleFMRadio(CWsIndicatorItemInfo*) { return Lookup(kFmRadio, PhsGetStatus(PS_FMRADIO)); }
INT32 RuleRDJ(CWsIndicatorItemInfo*) { return Lookup(kRdj, PhsGetStatus(PS_RDJ)); }

INT32 RuleMMC(CWsIndicatorItemInfo*) {
  const INT32 v = PhsGetStatus(PS_EXTSTORAGETYPE);
  if (v >= PSV_MMC_INSERTING_FAT12 && v <= PSV_MMC_INSERTING_FAT32)
    return PhsGetStatus(PS_UMS) == 1 ? 75 : 74;
  if (v >= PSV_MMC_INSERTED_FAT12 && v <= PSV_MMC_INSERTED_FAT32) return 75;
  return INDI_BMP_NONE;
}

INT32 RuleALARM(CWsIndicatorItemInfo*) { return PhsGetStatus(PS_ALARM) == 1 ? 105 : INDI_BMP_NONE; }
INT32 RuleALS(CWsIndicatorItemInfo*) {
  return Lookup(kAls, CWsIndicatorStatus::GetIndiALSStatus());
}

INT32 RuleDMBRssi(CWsIndicatorItemInfo*) {
  if (PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM) return 0;
  return AtLeast(kDvb, PhsGetStatus(PS_DMB), 8);
}

INT32 RuleBattery(CWsIndicatorItemInfo* p) {
  if (p->m_type != INDI_FIXED_BATTLEVEL) return INDI_BMP_NONE;
  const auto* b = static_cast<const CWsIndicatorBatteryItemInfo*>(p);
  const BatteryStatus s = b->m_batteryStatusM;
  SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsMainIndicatorDrawBattery: batteryStatus = %s\n",
                 WsBatteryStatusName(s));
  if (s >= BATTERY_CHARGING_ANI_012345 && s <= BATTERY_CHARGING_ANI_45) {
    const BatteryAniDrawStatus f = b->m_batteryDrawStatusM <= BATTERY_CHARGING_ANI_5
                                       ? b->m_batteryDrawStatusM
                                       : BATTERY_CHARGING_ANI_0;
    SysDebugPrintf(WINSET_INDICATOR_CASE, "__WsMainIndicatorDrawBattery: batteryDrawStatus = %s\n",
                   WsBatteryAniDrawStatusName(f));
    return 106 + f;
  }
  return Lookup(kBatteryStill, s);
}

INT32 RulePSType(CWsIndicatorItemInfo*) {
  if (CWsIndicatorStatus::GetIndiPsSecureStatus()) return 98;
  const PsStatus ps = CWsIndicatorStatus::GetIndiPsStatus();
  const INT32 s = PhsGetStatus(PS_SVCTYPE);
  // 2G has a picture only while data moves.
  if (s == PSV_NETWORK_2G) return ps == WS_PS_DATA_TRANSFER ? 92 : INDI_BMP_NONE;
  const INT32 base = Lookup(kPsBase, s);
  if (base == INDI_BMP_NONE) return INDI_BMP_NONE;
  if (ps == WS_PS_SVC_AVAILABLE) return base;
  if (ps == WS_PS_PDP_ACTIVATED || ps == WS_PS_DATA_TRANSFER) return base + 1;
  return INDI_BMP_NONE;
}

INT32 RuleProfile(CWsIndicatorItemInfo*) { return Lookup(kProfile, PhsGetStatus(PS_MODETYPE)); }

typedef INT32 (*Rule)(CWsIndicatorItemInfo*);
struct Selector {
  Rule rule;
  const char* failLog;
};
#define WS_INDICATOR_SELECTOR_ROW_(name) \
  {&Rule##name, "getMainIndicatorBmp" #name ": fail to load the bitmap\n"},
constexpr Selector kSelectors[] = {WS_INDICATOR_SELECTOR_LIST(WS_INDICATOR_SELECTOR_ROW_)};
#undef WS_INDICATOR_SELECTOR_ROW_
#define WS_INDICATOR_SELECTOR_ENUM_(name) kSel##name,
enum SelectorId { WS_INDICATOR_SELECTOR_LIST(WS_INDICATOR_SELECTOR_ENUM_) kSelCount };
#undef WS_INDICATOR_SELECTOR_ENUM_
static_assert(kSelCount == sizeof(kSelectors) / sizeof(kSelectors[0]));

// The selector of each item type, by type.
constexpr SelectorId kSelectorOfType[INDI_TYPE_MAX - 1] = {
    kSelCSType,       kSelSos,        kSelWIFI,     kSelRoaming, kSelHomezone, kSelSync,
    kSelConnectivity, kSelBTnHeadset, kSelIM,       kSelDivert,  kSelMsgFull,  kSelMemFull,
    kSelVoiceMsg,     kSelGlobalMsg,  kSelEmailMsg, kSelBGM,     kSelFMRadio,  kSelRDJ,
    kSelMMC,          kSelALARM,      kSelALS,      kSelCount,   kSelRssi,     kSelDMBRssi,
    kSelBattery,      kSelPSType,     kSelProfile};

BOOL Load(SelectorId id, CWsIndicatorItemInfo* pInfo, WmBitmap** ppBitmap) {
  if (pInfo == nullptr || ppBitmap == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "getMainIndicatorBmp: pInfo is NULL.\n");
    return FALSE;
  }
  const INT32 index = kSelectors[id].rule(pInfo);
  if (index < 0) return TRUE;
  WmBitmap* p = CWsIndicatorLoadBitmap::LoadIndicatorBitmap(index);
  if (p == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "%s", kSelectors[id].failLog);
    return FALSE;
  }
  if (id == kSelRssi) sShownRssi = sPendingRssi;
  *ppBitmap = p;
  return TRUE;
}

}  // namespace

#define WS_INDICATOR_SELECTOR_DEF_(name)                                              \
  BOOL CWsIndicatorLoadBitmap::GetMainIndicatorBmp##name(CWsIndicatorItemInfo* pInfo, \
                                                         WmBitmap** ppBitmap) {       \
    return Load(kSel##name, pInfo, ppBitmap);                                         \
  }
WS_INDICATOR_SELECTOR_LIST(WS_INDICATOR_SELECTOR_DEF_)
#undef WS_INDICATOR_SELECTOR_DEF_

WmBitmap* CWsIndicatorLoadBitmap::LoadIndicatorBitmap(INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_INDICATOR_BITMAP_FILE, path);
  path[NV_STR_LEN_MAX] = '\0';
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

BOOL CWsIndicatorLoadBitmap::GetMainIndicatorBmp(CWsIndicatorItemInfo* pInfo, WmBitmap** ppBitmap) {
  if (pInfo == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "getMainIndicatorBmp: pInfo is NULL.\n");
    return FALSE;
  }
  const int t = pInfo->m_type;
  if (t < 0 || t >= INDI_TYPE_MAX - 1 || kSelectorOfType[t] == kSelCount) return FALSE;
  WmBitmap* p = nullptr;
  if (!Load(kSelectorOfType[t], pInfo, &p) || p == nullptr) return FALSE;
  *ppBitmap = p;
  return TRUE;
}

INT32 CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(CWsIndicatorItemInfo* pInfo) {
  if (pInfo == nullptr) return INDI_BMP_INVALID;
  const int t = pInfo->m_type;
  if (t < 0 || t >= INDI_TYPE_MAX - 1 || kSelectorOfType[t] == kSelCount) return INDI_BMP_INVALID;
  return kSelectors[kSelectorOfType[t]].rule(pInfo);
}

INT32 CWsIndicatorLoadBitmap::GetShownRssiLevel() { return sShownRssi; }
void CWsIndicatorLoadBitmap::ResetShownRssiLevel() { sShownRssi = sPendingRssi = 0; }
