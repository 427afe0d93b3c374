// The phone status's board port (OEM/OemDevPhoneStatus) as far as the
// phone-status device calls it: the battery level and IMEI from the board;
// the debug-state, phone-number and hands-free entries are stubs on this
// board, which log "STUB code f:%s l:%d" and answer FALSE or 0.
//
// Relies on the system base and the host board.
#pragma once

#include "SysBase.h"

// The kit's battery percentage clamped to 0..85 (85 or more gives 85).
int OemPhsGetBattLevel();
BOOL OemPhsGetIMEI(char* szIMEI);    // copies the IMEI; TRUE
BOOL OemPhsGetIMEIEx(char* szIMEI);  // copies the IMEI; FALSE
BOOL OemPhsGetDebugState();          // stub: FALSE
void OemPhsSetDebugState(BOOL bState);
void OemPhsGetPhoneNumber(char* szNumber);
void OemPhsSetPhoneNumber(const char* szNumber);
BOOL OemPhsGetHfkEarPhoneConnStatus();  // stub: 0
BOOL OemPhsGetHfkOnStatus();            // stub: 0
BOOL OemPhsGetHfkHookStatus();          // stub: 0
int OemPhsGetLCDType();                 // PhsGetStatus(PS_LCDTYPE)
