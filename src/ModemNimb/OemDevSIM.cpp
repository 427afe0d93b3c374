// The board-side SIM port: the SIM device's entry to the modem SIM
// adaptation (requests) and the adaptation's way back (confirmations),
// with the card type and IMSI of the baseband.
//
// Relies on the modem SIM adaptation and the SIM device's confirmation
// callback.
#include <cstring>

#include "DevSIM.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"

OemSimCallbackFunc gpOemSimCallbackFunc = nullptr;

namespace {
BOOL gOemSimInitDone = FALSE;
}

BOOL OemSimInit() {
  if (gOemSimInitDone) return TRUE;
  gOemSimInitDone = TRUE;
  gpOemSimCallbackFunc = SimInternalCallback;
  __ModemNimbSimClearPending();
  __ModemNimbSimInit();
  return TRUE;
}

BOOL OemSimSendRequest(const UINT8* pOemReqData, UINT32 oemReqDataLen) {
  return ModemNimbSimSendRequest(pOemReqData, oemReqDataLen);
}

BOOL OemSimConfirmation(const UINT8* pOemCnfData, void* pCnfData, UINT32 oemCnfDataLen) {
  (void)oemCnfDataLen;
  OemSimConfirmationHeader h;
  OemSimReadConfirmationHeader(pOemCnfData, &h);
  if (gpOemSimCallbackFunc != nullptr)
    gpOemSimCallbackFunc(h.hSim, h.eventType, h.eventStatus, pCnfData, h.dataLen);
  if (pCnfData != nullptr) MemFree(pCnfData);
  return TRUE;
}

UINT8 OemGetSimType() { return SIM_GetApplicationType(); }
const char* OemSimGetImsi() { return SIM_GetIMSI(); }
