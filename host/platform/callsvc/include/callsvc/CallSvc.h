// The call service's checks as the dialler calls them: whether a number is
// an emergency number (with a SIM, and the wider list without one) and
// whether the network and SIM support the CPHS 4.2 features.
//
// A demand-paged service on the target; here the least of it: with a SIM
// the emergency numbers are 112 and 911 and those the SIM lists (set
// through CallSetSimEccNumbers); without a SIM also 000, 08, 110, 118, 119
// and 999. CPHS 4.2 support is a setting (off until set).
//
// Relies on the system base (types).
#pragma once

#include "SysTypes.h"

constexpr int CALL_SIM_ECC_MAX = 5;  // emergency numbers a SIM lists

BOOL CallIsEccNumber(const char* szNumber);
BOOL CallIsEccNumberNoSim(const char* szNumber);
// 1 when CPHS 4.2 is supported, 0 otherwise.
int CallCphs42Supported();

// The service's side of these: the SIM's own emergency numbers (count up
// to CALL_SIM_ECC_MAX, each copied; 0 clears them), and the CPHS setting.
void CallSetSimEccNumbers(const char* const* numbers, int count);
void CallSetCphs42Supported(BOOL bSupported);
