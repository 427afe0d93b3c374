// Public interface of the NV item manager: the phone's settings as numbered
// items of three kinds (integers 0-1495, strings 0-360, long strings 0-20)
// kept in RAM and made to survive power-off through their medium; the name
// catalogue and the factory defaults; the option-menu tables of the settings
// screens; and the component object (TNvMgr / ENvMgr).
//
// Every entry point except the text-file reads serialises on the recursive
// mutex "NvMutex". Persistence goes through one seam (NvStorageMedia in
// NvStorage.h) that the NV storage media code replaces. Relies on the system
// base (reports, last error, debug print, registry), the OS layer (mutex,
// critical section) and the event manager (its NV seam).
#pragma once

#include "NvItemIds.h"
#include "SysBase.h"

// ---- Item ranges ------------------------------------------------------------
constexpr UINT32 NVID_ITEM_START = 0;
constexpr UINT32 NVID_INT_ITEM_MAX = 1495;  // integer ids 0..1495
constexpr UINT32 NVID_STR_ITEM_START = 0;
constexpr UINT32 NVID_STR_ITEM_MAX = 360;  // string ids 0..360
constexpr UINT32 NVID_LONGSTR_ITEM_START = 0;
constexpr UINT32 NVID_LONGSTR_ITEM_MAX = 20;  // long-string ids 0..20
constexpr int NV_INT_ITEM_COUNT = NVID_INT_ITEM_MAX + 1;
constexpr int NV_STR_ITEM_COUNT = NVID_STR_ITEM_MAX + 1;
constexpr int NV_LONGSTR_ITEM_COUNT = NVID_LONGSTR_ITEM_MAX + 1;

// Longest accepted value; the stored value keeps one character less (NUL).
constexpr UINT32 NV_STR_LEN_MAX = 512;
constexpr UINT32 NV_LONGSTR_LEN_MAX = 1024;

// Name-table bounds (the check of the table sizes at initialisation).
constexpr int NVID_INT_SYSTEM_END = 450;  // system integers 0..449
constexpr int NVID_STR_SYSTEM_END = 205;  // system strings 0..204
constexpr int NVID_INT_APP_START = 1116;  // application integers 1117..1434
constexpr int NVID_INT_APP_END = 1435;
constexpr int NVID_STR_APP_START = 265;  // application strings 266..353
constexpr int NVID_STR_APP_END = 354;
constexpr int NV_SYS_TABLE_COUNT = NVID_INT_SYSTEM_END + NVID_STR_SYSTEM_END;  // 655
constexpr int NV_APP_TABLE_COUNT = (NVID_INT_APP_END - NVID_INT_APP_START - 1) +
                                   (NVID_STR_APP_END - NVID_STR_APP_START - 1);  // 406

// Value of NV_SI_SYSTEM_VERSION that the factory defaults write; any other
// value at creation resets every item to its default.
constexpr INT32 NV_SYSTEM_VERSION_CURRENT = 72;

// Error code of a failed storage write (module 6).
constexpr UINT32 NV_ERR_STORAGE = 0x10006u;

// Debug cases of module MID_NVMGR.
constexpr UINT32 DBG_NVMGR_ACCESS = 0x0001;
constexpr UINT32 DBG_NVMGR_MEDIA = 0x0002;

enum NvFileIndex : int {
  NV_SYSTEM_FILE = 0,  // "/NV/nv_system_0.cfg", "/NV/nv_system_1.cfg"
  NV_WINSET_FILE = 1,  // "/NV/nv_windows_0.cfg", "/NV/nv_windows_1.cfg"
  NV_APP_FILE = 2,     // "/NV/nv_psh_0.cfg", "/NV/nv_psh_1.cfg"
  NV_FILE_MAX = 3,
  NV_FILE_NONE = -1,  // the top ids: RAM only
};

enum NvMediaType : int {
  NV_MEDIA_FILESYSTEM = 0,
  NV_MEDIA_FLASH = 1,
  NV_MEDIA_E2PROM = 2,  // not used
  NV_MEDIA_MODEM = 3,
};

enum NvIdType : UINT32 {
  NV_INT_TYPE = 0,
  NV_STR_TYPE = 1,
  NV_LONGSTR_TYPE = 2,
};

// One row of a name table; a table ends with a row whose name is NULL.
struct NvStrIdType {
  const char* pszName;
  UINT32 id;
  NvIdType type;
};
extern const NvStrIdType NvStrIdSysTable[NV_SYS_TABLE_COUNT + 1];
extern const NvStrIdType NvStrIdAppTable[NV_APP_TABLE_COUNT + 1];

// Reset levels; every level runs the same default procedure.
enum NvResetLevel : int {
  NV_RESET_ALL = 1,
  NV_RESET_MYFAVES_SETTING = 128,
};

// Item files and folders.
extern const char* const NvItemFileNames[NV_FILE_MAX][2];
constexpr const char* NV_FOLDER = "/NV";
constexpr const char* NV_PRECONFIG_FOLDER = "/System/Settings/PreConfiguration/Default/NV";
constexpr const char* NV_DEFAULT_INI = "/Settings/Default/NV/nv_default.ini";
constexpr const char* NV_DEBUG_INI = "/Debug/nv.ini";

// ---- Items ------------------------------------------------------------------
INT32 NvGetInt(int nvItemId);
void NvGetString(int nvItemId, char* pszBuf);
void NvGetLongString(int nvItemId, char* pszBuf);
BOOL NvSetInt(int nvItemId, INT32 value);
BOOL NvSetString(int nvItemId, const char* pszBuf);
BOOL NvSetLongString(int nvItemId, const char* pszBuf);
BOOL NvFlush();
BOOL NvWriteInt(int nvItemId, INT32 value);
BOOL NvWriteString(int nvItemId, const char* pszBuf);
BOOL NvWriteLongString(int nvItemId, const char* pszBuf);
BOOL NvReset(int level);
BOOL NvLoad(const char* szFileName);
BOOL NvFlushDefault();
BOOL NvGetTextFile();
BOOL NvLoadIntDefaultItem(int nvItemId);
BOOL NvLoadStringDefaultItem(int nvItemId);
BOOL NvWriteIntDefaultItem(int nvItemId, INT32 value);
BOOL NvWriteStringDefaultItem(int nvItemId, const char* pszBuf);
BOOL NvRestore(const char* szFileName);
BOOL NvRestoreAll();
BOOL NvBackup(const char* szFileName);
BOOL NvQueryDefaultFileExisting();
INT32 NvGetDefaultFileVersion(const char* szFileName);
INT32 NvGetVersion(const char* szFileName);
void NvReinitialize();

// Medium of an item (from the flash and modem bit maps).
NvMediaType _NvGetMedia(NvIdType type, UINT32 id);
// File of an item by the comparison rule; NV_FILE_NONE for the top ids.
NvFileIndex _NvGetFileIndex(NvIdType type, UINT32 id);
// TRUE when the file's items were changed since power-on (its change mark).
BOOL _NvIsFileChanged(NvFileIndex file);

// Name lookups over both tables (system table first, names compared
// without regard to case). FALSE when the name or the item has no row.
BOOL __OemNvConvertIntID(const char* pszName, NvIdType* pType, UINT32* pId);
const char* __OemNvConvertStringID(UINT32 id, NvIdType type);

// Builds the text form of every named item ("#Version..." header, then
// "NAME=value\r\n" lines) into pszOut (size cap). Items holding secrets are
// left out. Returns the length, or -1 when the text does not fit.
INT32 _NvBuildTextForm(char* pszOut, UINT32 cap);

// ---- Phone-lock code ----------------------------------------------------------
// NV_SI_PHONELOCK_PASSWD never holds the code itself: setting it stores a
// slow salted derivation ("$P1$" count "$" salt "$" digest); the empty value
// means no code. Checks a code against the stored value; a right code kept
// in the earlier "$S1$" form is rewritten in the current one.
BOOL NvCheckPhoneLockPassword(const char* pszCode);
// TRUE when the item's value is a secret left out of every text form.
BOOL _NvIsSecretItem(NvIdType type, UINT32 id);

// ---- Porting-layer entry points -------------------------------------------------
void OemNvWriteNetworkMode(int mode);
void OemNvWritePoweronAttachMode(int value);
typedef void (*NvPacketReceiveCallback)(const void* pPacket);
NvPacketReceiveCallback __NvRegisterPacketReceiveCallback(NvPacketReceiveCallback callback);

// ---- Factory defaults ---------------------------------------------------------
BOOL OemNvReset();
void __OemNvFeatureDefaultSet();
// Number of integer and string defaults the procedure sets (567 and 250).
int _NvDefaultIntCount();
int _NvDefaultStringCount();
// The default of a named item: TRUE with the value when the item has one.
BOOL _NvGetIntDefault(UINT32 id, INT32* pValue);
BOOL _NvGetStringDefault(UINT32 id, const char** ppValue);

// ---- Option-menu tables ---------------------------------------------------------
enum SettingOptionMenuID : UINT8 {
  OPTION_MENU_NONE = 0,
  OPTION_MENU_START = 1,
  OPTION_MENU_SETTING_OFFLINE_ON_OFF = 2,
  OPTION_MENU_BLUETOOTH = 3,
  OPTION_MENU_MSG_SMS_WRITE = 4,
  OPTION_MENU_MSG_INBOX = 5,
  OPTION_MENU_CT_SEARCH = 6,
  OPTION_MENU_SETTING_WALLPAPAER = 7,
  OPTION_MENU_ORG_CALENDAR = 8,
  OPTION_MENU_ORG_IMPORTANT = 9,
  OPTION_MENU_ORG_PRIVATE = 10,
  OPTION_MENU_ORG_SCHEDULE = 11,
  OPTION_MENU_ORG_ANNIVERSARY = 12,
  OPTION_MENU_ORG_HOLIDAY = 13,
  OPTION_MENU_ORG_TO_DO = 14,
  OPTION_MENU_ORG_MENU_LIST = 15,
  OPTION_MENU_MX = 16,
  OPTION_MENU_MP = 17,
  OPTION_MENU_SETTING_MODE = 18,
  OPTION_MENU_SETTING = 19,
  OPTION_MENU_ALARM_WAKEUP = 20,
  OPTION_MENU_VOICE_MEMO = 21,
  OPTION_MENU_EXTRA_CONVERTER = 22,
  OPTION_MENU_EXTRA_WCLOCK = 23,
  OPTION_MENU_EXTRA_CALCULATOR = 24,
  OPTION_MENU_SAT = 25,
  OPTION_MENU_MSG = 26,
  OPTION_MENU_BR = 27,
  OPTION_MENU_CAMERA = 28,
  OPTION_MENU_GOOGLE = 29,
  OPTION_MENU_MY_MENU_SETTING = 30,
  OPTION_MENU_END = 31,
  OPTION_MENU_MAX = 32,
};
constexpr int OPTION_MENU_TABLE_SIZE = 32;

struct SettingOptionMenuInfo {
  UINT8 menuID;
  UINT32 stringID;
  UINT32 unfocusedBitmapID;
  UINT32 focusedBitmapID;
  UINT8 moreMenuStartID;
  UINT8 moreMenuEndID;
  UINT8 backMenuStartID;
  UINT8 backMenuEndID;
  UINT32 did;
  UINT32 action;
  UINT32 param1;
  UINT32 param2;
};
static_assert(sizeof(SettingOptionMenuInfo) == 36, "option-menu record is 36 bytes");
typedef SettingOptionMenuInfo PshSetOptionMenuInfo;

extern const SettingOptionMenuInfo gSettingOptionMenuInfo[OPTION_MENU_TABLE_SIZE];
extern const PshSetOptionMenuInfo gPshSetOptionMenuInfo[OPTION_MENU_TABLE_SIZE];
BOOL SettingOptionMenuGetInfo(int menuID, SettingOptionMenuInfo* pInfo);
BOOL PshSetOptionMenuGetInfo(int menuID, PshSetOptionMenuInfo* pInfo);

// ---- Component --------------------------------------------------------------------
struct ENvMgr;
struct TNvMgr {
  const ENvMgr* pVtblENvMgr;
  ULONG sb;
  UINT32 refCount;
};

struct ENvMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  INT32 (*GetInt)(int);
  void (*GetString)(int, char*);
  void (*GetLongString)(int, char*);
  BOOL (*SetInt)(int, INT32);
  BOOL (*SetString)(int, const char*);
  BOOL (*SetLongString)(int, const char*);
  BOOL (*Flush)();
  BOOL (*WriteInt)(int, INT32);
  BOOL (*WriteString)(int, const char*);
  BOOL (*WriteLongString)(int, const char*);
  BOOL (*Reset)(int);
  BOOL (*Load)(const char*);
  BOOL (*FlushDefault)();
  BOOL (*LoadIntDefaultItem)(int);
  BOOL (*LoadStringDefaultItem)(int);
  BOOL (*WriteIntDefaultItem)(int, INT32);
  BOOL (*WriteStringDefaultItem)(int, const char*);
  BOOL (*Restore)(const char*);
  BOOL (*RestoreAll)();
  BOOL (*Backup)(const char*);
  BOOL (*QueryDefaultFileExisting)();
  INT32 (*GetDefaultFileVersion)(const char*);
  INT32 (*GetVersion)(const char*);
  void (*NvReinitialize)();
};
static_assert(sizeof(ENvMgr) == 27 * sizeof(void*), "ENvMgr has 27 slots");

BOOL NvDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __NvAddRef();
UINT32 __NvRelease();
TNvMgr* _NvGetComponent();

// Installs the NV manager's answers into the event manager's NV seam, so the
// event manager reads real items. Called by the start-up once the manager
// exists.
void _NvBindEventManager();

// The phone status's debug-state switch (PhsSetDebugState), called by
// DLL_CREATE with TRUE when item NV_SI_SYSTEM_DEBUG_STATE is 1. The phone
// status sits above the manager, so the start-up installs it before it
// creates the manager; NULL (the default) switches nothing.
void _NvSetPhoneStatusDebugSwitch(void (*pfnSetDebugState)(BOOL));

// ---- Test hook ----------------------------------------------------------------------
// Per-test overrides: an overridden item reads as the given value whatever
// RAM or the media hold, without the manager being created. Up to
// NV_TEST_OVERRIDE_MAX overrides; FALSE when the table is full or the id is
// out of range.
constexpr int NV_TEST_OVERRIDE_MAX = 32;
BOOL _NvTestOverrideInt(int nvItemId, INT32 value);
BOOL _NvTestOverrideString(int nvItemId, const char* pszValue);
void _NvTestClearOverrides();
