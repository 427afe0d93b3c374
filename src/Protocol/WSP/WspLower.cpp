// The session layer's calls down: the transaction layer's primitives and
// the datagram layer's socket release, through the table the layers below
// register (WspLowerLayer in WapDef.h). A slot nobody registered gives the
// answer of a missing service, so the session layer fails its operation
// the way it fails when the layer below refuses.
#include "WspSession.h"
#include "WtpDef.h"

namespace {

WspLowerLayer gWspLower;

}  // namespace

void WspLSetLowerLayer(const WspLowerLayer* ops) {
  if (ops == nullptr) {
    gWspLower = WspLowerLayer{};
    return;
  }
  auto take = [](auto& dst, auto src) {
    if (src != nullptr) dst = src;
  };
  take(gWspLower.TrInvoke, ops->TrInvoke);
  take(gWspLower.TrResultRes, ops->TrResultRes);
  take(gWspLower.TrAbort, ops->TrAbort);
  take(gWspLower.SockUnloadEx, ops->SockUnloadEx);
  take(gWspLower.SockInitEx, ops->SockInitEx);
  take(gWspLower.TrInvokeRes, ops->TrInvokeRes);
  take(gWspLower.SendTo, ops->SendTo);
}

UINT32 WspLWtpTrInvokeRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId iTr) {
  if (gWspLower.TrInvokeRes == nullptr) return WTP_ERR_NOT_FOUND;
  return gWspLower.TrInvokeRes(pExitInfo, length, fBuf, iTr);
}

BOOL WspLWdpSendTo(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen,
                   BOOL fBuf) {
  if (gWspLower.SendTo == nullptr) return TRUE;
  return gWspLower.SendTo(sourceSocket, destSocket, pData, dataLen, fBuf);
}

UINT32 WspLWtpTrInvoke(Socket sourceSocket, Socket destSocket, BOOL fAck, UINT8* pUserData,
                       UINT32 length, BOOL fBuf, UINT8 classType, TransactionId* pTransactionId,
                       INT32 index) {
  if (gWspLower.TrInvoke == nullptr) return WTP_ERR_WDP;
  return gWspLower.TrInvoke(sourceSocket, destSocket, fAck, pUserData, length, fBuf, classType,
                            pTransactionId, index);
}

UINT32 WspLWtpTrResultRes(UINT8* pExitInfo, UINT32 length, BOOL fBuf, TransactionId iTr) {
  if (gWspLower.TrResultRes == nullptr) return WTP_ERR_NOT_FOUND;
  return gWspLower.TrResultRes(pExitInfo, length, fBuf, iTr);
}

UINT32 WspLWtpTrAbort(UINT8 abortCode, TransactionId iTr) {
  if (gWspLower.TrAbort == nullptr) return WTP_ERR_NOT_FOUND;
  return gWspLower.TrAbort(abortCode, iTr);
}

BOOL WspLWdpSockUnloadEx(INT32 index) {
  if (gWspLower.SockUnloadEx == nullptr) return FALSE;
  return gWspLower.SockUnloadEx(index);
}

INT32 WspLWdpInitEx(UINT8 type, HProtocol hProtocol) {
  if (gWspLower.SockInitEx == nullptr) return -1;
  return gWspLower.SockInitEx(type, hProtocol);
}
