// The maker's AT commands of the Bluetooth production tests: the radio's
// test states through the paged-in Bluetooth port, and the device address
// kept in the NV backup item NV_BLUETOOTH (bytes 0 to 5, least significant
// first; the address the test-mode screens also show and write).
//
// "+BTID" takes six hexadecimal bytes, most significant first; a parameter
// that is not one or two hexadecimal digits, or an all-zero address, is
// refused with "+BTID:FALSE" and the syntax error, and nothing is written.
// Bytes 6 and 7 of the item keep what they held (zero for a fresh item).
// Log lines go to the kit's logging port.
//
// Relies on the kit's AT interpreter, the Bluetooth port and the NV backup
// block.
#pragma once

#include "SysTypes.h"
#include "atkit/AtKit.h"

// Test states of OemBluetoothTestmode.
constexpr UINT8 AT_BT_TESTMODE_START = 1;
constexpr UINT8 AT_BT_TESTMODE_SEARCH_ACK = 3;
constexpr UINT8 AT_BT_TESTMODE_STOP = 5;

Int32 ATCmd_BTEdutm_Handler(AT_CMD_PARMS);
Int32 ATCmd_BTTestEnd_Handler(AT_CMD_PARMS);
Int32 ATCmd_BtStart_Handler(AT_CMD_PARMS);
Int32 ATCmd_BtStop_Handler(AT_CMD_PARMS);
Int32 ATCmd_BtSearchWithAck_Handler(AT_CMD_PARMS);
Int32 ATCmd_BTID_Handler(AT_CMD_PARMS);
Int32 ATCmd_BTIDNUM_Handler(AT_CMD_PARMS);
