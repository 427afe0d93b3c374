// The debug configuration file of the diagnostic manager ("#V2.2" text,
// default "/Debug/NimbConfig.txt"): reading it into the system base's debug
// configuration at start-up (the debug and trace output file names and each
// module's debug and trace case masks), writing the configuration back, and
// printing the whole system configuration. The file is read and written in
// one 8192-byte buffer on the stack, so nothing is allocated.
// Relies on the system base (debug configuration, levels, system
// configuration), the file manager and the NV items (debug level word).
#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DiagMgr.h"
#include "FileMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysConfig.h"

namespace {
constexpr UINT32 CFG = SYS_DEBUG_CODE(DBG_DIAGMGR_CONFIG, MID_DIAGMGR);
constexpr UINT32 kMaskMax = 0xFFFF;

const char* ConfigPath(const char* szConfigFile) {
  return (szConfigFile != nullptr && szConfigFile[0] != 0) ? szConfigFile
                                                           : DIAG_CONFIG_FILE_DEFAULT;
}

// Whitespace-separated tokens of at most 255 characters over a text; a
// longer token is cut and its rest skipped.
struct TokenReader {
  const char* text;
  UINT32 length;
  UINT32 pos = 0;
  char token[DIAG_CONFIG_TOKEN_LEN_MAX + 1] = {};

  bool Next() { return Read(false); }
  // The next token of the current line; an empty token when the line ends.
  bool NextOnLine() { return Read(true); }

  bool Read(bool bSameLine) {
    while (pos < length && std::isspace((unsigned char)text[pos])) {
      if (bSameLine && text[pos] == '\n') break;
      ++pos;
    }
    token[0] = 0;
    if (pos >= length || (bSameLine && text[pos] == '\n')) return false;
    int n = 0;
    while (pos < length && !std::isspace((unsigned char)text[pos])) {
      if (n < DIAG_CONFIG_TOKEN_LEN_MAX) token[n++] = text[pos];
      ++pos;
    }
    token[n] = 0;
    return true;
  }

  // Moves to the character after the next line feed.
  void SkipLine() {
    while (pos < length && text[pos] != '\n') ++pos;
    if (pos < length) ++pos;
  }
};

// One hexadecimal mask token; FALSE when there is none on the line.
bool ReadMask(TokenReader& r, UINT32* pValue) {
  if (!r.NextOnLine()) return false;
  *pValue = (UINT32)std::strtoul(r.token, nullptr, 16);
  return true;
}

// Reads the configuration text; the result of _DiagReadConfigParams before
// the levels are applied.
BOOL ReadConfig(const char* path) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) {
    SysSetLastError(DIAG_ERR_CONFIG_FILE);
    return FALSE;
  }
  char buffer[DIAG_CONFIG_BUFFER_SIZE + 1];
  std::memset(buffer, 0, sizeof(buffer));
  UINT32 readLen = 0;
  if (!FmReadFile(h, buffer, DIAG_CONFIG_BUFFER_SIZE, &readLen)) {
    FmCloseFile(h);
    SysSetLastError(DIAG_ERR_CONFIG_FILE);
    return FALSE;
  }
  TokenReader r{buffer, readLen};

  if (!r.Next() || strcasecmp(r.token, DIAG_CONFIG_VERSION) != 0) {
    SysDebugPrintf(CFG,
                   "_DiagReadConfigParams: Stop reading config info due to version "
                   "mismatch.\n");
    FmCloseFile(h);
    return TRUE;
  }
  r.SkipLine();

  int searchFrom = 0;  // module lines come in table order
  while (r.Next()) {
    if (strcasecmp(r.token, "#EOF") == 0) break;
    if (r.token[0] == '#') {
      r.SkipLine();
      continue;
    }
    char* target = nullptr;
    if (std::strcmp(r.token, "debug.szDebugOutputFileName") == 0) {
      target = gSysDebugConfig.szDebugOutputFileName;
    } else if (std::strcmp(r.token, "debug.szTraceOutputFileName") == 0) {
      target = gSysDebugConfig.szTraceOutputFileName;
    }
    if (target != nullptr) {
      // The value is the rest of the key's own line: an empty value does
      // not take the next line's key as the file name.
      r.NextOnLine();
      std::memcpy(target, r.token, std::strlen(r.token) + 1);
      r.SkipLine();
      continue;
    }
    int match = -1;
    for (int i = searchFrom; i < SYS_MODULE_RECORD_COUNT; ++i) {
      if (std::strcmp(gSysDebugConfig.diagnoseInfo[i].szCompName, r.token) == 0) {
        match = i;
        break;
      }
    }
    if (match < 0) {
      searchFrom = SYS_MODULE_RECORD_COUNT;  // no module line is matched any more
      r.SkipLine();
      continue;
    }
    searchFrom = match + 1;
    UINT32 debugCases = 0;
    UINT32 traceCases = 0;
    if (ReadMask(r, &debugCases) && ReadMask(r, &traceCases)) {
      if (debugCases > kMaskMax || traceCases > kMaskMax) {
        FmCloseFile(h);
        return FALSE;
      }
      gSysDebugConfig.diagnoseInfo[match].debugCases = (INT32)debugCases;
      gSysDebugConfig.diagnoseInfo[match].traceCases = (INT16)traceCases;
    }
    r.SkipLine();
  }
  FmCloseFile(h);
  return TRUE;
}

// Appends formatted text to the write buffer; false when it does not fit.
bool Append(char* buffer, UINT32* pUsed, const char* format, ...) SYS_PRINTF_FORMAT(3, 4);
bool Append(char* buffer, UINT32* pUsed, const char* format, ...) {
  UINT32 room = DIAG_CONFIG_BUFFER_SIZE - *pUsed;
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buffer + *pUsed, room, format, ap);
  va_end(ap);
  if (n < 0 || (UINT32)n >= room) return false;
  *pUsed += (UINT32)n;
  return true;
}
}  // namespace

BOOL _DiagReadConfigParams(char* szConfigFile) {
  BOOL result = ReadConfig(ConfigPath(szConfigFile));
  INT32 level = NvGetInt(NV_SI_SYSTEM_DEBUG_LEVEL);
  _SysSetDebugLevel(level & 0xFF);
  _SysSetTraceLevel(level & 0xFF00);
  return result;
}

// The text is built completely before the file is touched: a configuration
// that does not fit the buffer fails without leaving a cut file behind, and
// the file is truncated so that no tail of a longer earlier file survives.
BOOL _DiagWriteConfigParams(char* szConfigFile) {
  char buffer[DIAG_CONFIG_BUFFER_SIZE];
  UINT32 used = 0;
  bool ok = Append(buffer, &used, "%s\n", DIAG_CONFIG_VERSION) &&
            Append(buffer, &used, "%s %s\n", "debug.szDebugOutputFileName",
                   gSysDebugConfig.szDebugOutputFileName) &&
            Append(buffer, &used, "%s %s\n", "debug.szTraceOutputFileName",
                   gSysDebugConfig.szTraceOutputFileName);
  for (int i = 0; ok && i < SYS_MODULE_RECORD_COUNT; ++i) {
    const Diagnose& d = gSysDebugConfig.diagnoseInfo[i];
    ok = Append(buffer, &used, "%s 0x%02X 0x%02X\n", d.szCompName, (unsigned)d.debugCases,
                (unsigned)(UINT16)d.traceCases);
  }
  if (!ok) {
    SysDebugPrintf(CFG, "_DiagWriteConfigParams: configuration does not fit %u bytes\n",
                   DIAG_CONFIG_BUFFER_SIZE);
    SysSetLastError(DIAG_ERR_CONFIG_FILE);
    return FALSE;
  }
  HFile h = FmOpenFile(ConfigPath(szConfigFile), FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) {
    SysSetLastError(DIAG_ERR_CONFIG_FILE);
    return FALSE;
  }
  BOOL written = FmWriteFile(h, buffer, used);
  BOOL closed = FmCloseFile(h);
  if (!written || !closed) {
    SysSetLastError(DIAG_ERR_CONFIG_FILE);
    return FALSE;
  }
  return TRUE;
}

void _DiagPrintConfigParams(char* szConfigFile) {
  if (szConfigFile == nullptr || szConfigFile[0] == 0) return;
  const SysConfigParams& c = gConfigParams;
  SysDebugPrintf(CFG, "********** Orvel Configuration Parameters **********\n");
  SysDebugPrintf(CFG, "sys.szVersion = %s\n", c.sys.szVersion);
  SysDebugPrintf(CFG, "app.szDllFileName = %s\n", c.app.szDllFileName);
  SysDebugPrintf(CFG, "app.szName = %s\n", c.app.szName);
  SysDebugPrintf(CFG, "cpu.cpuCount = %d\n", c.cpu.cpuCount);
  for (int i = 0; i < SYS_EEPROM_COUNT; ++i) {
    SysDebugPrintf(CFG, "eeprom[%d].szFileName = %s\n", i, c.eeprom[i].szFileName);
    SysDebugPrintf(CFG, "eeprom[%d].startAddr = 0x%X\n", i, c.eeprom[i].startAddr);
    SysDebugPrintf(CFG, "eeprom[%d].size = %u\n", i, c.eeprom[i].size);
  }
  for (int i = 0; i < SYS_FLASH_DATA_COUNT; ++i) {
    SysDebugPrintf(CFG, "flashData[%d].szFileName = %s\n", i, c.flashData[i].szFileName);
    SysDebugPrintf(CFG, "flashData[%d].baseAddr = 0x%X\n", i, c.flashData[i].baseAddr);
    SysDebugPrintf(CFG, "flashData[%d].endAddr = 0x%X\n", i, c.flashData[i].endAddr);
    SysDebugPrintf(CFG, "flashData[%d].sectorSizeKB = %u\n", i, c.flashData[i].sectorSizeKB);
    SysDebugPrintf(CFG, "flashData[%d].sectorCount = %u\n", i, c.flashData[i].sectorCount);
  }
  SysDebugPrintf(CFG, "sim.exist = %u\n", c.sim.state);
  SysDebugPrintf(CFG, "sim.szPathName = %s\n", c.sim.szPathName);
  for (int i = 0; i < SYS_PHONE_NUMBER_COUNT; ++i)
    SysDebugPrintf(CFG, "phs.szPhoneNumber[%d] = %s\n", i, c.phs.szPhoneNumber[i]);
  for (int i = 0; i < SYS_FS_COUNT; ++i) {
    SysDebugPrintf(CFG, "fs[%d].baseAddr = 0x%X\n", i, c.fs[i].baseAddr);
    SysDebugPrintf(CFG, "fs[%d].endAddr = 0x%X\n", i, c.fs[i].endAddr);
  }
  for (int i = 0; i < SYS_LCD_COUNT; ++i) {
    SysDebugPrintf(CFG, "lcd[%d].bitsPerPixel = %d\n", i, c.lcd[i].bitsPerPixel);
    SysDebugPrintf(CFG, "lcd[%d].width = %d\n", i, c.lcd[i].width);
    SysDebugPrintf(CFG, "lcd[%d].height = %d\n", i, c.lcd[i].height);
  }
  SysDebugPrintf(CFG, "font.baseAddr = 0x%X\n", c.font.baseAddr);
  SysDebugPrintf(CFG, "font.bStdFontProportional = %d\n", c.font.bStdFontProportional);
  SysDebugPrintf(CFG, "DebugOutputFileName = %s\n", gSysDebugConfig.szDebugOutputFileName);
  SysDebugPrintf(CFG, "TraceOutputFileName = %s\n", gSysDebugConfig.szTraceOutputFileName);
  // The debug formatter ignores the width of a text field, so the names are
  // not padded in the printout.
  for (const Diagnose& d : gSysDebugConfig.diagnoseInfo)
    SysDebugPrintf(CFG, "%-10s 0x%X 0x%X \n", d.szCompName, (unsigned)d.debugCases,
                   (unsigned)(UINT16)d.traceCases);
}
