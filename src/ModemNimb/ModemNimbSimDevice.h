// What the network and short-message adaptations read of the SIM device
// (its IMSI and its service table), reached through a table of functions
// that the SIM device registers when it starts.
//
// The SIM device is its own component (SimGetImsiInfo, SimGetCardType,
// SimGetSstInfo, SimGetUstInfo); until it registers here, each answer is
// the one a phone without a SIM device context gives: no IMSI record, no
// SMS storage on the card.
//
// Relies on the system base's types.
#pragma once

#include "SysTypes.h"

struct ModemNimbSimDeviceOps {
  // The IMSI's MCC and MNC as decimal text (4 bytes each with the zero);
  // FALSE when the device has no IMSI record.
  BOOL (*GetImsiMccMnc)(char* mcc, char* mnc);
  // The SMS entry of the card's service table: the SIM service table for a
  // SIM, the USIM service table for a USIM.
  BOOL (*IsSmsStorageOffered)();
};

// Registers the SIM device's answers (NULL removes them).
void ModemNimbSetSimDeviceOps(const ModemNimbSimDeviceOps* ops);

BOOL ModemNimbSimGetImsiMccMnc(char* mcc, char* mnc);
BOOL ModemNimbSimIsSmsStorageOffered();
