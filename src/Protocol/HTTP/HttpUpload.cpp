// The caller's part in a running request: the pieces of a chunked upload
// (a body that the caller adds while the request runs; the bytes go on the
// wire as they are, so the caller's header lines state the body's length),
// pausing and resuming the delivery of a large response, the hand-over of a
// secure connection's server certificate and the caller's answer to it, the
// certificate id of the secure connection.
//
// Runs in "ProtoInd"'s task, mostly from inside the request's callbacks.
#include <cstring>

#include "HttpInternal.h"
#include "SecCertMgr.h"

namespace {

bool Running(HHttpTr h) {
  return __HttpValidIndex(h) && __HttpEntity(h).status != HTTP_STATUS_NULL;
}

}  // namespace

BOOL HttpAddChunk(HHttpTr h, const char* pChunk, INT32 chunkLen) {
  if (h == -1) return FALSE;
  if (!Running(h)) {
    SysSetLastError(HTTP_ERROR_BAD_ARGUMENT);
    return FALSE;
  }
  HttpEntity& e = __HttpEntity(h);
  if (e.status != HTTP_STATUS_DNSLOOKUP && e.status != HTTP_STATUS_CONNECTING &&
      e.status != HTTP_STATUS_CHUNKSEND) {
    SysSetLastError(HTTP_ERROR_BAD_ARGUMENT);
    return FALSE;
  }
  bool last = pChunk == NULL || chunkLen <= 0;
  if (!last && !e.bChunked) {
    SysSetLastError(HTTP_ERROR_NO_CHUNK_CALLBACK);
    return FALSE;
  }
  if (e.status == HTTP_STATUS_CONNECTING || e.status == HTTP_STATUS_CHUNKSEND)
    __HttpSelect(h, HTTP_SOCKET_MASK_UPLOAD);
  if (!last) {
    // Appended to the bytes not sent yet.
    INT32 unsent = e.pData != NULL ? e.length : 0;
    char* p = static_cast<char*>(MemAlloc((size_t)unsent + (size_t)chunkLen + 1));
    if (p == NULL) {
      SysSetLastError(HTTP_ERROR_NO_MEMORY);
      return FALSE;
    }
    if (unsent > 0) std::memcpy(p, e.pData + e.sendLength, (size_t)unsent);
    std::memcpy(p + unsent, pChunk, (size_t)chunkLen);
    p[unsent + chunkLen] = '\0';
    HTTP_FREE(e.pData);
    e.pData = p;
    e.length = unsent + chunkLen;
    e.sendLength = 0;
    return TRUE;
  }
  e.bChunked = FALSE;
  if (e.status == HTTP_STATUS_CHUNKSEND) {
    e.status = HTTP_STATUS_WAITREPLY;
    __HttpSelect(h, HTTP_SOCKET_MASK_SEND);
  }
  return TRUE;
}

void HttpAddChunkEvent(UINT32 index) {
  if (!Running((int)index)) return;
  HttpEntity& e = __HttpEntity((int)index);
  if (e.status == HTTP_STATUS_CHUNKSEND || e.httpAddChunkInd != NULL)
    __HttpCallAddChunkInd((int)index, HTTP_RECOMMENDED_CHUNK_SIZE);
}

BOOL HttpPauseReq(HHttpTr h, INT32 message) {
  if (!Running(h)) return message != HTTP_DOWNLOAD_PAUSE && message != HTTP_CERT_PAUSE;
  HttpEntity& e = __HttpEntity(h);
  switch (message) {
    case HTTP_DOWNLOAD_PAUSE:
      if (e.status != HTTP_STATUS_CHUNKRECV && e.status != HTTP_STATUS_PSUEDOCHUNKRECV)
        return FALSE;
      e.bPause = TRUE;
      return TRUE;
    case HTTP_CERT_PAUSE: {
      if (e.status != HTTP_STATUS_CONNECTING) return FALSE;
      UINT8 cancel = 1;  // the user refused the certificate
      e.bCertRefused = TRUE;
      SocketSetSockOpt(e.hSocket, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTVERIFY, &cancel, 1);
      return TRUE;
    }
    default:
      return TRUE;  // client certificates and other values change nothing
  }
}

BOOL HttpResumeReq(HHttpTr h, INT32 message) {
  if (!Running(h)) return TRUE;
  HttpEntity& e = __HttpEntity(h);
  if (message == HTTP_DOWNLOAD_RESUME) {
    e.bPause = FALSE;
    // What waited in the socket is read now, without a new socket event.
    __HttpReadEvent(h);
  } else if (message == HTTP_CERT_RESUME) {
    UINT8 goOn = 0;
    SocketSetSockOpt(e.hSocket, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTVERIFY, &goOn, 1);
  }
  return TRUE;
}

BOOL HttpSetCertID(HHttpTr h, INT32 certID) {
  if (!Running(h)) return FALSE;
  __HttpEntity(h).certID = certID;
  return TRUE;
}

void HttpNotifyEvent(HSocket hSocket, UINT32 hCert, INT32 err) {
  int index = -1;
  for (int i = 0; i < HTTP_ENTITY_MAX && index < 0; ++i)
    if (__HttpEntity(i).status != HTTP_STATUS_NULL && __HttpEntity(i).hSocket == hSocket) index = i;
  if (index < 0 || __HttpEntity(index).status != HTTP_STATUS_CONNECTING) {
    SysDebugPrintf(HTTP_DEBUG_INFO, "HttpNotifyEvent: socket %d has no connecting request\n",
                   hSocket);
    return;
  }
  if ((err & 0xFF) != 0xFF) {
    char szText[CM_CERT_UI_STR_SIZE];
    if (!CmGetCertificateUiStr(hCert, szText, sizeof szText)) {
      __HttpCloseRequestSocket(index);
      __HttpLocalAbort(index, HTTP_ERROR_BAD_ARGUMENT);
      return;
    }
    // Without a caller to ask, nobody can accept a certificate that failed
    // verification: the connection is refused as if the user had refused
    // it, rather than going on with a peer nobody checked, and the request
    // ends with a certificate error (the refusal has freed the certificate,
    // so nothing more is told about it).
    if (__HttpEntity(index).httpNotifyInd == NULL) {
      HttpPauseReq(index, HTTP_CERT_PAUSE);
      __HttpLocalAbort(index, HTTP_ERROR_CERTIFICATE);
      return;
    }
    __HttpCallNotifyInd(index, HTTP_NOTIFY_CERT, szText, CM_CERT_UI_STR_SIZE, err);
    // The answer may have ended the request, or refused the certificate
    // (which is then gone).
    if (__HttpEntity(index).status != HTTP_STATUS_CONNECTING || __HttpEntity(index).bCertRefused)
      return;
  }
  CmCertificateInfo* pInfo = static_cast<CmCertificateInfo*>(MemAlloc(sizeof(CmCertificateInfo)));
  if (pInfo == NULL || !CmGetCertficateInfo(hCert, pInfo)) {
    HTTP_FREE(pInfo);
    __HttpCloseRequestSocket(index);
    __HttpLocalAbort(index, HTTP_ERROR_BAD_ARGUMENT);
    return;
  }
  __HttpCallNotifyInd(index, HTTP_DELIVER_CERT, pInfo, sizeof(CmCertificateInfo), err);
  HTTP_FREE(pInfo);
}
