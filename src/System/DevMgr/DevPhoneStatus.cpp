// The phone-status store (DevPhoneStatus.h): items read and written through
// one table of field offsets built from the item list, the rules of the
// items that are special (the packet-service state that cannot fall back
// from on-service, the read-only and field-less items, the battery level
// read from the board before the module runs, NITZ), the network-
// application table, the flags and switches, the item name table and the
// status printout.
//
// Relies on the system base, the diagnostic manager (idle checkpoint and
// scenario log) and the phone status's board port.
#include "DevPhoneStatus.h"

#include <cstddef>
#include <cstdint>

#include "DiagMgr.h"
#include "OemDevPhoneStatus.h"

UINT8 phsBootStatus = PHS_BOOT_STATUS_NONE;

namespace {

constexpr size_t kNoField = SIZE_MAX;

#define PHS_FIELD_OFFSET_(item, value, field) offsetof(PhoneStatus, field),
#define PHS_NO_FIELD_(item, value) kNoField,
constexpr size_t kItemOffset[] = {PHS_ITEM_LIST(PHS_FIELD_OFFSET_, PHS_NO_FIELD_)};
#undef PHS_FIELD_OFFSET_
#undef PHS_NO_FIELD_
static_assert(sizeof(kItemOffset) / sizeof(kItemOffset[0]) == PS_MAX, "one offset per item");

// The item list is in value order with no gap, so an item indexes its row.
#define PHS_ITEM_VALUE_(item, value, ...) value,
constexpr int kItemValue[] = {PHS_ITEM_LIST(PHS_ITEM_VALUE_, PHS_ITEM_VALUE_)};
#undef PHS_ITEM_VALUE_
constexpr bool ItemsInOrder() {
  for (int i = 0; i < PS_MAX; ++i)
    if (kItemValue[i] != i) return false;
  return true;
}
static_assert(ItemsInOrder(), "the item list runs 0 to 69 in order");

INT32* Field(int item) {
  return reinterpret_cast<INT32*>(reinterpret_cast<BYTE*>(&devPhs.ps) + kItemOffset[item]);
}

BOOL InTable(int item) { return item >= 0 && item < PS_MAX; }

const char* OnOff(BOOL b) { return b ? "TRUE" : "FALSE"; }

// ---- Name table -----------------------------------------------------------------------------
#define PHS_ITEM_NAME_(item, value, ...) PhoneStatusStrIdType{#item, value},
constexpr PhoneStatusStrIdType kItemNames[] = {PHS_ITEM_LIST(PHS_ITEM_NAME_, PHS_ITEM_NAME_)};
#undef PHS_ITEM_NAME_

// Every item up to PS_WLAN_SIGNAL_LEVEL (PS_LCDTYPE_MAIN beside PS_LCDTYPE),
// then PS_OVP, PS_MAX and the closing row.
constexpr std::array<PhoneStatusStrIdType, PHS_STR_ID_TABLE_ROWS> MakeStrIdTable() {
  std::array<PhoneStatusStrIdType, PHS_STR_ID_TABLE_ROWS> t{};
  int n = 0;
  for (const PhoneStatusStrIdType& row : kItemNames) {
    if (row.id > PS_WLAN_SIGNAL_LEVEL) break;
    t[n++] = row;
    if (row.id == PS_LCDTYPE) t[n++] = PhoneStatusStrIdType{"PS_LCDTYPE_MAIN", PS_LCDTYPE_MAIN};
  }
  t[n++] = PhoneStatusStrIdType{"PS_OVP", PS_OVP};
  t[n++] = PhoneStatusStrIdType{"PS_MAX", PS_MAX};
  t[n++] = PhoneStatusStrIdType{nullptr, 0};
  return t;
}

// ---- Names of values in the printout ----------------------------------------------------------
struct ValueName {
  INT32 value;
  const char* name;
};

constexpr ValueName kMsgIconNames[] = {
    {0, "PSV_MSG_NONE"},
    {1, "PSV_MSG_SMS"},
    {2, "PSV_MSG_EMS"},
    {4, "PSV_MSG_VOICE"},
    {8, "PSV_MSG_VOICE_CPHS_1"},
    {16, "PSV_MSG_VOICE_CPHS_2"},
    {32, "PSV_MSG_VOICE_CPHS_ALL"},
    {64, "PSV_MSG_MMS"},
    {128, "PSV_MSG_EMAIL"},
    {256, "PSV_MSG_PUSH"},
    {512, "PSV_MSG_PROV"},
    {1024, "PSV_MSG_MOBILETV"},
    {2048, "PSV_MSG_VIDEO"},
    {4096, "PSV_MSG_REPORT"},
    {8192, "PSV_MSG_ASEMAIL"},
};

constexpr ValueName kServiceNames[] = {
    {0, "PSV_NETWORK_NONE"},      {1, "PSV_NETWORK_NOSVC"}, {2, "PSV_NETWORK_EMERGENCY"},
    {3, "PSV_NETWORK_SEARCH"},    {4, "PSV_NETWORK_2G"},    {5, "PSV_NETWORK_2_5G"},
    {6, "PSV_NETWORK_2_5G_EDGE"}, {7, "PSV_NETWORK_3G"},    {8, "PSV_NETWORK_HSDPA"},
    {9, "PSV_NETWORK_WLAN"},
};

constexpr ValueName kCsPsNames[] = {
    {PSV_CSPS_AVAILABLE, "PSV_CSPS_AVAILABLE"},
    {PSV_CSPS_CONNECTING, "PSV_CSPS_CONNECTING"},
    {PSV_CSPS_ONSERVICE, "PSV_CSPS_ONSERVICE"},
    {PSV_CSPS_NOSERVICE, "PSV_CSPS_NOSERVICE"},
};

#define PHS_NET_APP_NAME_(name) #name,
constexpr const char* kNetAppNames[PHS_NET_APP_MAX] = {PHS_NET_APP_LIST(PHS_NET_APP_NAME_)};
#undef PHS_NET_APP_NAME_

template <size_t N>
const char* NameOf(const ValueName (&table)[N], INT32 value) {
  for (const ValueName& row : table)
    if (row.value == value) return row.name;
  return "unknown";
}

}  // namespace

const std::array<PhoneStatusStrIdType, PHS_STR_ID_TABLE_ROWS> PhoneStatusStrIdTable =
    MakeStrIdTable();

// ---- Items ------------------------------------------------------------------------------------

void PhsSetStatus(int item, int value) {
  if (!InTable(item) || kItemOffset[item] == kNoField || item == PS_IM) {
    NEVER_GET_HERE();
    return;
  }
  if (item == PS_HWVERSIONTYPE) {
    _SysSaveAssertMsg("HW version setting is only admitted in Modem.");
    NEVER_GET_HERE();
    return;
  }
  INT32* field = Field(item);
  INT32 old = *field;
  if (item == PS_PSTYPE) {
    if (old == PSV_CSPS_ONSERVICE && value == PSV_CSPS_AVAILABLE) {
      SysDebugPrintf(PHS_CODE,
                     "PhsSetStatus:  type %d's , Current phone status is ONSERVICE, so new "
                     "AVAILABLE is rejected.\n",
                     item);
      return;
    }
    *field = value;
    SysDebugPrintf(PHS_CODE,
                   "PhsSetStatus:  type %d's , Current phone status is (%d) and set with new "
                   "status(%d).\n",
                   item, old, value);
    return;
  }
  *field = value;
  SysDebugPrintf(PHS_CODE,
                 "PhsSetStatus: type %d's , Current phone status is (%d) and set with new "
                 "status(%d).\n",
                 item, old, value);
  if (item == PS_PCBROWSING)
    SysDebugPrintf(PHS_CODE, "PhsSetStatus: PC Browsing state is %d.\n", value);
  else if (item == PS_SIMSWAP)
    SysDebugPrintf(PHS_CODE, "PhsSetStatus: SIM Swap state is %d.\n", value);
}

int PhsGetStatus(int item) {
  int value = 0;
  if (!InTable(item) || kItemOffset[item] == kNoField) {
    NEVER_GET_HERE();
  } else if (item == PS_NITZ) {
    value = 1;
  } else {
    if (item == PS_BATTLEVEL &&
        SysGetModuleStatus(MID_PHONESTATUS) != SYS_MODULE_STATUS_INITIALIZED)
      devPhs.ps.battLevel = OemPhsGetBattLevel();
    value = *Field(item);
  }
  SysDebugPrintf(PHS_CODE, "PhsGetStatus: type %d's state is %d\n", item, value);
  return value;
}

BOOL PhsGetDebugState() { return OemPhsGetDebugState(); }
void PhsSetDebugState(BOOL bState) { OemPhsSetDebugState(bState); }
void PhsGetPhoneNumber(char* szNumber) { OemPhsGetPhoneNumber(szNumber); }
void PhsSetPhoneNumber(const char* szNumber) { OemPhsSetPhoneNumber(szNumber); }

// ---- Idle, silent shutdown, loudspeaker, BGM popup, boot bits ----------------------------------

void PhsSetIdleState(BOOL bIsIdle) {
  devPhs.bIsIdle = bIsIdle;
  SysDebugPrintf(PHS_CODE, "PhsSetIdleState: set to %s\n", OnOff(bIsIdle));
  if (bIsIdle) {
    DiagCheckpointPrintf(MID_PHONESTATUS, "Idle Entered");
    _DiagRecordScenarioLog(3, 0, 0, nullptr);
  }
}

BOOL PhsIsIdleState() {
  return PhsGetNetAppExStatus(PHS_NET_APP_PHONESHELL) == PSV_NET_APP_EX_IDLE_STATE;
}

void PhsSetSilentShutdown(BOOL bSilent) {
  devPhs.bIsSilentShutdown = bSilent;
  SysDebugPrintf(PHS_CODE, "PhsSetSilentShutdown: set to %s\n", OnOff(bSilent));
}
BOOL PhsIsSilentShutdown() { return devPhs.bIsSilentShutdown; }

void PhsSetLoudSpeaker(BOOL bOn) {
  devPhs.ps.loudSpeakerType = bOn;
  SysDebugPrintf(PHS_CODE, "PhsSetLoudSpeaker: set to %s\n", OnOff(bOn));
}
BOOL PhsIsLoudSpeaker() { return devPhs.ps.loudSpeakerType; }

void PhsSetBGMResumePopup(BOOL b) {
  devPhs.ps.bgmResumPopup = b;
  SysDebugPrintf(PHS_CODE, "PhsSetBGMResumePopup: set to %s\n", OnOff(b));
}
BOOL PhsGetBGMResumePopup() { return devPhs.ps.bgmResumPopup; }

void PhsSetBootStatus(UINT8 bits) { phsBootStatus = (UINT8)(phsBootStatus | bits); }
void PhsResetBootStatus(UINT8 bits) { phsBootStatus = (UINT8)(phsBootStatus & ~bits); }
UINT8 PhsGetBootStatus() { return phsBootStatus; }

BOOL PhsIsLowBattery() {
  int level = PhsGetStatus(PS_BATTLEVEL);
  if (level > PHS_LOW_BATTERY_LEVEL) return FALSE;
  return devPhs.ps.battInCharge == PSV_BATT_NOT_CHARGING || level == 0;
}

// ---- Network applications ---------------------------------------------------------------------

void PhsSetNetAppStatus(int appId, UINT8 status) {
  if (appId < 0 || appId >= PHS_NET_APP_MAX) {
    NEVER_GET_HERE();
    return;
  }
  devPhs.ps.netAppType[appId].status = status;
}

void PhsSetNetAppExStatus(int appId, UINT8 statusEx) {
  if (!ASSERT_TEXT(appId < PHS_NET_APP_MAX, "appId < PHS_NET_APP_MAX") || appId < 0) return;
  if (appId == PHS_NET_APP_PHONESHELL && statusEx == PSV_NET_APP_EX_IDLE_STATE) {
    DiagCheckpointPrintf(MID_PHONESTATUS, "Idle Entered");
    _DiagRecordScenarioLog(3, 0, 0, nullptr);
  }
  devPhs.ps.netAppType[appId].statusEx = statusEx;
}

UINT8 PhsGetNetAppStatus(int appId) {
  if (!ASSERT_TEXT(appId < PHS_NET_APP_MAX, "appId < PHS_NET_APP_MAX") || appId < 0) return 0;
  return devPhs.ps.netAppType[appId].status;
}

UINT8 PhsGetNetAppExStatus(int appId) {
  if (!ASSERT_TEXT(appId < PHS_NET_APP_MAX, "appId < PHS_NET_APP_MAX") || appId < 0) return 0;
  return devPhs.ps.netAppType[appId].statusEx;
}

// ---- Hands-free kit, accessories, IMEI ----------------------------------------------------------

void PhsHfkReadStatus() {
  devPhs.hfkStatus.bIsEarPhoneConnected = OemPhsGetHfkEarPhoneConnStatus();
  devPhs.hfkStatus.bIsHfkOn = OemPhsGetHfkOnStatus();
  devPhs.hfkStatus.bIsHfkHooked = OemPhsGetHfkHookStatus();
}

BOOL PhsHfkGetStatus(int kind) {
  PhsHfkReadStatus();
  switch (kind) {
    case HFK_INUSE:
      return devPhs.hfkStatus.bIsHfkOn;
    case HFK_INHOOK:
      return devPhs.hfkStatus.bIsHfkHooked;
    case EARPHONE_INUSE:
      return devPhs.hfkStatus.bIsEarPhoneConnected;
    default:
      NEVER_GET_HERE();
      return 0;
  }
}

BOOL PhsIsDevInserted(int devType) {
  const PhoneDevStatus& d = devPhs.psDev;
  switch (devType) {
    case PS_DEV_TA:
      return d.bIsTaInserted;
    case PS_DEV_EARMIC:
      return d.bIsEarMicInserted;
    case PS_DEV_USB:
      return d.bIsUsbInserted;
    case PS_DEV_TC:
      return d.bIsTcInserted;
    case PS_DEV_TTY:
      return d.bIsTTYInserted;
    case PS_DEV_SOUNDMATE:
      return d.bIsSoundMateInserted;
    case PS_DEV_TVOUT:
      return d.bIsTvOutInserted;
    case PS_DEV_EARPHONE:
      return d.bIsEarPhoneInserted;
    case PS_DEV_HALLIC:
      return d.bIsHallIcInserted;
    case PS_DEV_3POLE_PLUG:
      return d.bIs3PolePlugInserted;
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

BOOL PhsGetIMEI(char* szIMEI) {
  if (!REQUIRE_TEXT(szIMEI != nullptr, "szIMEI != NULL")) return FALSE;
  OemPhsGetIMEI(szIMEI);
  return TRUE;
}

// ---- Printout ---------------------------------------------------------------------------------

void _PhsPrintStatusInfo(UINT32 debugCode) {
  const PhoneStatus& ps = devPhs.ps;
  SysDebugPrintf(debugCode, "_PhsPrintStatusInfo: Printing...\n");
  SysDebugPrintf(debugCode, "mode: %d\n", ps.modeType);
  SysDebugPrintf(debugCode, "alarm: %d\n", ps.alarm);
  SysDebugPrintf(debugCode, "msg: %s\n", NameOf(kMsgIconNames, ps.msg));
  SysDebugPrintf(debugCode, "battLevel: %d\n", ps.battLevel);
  SysDebugPrintf(debugCode, "rssiLevel: %d\n", ps.rssiLevel);
  SysDebugPrintf(debugCode, "roaming: %d\n", ps.roaming);
  SysDebugPrintf(debugCode, "pcBrowsing: %d\n", ps.pcBrowsing);
  SysDebugPrintf(debugCode, "pcSync: %d\n", ps.pcSync);
  SysDebugPrintf(debugCode, "simMode: %d\n", ps.simModeType);
  SysDebugPrintf(debugCode, "serviceType: %s\n", NameOf(kServiceNames, ps.serviceType));
  SysDebugPrintf(debugCode, "csType: %s\n", NameOf(kCsPsNames, ps.csType));
  SysDebugPrintf(debugCode, "psType: %s\n", NameOf(kCsPsNames, ps.psType));
  for (int i = 0; i < PHS_NET_APP_MAX; ++i) {
    const PhsNetAppStatus& app = ps.netAppType[i];
    SysDebugPrintf(debugCode, "==================================\n");
    SysDebugPrintf(debugCode, "netApp[%s] netKind: %d\n", kNetAppNames[i], app.netKind);
    SysDebugPrintf(debugCode, "netApp[%s] status: %d\n", kNetAppNames[i], app.status);
    SysDebugPrintf(debugCode, "netApp[%s] statusEx: %d\n", kNetAppNames[i], app.statusEx);
  }
}
