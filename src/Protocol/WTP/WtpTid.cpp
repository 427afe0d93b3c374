// TID verification of the transaction layer: the last TID of up to three
// initiators, and the test that decides whether the TID of a class 1 or 2
// Invoke is new enough to be accepted at once or must first be verified
// with the initiator (Ack with Tve).
#include "WtpInternal.h"

TransactionCache aTc[WTP_TID_CACHE_COUNT];

namespace {

// The entry that holds the initiator's last TID, taking a free one for a
// new initiator; -1 with *pbNew TRUE when a free entry was just filled.
int WtpFindCacheEntry(const Socket& sourceSocket, TransactionId transactionId, bool* pbNew) {
  *pbNew = false;
  for (int i = 0; i < WTP_TID_CACHE_COUNT; ++i) {
    if (aTc[i].fUsed && WtpFindAddressEqual(&aTc[i].sourceSocket, &sourceSocket)) {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpTestTid: Find Same SourceSocket iTc = %d\n", i);
      return i;
    }
  }
  for (int i = 0; i < WTP_TID_CACHE_COUNT; ++i) {
    if (!aTc[i].fUsed) {
      SysDebugPrintf(WTP_DEBUG_INFO, "WtpTestTid: Find Empty iTc = %d\n", i);
      aTc[i].fUsed = TRUE;
      aTc[i].sourceSocket = sourceSocket;
      aTc[i].lastTid = transactionId;
      *pbNew = true;
      return i;
    }
  }
  // Every entry names another initiator: the eldest one is tested (and
  // keeps its address).
  int eldest = 0;
  for (int i = 1; i < WTP_TID_CACHE_COUNT; ++i)
    if (aTc[i].time < aTc[eldest].time) eldest = i;
  SysDebugPrintf(WTP_DEBUG_INFO, "WtpTestTid: Find Most Eldest Used iTc=%d\n", eldest);
  return eldest;
}

}  // namespace

BOOL WtpTestTid(Socket sourceSocket, Socket destSocket, TransactionId transactionId, BOOL fTidNew) {
  (void)destSocket;
  if (!REQUIRE_TEXT(fTidNew == TRUE || fTidNew == FALSE, "fTidNew == TRUE || fTidNew ==FALSE"))
    return FALSE;
  bool bNew = false;
  TransactionCache& tc = aTc[WtpFindCacheEntry(sourceSocket, transactionId, &bNew)];
  if (bNew) return TRUE;
  if (fTidNew) {
    // The responder verifies the TID; the initiator's next TIDs are then
    // compared with 0.
    tc.lastTid = 0;
    return FALSE;
  }
  const UINT16 t = transactionId;
  const UINT16 l = tc.lastTid;
  // TIDs are compared within half the 15-bit TID space: a TID far behind
  // the last one means the initiator's numbers wrapped.
  const bool accept = t >= l ? static_cast<UINT16>(t - l) <= WTP_TID_WINDOW
                             : static_cast<UINT16>(l - t) >= WTP_TID_WINDOW;
  if (accept) tc.lastTid = t;
  return accept ? TRUE : FALSE;
}
