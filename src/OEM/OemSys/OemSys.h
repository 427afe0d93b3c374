// Porting layer of the system configuration: where this handset keeps its
// version texts, build information, user-agent text and millisecond clock.
// The system configuration's getters (SysConfig.h) forward to these calls
// through the port that OemSysInstallConfigPort installs; test-mode and
// AT-command code call the version getters directly.
//
// Sources: software versions are cut out of the first line of the
// configuration record's version text (product code, region code and
// revision separated by '+'); the factory file-system and resource versions
// come from small text files and from the names of the country folders; the
// hardware version is a text compiled into the image; the build information
// is parsed from the stamp area the build writes into the image; the
// user-agent text and the pre-configuration are NV items. Reading and
// writing a configuration file do nothing on this target.
//
// Relies on: the system configuration and system base, the file manager,
// the NV items, the standard-library layer and the host kernel's clock.
#pragma once

#include "SysConfig.h"
#include "SysTypes.h"

// ---- Version kinds beyond SysSwVersionType (test-mode and AT-command callers) -----
constexpr int OEM_SW_VERSION_KIND_10 = 10;        // 3 revision characters
constexpr int OEM_SW_VERSION_KIND_11 = 11;        // 4 revision characters
constexpr int OEM_SW_VERSION_KIND_TESTMODE = 16;  // 9 revision characters; OemTestModeSWVersion
constexpr int OEM_SW_VERSION_KIND_20 = 20;        // 9 revision characters

// ---- Compiled-in texts ---------------------------------------------------------------
constexpr int OEM_SW_VERSION_TESTMODE_LEN = 16;  // swversion: at most 15 characters
constexpr int OEM_HW_VERSION_LEN = 9;
// The test-mode version, kind 16 (OemTestModeSWVersion).
extern char swversion[OEM_SW_VERSION_TESTMODE_LEN];
// The hardware version text, "REV0.1".
extern const char hwversion[OEM_HW_VERSION_LEN];

// ---- Build stamp ---------------------------------------------------------------------
constexpr int OEM_BUILD_INFO_SIZE = 1024;       // the stamp area behind the exception vectors
constexpr int OEM_BUILD_INFO_TEXT_OFFSET = 34;  // its "keyword:value" lines start here
constexpr int OEM_BUILD_INFO_TOKEN_MAX = 29;    // longest keyword or value read
// The image's stamp area, written by the build (all zero when unstamped).
extern const char buildinfo[OEM_BUILD_INFO_SIZE];

// ---- Files and folders -----------------------------------------------------------------
constexpr const char* OEM_FACTORYFS_VERSION_FILE = "/SystemFS/factoryFS.version";
constexpr const char* OEM_RSRC1_VERSION_FILE = "/System/rsrc1.version";
constexpr const char* OEM_FFS_COUNTRY_FOLDER = "/SystemFS/Country";
constexpr const char* OEM_RC1_COUNTRY_FOLDER = "/System/Country";
constexpr const char* OEM_NO_VERSION = "NO VERSION";

// ---- Configuration file (no-ops on this target) ---------------------------------------
void OemSysReadConfigParams(const char* szConfigFile);
BOOL OemSysWriteConfigParams(const char* szConfigFile);

// ---- Versions ----------------------------------------------------------------------------
// Product code, region code and at most the kind's number of revision
// characters run together (at most 18 characters; the buffer holds at
// least SYS_SW_VERSION_LENGTH_MAX + 1 bytes). `type` may also be one of the
// OEM_SW_VERSION_KIND_ values.
void OemSysGetSWVersion(char* szSwVersion, SysSwVersionType type);
// The same with kind 16 into swversion, cut to its 15 characters.
void OemTestModeSWVersion();

// Fills the fields named in the image's stamp; the others keep the caller's
// values.
void OemSysGetBuildInfo(SysBuildInfo* pBuildInfo);
// The same over any stamp area of `size` bytes (the image's or a test's).
void __OemSysParseBuildInfo(const char* pArea, int size, SysBuildInfo* pBuildInfo);

// The version held in the factory file-system and resource version files:
// up to the first NUL, carriage return or blank, "NO VERSION" when the file
// is missing, empty or begins with its end.
void OemSysGetFactoryFSVersion(char* version, int version_length);
void OemSysGetRsrc1Version(char* version, int version_length);
// There is no second resource image: the buffer is left as it is.
void OemSysGetRsrc2Version(char* version, int version_length);

// The hardware version text, cut to length - 1 characters with a message.
void OemSysGetHWVersion(char* szVersion, int length);
// Does nothing on this board.
void OemSysGetAllHWVersion(char* szVerStr);

// The name of the country folder on "/SystemFS" and on "/System"; an empty
// text when the folder is missing or empty.
void OemSysGetFFSVersion(char* szBuf, int bufSize);
void OemSysGetRC1Version(char* szBuf, int bufSize);

// ---- User agent and pre-configuration ----------------------------------------------------
void OemSysGetUAString(char* szBuf);
BOOL OemSysSetUAString(const char* szBuf);

// Conversion of the pre-configuration NV value into its item name, owned by
// the administration service (demand-paged): nonzero when it wrote a name
// into pszName. Until that service installs it, every conversion fails.
typedef int (*OemSysPreconfigNameFn)(int nvValue, char* pszName);
void _OemSysSetPreconfigNameConverter(OemSysPreconfigNameFn fn);
// The name of the current pre-configuration and its length, or -1.
int OemSysGetPreconfigCountryName(char* pszCountryName);

// ---- Clock ---------------------------------------------------------------------------------
// Milliseconds of the kernel clock (1024 Hz counts x 1000 / 1024, modulo 2^32).
ULONG OemSysGetTick();

// ---- Installation ---------------------------------------------------------------------------
// Installs this layer as the system configuration's port (start-up, once
// the system base exists).
void OemSysInstallConfigPort();
