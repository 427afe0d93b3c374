// The Bluetooth chip's RF test mode as the factory test switches it: the
// radio is powered in the chip's device-under-test mode with the handset's
// own address, so an RF tester drives it; no profile runs meanwhile. The
// mode stays on until it is switched off (or the handset powers off).
//
// Calls come from the test-mode task and the AT command task; the chip
// keeps the state, so both see the same answer.
//
// Relies on the Bluetooth/FM chip's test interface.
#pragma once

#include "SysTypes.h"

// Switches the chip into its RF test mode with the address (six bytes,
// least significant first); FALSE when the chip refuses.
BOOL OemBluetoothEnableForTestMode(const UINT8 bdAddr[6]);
// Switches it off; FALSE when it was not on.
BOOL OemBluetoothDisableTestMode();
BOOL OemBluetoothIsTestMode();
