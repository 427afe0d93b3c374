// The phone status's board port as far as the phone-status device calls it
// (OemDevPhoneStatus.h): the battery level from the kit's battery manager, the IMEI
// from the kit's calibration parameters, and the entries this board keeps
// as stubs (debug state, phone number, hands-free kit).
//
// Relies on the system base, the phone-status store (LCD type) and the
// host board's kit driver calls and calibration parameters.
#include "OemDevPhoneStatus.h"

#include <board/BoardKitDrivers.h>
#include <board/BoardSysparm.h>

#include "DevPhoneStatus.h"

#define OEM_PHS_STUB() SysDebugPrintf(PHS_CODE, "STUB code f:%s l:%d\n", __func__, __LINE__)

int OemPhsGetBattLevel() {
  int level = BATTMGR_GetBattLevelPercent();
  if (level < 0) level = 0;
  if (level >= PHS_BATT_LEVEL_MAX) level = PHS_BATT_LEVEL_MAX;
  SysDebugPrintf(PHS_CODE, "OemPhsGetBattLevel: battery value is %d\n", level);
  return level;
}

BOOL OemPhsGetIMEI(char* szIMEI) {
  SYSPARM_GetImeiStr(szIMEI);
  return TRUE;
}

BOOL OemPhsGetIMEIEx(char* szIMEI) {
  SYSPARM_GetImeiStr(szIMEI);
  return FALSE;
}

int OemPhsGetLCDType() { return PhsGetStatus(PS_LCDTYPE); }

BOOL OemPhsGetDebugState() {
  OEM_PHS_STUB();
  return FALSE;
}

void OemPhsSetDebugState(BOOL /*bState*/) { OEM_PHS_STUB(); }
void OemPhsGetPhoneNumber(char* /*szNumber*/) { OEM_PHS_STUB(); }
void OemPhsSetPhoneNumber(const char* /*szNumber*/) { OEM_PHS_STUB(); }

BOOL OemPhsGetHfkEarPhoneConnStatus() {
  OEM_PHS_STUB();
  return 0;
}

BOOL OemPhsGetHfkOnStatus() {
  OEM_PHS_STUB();
  return 0;
}

BOOL OemPhsGetHfkHookStatus() {
  OEM_PHS_STUB();
  return 0;
}
