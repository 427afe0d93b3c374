// The SIM device's answers the network and short-message adaptations read
// (ModemNimbSimDevice.h), through the table the SIM device registers.
//
// Relies on the system base's types.
#include "ModemNimbSimDevice.h"

namespace {
const ModemNimbSimDeviceOps* gOps = nullptr;
}  // namespace

void ModemNimbSetSimDeviceOps(const ModemNimbSimDeviceOps* ops) { gOps = ops; }

BOOL ModemNimbSimGetImsiMccMnc(char* mcc, char* mnc) {
  if (gOps == nullptr || gOps->GetImsiMccMnc == nullptr || mcc == nullptr || mnc == nullptr)
    return FALSE;
  return gOps->GetImsiMccMnc(mcc, mnc);
}

BOOL ModemNimbSimIsSmsStorageOffered() {
  if (gOps == nullptr || gOps->IsSmsStorageOffered == nullptr) return FALSE;
  return gOps->IsSmsStorageOffered();
}
