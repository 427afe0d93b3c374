// WTLS errors and alerts: the common error path, the alerts the client sends
// when it ends or keeps a connection, and what it does on a received alert.
#include <cstring>

#include "WdpDef.h"
#include "WtlsAlert.h"
#include "WtlsClient.h"
#include "WtlsConnection.h"
#include "WtlsSupport.h"

namespace {

// Builds the alert's record and hands it to WDP. *pProtected tells whether
// it went out under the cipher spec. A failure only skips the sending.
bool __WtlsSendAlert(tagWTLSConnectionState* c, UINT8 alertLvl, UINT8 alertDesc, bool* pProtected) {
  *pProtected = false;
  UINT32 size = 0;
  WtlsGenerateAlert(&size, alertLvl, alertDesc, c);
  UINT8* pdu = nullptr;
  if (WtlsGeneratePDU(&pdu, &size, WTLS_CONTENT_ALERT, WTLS_HANDSHAKE_NONE, gaAlertBuf, 0, c) !=
          WTLS_RESULT_NO_ERROR ||
      pdu == nullptr)
    return false;
  *pProtected = (pdu[0] & WTLS_CIPHER_SPEC_PRESENT) != 0;
  if (WdpSendToEx(c->sourceSocket, c->destSocket, pdu, size, FALSE, c->hWdp)) {
    WtlsFreeMemory(reinterpret_cast<void**>(&pdu), size);
    return false;
  }
  return true;
}

// The upper layer learns that the connection is gone, then it is released.
void __WtlsEnd(tagWTLSConnectionState* c, UINT8 alertLvl, UINT8 fInvalidate) {
  const Socket src = c->sourceSocket;
  const Socket dst = c->destSocket;
  void (*ind)(Socket, Socket) = c->callBacks.pfnWaeSecTerminateInd;
  WtlsFreeConnectionState(&c, alertLvl, fInvalidate);
  if (ind != nullptr) ind(src, dst);
}

}  // namespace

void WtlsProcessError(Socket sourceSocket, Socket destSocket, WTLSResult errorCode,
                      UINT8 currentState) {
  tagWTLSConnectionState* c = nullptr;
  if (!WtlsFindConnection(&c, &sourceSocket, &destSocket)) return;
  if (currentState == WTLS_STATE_NULL || currentState == WTLS_STATE_CREATING) {
    // No keys agreed yet: nothing to protect an alert with.
    __WtlsEnd(c, WTLS_ALERTLVL_FATAL, 1);
    return;
  }
  UINT8 lvl = 0;
  UINT8 desc = 0;
  WtlsMapErrorCode2Alert(&lvl, &desc, errorCode);
  if (lvl == WTLS_ALERTLVL_WARNING)
    WtlsSecException(sourceSocket, destSocket, lvl, desc, currentState);
  else
    WtlsSecTerminate(sourceSocket, destSocket, lvl, desc);
}

void WtlsSecTerminate(Socket sourceSocket, Socket destSocket, UINT8 alertLvl, UINT8 alertDesc) {
  if (alertDesc == WTLS_ALERTDESC_USER_CANCELED) {
    alertLvl = WTLS_ALERTLVL_CRITICAL;
    alertDesc = WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY;
  }
  tagWTLSConnectionState* c = nullptr;
  if (!WtlsFindConnection(&c, &sourceSocket, &destSocket)) {
    WtlsSecClearAll();
    return;
  }
  bool isProtected = false;
  if (!__WtlsSendAlert(c, alertLvl, alertDesc, &isProtected)) isProtected = false;
  __WtlsEnd(c, alertLvl, alertLvl == WTLS_ALERTLVL_FATAL && isProtected ? 1 : 0);
}

void WtlsSecException(Socket sourceSocket, Socket destSocket, UINT8 alertLvl, UINT8 alertDesc,
                      UINT8 currentState) {
  tagWTLSConnectionState* c = nullptr;
  if (!WtlsFindConnection(&c, &sourceSocket, &destSocket)) return;
  bool isProtected = false;
  if (__WtlsSendAlert(c, alertLvl, alertDesc, &isProtected)) c->currentState = currentState;
}

void WtlsActOnAlert(const UINT8* pAlert, UINT8 recordType, tagWTLSConnectionState* c) {
  const UINT8 lvl = pAlert[0];
  const UINT8 desc = pAlert[1];
  const bool isProtected = (recordType & WTLS_CIPHER_SPEC_PRESENT) != 0;
  const bool opened = c->currentState == WTLS_STATE_OPENING || c->currentState == WTLS_STATE_OPEN;
  if (lvl != WTLS_ALERTLVL_WARNING) {
    // Anyone can forge a clear alert: once keys are in use only protected
    // ones may end the connection.
    if (!isProtected && opened) return;
    if (desc == WTLS_ALERTDESC_CONNECTION_CLOSE_NOTIFY ||
        desc == WTLS_ALERTDESC_SESSION_CLOSE_NOTIFY) {
      WtlsSecTerminate(c->sourceSocket, c->destSocket, lvl, desc);
      return;
    }
    __WtlsEnd(c, lvl, lvl == WTLS_ALERTLVL_FATAL && isProtected ? 1 : 0);
    return;
  }
  if (desc != WTLS_ALERTDESC_DUPLICATE_FINISHED_RECEIVED || c->entity != WTLS_CONNEND_CLIENT ||
      c->currentState != WTLS_STATE_OPENING)
    return;
  // The server has our Finished already: the pending flight is done.
  const bool running = c->prependTid != -1;
  const bool stopped = running && WapKillTimer(c->prependTid) == 0;
  c->prependTid = -1;
  if (!stopped) {
    WtlsProcessError(c->sourceSocket, c->destSocket, WTLS_RESULT_INTERNAL_ERROR, c->currentState);
    return;
  }
  WtlsSetOpen(c);
}
