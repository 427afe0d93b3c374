// The contacts service's facade: the service state, the notify callback,
// the change-callback registries and synchronisation slots; the settings
// and flags of "CtSet.ini" and the synchronisation switch; the SIM card's
// identity and the stores' accessibility; the own contact card and its
// vCard mirror, the own number; the Bluetooth print record; the widget
// events.
//
// Relies on the registry, the file manager, the phone status, the time
// manager, the SIM device (its ICCID) and the service's neighbours
// (CtSvcPorts.h).
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DevPhoneStatus.h"
#include "DevSIM.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "TimeMgr.h"

CtSvcInfo gCtSvcInfo;

CtSyncCtInfoWithAppsCallback gpCtSyncCtInfoWithAppsCallback[CT_CALLBACK_MAX];
int gCtSyncCtInfoWithAppsCallbackCnt = 0;
CtSyncSdInfoWithBuddyCallback gpCtSyncSdInfoWithBuddyCallback[CT_CALLBACK_MAX];
int gCtSyncSdInfoWithBuddyCallbackCnt = 0;
CtSyncStateCallback gCtSyncStateCallback = nullptr;
CtSyncResultCallback gCtSyncResultCallback = nullptr;
CtSyncResultCallback gpCtSyncResultCallback = nullptr;
BOOL gbCtSvcWriteChangeLog = FALSE;
BOOL gbCtStartPhoneSync = FALSE;
BOOL gbCtStartSIMSync = FALSE;

namespace {

CtSyncCtInfoWithAppsCallback gCtSyncCtInfoWithAppsCallback = nullptr;  // the one being called
BOOL bChecked = FALSE;
BOOL bSimChanged = FALSE;

}  // namespace

// ---- Notify callback and registries ----

BOOL CtDbRegisterNotifyCb(CtDbNotifyCallback callback, void* pUserData) {
  pCtSimState->pfnCtDbNotifyCb = callback;
  pCtSimState->pCtDbNotifyUserData = pUserData;
  return TRUE;
}

void CtDbReportSimResult(CtDbOpRet result) {
  if (pCtSimState->pfnCtDbNotifyCb != nullptr)
    pCtSimState->pfnCtDbNotifyCb(pCtSimState->pCtDbNotifyUserData, result);
}

BOOL CtRegisterCtInfoManipulateCallback(CtSyncCtInfoWithAppsCallback callback) {
  if (callback == nullptr) return FALSE;
  if (gCtSyncCtInfoWithAppsCallbackCnt == 0)
    for (auto& e : gpCtSyncCtInfoWithAppsCallback) e = nullptr;
  if (gCtSyncCtInfoWithAppsCallbackCnt >= CT_CALLBACK_MAX) return FALSE;  // registry full
  gpCtSyncCtInfoWithAppsCallback[gCtSyncCtInfoWithAppsCallbackCnt] = callback;
  SysDebugPrintf(CT_CODE,
                 "[CTSVC]CtRegisterCtInfoManipulateCallback gCtSyncCtInfoWithAppsCallbackCnt[%d]\n",
                 gCtSyncCtInfoWithAppsCallbackCnt);
  gCtSyncCtInfoWithAppsCallbackCnt++;
  return TRUE;
}

BOOL CtUnregisterCtInfoManipulateCallback(CtSyncCtInfoWithAppsCallback callback) {
  if (callback == nullptr) {
    SysDebugPrintf(CT_CODE,
                   "CtUnregisterCtInfoManipulateCallback : manipulateCallback == NULL!!\n");
    return FALSE;
  }
  if (gCtSyncCtInfoWithAppsCallbackCnt == 0) {
    SysDebugPrintf(CT_CODE,
                   "CtUnregisterCtInfoManipulateCallback : gCtSyncCtInfoWithAppsCallbackCnt ==%d\n",
                   gCtSyncCtInfoWithAppsCallbackCnt);
    return FALSE;
  }
  BOOL found = FALSE;
  for (auto e : gpCtSyncCtInfoWithAppsCallback) found = found || e == callback;
  if (!found) {
    SysDebugPrintf(CT_CODE,
                   "CtUnregisterCtInfoManipulateCallback : cannot find manipulateCallback!!\n");
    return FALSE;
  }
  int w = 0;
  for (int r = 0; r < CT_CALLBACK_MAX; r++)
    if (gpCtSyncCtInfoWithAppsCallback[r] != nullptr &&
        gpCtSyncCtInfoWithAppsCallback[r] != callback)
      gpCtSyncCtInfoWithAppsCallback[w++] = gpCtSyncCtInfoWithAppsCallback[r];
  for (int r = w; r < CT_CALLBACK_MAX; r++) gpCtSyncCtInfoWithAppsCallback[r] = nullptr;
  gCtSyncCtInfoWithAppsCallbackCnt = w;
  SysDebugPrintf(CT_CODE,
                 "CtUnregisterCtInfoManipulateCallback :  gCtSyncCtInfoWithAppsCallbackCnt[%d]\n",
                 gCtSyncCtInfoWithAppsCallbackCnt);
  return TRUE;
}

BOOL CtRegisterCtSdInfoManipulateCallback(CtSyncSdInfoWithBuddyCallback callback) {
  if (callback == nullptr) return FALSE;
  if (gCtSyncSdInfoWithBuddyCallbackCnt == 0)
    for (auto& e : gpCtSyncSdInfoWithBuddyCallback) e = nullptr;
  if (gCtSyncSdInfoWithBuddyCallbackCnt >= CT_CALLBACK_MAX) return FALSE;
  gpCtSyncSdInfoWithBuddyCallback[gCtSyncSdInfoWithBuddyCallbackCnt] = callback;
  SysDebugPrintf(
      CT_CODE,
      "[CTSVC]CtRegisterCtSdInfoManipulateCallback gCtSyncSdInfoWithBuddyCallbackCnt[%d]\n",
      gCtSyncSdInfoWithBuddyCallbackCnt);
  gCtSyncSdInfoWithBuddyCallbackCnt++;
  return TRUE;
}

BOOL CtRegisterSyncCallback(CtSyncStateCallback stateCallback,
                            CtSyncResultCallback resultCallback) {
  if (gCtSyncResultCallback != nullptr) return FALSE;
  gCtSyncResultCallback = resultCallback;
  gpCtSyncResultCallback = resultCallback;
  gCtSyncStateCallback = stateCallback;
  gbCtSvcWriteChangeLog = TRUE;
  return TRUE;
}

void _CtSetLastError(int code) {
  if (code != 0) SysSetLastError(((UINT32)code << 16) | MID_CTSVC);
}

void CtCallCtCallbacks(const CtRecord* pRecord, const CtRecord* pOther, CtManipulateType type) {
  for (int i = 0; i < gCtSyncCtInfoWithAppsCallbackCnt && i < CT_CALLBACK_MAX; i++) {
    gCtSyncCtInfoWithAppsCallback = gpCtSyncCtInfoWithAppsCallback[i];
    if (gCtSyncCtInfoWithAppsCallback != nullptr)
      gCtSyncCtInfoWithAppsCallback(pRecord, pOther, type);
  }
  gCtSyncCtInfoWithAppsCallback = nullptr;
}

void CtCallSdCallbacks(const CtSpeedDialRecord* pRecord, const CtSpeedDialRecord* pOther,
                       CtSpeedDialManipulateType type) {
  for (int i = 0; i < gCtSyncSdInfoWithBuddyCallbackCnt && i < CT_CALLBACK_MAX; i++)
    if (gpCtSyncSdInfoWithBuddyCallback[i] != nullptr)
      gpCtSyncSdInfoWithBuddyCallback[i](pRecord, pOther, type);
}

BOOL CtSmlReady(const char* whoNotReady) {
  if (_smlTaskGetIsSyncTaskInit() != 1) {
    SysDebugPrintf(CT_CODE, "[%s] _smlTaskGetIsSyncTaskInit() == FALSE\n", whoNotReady);
    return FALSE;
  }
  return PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK) != PSV_NET_APP_EX_SYNC_MODE &&
         smlupdateLoadMapTable() == 0;
}

// ---- Settings of "CtSet.ini" ----

namespace {

// Sets integer keys of one section; TRUE when flush and unload succeed.
// The lines are those of CtRegLoad.
BOOL SetInts(const char* section, std::initializer_list<const char*> keys, INT32 value,
             const char* failLine, const char* errLine = nullptr) {
  HReg h = CtRegLoad(CT_SET_FILE, failLine, errLine);
  if (h == INVALID_HOBJ) return FALSE;
  for (const char* k : keys) RegSetInt(h, section, k, value);
  return CtRegFlushUnload(h);
}

// Reads one integer key; `def` when the file cannot be loaded or unloaded.
INT32 GetInt(const char* section, const char* key, INT32 def, const char* failLine, BOOL* ok) {
  HReg h = CtRegLoad(CT_SET_FILE, failLine);
  if (h == INVALID_HOBJ) {
    if (ok != nullptr) *ok = FALSE;
    return def;
  }
  INT32 v = CtRegGetInt(h, section, key, def);
  BOOL unloaded = RegUnload(h);
  if (ok != nullptr) *ok = unloaded;
  return v;
}

const char* const kGroupNameKeys[3] = {"ctdefaultgroup_0", "ctdefaultgroup_1", "ctdefaultgroup_2"};

}  // namespace

BOOL CtSetDefaultGroupFlag() {
  return SetInts("sectionOne", {"ctdefaultgroup"}, 1,
                 "CtSetDefaultGroupName: RegLoad() Failed hReg=%d\n");
}

int CtGetDefaultGroupFlag() {
  BOOL ok = TRUE;
  int v = GetInt("sectionOne", "ctdefaultgroup", 0,
                 "CtGetDefaultGroupFlag: RegLoad() Failed hReg=%d\n", &ok);
  return ok ? v : 0;
}

BOOL CtSetDefaultGroupNameFlag() {
  return SetInts("sectionOne", {kGroupNameKeys[0], kGroupNameKeys[1], kGroupNameKeys[2]}, 1,
                 "CtSetDefaultGroupName: RegLoad() Failed hReg=%d\n");
}

int CtGetDefaultGroupNameFlag(int index) {
  if (index < 0 || index > 2) return 0;
  BOOL ok = TRUE;
  int v = GetInt("sectionOne", kGroupNameKeys[index], 0,
                 "CtGetDefaultGroupName: RegLoad() Failed hReg=%d\n", &ok);
  return ok ? v : 0;
}

BOOL CtCheckDefaultGroupNameFlag(int index) {
  HReg h = CtRegLoad(CT_SET_FILE, "CtGetDefaultGroupName: RegLoad() Failed hReg=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  if (index >= 0 && index <= 2) RegSetInt(h, "sectionOne", kGroupNameKeys[index], 0);
  return CtRegFlushUnload(h);
}

BOOL _CtSetDefaultContactFlag() {
  return SetInts("sectionTwo", {"ctdefaultcontact"}, 1,
                 "_CtSetDefaultContactFlag: RegLoad() Failed hReg=%d\n");
}

int _CtGetDefaultContactFlag() {
  BOOL ok = TRUE;
  int v = GetInt("sectionTwo", "ctdefaultcontact", 0,
                 "_CtGetDefaultContactFlag: RegLoad() Failed hReg=%d\n", &ok);
  return ok ? v : 0;
}

BOOL _CtSetDefaultContactNameFlag() {
  return SetInts("sectionTwo", {"ctdefaultcontact_0"}, 1,
                 "_CtSetDefaultContactNameFlag: RegLoad() Failed hReg=%d\n");
}

BOOL CtSetDeviceType(CtDeviceType type) {
  return SetInts("sectionOne", {"devicetype"}, type,
                 "CtUpdateDeviceType: RegLoad() Failed hReg=%d\n",
                 "CtUpdateDeviceType: errCode=%d\n");
}

BOOL CtGetDeviceType(CtDeviceType* pType) {
  HReg h = CtRegLoad(CT_SET_FILE, "CtReadDeviceType: RegLoad() Failed hReg=%d\n",
                     "CtReadDeviceType: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  if (pType != nullptr) *pType = (CtDeviceType)CtRegGetInt(h, "sectionOne", "devicetype", 0);
  return RegUnload(h);
}

BOOL CtSvcSetCtSetting(CtSettings kind, int value) {
  HReg h = CtRegLoad(CT_SET_FILE, "CtSvcSetCtSetting: RegLoad() Failed hReg=%d\n",
                     "CtSvcSetCtSetting: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  if (kind == CT_STORAGE)
    RegSetInt(h, "sectionOne", "item_storage", value);
  else if (kind == CT_VIEW)
    RegSetInt(h, "sectionOne", "view_storage", value);
  return CtRegFlushUnload(h);
}

BOOL CtSvcGetCtSetting(CtSettings kind, int* pValue) {
  HReg h = CtRegLoad(CT_SET_FILE, "CtSvcGetCtSetting: RegLoad() Failed hReg=%d\n",
                     "CtSvcGetCtSetting: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  BOOL known = TRUE;
  int v = 0;
  if (kind == CT_STORAGE)
    v = CtRegGetInt(h, "sectionOne", "item_storage", STORE_OPTION);
  else if (kind == CT_VIEW)
    v = CtRegGetInt(h, "sectionOne", "view_storage", VIEW_ALL);
  else if (kind == CT_ORDER)
    v = CtRegGetInt(h, "sectionOne", "view_order", SORT_BY_FIRST_NAME);
  else
    known = FALSE;
  RegUnload(h);
  if (known && pValue != nullptr) *pValue = v;
  return known;
}

BOOL CtSvcSetSDViewType(CtSpeedDialViewType type) {
  return SetInts("sectionFour", {"speeddial_Viewtype"}, type,
                 "CtSvcSetSDViewType: RegLoad() Failed hReg=%d\n",
                 "CtSvcSetSDViewType: errCode=%d\n");
}

BOOL CtSvcGetSDViewType(int* pType) {
  HReg h = CtRegLoad(CT_SET_FILE, "CtSvcGetSDViewType: RegLoad() Failed hReg=%d\n",
                     "CtSvcGetSDViewType: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  if (pType != nullptr) *pType = CtRegGetInt(h, "sectionFour", "speeddial_Viewtype", 0);
  RegUnload(h);
  return TRUE;
}

BOOL CtIsEnableStoreEmailinSIM() {
  HReg h = CtRegLoad(CT_SET_FILE, "CtIsEnableStoreEmailinSIM: RegLoad() Failed hReg=%d\n",
                     "CtIsEnableStoreEmailinSIM: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  int storage = CtRegGetInt(h, "sectionOne", "item_storage", STORE_OPTION);
  if (!RegUnload(h)) return FALSE;
  if (storage == STORE_PHONE) {
    SysDebugPrintf(CT_CODE, "CtIsEnableStoreEmailinSIM: Default Storage : PHONE!!\n");
    return FALSE;
  }
  int status = CtSimGetStatusType(CT_SIM_STATUS_USABLE_EMAIL);
  if (status == 1) return TRUE;
  SysDebugPrintf(CT_CODE, "CtIsEnableStoreEmailinSIM: Default Storage : %d, SimStatus : %d\n",
                 storage, status);
  return FALSE;
}

BOOL CtStartSync() {
  if (gbCtSvcWriteChangeLog && gCtSyncStateCallback != nullptr &&
      gCtSyncStateCallback(CT_SYNC_STARTED, TRUE)) {
    gbCtSvcWriteChangeLog = FALSE;
    gbCtStartPhoneSync = TRUE;
    gbCtStartSIMSync = TRUE;
    SysDebugPrintf(CT_CODE, "CtStartSync: SgbCtSvcWriteChangeLog=%d\n", gbCtSvcWriteChangeLog);
    return TRUE;
  }
  SysDebugPrintf(CT_CODE, "CtStartSync: Cannot start sync!!\n");
  return FALSE;
}

BOOL CtEndSync() {
  if (!gbCtSvcWriteChangeLog && gCtSyncStateCallback != nullptr &&
      gCtSyncStateCallback(CT_SYNC_STOPPED, TRUE)) {
    gbCtSvcWriteChangeLog = TRUE;
    gbCtStartPhoneSync = FALSE;
    gbCtStartSIMSync = FALSE;
    SysDebugPrintf(CT_CODE, "CtEndSync: gbCtSvcWriteChangeLog=%d\n", gbCtSvcWriteChangeLog);
    return TRUE;
  }
  SysDebugPrintf(CT_CODE, "CtEndSync: Cannot stop sync!!\n");
  return FALSE;
}

int CtGetUniqueID() {
  HReg h = CtRegLoad(CT_SET_FILE, "CtGetUniqueID: RegLoad() Failed hReg=%d\n",
                     "CtGetUniqueID: errCode=%d\n");
  if (h == INVALID_HOBJ) return 0;
  int v = CtRegGetInt(h, "sectionOne", "visto_id", 1) + 2;
  RegSetInt(h, "sectionOne", "visto_id", v);
  return CtRegFlushUnload(h) ? v : 0;
}

// ---- SIM card identity ----

namespace {

void ReadIccid(UINT8 cur[10], int* len) {
  std::memset(cur, 0, 10);
  *len = (int)SimGetIccidInfo(cur);
  SysDebugPrintf(CT_CODE, "__CtCheckICCID: SimGetIccidInfo(%d%d%d%d%d%d%d%d%d%d)=%d\n", cur[0],
                 cur[1], cur[2], cur[3], cur[4], cur[5], cur[6], cur[7], cur[8], cur[9], *len);
}

void ReadStored(HReg h, int stored[10]) {
  char key[16];
  for (int n = 0; n < 10; n++) {
    AcSprintfS(key, sizeof key, "simICCID%d", n);
    stored[n] = CtRegGetInt(h, "sectionZero", key, 0);
  }
}

}  // namespace

BOOL CtSimIsChanged() {
  if (bChecked) return bSimChanged;
  HReg h = CtRegLoad(CT_SET_FILE, "CtSimIsChanged(): RegLoad() Failed hReg=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  UINT8 cur[10];
  int len = 0, stored[10];
  ReadIccid(cur, &len);
  ReadStored(h, stored);
  SysDebugPrintf(CT_CODE, "CtSimIsChanged: CtGetIccidInfo(%d%d%d%d%d%d%d%d%d%d)=%d\n", stored[0],
                 stored[1], stored[2], stored[3], stored[4], stored[5], stored[6], stored[7],
                 stored[8], stored[9], len);
  for (int n = 0; n < 10; n++)
    if (stored[n] != cur[n]) {
      bSimChanged = TRUE;
      break;
    }
  if (!RegUnload(h)) return FALSE;
  bChecked = TRUE;
  return bSimChanged;
}

BOOL CtCheckICCID() {
  HReg h = CtRegLoad(CT_SET_FILE, "__CtCheckSimID: RegLoad() Failed hReg=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  UINT8 cur[10];
  int len = 0, stored[10];
  ReadIccid(cur, &len);
  ReadStored(h, stored);
  SysDebugPrintf(CT_CODE, "CtCheckICCID: CtGetIccidInfo(%d%d%d%d%d%d%d%d%d%d)=%d\n", stored[0],
                 stored[1], stored[2], stored[3], stored[4], stored[5], stored[6], stored[7],
                 stored[8], stored[9], len);
  BOOL same = TRUE;
  for (int n = 0; n < 10; n++) same = same && stored[n] == cur[n];
  if (same) return RegUnload(h);
  SysDebugPrintf(
      CT_CODE, "CtCheckICCID: Sim was changed!! SimGetIccidInfo(%x%x%x%x%x%x%x%x%x%x)=%d\n", cur[0],
      cur[1], cur[2], cur[3], cur[4], cur[5], cur[6], cur[7], cur[8], cur[9], len);
  char key[16];
  for (int n = 0; n < 10; n++) {
    AcSprintfS(key, sizeof key, "simICCID%d", n);
    RegSetInt(h, "sectionZero", key, cur[n]);
  }
  return CtRegFlushUnload(h);
}

BOOL CtUpdateSimType(CtSimType type) {
  return SetInts("sectionOne", {"simType"}, type, "CtUpdateSimType: RegLoad() Failed hReg=%d\n");
}

int CtReadSimTypeInfo() {
  HReg h = CtRegLoad(CT_SET_FILE, "__CtSimGetTypeInfo: RegLoad() Failed hReg=%d\n");
  if (h == INVALID_HOBJ) return -1;
  int v = CtRegGetInt(h, "sectionOne", "simTypeInfo", 0);
  RegUnload(h);
  return v;
}

BOOL CtUpdateSimTypeInfo(int info) {
  return SetInts("sectionOne", {"simTypeInfo"}, info,
                 "__CtSimSetTypeInfo: RegLoad() Failed hReg=%d\n");
}

BOOL CtIsRecordAccessable(CtRecordType type) {
  if (type != CT_RECORD_TYPE_PHONE &&
      (PhsGetStatus(PS_BTREMOTESIM) == 1 || PhsGetStatus(PS_SIMMODE) == PSV_SIM_MODE_NOSIM))
    return FALSE;
  switch (type) {
    case CT_RECORD_TYPE_PHONE:
      return TRUE;
    case CT_RECORD_TYPE_ADN:
      return CtSimIsAccessableAlways(CT_SIM_ADN);
    case CT_RECORD_TYPE_SDN:
      return FALSE;
    case CT_RECORD_TYPE_FDN:
      return CtSimIsAccessableAlways(CT_SIM_FDN) || CtSimIsFdnMode();
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// ---- Own contact card ----

namespace {

struct CardKey {
  const char* key;
  size_t offset;
  int limit;
};
#define CT_OFF(field) offsetof(CtRecord, field)
const CardKey kCardTexts[] = {
    {"firstname", CT_OFF(szFirstName), 150},
    {"lastname", CT_OFF(szLastName), 150},
    {"displayname", CT_OFF(szDisplayName), 150},
    {"LFdisplayname", CT_OFF(szLFDisplayName), 150},
    {"image", CT_OFF(szImage), 256},
    {"jobtitle", CT_OFF(szJobTitle), 150},
    {"company", CT_OFF(szCompany), 150},
};
const char* const kEmailKeys[4] = {"email", "email1", "email2", "email3"};
const char* const kHomeKeys[2] = {"homepage", "homepage1"};
const char* const kPostalParts[6] = {"ainfo", "street", "pcode", "city", "state", "country"};
const int kPostalLimits[6] = {150, 150, 60, 150, 150, 60};

char* PostalField(CtRecord* r, int a, int k) {
  CtPostalInfo& p = r->postalInfo[a];
  char* fields[6] = {p.szAdditionalInfo, p.szStreet,        p.szPostalCode,
                     p.szCity,           p.szStateProvince, p.szCountry};
  return fields[k];
}

}  // namespace

// A missing record is refused before the settings file is loaded: the
// store and the load read and fill it field by field.
BOOL CtUpdateMyRecord(const CtRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  HReg h = CtRegLoad(CT_SET_FILE, "CtUpdateMyRecord: RegLoad() Failed hReg=%d\n",
                     "CtReadMyRecord: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  CtRecord* r = const_cast<CtRecord*>(pRecord);
  char memo[301] = {};
  CtCopy(memo, sizeof memo, r->szMemo);
  for (char* p = memo; *p != '\0'; p++)
    if (*p == '\n') *p = 11;
  char key[32];
  RegSetInt(h, "sectionOne", "savetime", (INT32)TmGetTime());
  RegSetInt(h, "sectionOne", "birthInfo", (INT32)CtDateToDays(&r->birthInfo));
  for (const CardKey& k : kCardTexts)
    RegSetString(h, "sectionOne", k.key, reinterpret_cast<const char*>(r) + k.offset);
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    AcSprintfS(key, sizeof key, "phone_%d", i);
    RegSetString(h, "sectionOne", key, r->phoneInfo[i].szNumber);
    AcSprintfS(key, sizeof key, "phone_%d_type", i);
    RegSetInt(h, "sectionOne", key, r->phoneInfo[i].phoneType);
  }
  for (int i = 0; i < CT_EMAIL_COUNT_MAX; i++) {
    RegSetString(h, "sectionOne", kEmailKeys[i], r->szEMail[i]);
    AcSprintfS(key, sizeof key, "email_%d_type", i);
    RegSetInt(h, "sectionOne", key, r->emailType[i]);
  }
  for (int i = 0; i < CT_HOMEPAGE_COUNT_MAX; i++) {
    RegSetString(h, "sectionOne", kHomeKeys[i], r->szHomePage[i]);
    AcSprintfS(key, sizeof key, "homepage_%d_type", i);
    RegSetInt(h, "sectionOne", key, r->homepageType[i]);
  }
  RegSetString(h, "sectionOne", "memo", memo);
  for (int a = 0; a < CT_POSTAL_COUNT_MAX; a++)
    for (int k = 0; k < 6; k++) {
      AcSprintfS(key, sizeof key, "postal_%d_%s", a, kPostalParts[k]);
      RegSetString(h, "sectionOne", key, PostalField(r, a, k));
    }
  RegSetInt(h, "sectionOne", "postal_0_type", r->postalType[0]);
  RegSetInt(h, "sectionOne", "postal_1_type", r->postalType[1]);
  RegSetString(h, "sectionOne", "nickname", r->szNickName);
  RegSetString(h, "sectionOne", "dtmf", r->szDTMF);
  return CtRegFlushUnload(h);
}

BOOL CtReadMyRecord(CtRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  HReg h = CtRegLoad(CT_SET_FILE, "CtReadMyRecord: RegLoad() Failed hReg=%d\n",
                     "CtReadMyRecord: errCode=%d\n");
  if (h == INVALID_HOBJ) return FALSE;
  CtRecord* r = pRecord;
  char key[32];
  r->saveTime = (UINT32)CtRegGetInt(h, "sectionOne", "savetime", 0);
  UINT32 days = (UINT32)CtRegGetInt(h, "sectionOne", "birthInfo", 0);
  if (days > CT_LAST_DATE) days = CT_NO_DATE;
  CtDaysToDate(days, &r->birthInfo);
  for (const CardKey& k : kCardTexts)
    CtRegGetString(h, "sectionOne", k.key, reinterpret_cast<char*>(r) + k.offset, k.limit + 1);
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    AcSprintfS(key, sizeof key, "phone_%d", i);
    CtRegGetString(h, "sectionOne", key, r->phoneInfo[i].szNumber, 42);
    AcSprintfS(key, sizeof key, "phone_%d_type", i);
    r->phoneInfo[i].phoneType = (CtPhoneType)CtRegGetInt(h, "sectionOne", key, 0);
    AcSprintfS(key, sizeof key, "phone_%d_bVCall", i);
    r->phoneInfo[i].bMarkedVideoCall = CtRegGetInt(h, "sectionOne", key, 0);
  }
  for (int i = 0; i < CT_EMAIL_COUNT_MAX; i++) {
    CtRegGetString(h, "sectionOne", kEmailKeys[i], r->szEMail[i], 301);
    AcSprintfS(key, sizeof key, "email_%d_type", i);
    r->emailType[i] = CtRegGetInt(h, "sectionOne", key, 0);
  }
  for (int i = 0; i < CT_HOMEPAGE_COUNT_MAX; i++) {
    CtRegGetString(h, "sectionOne", kHomeKeys[i], r->szHomePage[i], 301);
    AcSprintfS(key, sizeof key, "homepage_%d_type", i);
    r->homepageType[i] = CtRegGetInt(h, "sectionOne", key, 0);
  }
  CtRegGetString(h, "sectionOne", "memo", r->szMemo, 301);
  for (char* p = r->szMemo; *p != '\0'; p++)
    if (*p == 11) *p = '\n';
  for (int a = 0; a < CT_POSTAL_COUNT_MAX; a++)
    for (int k = 0; k < 6; k++) {
      AcSprintfS(key, sizeof key, "postal_%d_%s", a, kPostalParts[k]);
      CtRegGetString(h, "sectionOne", key, PostalField(r, a, k), kPostalLimits[k] + 1);
    }
  r->postalType[0] = CtRegGetInt(h, "sectionOne", "postal_0_type", 0);
  r->postalType[1] = CtRegGetInt(h, "sectionOne", "postal_1_type", 0);
  CtRegGetString(h, "sectionOne", "nickname", r->szNickName, 151);
  CtRegGetString(h, "sectionOne", "dtmf", r->szDTMF, 42);
  if (!RegUnload(h)) return FALSE;
  FmFileAttribute attr;
  if (!CtIsEmpty(r->szImage) && !FmGetFileAttributes(r->szImage, &attr)) {
    r->szImage[0] = '\0';
    CtUpdateMyRecord(r);
  }
  return TRUE;
}

BOOL CtMDbAdpRead(CtRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  std::memset(pRecord, 0, sizeof *pRecord);
  return CtReadMyRecord(pRecord);
}

namespace {

BOOL CardIsEmpty(const CtRecord* r) {
  for (const char* s : {r->szFirstName, r->szLastName, r->szDisplayName, r->szLFDisplayName,
                        r->szMemo, r->szCompany, r->szJobTitle, r->szNickName})
    if (!CtIsEmpty(s)) return FALSE;
  for (const CtPhoneInfo& p : r->phoneInfo)
    if (!CtIsEmpty(p.szNumber)) return FALSE;
  for (const auto& e : r->szEMail)
    if (!CtIsEmpty(e)) return FALSE;
  for (const auto& e : r->szHomePage)
    if (!CtIsEmpty(e)) return FALSE;
  for (const CtPostalInfo& p : r->postalInfo)
    for (const char* s :
         {p.szAdditionalInfo, p.szStreet, p.szPostalCode, p.szCity, p.szStateProvince, p.szCountry})
      if (!CtIsEmpty(s)) return FALSE;
  return CtDateToDays(&r->birthInfo) == CT_NO_DATE;
}

BOOL WriteMirror(CtRecord* r, BOOL clearImage, BOOL failOnConvert) {
  if (CardIsEmpty(r)) {
    HFile f = FmOpenFile(CT_MY_VCARD_FILE, FM_READ);
    if (f == INVALID_HOBJ) return TRUE;
    FmCloseFile(f);
    return FmRemoveFile(CT_MY_VCARD_FILE);
  }
  HDir d = FmOpenDir("/User/Ct");
  if (d != INVALID_HOBJ) {
    FmCloseDir(d);
  } else if (!FmCreateDir("/User/Ct")) {
    SysDebugPrintf(CT_ERR, "CtMDbAdpWrite: FmCreateDir() failed\n");
    return FALSE;
  }
  FmFileAttribute attr;
  if (FmGetFileAttributes(CT_MY_VCARD_FILE, &attr) && !FmRemoveFile(CT_MY_VCARD_FILE)) return FALSE;
  HFile f = FmCreateFile(CT_MY_VCARD_FILE, FM_WRITE);
  if (f == INVALID_HOBJ) {
    SysDebugPrintf(CT_ERR, "CtMDbAdpWrite:  FmCreateFile Fail \n");
    return FALSE;
  }
  if (clearImage) r->szImage[0] = '\0';
  char* text = nullptr;
  if (!CtConvertRecord2VCard(r, &text, 1)) {
    FmCloseFile(f);
    return failOnConvert ? FALSE : TRUE;
  }
  BOOL ok = FmWriteFile(f, text, (UINT32)std::strlen(text));
  if (!ok) SysDebugPrintf(CT_ERR, "CtMDbAdpWrite:  FmWriteFile Fail \n");
  FmCloseFile(f);
  CtFreeVcard(text);
  return ok;
}

}  // namespace

BOOL CtMDbAdpUpdate(CtRecord* pRecord) {
  if (!REQUIRE_TEXT(pRecord != nullptr, "pData")) return FALSE;
  if (!CtUpdateMyRecord(pRecord)) return FALSE;
  return WriteMirror(pRecord, FALSE, TRUE);
}

BOOL CtMDbAdpWrite(CtRecord* pRecord) {
  if (!CtUpdateMyRecord(pRecord)) return FALSE;
  return WriteMirror(pRecord, TRUE, FALSE);
}

BOOL CtMDbAdpDelete() {
  auto* r = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (r == nullptr) return FALSE;
  std::memset(r, 0, sizeof *r);
  BOOL ok = CtUpdateMyRecord(r);
  CT_FREE(r);
  return ok;
}

BOOL _CtSvcGetOwnNumberInIniFile(_tagXDN* p) {
  if (!REQUIRE_TEXT(p != nullptr, "pSimXdnRecord")) return FALSE;
  std::memset(p, 0, sizeof *p);
  HReg h =
      CtRegLoad(CT_OWN_NUMBER_FILE, "_CtSvcGetOwnNumberInIniFile: RegLoad() failed for creating\n");
  if (h == INVALID_HOBJ) return FALSE;
  char intl[2];
  CtRegGetString(h, "sectionFour", "ownnumbername", p->szName, 121);
  CtRegGetString(h, "sectionFour", "ownnumbernumber", p->szPhoneNumber, 42);
  CtRegGetString(h, "sectionFour", "ownnumbernumberInternational", intl, sizeof intl);
  if (intl[0] == '+' || p->szPhoneNumber[0] != '\0') p->bUsed = 1;
  if (intl[0] == '+') p->bInternational = 1;
  if (!RegUnload(h)) {
    SysDebugPrintf(CT_CODE, "_CtSvcGetOwnNumberInIniFile: RegUnload() failed for creating\n");
    return FALSE;
  }
  SysDebugPrintf(
      CT_CODE,
      "_CtSvcGetOwnNumberInIniFile: RegUnload() succeeded for creating pSimXdnRecord->szName(%s) "
      "pSimXdnRecord->szPhoneNumber(%s)\n",
      p->szName, p->szPhoneNumber);
  return TRUE;
}

BOOL _CtSvcSetOwnNumberInIniFile(const _tagXDN* p) {
  if (!REQUIRE_TEXT(p != nullptr, "pSimXdnRecord")) return FALSE;
  HReg h =
      CtRegLoad(CT_OWN_NUMBER_FILE, "CtSvcSetOwnNumberInIniFile: RegLoad() failed for creating\n");
  if (h == INVALID_HOBJ) return FALSE;
  RegSetString(h, "sectionFour", "ownnumbername", p->szName);
  RegSetString(h, "sectionFour", "ownnumbernumber", p->szPhoneNumber);
  RegSetString(h, "sectionFour", "ownnumbernumberInternational", p->bInternational ? "+" : "");
  if (!RegFlush(h)) {
    SysDebugPrintf(CT_CODE, "CtSvcSetOwnNumberInIniFile: RegFlush() failed for creating\n");
    RegUnload(h);
    return FALSE;
  }
  if (!RegUnload(h)) {
    SysDebugPrintf(CT_CODE, "CtSvcSetOwnNumberInIniFile: RegUnload() failed for creating\n");
    return FALSE;
  }
  SysDebugPrintf(
      CT_CODE,
      "CtSvcSetOwnNumberInIniFile: RegUnload() succeeded for creating pSimXdnRecord->szName(%s) "
      "pSimXdnRecord->szPhoneNumber(%s)\n",
      p->szName, p->szPhoneNumber);
  return TRUE;
}

// ---- Bluetooth print record ----

BPPCtAppEventInfo* CtPrintViaBTInfo(BPPCtAppEventInfo* pOut, const CtRecord* pRecord) {
  if (!REQUIRE_TEXT(pOut != nullptr, "pCtPrintViaBT")) return nullptr;
  if (!REQUIRE_TEXT(pRecord != nullptr, "pRecord")) return nullptr;
  std::memset(pOut, 0, sizeof *pOut);
  for (int i = 0; i < CT_EMAIL_COUNT_MAX; i++)
    CtCopy(pOut->szEMail[i], sizeof pOut->szEMail[i], pRecord->szEMail[i]);
  for (int i = 0; i < CT_PHONE_COUNT_MAX; i++) {
    CtCopy(pOut->phoneInfo[i].szNumber, sizeof pOut->phoneInfo[i].szNumber,
           pRecord->phoneInfo[i].szNumber);
    // The profile knows the kinds up to "other"; video-call, DTMF, SIM and
    // FDN numbers go out as mobile.
    const CtPhoneType t = pRecord->phoneInfo[i].phoneType;
    pOut->phoneInfo[i].phoneType = t <= CT_PHONE_ETC ? (INT8)t : (INT8)BPP_CT_PHONE_MOBILE;
  }
  CtCopy(pOut->szFirstName, sizeof pOut->szFirstName, pRecord->szFirstName);
  CtCopy(pOut->szLastName, sizeof pOut->szLastName, pRecord->szLastName);
  CtCopy(pOut->szMemo, sizeof pOut->szMemo, pRecord->szMemo);
  CtCopy(pOut->szImage, sizeof pOut->szImage, pRecord->szImage);
  return pOut;
}

// ---- Widget events ----

BOOL CtSvcResetNTouchBirthdayWidget() {
  if (PhsGetNetAppStatus(PHS_NET_APP_BRAMLINK) == PSV_NET_APP_CONNECTED ||
      PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK) == PSV_NET_APP_EX_SYNC_MODE) {
    SysDebugPrintf(CT_CODE, "CtSvcResetNTouchBirthdayWidget: Sync Mode.............\n");
    return TRUE;
  }
  if (!SvcUnityPlayerSendEventEx("onWidgetBirthdayChange", nullptr, 0)) {
    SysDebugPrintf(CT_CODE,
                   "CtSvcResetNTouchBirthdayWidget: SvcUnityPlayerSendEventEx return FALSE.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CtSvcUpdateTopNWidget(int iUpdateIndex) {
  if (!REQUIRE_TEXT(iUpdateIndex > -1, "iUpdateIndex>-1")) return FALSE;
  SysDebugPrintf(CT_CODE, "CtSvcUpdateTopNWidget: iUpdateIndex [%d]\n", iUpdateIndex);
  UINT8 params[16] = {};
  if (!SvcUnityPlayerSendEventEx("onWidgetTop5UserAdd", params, 0)) {
    SysDebugPrintf(CT_CODE, "CtSvcUpdateTopNWidget: SvcUnityPlayerSendEventEx return FALSE.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CtSvcUpdateBuddyWidget(int iUpdateIndex) {
  if (!REQUIRE_TEXT(iUpdateIndex > -1, "iUpdateIndex>-1")) return FALSE;
  SysDebugPrintf(CT_CODE, "CtSvcUpdateBuddyWidget: iUpdateIndex [%d]\n", iUpdateIndex);
  UINT8 params[16] = {};
  if (!SvcUnityPlayerSendEventEx("onWidgetBuddyListUserAdd", params, 0)) {
    SysDebugPrintf(CT_CODE, "CtSvcUpdateBuddyWidget: SvcUnityPlayerSendEventEx return FALSE.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CtSvcResetNTouchTopNWidget() {
  CtTopNMemberInfo top[CT_NTOUCH_TOPN_CNT_MAX];
  std::memset(top, 0, sizeof top);
  SysDebugPrintf(CT_CODE, "CtSvcResetNTouchWidget[TopN]: nTopNCnt [%d]\n",
                 CtDbGetNTouchTopNCount(top));
  if (!CtSvcUpdateTopNWidget(0))
    SysDebugPrintf(CT_CODE, "CtSvcResetNTouchWidget: CtSvcUpdateTopNWidget return FALSE\n");
  return TRUE;
}

BOOL CtSvcResetNTouchBuddyWidget() {
  if (!CtSvcUpdateBuddyWidget(0))
    SysDebugPrintf(CT_CODE, "CtSvcResetNTouchWidget: CtSvcUpdateTopNWidget return FALSE\n");
  return TRUE;
}
