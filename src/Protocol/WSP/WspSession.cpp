// The session table of the session layer: the two sessions, the checks and
// searches over them, the set-up of the session layer's tables and default
// capabilities when the WAP service is created, and the local teardown and
// suspend of a session that a failed send or a lost transaction calls for.
#include "WspSession.h"

#include <cstring>

SessionState sessionState[WSP_MAX_SESSION];
WspMachineStatus wspMachineStatus = {0x10, 33, 0};

const char* const WspSessionDebugMessage[8] = {
    "SESSION_SESSION_NULL", "SESSION_CONNECTING", "SESSION_CONNECTED", "SESSION_CONNECTING_2",
    "SESSION_RESUMING",     "SESSION_RESUMING_2", "SESSION_SUSPENDED", "SESSION_TERMINATING"};

const char* WspLSessionStateName(UINT32 status) {
  if (status < SESSION_NULL || status > SESSION_TERMINATING) return "?";
  return WspSessionDebugMessage[status - SESSION_NULL];
}

BOOL WspLCheckParam(SessionHandle sessionHandle) {
  return sessionHandle < WSP_MAX_SESSION ? TRUE : FALSE;
}

BOOL WspLGetSessionHandle(SessionId sessionId, SessionHandle* pSession) {
  if (pSession == nullptr) return FALSE;
  for (SessionHandle i = 0; i < WSP_MAX_SESSION; ++i) {
    if (sessionState[i].status != SESSION_NULL && sessionState[i].sessionId == sessionId) {
      *pSession = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WspLFindEmptySessionTable(SessionHandle* pIndex) {
  if (pIndex == nullptr) return FALSE;
  for (SessionHandle i = 0; i < WSP_MAX_SESSION; ++i) {
    if (sessionState[i].status == SESSION_NULL) {
      *pIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

void WspLInitialize() {
  for (SessionState& s : sessionState) {
    s.status = SESSION_NULL;
    std::memset(s.transactionList, WSP_TRLIST_EMPTY, sizeof s.transactionList);
  }
  WspLInitTransactionTables();
  WspLSetDefaultCapability();
  wspMachineStatus.version = 0x10;
  wspMachineStatus.cTransactionId = 33;
  wspMachineStatus.dateType = 0;
}

// ---- Local teardown and suspend -------------------------------------------

namespace {

constexpr UINT32 WSP_SE_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WSP);

bool __WspResumeNegotiated(SessionHandle sessionHandle) {
  return (capabilities[sessionHandle].protocolOptions & WSP_CAPABILITY_OPTION_RESUME_FLAG) != 0;
}

void __WspSuspended(SessionHandle sessionHandle) {
  sessionState[sessionHandle].status = SESSION_SUSPENDED;
  __WspCallSuspendInd(sessionHandle, REASON_SUSPEND);
}

}  // namespace

// Ends the transaction of the connect or the resume slot: its WTP
// transaction aborted with abortReason, the session's methods and pushes
// with othersReason, its entry released and the slot emptied.
void WspLDropSlotTransaction(SessionHandle sessionHandle, UINT8 slot, Reason abortReason,
                             Reason othersReason) {
  SessionState& s = sessionState[sessionHandle];
  const UINT8 i = s.transactionList[slot];
  // An entry kept for a PDU still waiting for the secure commit has no WTP
  // transaction to abort.
  if (i < WSP_MAX_TRANSACTION && transactionState[i].transactionId == WSP_TID_PENDING) {
    WspLForgetHeld(sessionHandle);
  } else if (i < WSP_MAX_TRANSACTION) {
    WspLWtpTrAbort(abortReason, transactionState[i].transactionId);
  }
  WspLTerminateTransaction(sessionHandle, othersReason);
  if (i < WSP_MAX_TRANSACTION) {
    transactionState[i].transactionType = WSP_TR_NULL;
    transactionState[i].transactionStatus = TRANSACTION_NULL;
  }
  s.transactionList[slot] = WSP_TRLIST_EMPTY;
}

// The session back to SESSION_NULL: its capability texts freed, its WDP
// socket released, its protocol client forgotten, and the user told.
void WspLTearDownSession(SessionHandle sessionHandle, Reason indicated) {
  SessionState& s = sessionState[sessionHandle];
  s.status = SESSION_NULL;
  ClearCapability(sessionHandle);
  WspLEndSecure(sessionHandle);
  WspLWdpSockUnloadEx(s.hWdpSocket);
  s.hProtocol = INVALID_HOBJ;
  __WspCallDisconnectInd(sessionHandle, indicated, 0, nullptr, nullptr, nullptr, 0);
}

void WspLDisconnectSession(SessionHandle sessionHandle, Reason reason) {
  if (!WspLCheckParam(sessionHandle)) return;
  SysDebugPrintf(WSP_SE_DEBUG_INFO, "WspLDisconnectSession: session %u (%s), reason 0x%X\n",
                 static_cast<unsigned>(sessionHandle),
                 WspLSessionStateName(sessionState[sessionHandle].status),
                 static_cast<unsigned>(reason));
  switch (sessionState[sessionHandle].status) {
    case SESSION_CONNECTING:
    case SESSION_CONNECTING_2:
      WspLDropSlotTransaction(sessionHandle, WSP_TRLIST_CONNECT, REASON_DISCONNECT,
                              REASON_DISCONNECT);
      WspLTearDownSession(sessionHandle, REASON_DISCONNECT);
      break;
    case SESSION_RESUMING:
    case SESSION_RESUMING_2:
      WspLDropSlotTransaction(sessionHandle, WSP_TRLIST_RESUME, REASON_DISCONNECT,
                              REASON_DISCONNECT);
      WspLTearDownSession(sessionHandle, REASON_DISCONNECT);
      break;
    case SESSION_CONNECTED:
      WspLTerminateTransaction(sessionHandle, REASON_DISCONNECT);
      WspLTearDownSession(sessionHandle, REASON_DISCONNECT);
      break;
    case SESSION_SUSPENDED:
    case SESSION_TERMINATING:
      WspLTearDownSession(sessionHandle, REASON_DISCONNECT);
      break;
    default:  // SESSION_NULL
      break;
  }
}

void WspLSuspendSession(Reason reason, SessionHandle sessionHandle) {
  (void)reason;
  if (!WspLCheckParam(sessionHandle)) return;
  switch (sessionState[sessionHandle].status) {
    case SESSION_CONNECTING:
      WspLDropSlotTransaction(sessionHandle, WSP_TRLIST_CONNECT, REASON_SUSPEND, REASON_SUSPEND);
      WspLTearDownSession(sessionHandle, REASON_SUSPEND);
      break;
    case SESSION_CONNECTED:
      if (__WspResumeNegotiated(sessionHandle)) {
        WspLTerminateTransaction(sessionHandle, REASON_SUSPEND);
        __WspSuspended(sessionHandle);
      } else {
        WspLTerminateTransaction(sessionHandle, REASON_DISCONNECT);
        WspLTearDownSession(sessionHandle, REASON_DISCONNECT);
      }
      break;
    case SESSION_RESUMING:
      WspLDropSlotTransaction(sessionHandle, WSP_TRLIST_RESUME, REASON_DISCONNECT, REASON_SUSPEND);
      __WspSuspended(sessionHandle);
      break;
    default:
      break;
  }
}
