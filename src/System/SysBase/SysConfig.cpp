// The system configuration record and its accessors (see SysConfig.h): the
// compiled-in defaults, direct field getters and setters with bounded copies
// and index checks, the quota shared size, display orientation, and the
// information calls forwarded to the porting layer.
//
// Relies on the system base's reports and debug print; the debug part of the
// configuration is gSysDebugConfig of the debug print.
#include "SysConfig.h"

#include <cstring>

namespace {

constexpr UINT32 MID_CONFIG_PRINT = MID_EXCEPTION;  // failure texts of the system layers

// Standard metrics of each display: landscape and portrait width x height.
struct LcdMetrics {
  int landscapeWidth, landscapeHeight, portraitWidth, portraitHeight;
};
constexpr LcdMetrics kStdMetrics[SYS_LCD_COUNT] = {{320, 240, 240, 320}, {96, 96, 96, 96}};

constexpr const char* kFontFile = "/System/Font/fontout8.bin";

const SysConfigPort* s_port = nullptr;

// The folder quotas the quota manager starts from: 68 folders, 0x1B02000
// bytes reserved in a quota area of 0x7C00000 bytes.
constexpr struct {
  const char* path;
  UINT32 quota;
} kQuota[] = {
    {"/User", 0},
    {"/User/Msg", 0},
    {"/User/Msg/Inbox", 0},
    {"/User/Msg/Inbox/MMS_Info", 106496},
    {"/User/Msg/Inbox/Prov", 65536},
    {"/User/Msg/Inbox/EMAIL", 0},
    {"/User/Msg/Inbox/PUSH", 131072},
    {"/User/Msg/Draft", 0},
    {"/User/Msg/Draft/EMAIL", 0},
    {"/User/Msg/Sent", 0},
    {"/User/Msg/Sent/EMAIL", 0},
    {"/User/Msg/Outbox", 0},
    {"/User/Msg/Outbox/MMS_Info", 0},
    {"/User/Msg/Outbox/EMAIL", 0},
    {"/User/Msg/SMS", 819200},
    {"/User/Msg/Tmpl", 0},
    {"/User/Msg/Preset", 0},
    {"/User/Ct", 49152},
    {"/User/Org", 65536},
    {"/User/T9udb", 32768},
    {"/User/Mx", 0},
    {"/User/Psh", 114688},
    {"/User/BackupRestore", 0},
    {"/Security", 262144},
    {"/User/Br", 2097152},
    {"/User/Bluetooth", 0},
    {"/User/BluetoothPrint", 0},
    {"/User/Cognima", 0},
    {"/User/Drm", 0},
    {"/User/Exe", 0},
    {"/User/Flash", 131072},
    {"/User/FMRadio", 0},
    {"/User/Fonts", 0},
    {"/User/IMS", 0},
    {"/User/MTP", 0},
    {"/User/OPW", 0},
    {"/User/Qs", 0},
    {"/User/Theme", 0},
    {"/User/Tms", 0},
    {"/User/UCS", 0},
    {"/User/Vom", 0},
    {"/User/WMDRM", 0},
    {"/User/Ax", 0},
    {"/User/LBS", 65536},
    {"/User/Mp", 0},
    {"/User/MmApp", 0},
    {"/User/RssData", 0},
    {"/User/Tmp", 0},
    {"/User/Widget", 2097152},
    {"/User/SyncML/Fota", 1048576},
    {"/User/DVB", 0},
    {"/DB2", 16777216},
    {"/DB2/unlimitdb", 3145728},
    {"/Media", 0},
    {"/Exe/Java", 0},
    {"/Exe", 0},
    {"/Exe/Java", 0},
    {"/Exe/Java/Games", 0},
    {"/Exe/Java/Locked Games", 0},
    {"/Exe/Java/Hidden Games", 0},
    {"/Exe/Java/Appls", 0},
    {"/Exe/Java/Locked Appls", 0},
    {"/Exe/Java/Hidden Appls", 0},
    {"/SystemFS", 0},
    {"/SystemFS/Media", 0},
    {"/PreConfiguration", 0},
    {"/User/SyncML", 262144},
    {"/Debug", 1048576},
};
constexpr int kQuotaCount = sizeof(kQuota) / sizeof(kQuota[0]);
static_assert(kQuotaCount == 68 && kQuotaCount <= SYS_QUOTA_ENTRY_MAX);

// Copies at most size - 1 bytes and always terminates; NULL reads as "".
template <size_t N>
void CopyText(char (&dest)[N], const char* src) {
  if (src == nullptr) src = "";
  size_t n = std::strlen(src);
  if (n > N - 1) n = N - 1;
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

SysConfigParams MakeDefaults() {
  SysConfigParams p;
  std::memset(&p, 0, sizeof(p));
  // First line: product code, region and revision joined by "+".
  CopyText(p.sys.szVersion, "HST100+EU+A01\nModem HM-2 V1.0\nPlatform Orvel host build 1.0");
  CopyText(p.sys.szModelName, "HS-T100");
  CopyText(p.key.szKeyboard, "PhoneKeyPad");
  p.key.numberOfSoftKeys = 2;
  p.input.bTextCapable = 1;
  p.input.bVoiceCapable = 0;
  p.sound.bOutputCapable = 1;
  CopyText(p.app.szDllFileName, "PhoneShell.dll");
  CopyText(p.app.szName, "PhoneShell");
  p.cpu.cpuCount = 1;
  CopyText(p.eeprom[0].szFileName, "NimbEEPROM0.bin");
  p.eeprom[0].startAddr = 0x380000;
  p.eeprom[0].size = 65536;
  CopyText(p.eeprom[1].szFileName, "NimbEEPROM1.bin");
  CopyText(p.flashData[0].szFileName, "NimbFlashMem0.bin");
  p.flashData[0].baseAddr = 0x6400000;
  p.flashData[0].endAddr = 0x6500000;
  p.flashData[0].sectorSizeKB = 128;
  p.flashData[0].sectorCount = 8;
  CopyText(p.flashData[1].szFileName, "NimbFlashMem1.bin");
  p.sim.state = 0;
  CopyText(p.phs.szPhoneNumber[0], "0100000001");
  CopyText(p.phs.szPhoneNumber[1], "0100000002");
  CopyText(p.phs.szPhoneNumber[2], "0100000003");
  CopyText(p.phs.szPhoneNumber[3], "0100000004");
  p.fs[0].baseAddr = 0x1E00000;
  p.fs[0].endAddr = 0x1FFFFFF;
  p.quota.bUsed = TRUE;
  p.quota.uVersion = 101;
  p.quota.uActiveEntryNum = kQuotaCount;
  p.quota.uReserveSumSize = 0x7C00000;
  for (int i = 0; i < kQuotaCount; ++i) {
    CopyText(p.quota.quotaIdEntry[i].szPathName, kQuota[i].path);
    p.quota.quotaIdEntry[i].uQuota = kQuota[i].quota;
  }
  const int sizes[SYS_LCD_COUNT][2] = {{240, 320}, {128, 128}};
  for (int i = 0; i < SYS_LCD_COUNT; ++i) {
    SysConfigLcd& l = p.lcd[i];
    l.width = sizes[i][0];
    l.height = sizes[i][1];
    CopyText(l.szScreenSizeChar, "12x11");
    CopyText(l.szPixelAspectRatio, "1:1");
    l.bitsPerPixel = 16;
    l.bColorCapable = 1;
    l.bImageCapable = 1;
    l.bHorizontal = 0;
  }
  return p;
}

// Built on first use: no static constructor of system code runs code.
SysConfigParams& Defaults() {
  static SysConfigParams d;
  static bool made = false;
  if (!made) {
    d = MakeDefaults();
    made = true;
  }
  return d;
}

bool InRange(int ith, int count) { return ith >= 0 && ith < count; }

}  // namespace

// Zero until the system base is created or a getter is first used.
SysConfigParams gConfigParams;
namespace {
bool s_configLoaded = false;
SysConfigParams& Cfg() {
  if (!s_configLoaded) {
    gConfigParams = Defaults();
    s_configLoaded = true;
  }
  return gConfigParams;
}
}  // namespace

const SysConfigParams& _SysGetDefaultConfigParams() { return Defaults(); }
void _SysResetConfigParams() {
  gConfigParams = Defaults();
  s_configLoaded = true;
}
void _SysSetConfigPort(const SysConfigPort* port) { s_port = port; }

const char* SysGetVersion() { return Cfg().sys.szVersion; }
const char* SysGetModelName() { return Cfg().sys.szModelName; }
const char* SysGetKeyboardType() { return Cfg().key.szKeyboard; }
UINT32 SysGetNumberOfSoftKeys() { return Cfg().key.numberOfSoftKeys; }
BOOL SysIsInputTextCapable() { return Cfg().input.bTextCapable; }
BOOL SysIsInputVoiceCapable() { return Cfg().input.bVoiceCapable; }
BOOL SysIsSndOutputCapable() { return Cfg().sound.bOutputCapable; }
const char* SysGetAppDllFileName() { return Cfg().app.szDllFileName; }
const char* SysGetAppName() { return Cfg().app.szName; }
void SysSetAppDllFileName(const char* s) {
  if (!REQUIRE(s != NULL)) return;
  CopyText(Cfg().app.szDllFileName, s);
}
void SysSetAppName(const char* s) {
  if (!REQUIRE(s != NULL)) return;
  CopyText(Cfg().app.szName, s);
}
int SysGetCpuCount() { return Cfg().cpu.cpuCount; }

#define SYS_CONFIG_INDEX_CHECK(ith, count, failValue) \
  if (!REQUIRE_TEXT(InRange((ith), (count)), "ith >= 0 && ith < " #count)) return failValue

const char* SysGetEepromFileName(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_EEPROM_COUNT, nullptr);
  return Cfg().eeprom[ith].szFileName;
}
UINT32 SysGetEepromStartAddr(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_EEPROM_COUNT, 0);
  return Cfg().eeprom[ith].startAddr;
}
UINT32 SysGetEepromSize(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_EEPROM_COUNT, 0);
  return Cfg().eeprom[ith].size;
}
const char* SysGetFlashFileName(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FLASH_DATA_COUNT, nullptr);
  return Cfg().flashData[ith].szFileName;
}
UINT32 SysGetFlashBaseAddr(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FLASH_DATA_COUNT, 0);
  return Cfg().flashData[ith].baseAddr;
}
UINT32 SysGetFlashEndAddr(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FLASH_DATA_COUNT, 0);
  return Cfg().flashData[ith].endAddr;
}
UINT32 SysGetFlashSectorSizeKB(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FLASH_DATA_COUNT, 0);
  return Cfg().flashData[ith].sectorSizeKB;
}
UINT32 SysGetFlashSectorCount(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FLASH_DATA_COUNT, 0);
  return Cfg().flashData[ith].sectorCount;
}
UINT32 SysGetSimState() { return Cfg().sim.state; }
const char* SysGetSimPathName() { return Cfg().sim.szPathName; }
const char* SysGetPhoneNumber(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_PHONE_NUMBER_COUNT, nullptr);
  return Cfg().phs.szPhoneNumber[ith];
}
void SysSetPhoneNumber(int ith, const char* s) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_PHONE_NUMBER_COUNT, );
  if (!REQUIRE(s != NULL)) return;
  CopyText(Cfg().phs.szPhoneNumber[ith], s);
}
UINT32 SysGetFsBaseAddr(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FS_COUNT, 0);
  return Cfg().fs[ith].baseAddr;
}
UINT32 SysGetFsEndAddr(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_FS_COUNT, 0);
  return Cfg().fs[ith].endAddr;
}

BOOL SysGetQuotaUsed() { return Cfg().quota.bUsed; }
void SysSetQuotaUsed(BOOL bUsed) { Cfg().quota.bUsed = bUsed; }
UINT32 SysGetQuotaVersion() { return Cfg().quota.uVersion; }
UINT32 SysGetQuotaActiveEntryNum() { return Cfg().quota.uActiveEntryNum; }
UINT32 SysGetQuotaReserveSum() { return Cfg().quota.uReserveSumSize; }
const char* SysGetQuotaEntryName(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_QUOTA_ENTRY_MAX, nullptr);
  return Cfg().quota.quotaIdEntry[ith].szPathName;
}
UINT32 SysGetQuotaEntrySize(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_QUOTA_ENTRY_MAX, 0);
  return Cfg().quota.quotaIdEntry[ith].uQuota;
}
UINT32 SysGetQuotaSharedSize() {
  const SysConfigQuota& q = Cfg().quota;
  // An active count beyond the table would read past it: the table bounds it.
  UINT32 n = q.uActiveEntryNum;
  if (n > (UINT32)SYS_QUOTA_ENTRY_MAX) n = SYS_QUOTA_ENTRY_MAX;
  UINT32 sum = 0;
  for (UINT32 i = 0; i < n; ++i) sum += q.quotaIdEntry[i].uQuota;
  return q.uReserveSumSize - sum;
}

int SysGetLcdWidth(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, 0);
  return Cfg().lcd[ith].width;
}
int SysGetLcdHeight(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, 0);
  return Cfg().lcd[ith].height;
}
const char* SysGetLcdScreenSizeChar(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, nullptr);
  return Cfg().lcd[ith].szScreenSizeChar;
}
const char* SysGetLcdPixelAspectRatio(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, nullptr);
  return Cfg().lcd[ith].szPixelAspectRatio;
}
int SysGetLcdBitsPerPixel(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, 0);
  return Cfg().lcd[ith].bitsPerPixel;
}
BOOL SysIsLcdColorCapable(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, FALSE);
  return Cfg().lcd[ith].bColorCapable;
}
BOOL SysIsLcdImageCapaple(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, FALSE);
  return Cfg().lcd[ith].bImageCapable;
}
BOOL SysIsLcdHorizontal(int ith) { return _SysIsLcdHorizontal(ith); }
BOOL _SysIsLcdHorizontal(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, FALSE);
  return Cfg().lcd[ith].bHorizontal;
}
const char* SysGetLcdPointingResolution(int ith) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, nullptr);
  return Cfg().lcd[ith].szPointingResolution;
}

void SysSetLcdHorizontal(int ith, BOOL bHorizontal) {
  SYS_CONFIG_INDEX_CHECK(ith, SYS_LCD_COUNT, );
  SysConfigLcd& l = Cfg().lcd[ith];
  const LcdMetrics& m = kStdMetrics[ith];
  bHorizontal = bHorizontal ? TRUE : FALSE;
  if (bHorizontal != l.bHorizontal) {
    l.bHorizontal = bHorizontal;
    int w = l.width;
    l.width = l.height;
    l.height = w;
  }
  // A rotation event that arrives while the metrics already lie about the
  // orientation would leave a sideways screen: put the standard ones back.
  if (l.bHorizontal && l.width == m.portraitWidth) {
    SysDebugPrintf(MID_CONFIG_PRINT,
                   "SysSetLcdHorizontal: when the rotate event is occured, lcd screen metrics are "
                   "error1\n");
    l.width = m.landscapeWidth;
    l.height = m.landscapeHeight;
  } else if (!l.bHorizontal && l.width == m.landscapeWidth) {
    SysDebugPrintf(MID_CONFIG_PRINT,
                   "SysSetLcdHorizontal: when the rotate event is occured, lcd screen metrics are "
                   "error2\n");
    l.width = m.portraitWidth;
    l.height = m.portraitHeight;
  }
}

BOOL SysIsFontProportional() { return Cfg().font.bStdFontProportional; }
const char* SysGetFontFileName() { return Cfg().font.szFileName; }
int SysGetFontFileSize() { return Cfg().font.fileSize; }

ULONG SysGetFontAddress() {
  ULONG startAddr = 0;
  BOOL found = s_port != nullptr && s_port->getFileStartAddr != nullptr &&
               s_port->getFileStartAddr(kFontFile, &startAddr);
  if (!CHECK_TEXT(found, "FmGetFileAttributes(\"/System/Font/fontout8.bin\", &fileAttr)"))
    return startAddr;
  CHECK_TEXT(startAddr != 0, "fileAttr.startAddr != NULL");
  return startAddr;
}

const char* SysGetDebugOutputFileName() { return gSysDebugConfig.szDebugOutputFileName; }
const char* SysGetTraceOutputFileName() { return gSysDebugConfig.szTraceOutputFileName; }

Diagnose SysGetDiagnoseInfo(int iComp) {
  int i = iComp & 0x3FF;
  if (!REQUIRE_TEXT(i < SYS_MODULE_RECORD_COUNT, "iComp < MID_MAX")) {
    Diagnose empty;
    std::memset(&empty, 0, sizeof(empty));
    return empty;
  }
  return gSysDebugConfig.diagnoseInfo[i];
}

void SysSetDiagnoseInfo(int iComp, const Diagnose* d) {
  int i = iComp & 0x3FF;
  if (!REQUIRE_TEXT(i < SYS_MODULE_RECORD_COUNT, "iComp < MID_MAX")) return;
  if (!REQUIRE(d != NULL)) return;
  gSysDebugConfig.diagnoseInfo[i] = *d;
}

// ---- Forwarded to the porting layer -----------------------------------------------------
void SysGetBuildInfo(SysBuildInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return;
  std::memset(pInfo, 0, sizeof(*pInfo));
  if (s_port != nullptr && s_port->getBuildInfo != nullptr) s_port->getBuildInfo(pInfo);
}
void SysGetSWVersion(char* szVersion, SysSwVersionType kind) {
  if (!REQUIRE(szVersion != NULL)) return;
  szVersion[0] = '\0';
  if (s_port != nullptr && s_port->getSWVersion != nullptr) s_port->getSWVersion(szVersion, kind);
}
void SysGetOperatorSWVersion(char* szVersion) {
  SysGetSWVersion(szVersion, SYS_SW_VERSION_OPERATOR);
}
void SysGetCorvaneSWVersion(char* szVersion) { SysGetSWVersion(szVersion, SYS_SW_VERSION_CORVANE); }
void SysGetHiddenSWVersion(char* szVersion) { SysGetSWVersion(szVersion, SYS_SW_VERSION_HIDDEN); }

namespace {
void ForwardVersion(void (*fn)(char*, int), char* szVersion, int length) {
  if (!REQUIRE(szVersion != NULL && length > 0)) return;
  szVersion[0] = '\0';
  if (fn != nullptr) fn(szVersion, length);
}
}  // namespace

void SysGetFactoryFSVersion(char* szVersion, int length) {
  ForwardVersion(s_port ? s_port->getFactoryFSVersion : nullptr, szVersion, length);
}
void SysGetRsrc1Version(char* szVersion, int length) {
  ForwardVersion(s_port ? s_port->getRsrc1Version : nullptr, szVersion, length);
}
void SysGetRsrc2Version(char* szVersion, int length) {
  ForwardVersion(s_port ? s_port->getRsrc2Version : nullptr, szVersion, length);
}
void SysGetHWVersion(char* szVersion, int length) {
  ForwardVersion(s_port ? s_port->getHWVersion : nullptr, szVersion, length);
}
void SysGetUAString(char* szBuf) {
  if (!REQUIRE(szBuf != NULL)) return;
  szBuf[0] = '\0';
  if (s_port != nullptr && s_port->getUAString != nullptr) s_port->getUAString(szBuf);
}
void SysSetUAString(char* szBuf) {
  if (!REQUIRE(szBuf != NULL)) return;
  if (s_port != nullptr && s_port->setUAString != nullptr) s_port->setUAString(szBuf);
}
