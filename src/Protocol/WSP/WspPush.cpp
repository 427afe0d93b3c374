// Confirmed pushes of a session: the abort of a push transaction when the
// session ends.
#include "WspSession.h"

WspResult WspLPushAbort(SessionHandle sessionHandle, Reason reason, TransactionId pushId) {
  UINT32 iTransaction = 0;
  if (!WspLTIDMap(pushId, &iTransaction)) return WSP_RESULT_UNABLE;
  if (transactionState[iTransaction].sessionHandle != sessionHandle ||
      !WspLCheckParam(sessionHandle))
    return WSP_RESULT_NO_SESSION;
  WspLWtpTrAbort(reason, pushId);
  if (sessionState[sessionHandle].cPush > 0) --sessionState[sessionHandle].cPush;
  if (WspLClearTransactionTable(sessionHandle, iTransaction) != WSP_RESULT_NO_ERROR)
    return WSP_RESULT_UNKNOWN;
  return WSP_RESULT_NO_ERROR;
}
