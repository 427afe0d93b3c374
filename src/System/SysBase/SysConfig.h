// System configuration and system information: the one configuration record
// that describes this handset to the platform (version text, model, keypad,
// input and sound abilities, start application, EEPROM, flash and file-system
// images, SIM image, sample phone numbers, folder quotas, the two displays,
// the font), its getters and the few setters, and the small information
// calls around it (versions, build information, user-agent text, font image).
//
// The record's values are compiled into the image (gConfigParams); the debug
// part of the configuration is the debug print's own record gSysDebugConfig
// (SysBase.h), reached through the debug accessors here. Version texts, build
// information, the user-agent text and the font file's address come from the
// porting layer, which installs its answers with _SysSetConfigPort; until it
// does, those calls report "unknown" (empty texts, FALSE, address 0).
// Relies on the system base (reports, debug print) only.
#pragma once

#include "SysBase.h"

// ---- Bounds of the record ----------------------------------------------------------
constexpr int SYS_VERSION_TEXT_MAX = 1024;  // sys.szVersion
constexpr int SYS_NAME_MAX = 32;            // model, keyboard, app name, LCD texts
constexpr int SYS_PATH_MAX = 256;           // file and path names
constexpr int SYS_EEPROM_COUNT = 2;
constexpr int SYS_FLASH_DATA_COUNT = 2;
constexpr int SYS_PHONE_NUMBER_COUNT = 4;
constexpr int SYS_FS_COUNT = 2;
constexpr int SYS_QUOTA_ENTRY_MAX = 70;  // quota.quotaIdEntry
constexpr int SYS_LCD_COUNT = 2;         // main display 0, second display 1
constexpr int SYS_SW_VERSION_LENGTH_MAX = 20;

struct SysConfigSys {
  char szVersion[SYS_VERSION_TEXT_MAX];
  char szModelName[SYS_NAME_MAX];
};
struct SysConfigKey {
  char szKeyboard[SYS_NAME_MAX];
  UINT32 numberOfSoftKeys;
};
struct SysConfigInput {
  BOOL bTextCapable;
  BOOL bVoiceCapable;
};
struct SysConfigSound {
  BOOL bOutputCapable;
};
struct SysConfigApp {
  char szDllFileName[SYS_PATH_MAX];
  char szName[SYS_NAME_MAX];
};
struct SysConfigCpu {
  int cpuCount;
};
struct SysConfigEeprom {
  char szFileName[SYS_PATH_MAX];
  UINT32 startAddr;
  UINT32 size;
};
struct SysConfigFlashData {
  char szFileName[SYS_PATH_MAX];
  UINT32 baseAddr;
  UINT32 endAddr;
  UINT32 sectorSizeKB;
  UINT32 sectorCount;
};
struct SysConfigSim {
  UINT32 state;
  char szPathName[SYS_PATH_MAX];
};
struct SysConfigPhs {
  char szPhoneNumber[SYS_PHONE_NUMBER_COUNT][SYS_NAME_MAX];
};
struct SysConfigFs {
  UINT32 baseAddr;
  UINT32 endAddr;
};
struct SysConfigQuotaEntry {
  char szPathName[SYS_PATH_MAX];
  UINT32 uQuota;
};
struct SysConfigQuota {
  BOOL bUsed;
  UINT32 uVersion;
  UINT32 uActiveEntryNum;
  UINT32 uReserveSumSize;
  SysConfigQuotaEntry quotaIdEntry[SYS_QUOTA_ENTRY_MAX];
};
struct SysConfigLcd {
  int width;
  int height;
  char szScreenSizeChar[SYS_NAME_MAX];
  char szPixelAspectRatio[SYS_NAME_MAX];
  int bitsPerPixel;
  BOOL bColorCapable;
  BOOL bImageCapable;
  BOOL bHorizontal;
  char szPointingResolution[SYS_NAME_MAX];
};
struct SysConfigFont {
  UINT32 baseAddr;
  BOOL bStdFontProportional;
  char szFileName[SYS_PATH_MAX];
  int fileSize;
};

// The configuration record. Its debug part is gSysDebugConfig.
struct SysConfigParams {
  SysConfigSys sys;
  SysConfigKey key;
  SysConfigInput input;
  SysConfigSound sound;
  SysConfigApp app;
  SysConfigCpu cpu;
  SysConfigEeprom eeprom[SYS_EEPROM_COUNT];
  SysConfigFlashData flashData[SYS_FLASH_DATA_COUNT];
  SysConfigSim sim;
  SysConfigPhs phs;
  SysConfigFs fs[SYS_FS_COUNT];
  SysConfigQuota quota;
  SysConfigLcd lcd[SYS_LCD_COUNT];
  SysConfigFont font;
};

extern SysConfigParams gConfigParams;
// The compiled-in defaults (gConfigParams starts as a copy of them).
const SysConfigParams& _SysGetDefaultConfigParams();
// Puts the compiled-in defaults back (start-up of a test, a factory reset).
void _SysResetConfigParams();

// ---- Build information and version kinds ----------------------------------------------
struct SysBuildInfo {
  char szType[30];
  int buildNum;
  char szBuilder[30];
  char szHostName[30];
  char szDate[11];
  char szTime[9];
  char szView[30];
  int binSize;
  ULONG checksum;
};

enum SysSwVersionType : int {
  SYS_SW_VERSION_CORVANE = 0,  // the maker's version
  SYS_SW_VERSION_OPERATOR = 1,
  SYS_SW_VERSION_HIDDEN = 2,
  SYS_SW_VERSION_QVX = 3,  // the customisation package's version
};

// Answers of the porting layer (build information, versions, user-agent
// text, file attributes of the read-only image volume). Each slot may be
// NULL; the calls below then report "unknown".
struct SysConfigPort {
  void (*getBuildInfo)(SysBuildInfo* pInfo);
  // Fills szVersion (at least SYS_SW_VERSION_LENGTH_MAX + 1 bytes).
  void (*getSWVersion)(char* szVersion, SysSwVersionType kind);
  void (*getFactoryFSVersion)(char* szVersion, int length);
  void (*getRsrc1Version)(char* szVersion, int length);
  void (*getRsrc2Version)(char* szVersion, int length);
  void (*getHWVersion)(char* szVersion, int length);
  void (*getUAString)(char* szBuf);
  void (*setUAString)(const char* szBuf);
  // File attributes: TRUE when the file exists; *pStartAddr its memory
  // address on the image volume (0 when it has none).
  BOOL (*getFileStartAddr)(const char* szPath, ULONG* pStartAddr);
};
void _SysSetConfigPort(const SysConfigPort* port);

// ---- Getters and setters --------------------------------------------------------------
const char* SysGetVersion();
const char* SysGetModelName();
const char* SysGetKeyboardType();
UINT32 SysGetNumberOfSoftKeys();
BOOL SysIsInputTextCapable();
BOOL SysIsInputVoiceCapable();
BOOL SysIsSndOutputCapable();
const char* SysGetAppDllFileName();
const char* SysGetAppName();
void SysSetAppDllFileName(const char* s);
void SysSetAppName(const char* s);
int SysGetCpuCount();

// `ith` selects the array element; an index outside the array is an
// "ASSERTION_REQUIRE" report and the failure value (NULL or 0).
const char* SysGetEepromFileName(int ith);
UINT32 SysGetEepromStartAddr(int ith);
UINT32 SysGetEepromSize(int ith);
const char* SysGetFlashFileName(int ith);
UINT32 SysGetFlashBaseAddr(int ith);
UINT32 SysGetFlashEndAddr(int ith);
UINT32 SysGetFlashSectorSizeKB(int ith);
UINT32 SysGetFlashSectorCount(int ith);
UINT32 SysGetSimState();
const char* SysGetSimPathName();
const char* SysGetPhoneNumber(int ith);
void SysSetPhoneNumber(int ith, const char* s);
UINT32 SysGetFsBaseAddr(int ith);
UINT32 SysGetFsEndAddr(int ith);

BOOL SysGetQuotaUsed();
void SysSetQuotaUsed(BOOL bUsed);
UINT32 SysGetQuotaVersion();
UINT32 SysGetQuotaActiveEntryNum();
UINT32 SysGetQuotaReserveSum();
const char* SysGetQuotaEntryName(int ith);
UINT32 SysGetQuotaEntrySize(int ith);
// uReserveSumSize minus the quotas of the first uActiveEntryNum entries.
UINT32 SysGetQuotaSharedSize();

int SysGetLcdWidth(int ith);
int SysGetLcdHeight(int ith);
const char* SysGetLcdScreenSizeChar(int ith);
const char* SysGetLcdPixelAspectRatio(int ith);
int SysGetLcdBitsPerPixel(int ith);
BOOL SysIsLcdColorCapable(int ith);
BOOL SysIsLcdImageCapaple(int ith);
BOOL SysIsLcdHorizontal(int ith);
BOOL _SysIsLcdHorizontal(int ith);
const char* SysGetLcdPointingResolution(int ith);
// Switches display `ith` between landscape and portrait and corrects
// metrics that do not fit the orientation.
void SysSetLcdHorizontal(int ith, BOOL bHorizontal);

BOOL SysIsFontProportional();
const char* SysGetFontFileName();
int SysGetFontFileSize();
// Memory address of the font image "/System/Font/fontout8.bin" (0 when unknown).
ULONG SysGetFontAddress();

const char* SysGetDebugOutputFileName();
const char* SysGetTraceOutputFileName();
// `iComp` is taken as its low 10 bits; an id beyond the module records is an
// "ASSERTION_REQUIRE" report (an empty record, or nothing stored).
Diagnose SysGetDiagnoseInfo(int iComp);
void SysSetDiagnoseInfo(int iComp, const Diagnose* d);

// ---- Versions and build information (forwarded to the porting layer) --------------------
void SysGetBuildInfo(SysBuildInfo* pInfo);
void SysGetSWVersion(char* szVersion, SysSwVersionType kind);
void SysGetOperatorSWVersion(char* szVersion);
void SysGetCorvaneSWVersion(char* szVersion);
void SysGetHiddenSWVersion(char* szVersion);
void SysGetFactoryFSVersion(char* szVersion, int length);
void SysGetRsrc1Version(char* szVersion, int length);
void SysGetRsrc2Version(char* szVersion, int length);
void SysGetHWVersion(char* szVersion, int length);
void SysGetUAString(char* szBuf);
void SysSetUAString(char* szBuf);
