// The PC suite's synchronisation session over the AT channel ("+SYNCML").
// The set form with data opens or feeds the session: over Bluetooth (the
// network-access link to the computer is up) the interpreter moves to the
// Bluetooth serial device and the synchronisation engine's callback takes
// the serial events of the interpreter's handle; over the cable the cable
// flag is set. The data then goes to the synchronisation service and the
// command ends without a final result: what follows is the service's own
// protocol. The read form and the set form without data answer
// "+SYNCML: 0" and OK; the test form OK.
//
// Relies on the kit's AT interpreter and serial port, the chip kit's
// driver calls, the Bluetooth port, the synchronisation service and the
// phone-status port's synchronisation callback.
#pragma once

#include "atkit/AtKit.h"

// Serial device of the Bluetooth link (ATC_ConfigSerialDevForATC).
constexpr UInt8 AT_SYNCML_BT_SERIAL_DEV = 6;

extern UInt8 BramlinkViaBluetooth;
extern UInt8 BramlinkStatus;
extern UInt32 g_handle;

Int32 ATCmd_SYNCML_Handler(AT_CMD_PARMS);
