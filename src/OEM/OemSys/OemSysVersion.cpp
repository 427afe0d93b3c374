// Version sources of the porting layer: the software version cut out of the
// configuration record's version text, the test-mode version, the hardware
// version text, the factory file-system and resource version files, and the
// country folder names.
//
// Relies on: the system configuration record (gConfigParams), the file
// manager, the standard-library layer and the system base's debug print and
// reports (failure texts at MID_EXCEPTION).
#include <cstring>

#include "AcString.h"
#include "FileMgr.h"
#include "OemSys.h"

char swversion[OEM_SW_VERSION_TESTMODE_LEN];
const char hwversion[OEM_HW_VERSION_LEN] = "REV0.1";

namespace {

constexpr UINT32 kFailCode = MID_EXCEPTION;

// Revision characters kept per version kind.
int RevisionChars(int kind) {
  switch (kind) {
    case SYS_SW_VERSION_CORVANE:
    case OEM_SW_VERSION_KIND_11:
      return 4;
    case SYS_SW_VERSION_HIDDEN:
    case OEM_SW_VERSION_KIND_TESTMODE:
    case OEM_SW_VERSION_KIND_20:
      return 9;
    default:
      return 3;
  }
}

// "NO VERSION" with the padding of strncpy, always terminated inside the
// buffer (a buffer of 10 bytes or fewer gets the text cut).
void NoVersion(char* version, int version_length) {
  std::strncpy(version, OEM_NO_VERSION, static_cast<size_t>(version_length));
  version[version_length - 1] = '\0';
}

// The version of a version file: the bytes read up to the first NUL,
// carriage return or blank, which becomes the terminator.
void ReadVersionFile(const char* path, char* version, int version_length,
                     const char* overflowText) {
  if (!REQUIRE(version != NULL && version_length > 0)) return;
  UINT32 count = 0;
  HFile hFile = FmOpenFile(path, FM_READ);
  if (hFile != INVALID_HOBJ) {
    if (!FmReadFile(hFile, version, static_cast<UINT32>(version_length), &count)) count = 0;
    FmCloseFile(hFile);
  }
  if (count == 0) {
    NoVersion(version, version_length);
    return;
  }
  for (UINT32 i = 0; i < count; ++i) {
    char c = version[i];
    if (c == '\0' || c == '\r' || c == ' ') {
      version[i] = '\0';
      if (i == 0) NoVersion(version, version_length);
      return;
    }
  }
  if (count < static_cast<UINT32>(version_length)) {
    version[count] = '\0';
    return;
  }
  SysDebugPrintf(kFailCode, "%s", overflowText);
  version[version_length - 1] = '\0';
}

// The name of the first entry of `folder` other than "." and "..".
void CountryFolderName(const char* folder, char* szBuf, int bufSize) {
  if (!REQUIRE(szBuf != NULL && bufSize > 0)) return;
  std::memset(szBuf, 0, static_cast<size_t>(bufSize));
  HDir hDir = FmOpenDir(folder);
  if (hDir == INVALID_HOBJ) return;
  FmDirEntry entry;
  while (FmReadDir(hDir, &entry)) {
    if (AcStricmp(entry.szName, ".") == 0 || AcStricmp(entry.szName, "..") == 0) continue;
    size_t n = std::strlen(entry.szName);
    if (n > static_cast<size_t>(bufSize - 1)) n = static_cast<size_t>(bufSize - 1);
    std::memcpy(szBuf, entry.szName, n);
    szBuf[n] = '\0';
    break;
  }
  FmCloseDir(hDir);
}

}  // namespace

void OemSysGetSWVersion(char* szSwVersion, SysSwVersionType type) {
  if (!REQUIRE(szSwVersion != NULL)) return;
  const char* text = gConfigParams.sys.szVersion;
  int i = 0;
  int j = 0;
  // Product code and region code, each ended by '+', which is dropped.
  for (int field = 0; field < 2; ++field) {
    for (;;) {
      if (!REQUIRE(i < SYS_SW_VERSION_LENGTH_MAX)) {
        szSwVersion[j] = '\0';
        return;
      }
      if (text[i] == '+') break;
      szSwVersion[j++] = text[i++];
    }
    ++i;
  }
  // Revision, ended early by the line's end.
  const int keep = RevisionChars(static_cast<int>(type));
  for (int k = 0; k < keep; ++k) {
    if (!REQUIRE(i < SYS_SW_VERSION_LENGTH_MAX)) break;
    if (text[i] == '\n' || text[i] == '\0') break;
    szSwVersion[j++] = text[i++];
  }
  szSwVersion[j] = '\0';
}

void OemTestModeSWVersion() {
  // Composed in full, then cut to what swversion holds: kind 16 keeps nine
  // revision characters, which a long product code would push past 15.
  char composed[SYS_SW_VERSION_LENGTH_MAX + 1];
  OemSysGetSWVersion(composed, static_cast<SysSwVersionType>(OEM_SW_VERSION_KIND_TESTMODE));
  size_t n = std::strlen(composed);
  if (n > sizeof(swversion) - 1) n = sizeof(swversion) - 1;
  std::memcpy(swversion, composed, n);
  swversion[n] = '\0';
}

void OemSysGetFactoryFSVersion(char* version, int version_length) {
  ReadVersionFile(OEM_FACTORYFS_VERSION_FILE, version, version_length,
                  "FactoryFS version exceed buf length\n");
}

void OemSysGetRsrc1Version(char* version, int version_length) {
  ReadVersionFile(OEM_RSRC1_VERSION_FILE, version, version_length,
                  "Rsrc1 version exceed buf length\n");
}

void OemSysGetRsrc2Version(char* /*version*/, int /*version_length*/) {}

void OemSysGetHWVersion(char* szVersion, int length) {
  if (!REQUIRE(szVersion != NULL && length > 0)) return;
  for (int i = 0; i < length && i < OEM_HW_VERSION_LEN; ++i) {
    szVersion[i] = hwversion[i];
    if (hwversion[i] == '\0') return;
  }
  SysDebugPrintf(kFailCode, "Hardware version length is bigger than %d. Please check this !!! \n",
                 length - 1);
  szVersion[length - 1] = '\0';
}

void OemSysGetAllHWVersion(char* /*szVerStr*/) {}

void OemSysGetFFSVersion(char* szBuf, int bufSize) {
  CountryFolderName(OEM_FFS_COUNTRY_FOLDER, szBuf, bufSize);
}

void OemSysGetRC1Version(char* szBuf, int bufSize) {
  CountryFolderName(OEM_RC1_COUNTRY_FOLDER, szBuf, bufSize);
}
