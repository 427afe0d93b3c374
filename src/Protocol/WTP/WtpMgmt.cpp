// Management settings of the transaction layer: the transport parameters
// this handset announces to its peers in option TPIs.
#include <cstring>

#include "WtpInternal.h"

BOOL mfMaxRcvUnit = FALSE;
UINT8 maMaxRcvUnit[4] = {0, 0, 0, 0};
BOOL mfMaxGroupSize = FALSE;
UINT8 maMaxGroupSize[4] = {0, 0, 0, 0};

namespace {

void StoreNetworkOrder(UINT8* out, UINT32 value) {
  out[0] = static_cast<UINT8>(value >> 24);
  out[1] = static_cast<UINT8>(value >> 16);
  out[2] = static_cast<UINT8>(value >> 8);
  out[3] = static_cast<UINT8>(value);
}

}  // namespace

void WtpSetMaxRcvUnit(UINT32 maxRcvUnit) {
  StoreNetworkOrder(maMaxRcvUnit, maxRcvUnit);
  mfMaxRcvUnit = TRUE;
}

void WtpSetMaxGroupSize(UINT32 maxGroupSize) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpSetMaxGroupSize: MaxGroupSize = %ld\n",
                 static_cast<long>(maxGroupSize));
  StoreNetworkOrder(maMaxGroupSize, maxGroupSize);
  mfMaxGroupSize = TRUE;
}
