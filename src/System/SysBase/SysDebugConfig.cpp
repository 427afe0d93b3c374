// Debug configuration: the 251 per-module records with their compiled
// defaults, module status, and the reader of the debug configuration file
// that the diagnostics manager calls at start-up.
//
// The records are built at compile time (constinit): no static constructor.
// The file is read from the board directory's host path, since the file
// manager sits above the system base.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "SysBase.h"
#include "board/Board.h"

namespace {

#define SYS_MID_NAME_(name) #name,
constexpr const char* kModuleNames[] = {SYS_MODULE_ID_LIST(SYS_MID_NAME_)};
#undef SYS_MID_NAME_
static_assert(sizeof(kModuleNames) / sizeof(kModuleNames[0]) == 250);

constexpr bool EnabledMutexByDefault(int mid) {
  switch (mid) {
    case MID_SYSBASE:
    case MID_MEMMGR:
    case MID_FILEMGR:
    case MID_DBMGR:
    case MID_DB2MGR:
    case MID_NVMGR:
    case MID_REGMGR:
    case MID_BOOTMGR:
    case MID_DIAGMGR:
    case MID_LCD:
    case MID_IRDA:
    case MID_AVMEDIA:
    case MID_MPENGINE:
    case MID_SEARCH:
    case MID_USER1:
      return true;
    default:
      return false;
  }
}

constexpr INT32 DefaultDebugCases(int mid) {
  switch (mid) {
    case MID_BOOTMGR:
      return 0x81;
    case MID_AGENT:
      return 0x80;
    case MID_EXCEPTION:
      return 0xFF;
    case MID_SYSTEM:
      return 0xFF;
    default:
      return 0;
  }
}

constexpr SysDebugConfig MakeDefaultDebugConfig() {
  SysDebugConfig c{};
  const char* out = "stdout";
  for (int i = 0; out[i]; ++i) {
    c.szDebugOutputFileName[i] = out[i];
    c.szTraceOutputFileName[i] = out[i];
  }
  for (int m = 0; m < 250; ++m) {
    const char* n = kModuleNames[m];
    int i = 0;
    for (; n[i]; ++i) c.diagnoseInfo[m].szCompName[i] = n[i];
    if (i >= 20) throw "module name too long";  // compile-time failure only
    c.diagnoseInfo[m].debugCases = DefaultDebugCases(m);
    c.diagnoseInfo[m].enabledMutex = EnabledMutexByDefault(m) ? char(255) : char(0);
  }
  return c;
}

}  // namespace

constinit SysDebugConfig gSysDebugConfig = MakeDefaultDebugConfig();

Diagnose _SysGetDiagnoseInfo(int iComp) {
  int ident = iComp & 0x3FF;
  if (!REQUIRE_TEXT(ident >= 0 && ident < MID_MAX,
                    "GET_IDENT(iComp) >= 0 && GET_IDENT(iComp) < MID_MAX")) {
    Diagnose unknown{};
    std::snprintf(unknown.szCompName, sizeof unknown.szCompName, "%s", "Unknown");
    return unknown;
  }
  return gSysDebugConfig.diagnoseInfo[ident];
}

SysModuleStatus SysGetModuleStatus(SysModuleID module) {
  if (module >= SYS_MODULE_RECORD_COUNT) return SYS_MODULE_STATUS_UNINITIALIZED;
  return static_cast<SysModuleStatus>(gSysDebugConfig.diagnoseInfo[module].moduleStatus & 0xFF);
}

void SysSetModuleStatus(SysModuleID module, SysModuleStatus status) {
  if (module >= SYS_MODULE_RECORD_COUNT) return;
  gSysDebugConfig.diagnoseInfo[module].moduleStatus = status;
}

// ---- Debug configuration file ----------------------------------------------

namespace {

constexpr UINT32 kConfigReadMax = 8192;
constexpr int kTokenMax = 255;

struct Reader {
  const char* text;
  UINT32 len;
  UINT32 pos;

  bool Next(char* token) {
    while (pos < len && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' ||
                         text[pos] == '\n' || text[pos] == '\v' || text[pos] == '\f'))
      ++pos;
    if (pos >= len || text[pos] == '\0') return false;
    int n = 0;
    while (pos < len && text[pos] != '\0' && text[pos] != ' ' && text[pos] != '\t' &&
           text[pos] != '\r' && text[pos] != '\n' && text[pos] != '\v' && text[pos] != '\f') {
      if (n < kTokenMax) token[n++] = text[pos];
      ++pos;
    }
    token[n] = '\0';
    return true;
  }

  void SkipLine() {
    while (pos < len && text[pos] != '\n') ++pos;
    if (pos < len) ++pos;
  }
};

bool ParseHex(const char* token, unsigned long* value) {
  char* end = nullptr;
  *value = std::strtoul(token, &end, 16);
  return end != token;
}

}  // namespace

BOOL _SysParseDebugConfigText(const char* text, UINT32 length) {
  if (!REQUIRE(text != NULL)) return FALSE;
  Reader r{text, length, 0};
  char token[kTokenMax + 1];
  if (!r.Next(token) || strcasecmp(token, "#V2.2") != 0) {
    SysDebugPrintf(MID_EXCEPTION,
                   "_DiagReadConfigParams: Stop reading config info due to version mismatch.\n");
    return TRUE;
  }
  r.SkipLine();
  int nextEntry = 0;  // module lines come in table order
  bool modulesEnded = false;
  while (r.pos < r.len && r.Next(token)) {
    if (strcasecmp(token, "#EOF") == 0) break;
    if (token[0] == '#') {
      r.SkipLine();
      continue;
    }
    if (std::strcmp(token, "debug.szDebugOutputFileName") == 0 ||
        std::strcmp(token, "debug.szTraceOutputFileName") == 0) {
      char value[kTokenMax + 1];
      if (r.Next(value)) {
        char* dst = token[8] == 'D' ? gSysDebugConfig.szDebugOutputFileName
                                    : gSysDebugConfig.szTraceOutputFileName;
        std::snprintf(dst, 256, "%s", value);
      }
      r.SkipLine();
      continue;
    }
    if (!modulesEnded) {
      int found = -1;
      for (int i = nextEntry; i < SYS_MODULE_RECORD_COUNT; ++i) {
        if (std::strcmp(gSysDebugConfig.diagnoseInfo[i].szCompName, token) == 0) {
          found = i;
          break;
        }
      }
      if (found < 0) {
        modulesEnded = true;
      } else {
        char t1[kTokenMax + 1];
        char t2[kTokenMax + 1];
        unsigned long debugCases = 0;
        unsigned long traceCases = 0;
        if (!r.Next(t1) || !r.Next(t2) || !ParseHex(t1, &debugCases) ||
            !ParseHex(t2, &traceCases) || debugCases > 0xFFFF || traceCases > 0xFFFF) {
          return FALSE;
        }
        gSysDebugConfig.diagnoseInfo[found].debugCases = static_cast<INT32>(debugCases);
        gSysDebugConfig.diagnoseInfo[found].traceCases = static_cast<INT16>(traceCases);
        nextEntry = found + 1;
      }
    }
    r.SkipLine();
  }
  return TRUE;
}

BOOL _SysLoadDebugConfigFile(const char* path) {
  const char* name = (path != nullptr && path[0] != '\0') ? path : "/Debug/NimbConfig.txt";
  std::string host = BoardPath(name);
  FILE* f = host.empty() ? nullptr : std::fopen(host.c_str(), "rb");
  if (f == nullptr) {
    SysSetLastError(SET_ERROR(6) | MID_DIAGMGR);
    return FALSE;
  }
  static char buffer[kConfigReadMax];
  std::memset(buffer, 0, sizeof buffer);
  size_t got = std::fread(buffer, 1, sizeof buffer, f);
  std::fclose(f);
  return _SysParseDebugConfigText(buffer, static_cast<UINT32>(got));
}
