// The upcalls of the session layer to a session's user. Each runs with the
// module that connected the session pushed as the caller module, so that
// what the user creates inside it is charged to that module; it is made only
// when the module's static base is 0 (code that runs with the platform's
// static base), and the caller module is checked when it is popped.
#include "MemMgr.h"
#include "OsAL.h"
#include "WspSession.h"

namespace {

constexpr UINT32 WSP_UP_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);

// Calls fn(args...) under the session's module; *pCalled tells whether the
// upcall was made.
template <typename Fn, typename... Args>
WspResult __WspUpcall(SessionHandle sessionHandle, const char* name, bool* pCalled, Fn fn,
                      Args... args) {
  *pCalled = false;
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_NO_ERROR;
  const DID did = sessionState[sessionHandle].did;
  _OsPushCallerDID(did);
  WspResult result = WSP_RESULT_NO_ERROR;
  ULONG sb = 0;
  if (!_SysDllLdtGetSB(did, &sb)) {
    SysDebugPrintf(WSP_UP_DEBUG_ERR, "DllLdtGetSb failed in %s(did = %#x)\n", name,
                   static_cast<unsigned>(did));
  } else if (sb == 0 && fn != nullptr) {
    result = fn(sessionHandle, args...);
    *pCalled = true;
  }
  CHECK_TEXT(_OsPopCallerDID() == did, "_OsPopCallerDID() == did");
  return result;
}

}  // namespace

WspResult __WspCallDisconnectInd(SessionHandle sessionHandle, Reason reason,
                                 UINT8 fRedirectSecurity, char* redirectAddr, char* errorHeaders,
                                 UINT8* pErrorBody, UINT32 errorBodyLen) {
  bool called = false;
  const PWAESDISCONNECTIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSDisconnectInd : nullptr;
  return __WspUpcall(sessionHandle, "__WspCallDisconnectInd", &called, fn, reason,
                     fRedirectSecurity, redirectAddr, errorHeaders, pErrorBody, errorBodyLen);
}

WspResult __WspCallSuspendInd(SessionHandle sessionHandle, Reason reason) {
  bool called = false;
  const PWAESSUSPENDIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSSuspendInd : nullptr;
  return __WspUpcall(sessionHandle, "__WspCallSuspendInd", &called, fn, reason);
}

WspResult __WspCallMethodResultInd(SessionHandle sessionHandle, TransactionId transactionId,
                                   UINT8 status, char* headers, UINT8* pBody, UINT32 bodyLen) {
  bool called = false;
  const PWAESMETHODRESULTIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSMethodResultInd : nullptr;
  const WspResult result = __WspUpcall(sessionHandle, "__WspCallMethodResultInd", &called, fn,
                                       transactionId, status, headers, pBody, bodyLen);
  // Nobody took them.
  if (!called) {
    if (headers != nullptr) MemFree(headers);
    if (pBody != nullptr) MemFree(pBody);
  }
  return result;
}

WspResult __WspCallMethodAbortInd(SessionHandle sessionHandle, TransactionId transactionId,
                                  Reason reason) {
  bool called = false;
  const PWAESMETHODABORTIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSMethodAbortInd : nullptr;
  return __WspUpcall(sessionHandle, "__WspCallMethodAbortInd", &called, fn, transactionId, reason);
}

WspResult __WspCallMethodInvokeCnf(SessionHandle sessionHandle, TransactionId transactionId) {
  bool called = false;
  const PWAESMETHODINVOKECNF fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSMethodInvokeCnf : nullptr;
  return __WspUpcall(sessionHandle, "__WspCallMethodInvokeCnf", &called, fn, transactionId);
}

WspResult __WspCallConnectCnf(SessionHandle sessionHandle, char* serverHeaders,
                              Capabilities* pNegotiated) {
  bool called = false;
  const PWAESCONNECTCNF fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSConnectCnf : nullptr;
  const WspResult result =
      __WspUpcall(sessionHandle, "__WspCallConnetCnf", &called, fn, serverHeaders, pNegotiated);
  if (!called && serverHeaders != nullptr) MemFree(serverHeaders);
  return result;
}

WspResult __WspCallNotifyInd(SessionHandle sessionHandle, UINT32 iTransaction, UINT8 notify,
                             INT32 totalSize, INT32 currentSize, char* headers) {
  bool called = false;
  const PWAESNOTIFYIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSNotifyInd : nullptr;
  const WspResult result = __WspUpcall(sessionHandle, "__WspCallNotifyInd", &called, fn,
                                       iTransaction, notify, totalSize, currentSize, headers);
  if (!called && headers != nullptr) MemFree(headers);
  return result;
}

WspResult __WspCallDisconnectIndOwned(SessionHandle sessionHandle, Reason reason,
                                      UINT8 fRedirectSecurity, char* redirectAddr,
                                      char* errorHeaders, UINT8* pErrorBody, UINT32 errorBodyLen) {
  bool called = false;
  const PWAESDISCONNECTIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSDisconnectInd : nullptr;
  const WspResult result =
      __WspUpcall(sessionHandle, "__WspCallDisconnectInd", &called, fn, reason, fRedirectSecurity,
                  redirectAddr, errorHeaders, pErrorBody, errorBodyLen);
  if (!called) {
    if (redirectAddr != nullptr) MemFree(redirectAddr);
    if (errorHeaders != nullptr) MemFree(errorHeaders);
    if (pErrorBody != nullptr) MemFree(pErrorBody);
  }
  return result;
}

WspResult __WspCallResumeCnf(SessionHandle sessionHandle, char* serverHeaders) {
  bool called = false;
  const PWAESRESUMECNF fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSResumeCnf : nullptr;
  const WspResult result =
      __WspUpcall(sessionHandle, "__WspCallResumeCnf", &called, fn, serverHeaders);
  if (!called && serverHeaders != nullptr) MemFree(serverHeaders);
  return result;
}

WspResult __WspCallPushInd(SessionHandle sessionHandle, char* headers, UINT8* pBody,
                           UINT32 bodyLen) {
  bool called = false;
  const PWAESPUSHIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSPushInd : nullptr;
  const WspResult result =
      __WspUpcall(sessionHandle, "__WspCallPushInd", &called, fn, headers, pBody, bodyLen);
  if (!called) {
    if (headers != nullptr) MemFree(headers);
    if (pBody != nullptr) MemFree(pBody);
  }
  return result;
}

WspResult __WspCallConfirmedPushInd(SessionHandle sessionHandle, TransactionId pushId,
                                    char* headers, UINT8* pBody, UINT32 bodyLen) {
  bool called = false;
  const PWAESCONFIRMEDPUSHIND fn = WspLCheckParam(sessionHandle)
                                       ? sessionState[sessionHandle].cb.fWaeSConfirmedPushInd
                                       : nullptr;
  const WspResult result = __WspUpcall(sessionHandle, "__WspCallConfirmedPushInd", &called, fn,
                                       pushId, headers, pBody, bodyLen);
  if (!called) {
    if (headers != nullptr) MemFree(headers);
    if (pBody != nullptr) MemFree(pBody);
  }
  return result;
}

WspResult __WspCallPushAbortInd(SessionHandle sessionHandle, TransactionId pushId, Reason reason) {
  bool called = false;
  const PWAESPUSHABORTIND fn =
      WspLCheckParam(sessionHandle) ? sessionState[sessionHandle].cb.fWaeSPushAbortInd : nullptr;
  return __WspUpcall(sessionHandle, "__WspCallPushAbortInd", &called, fn, pushId, reason);
}
