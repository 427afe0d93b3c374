// Debug configuration: the 251 per-module records with their compiled
// defaults and the module status. The diagnostics manager reads the debug
// configuration file into these records at start-up.
//
// The records are built at compile time (constinit): no static constructor.
#include <cstdio>
#include <cstring>

#include "SysBase.h"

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
