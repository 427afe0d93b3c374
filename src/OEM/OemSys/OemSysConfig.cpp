// The porting layer's side of the system configuration: the configuration
// file calls (no-ops here, the record is compiled in), the user-agent text
// and the pre-configuration name kept in NV items, the millisecond clock,
// the file attributes of the read-only image volume, and the port through
// which the system configuration reaches all of these.
//
// Relies on: the system configuration's port (SysConfig.h), the NV items,
// the file manager, the host kernel's clock and the system base.
#include <cstring>

#include "FileMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemSys.h"
#include "SysBase.h"

namespace {

OemSysPreconfigNameFn gPreconfigNameFn = nullptr;

void PortSetUAString(const char* szBuf) { OemSysSetUAString(szBuf); }

BOOL PortGetFileStartAddr(const char* szPath, ULONG* pStartAddr) {
  FmFileAttribute attr;
  *pStartAddr = 0;
  if (!FmGetFileAttributes(szPath, &attr)) return FALSE;
  *pStartAddr = reinterpret_cast<ULONG>(attr.startAddr);
  return TRUE;
}

// Static and constant-initialised: installing it touches nothing else.
const SysConfigPort kOemSysConfigPort = {
    OemSysGetBuildInfo,    OemSysGetSWVersion,    OemSysGetFactoryFSVersion,
    OemSysGetRsrc1Version, OemSysGetRsrc2Version, OemSysGetHWVersion,
    OemSysGetUAString,     PortSetUAString,       PortGetFileStartAddr,
};

}  // namespace

void OemSysReadConfigParams(const char* /*szConfigFile*/) {}

BOOL OemSysWriteConfigParams(const char* /*szConfigFile*/) { return TRUE; }

void OemSysGetUAString(char* szBuf) {
  if (!REQUIRE(szBuf != NULL)) return;
  NvGetString(NV_SI_UAGENT, szBuf);
}

BOOL OemSysSetUAString(const char* szBuf) {
  if (!REQUIRE(szBuf != NULL)) return FALSE;
  return NvWriteString(NV_SI_UAGENT, szBuf);
}

void _OemSysSetPreconfigNameConverter(OemSysPreconfigNameFn fn) { gPreconfigNameFn = fn; }

int OemSysGetPreconfigCountryName(char* pszCountryName) {
  if (!REQUIRE(pszCountryName != NULL)) return -1;
  INT32 value = NvGetInt(NV_SI_ADM_PRE_CONFIGURATION_MENU);
  if (gPreconfigNameFn != nullptr && gPreconfigNameFn(value, pszCountryName) != 0)
    return static_cast<int>(std::strlen(pszCountryName));
  SysDebugPrintf(MID_EXCEPTION, "OemSysGetPreconfig : getting Current Pre-Configuration fail\n");
  return -1;
}

ULONG OemSysGetTick() { return static_cast<ULONG>(SysGetTick()); }

void OemSysInstallConfigPort() { _SysSetConfigPort(&kOemSysConfigPort); }
