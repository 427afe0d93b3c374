// Management settings of the transaction layer: the transport parameters
// this handset announces to its peers in option TPIs, and the checks of
// outgoing data against the limits a peer announced in its own options.
#include <cstring>

#include "WtpInternal.h"

BOOL mfMaxRcvUnit = FALSE;
UINT8 maMaxRcvUnit[4] = {0, 0, 0, 0};
BOOL mfMaxGroupSize = FALSE;
UINT8 maMaxGroupSize[4] = {0, 0, 0, 0};
BOOL mfOnTotalMsgSize = FALSE;
BOOL mfDelayTransTime = FALSE;
UINT16 mDelayTransTime = 0;

namespace {

void StoreNetworkOrder(UINT8* out, UINT32 value) {
  out[0] = static_cast<UINT8>(value >> 24);
  out[1] = static_cast<UINT8>(value >> 16);
  out[2] = static_cast<UINT8>(value >> 8);
  out[3] = static_cast<UINT8>(value);
}

// A peer's option value as a big-endian number. A value wider than 32 bits
// is a limit no send of this layer can reach, so it reads as "no limit".
UINT32 ReadOptionValue(const UINT8* pData, UINT16 dataLen) {
  UINT32 value = 0;
  for (UINT16 i = 0; i < dataLen; ++i) {
    if (pData == nullptr) return WTP_OPT_VALUE_NONE;
    if ((value >> 24) != 0) return WTP_OPT_VALUE_NONE;
    value = (value << 8) | pData[i];
  }
  return value;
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

void WtpOnTotalMsgSize() { mfOnTotalMsgSize = TRUE; }

void WtpOffTotalMsgSize() {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpOffTotalMsgSize: OFF OptionTPI(TotalMsgSize)\n");
  mfOnTotalMsgSize = FALSE;
}

void WtpSetDelayTransTime(UINT16 delayTransTime) {
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpSetDelayTransTime: DelayTime = %d\n",
                 static_cast<int>(delayTransTime));
  mfDelayTransTime = TRUE;
  mDelayTransTime = delayTransTime;
}

void WtpGetOptTpiValue(UINT16 iTr, UINT8 type, UINT32* pValue) {
  if (!REQUIRE(pValue != NULL)) return;
  *pValue = WTP_OPT_VALUE_NONE;
  if (!REQUIRE(iTr < WTP_MAX_TRANSACTION)) return;
  const AllOptTpi* all = aWtp[iTr].pAllOptTpi;
  if (all == nullptr) return;
  for (int i = 0; i < all->tpiNum && i < WTP_MAX_TPI; ++i) {
    const OptTpi& o = all->aOptTpi[i];
    if (o.optTpiType != type) continue;
    *pValue = ReadOptionValue(o.pData, o.dataLen);
    return;
  }
}

UINT32 WtpCheckSend(UINT16 iTr, UINT32 length, UINT8 optTpiType) {
  if (!REQUIRE(iTr < WTP_MAX_TRANSACTION)) return WTP_ERR_BAD_ARG;
  UINT32 limit = WTP_OPT_VALUE_NONE;
  WtpGetOptTpiValue(iTr, optTpiType, &limit);
  if (limit == WTP_OPT_VALUE_NONE || length <= limit) return WTP_RESULT_OK;
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpCheckSend: Data Length > Max(OptTpi Value)\n");
  // The message cannot reach the peer: the transaction ends here and the
  // peer is told; the caller learns of the end from the result alone.
  WtpAbortTransaction(iTr);
  SysDebugPrintf(WTP_DEBUG_ERR, "WtpCheckSend: Send AbortPDU(MSG_TOO_LARGE)\n");
  const UINT32 sent =
      WtpSendAbort(iTr, aWtp[iTr].trId, ABORTTYPE_PROVIDER, ABORTCODE_P_MESSAGE_TOO_LARGE);
  return sent != WTP_RESULT_OK ? sent : WTP_ERR_TOO_LARGE;
}

void WtpCalculateGroupBytes(UINT16 iTr, UINT32 length) {
  (void)length;
  UINT32 maxGroup = WTP_OPT_VALUE_NONE;
  WtpGetOptTpiValue(iTr, OTPI_TYPE_MG, &maxGroup);
  // Packet groups keep the size they start with: a peer's maximum group
  // is noted but not applied.
  if (maxGroup != WTP_OPT_VALUE_NONE)
    SysDebugPrintf(WTP_DEBUG_INFO,
                   "WtpCalculateGroupBytes: Maximum group size adjustment irgnored. \n");
}
