// The transaction tables of the session layer: one entry per WTP
// transaction of a session (connect, resume, method, confirmed push),
// shared by both sessions and found by the transaction handle, the
// sessions' lists of their transactions, the table of connectionless
// requests, the abort of every method and push of a session, and the rule
// that turns a failed WTP send into a session action.
#include <cctype>
#include <cstring>

#include "MemMgr.h"
#include "WspSession.h"
#include "WtpDef.h"

TransactionState transactionState[WSP_MAX_TRANSACTION];
CLessTransactionState cLessTransactionState[WSP_MAX_CLESS_TRANSACTION];

namespace {

constexpr UINT32 WSP_TR_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);

void __WspFreeEntry(UINT32 iTransaction) {
  transactionState[iTransaction].transactionType = WSP_TR_NULL;
  transactionState[iTransaction].transactionStatus = TRANSACTION_NULL;
}

// The slot among 2 to 7 of the session's list that holds the entry.
BOOL __WspFindSlot(SessionHandle sessionHandle, UINT32 iTransaction, UINT32* pITrList) {
  if (!WspLCheckParam(sessionHandle)) return FALSE;
  const UINT8* list = sessionState[sessionHandle].transactionList;
  for (UINT32 slot = WSP_TRLIST_FIRST_METHOD; slot < WSP_TRLIST_COUNT; ++slot) {
    if (list[slot] == iTransaction) {
      *pITrList = slot;
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

void WspLInitTransactionTables() {
  for (UINT32 i = 0; i < WSP_MAX_TRANSACTION; ++i) __WspFreeEntry(i);
  for (CLessTransactionState& c : cLessTransactionState) {
    c.state = 0;
    c.type = 1;
    c.timerId = -1;
  }
}

BOOL WspLTIDMap(TransactionId transactionId, UINT32* pITransaction) {
  if (pITransaction == nullptr) return FALSE;
  for (UINT32 i = 0; i < WSP_MAX_TRANSACTION; ++i) {
    const TransactionState& t = transactionState[i];
    if (t.transactionId == transactionId && t.transactionType != WSP_TR_NULL) {
      *pITransaction = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WspLFindEmptyTransactionTable(UINT32* pIndex) {
  if (pIndex == nullptr) return FALSE;
  for (UINT32 i = 0; i < WSP_MAX_TRANSACTION; ++i) {
    if (transactionState[i].transactionType == WSP_TR_NULL) {
      *pIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WspLFindEmptyTransactionList(SessionHandle sessionHandle, UINT32* pITrList) {
  if (pITrList == nullptr || !WspLCheckParam(sessionHandle)) return FALSE;
  return __WspFindSlot(sessionHandle, WSP_TRLIST_EMPTY, pITrList);
}

BOOL WspLFindTransactionListByI(UINT32 iTransaction, UINT32* pITrList) {
  if (pITrList == nullptr || iTransaction >= WSP_MAX_TRANSACTION) return FALSE;
  return __WspFindSlot(transactionState[iTransaction].sessionHandle, iTransaction, pITrList);
}

WspResult WspLClearTransactionTable(SessionHandle sessionHandle, UINT32 iTransaction) {
  UINT32 slot = 0;
  if (iTransaction >= WSP_MAX_TRANSACTION || !__WspFindSlot(sessionHandle, iTransaction, &slot))
    return WSP_RESULT_UNABLE;
  __WspFreeEntry(iTransaction);
  sessionState[sessionHandle].transactionList[slot] = WSP_TRLIST_EMPTY;
  return WSP_RESULT_NO_ERROR;
}

WspResult WspLTerminateTransaction(SessionHandle sessionHandle, Reason reason) {
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_WRONG_PARAM;
  const UINT8* list = sessionState[sessionHandle].transactionList;
  for (UINT32 slot = WSP_TRLIST_FIRST_METHOD; slot < WSP_TRLIST_COUNT; ++slot) {
    const UINT8 i = list[slot];
    if (i >= WSP_MAX_TRANSACTION) continue;
    const TransactionState& t = transactionState[i];
    WspResult result = WSP_RESULT_NO_ERROR;
    if (t.transactionType == WSP_TR_METHOD)
      result = WspLMethodAbort(reason, t.transactionId);
    else if (t.transactionType == WSP_TR_PUSH)
      result = WspLPushAbort(sessionHandle, reason, t.transactionId);
    if (result != WSP_RESULT_NO_ERROR) return WSP_RESULT_NOT_RESPONDING;
  }
  return WSP_RESULT_NO_ERROR;
}

INT32 WspLCheckFatalError(SessionHandle sessionHandle, UINT32 wtpResult, INT32 from) {
  if (wtpResult == WTP_RESULT_OK) return 1;
  if (wtpResult != WTP_ERR_TOO_LARGE) return 0;
  SysDebugPrintf(WSP_TR_DEBUG_ERR,
                 "WspLCheckFatalError: Sending data have problem. Fatal Sending Error. \n");
  if (WspLCheckParam(sessionHandle)) {
    switch (from) {
      case 2:  // result response
        if (capabilities[sessionHandle].protocolOptions & WSP_CAPABILITY_OPTION_RESUME_FLAG)
          WspLSuspendSession(REASON_SUSPEND, sessionHandle);
        else
          WspLDisconnectSession(sessionHandle, REASON_DISCONNECT);
        break;
      case 3:
        WspLDisconnectSession(sessionHandle, REASON_DISCONNECT);
        break;
      case 4:  // resume
        WspLSuspendSession(REASON_SUSPEND, sessionHandle);
        break;
      default:  // disconnect, method invoke: the caller fails alone
        break;
    }
  }
  return from == 0 ? -1 : 0;
}

void WspLFreeSendMemory(UINT8* pData, BOOL fBuf) {
  if (pData == nullptr) return;
  if (fBuf)
    WapFreeBuffer(pData, &gWAPSendBuffersPool);
  else
    MemFree(pData);
}

BOOL WspLHasUserAgent(const char* headers) {
  static const char kField[] = "user-agent:";
  if (headers == nullptr) return FALSE;
  const size_t n = sizeof kField - 1;
  for (const char* p = headers; *p != '\0'; ++p) {
    size_t k = 0;
    while (k < n && p[k] != '\0' && std::tolower(static_cast<unsigned char>(p[k])) == kField[k])
      ++k;
    if (k == n) return TRUE;
  }
  return FALSE;
}
