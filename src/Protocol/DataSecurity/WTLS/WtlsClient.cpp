// The WTLS client's state machine: the handshake from the ClientHello to
// the open connection, the receive path by connection state, the client's
// flights in the shared send buffer and their timers.
#include "WtlsClient.h"

#include <cstring>
#include <span>

#include "MemMgr.h"
#include "WdpDef.h"
#include "WspSession.h"
#include "WtlsConnection.h"
#include "WtlsHandshake.h"
#include "WtlsKeys.h"
#include "WtlsSession.h"
#include "WtlsSupport.h"
#include "WtpDef.h"

namespace {

// CREATED counts as done because __WtlsOnCreating sets it only after the server's Finished has
// been decoded. __WtlsDropUnfinished therefore spares such a connection while its own answer is
// still being built.
bool __WtlsHandshakeDone(UINT8 state) {
  return state == WTLS_STATE_CREATED || state == WTLS_STATE_OPENING || state == WTLS_STATE_OPEN;
}

// Each connection has two timers, and prepend picks the field to compare. An idle field holds -1,
// so tid must be the id of a timer that really fired; -1 would match an idle connection.
tagWTLSConnectionState* __WtlsByTimer(TimerId tid, bool prepend) {
  for (tagWTLSConnectionState* c = gpFirstConnection; c != nullptr; c = c->pNext)
    if ((prepend ? c->prependTid : c->tid) == tid) return c;
  return nullptr;
}

// Stops a running timer; -2026 when it is not running or cannot be stopped.
WTLSResult __WtlsStopTimer(TimerId* pTid) {
  // -1 marks an idle timer. Stopping an idle one is an error, so callers for which that is normal
  // test the field first, as __WtlsFinishOpening does.
  if (*pTid == -1) return WTLS_RESULT_INTERNAL_ERROR;
  // The field goes back to -1 even when the kill fails, so no later check takes the old id for a
  // running timer.
  const INT32 r = WapKillTimer(*pTid);
  *pTid = -1;
  return r == 0 ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_INTERNAL_ERROR;
}

// *pTid is written only on success. Callers make sure it is -1 beforehand, so after a failure the
// connection still reads as having no timer.
WTLSResult __WtlsStartTimer(TimerId* pTid, TimerProc handler) {
  const TimerId t = WapSetTimer(WTLS_RETRANSMIT_MS, handler);
  if (t == WAP_TIMER_ERROR) return WTLS_RESULT_INTERNAL_ERROR;
  *pTid = t;
  return WTLS_RESULT_NO_ERROR;
}

// Appends one handshake message just encoded in the assembly buffer.
WTLSResult __WtlsAppendHandshake(UINT8 type, UINT32 size, UINT8 fFragSize,
                                 tagWTLSConnectionState* c) {
  // Without an output pointer the record joins the shared send buffer; WtlsSecUnitdata passes one
  // and gets a buffer of its own. size is this function's copy, so the caller's value stays as it
  // was.
  return WtlsGeneratePDU(nullptr, &size, WTLS_CONTENT_HANDSHAKE, type, gpRcvAssemblyBuf, fFragSize,
                         c);
}

// Takes out the handshakes that never finished; their keys go with them.
void __WtlsDropUnfinished() {
  tagWTLSConnectionState* c = gpFirstConnection;
  while (c != nullptr) {
    // The successor is read first because c may no longer exist after WtlsReleaseConnection.
    tagWTLSConnectionState* next = c->pNext;
    if (!__WtlsHandshakeDone(c->currentState)) WtlsReleaseConnection(&c);
    c = next;
  }
}

// The opening of an abbreviated handshake ends with the server's first
// record after it: the pending flight need not wait any more. A flight
// timer that no longer runs has expired, and the flight has left (alone,
// or in front of application data): a server that answers later than the
// timer still opens the connection rather than end it.
WTLSResult __WtlsFinishOpening(tagWTLSConnectionState* c) {
  if (c->prependTid != -1) {
    // If the timer cannot be stopped, the function returns before WtlsSetOpen and the connection
    // stays in OPENING.
    WTLSResult res = __WtlsStopTimer(&c->prependTid);
    if (res != WTLS_RESULT_NO_ERROR) return res;
  }
  WtlsSetOpen(c);
  return WTLS_RESULT_NO_ERROR;
}

// Zero-fills a datagram handed to the client and returns it to its WAP
// pool (fBuf 1) or the heap.
void __WtlsReleaseDatagram(UINT8* p, UINT32 size, BOOL fBuf, BuffersPool* pPool) {
  if (p == nullptr) return;
  memset(p, 0, size);
  if (fBuf)
    WapFreeBuffer(p, pPool);
  else
    MemFree(p);
}

// Application data goes up by the local port.
void __WtlsDeliver(tagWTLSConnectionState* c, tagWTLSPlaintext* pt) {
  // The data changes owner here. Clearing the pointer and size in pt keeps the later
  // WtlsFreePlaintext in WtlsTUnitdataInd from freeing bytes the receiver now holds.
  UINT8* data = pt->pData;
  const UINT32 size = pt->fragSize;
  pt->pData = nullptr;
  pt->fragSize = 0;
  // Set before the upcall. Both timer handlers return early once this flag is TRUE, so no
  // handshake flight is repeated after data has arrived.
  c->fApplicationRcvOrSent = TRUE;
  // The addresses are copied and c is not read after an upcall, because the upper layer may end
  // the connection from within it.
  const Socket src = c->sourceSocket;
  const Socket dst = c->destSocket;
  // WSP and WTP take the sender first, as WDP gives it them.
  if (src.port == PORT_SECURE_CL_BROWSER) {
    WspSecUnitdataInd(dst, src, data, size, FALSE);
  } else if (src.port == PORT_SECURE_BROWSER) {
    WtpSecUnitdataInd(dst, src, data, size, FALSE);
  } else if (c->callBacks.pfnWaeSecUnitdataInd != nullptr) {
    c->callBacks.pfnWaeSecUnitdataInd(src, dst, data, size, FALSE);
  } else {
    // Nobody is registered for this port, so the data is still owned here and has to be freed.
    WtlsFreeMemory(reinterpret_cast<void**>(&data), size);
  }
}

// The server's first flight. Returns 0 when the client's answer went out.
WTLSResult __WtlsOnCreating(tagWTLSConnectionState* c, const UINT8* d, UINT32 n, UINT32* pi,
                            bool* pQuiet) {
  // Every step shares the cursor *pi. The server packs several records into one datagram, and each
  // successful decode leaves the cursor at the next record.
  auto decode = [&](UINT8 content, UINT8 type) {
    return WtlsDecodePDU(nullptr, pi, d, n, content, type, c);
  };
  WTLSResult res = decode(WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_SERVER_HELLO);
  // A repeated or out-of-place message is dropped without the error path. The state stays CREATING
  // and the timer keeps running, so the ClientHello is still resent if the real answer never
  // comes.
  if (res == WTLS_RESULT_DUPLICATE_MESSAGE || res == WTLS_RESULT_UNEXPECTED_MESSAGE) {
    *pQuiet = true;
    return res;
  }
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // This has to be read after the ServerHello, since it is the server that decides whether the
  // offered session is resumed.
  const bool full = c->handshakeType == WTLS_HANDSHAKE_FULL;
  struct Step {
    UINT8 content, type;
    UINT16 flag;  // 0: always
    bool optional;
  };
  // The order is the order of the messages on the wire. A step with a flag is expected only when
  // fPDU has that bit; ServerHelloDone has flag 0 and must always come.
  const Step fullSteps[] = {
      {WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_CERTIFICATE, WTLS_SERVER_CERTIFICATE_REQUIRED, false},
      {WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_SERVER_KEY_EXCHANGE, WTLS_SERVER_KEYEXCHANGE_REQUIRED,
       false},
      {WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_CERTIFICATE_REQUEST,
       WTLS_CERTIFICATE_REQUEST_REQUIRED, true},
      {WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_SERVER_HELLO_DONE, 0, false},
  };
  // In an abbreviated handshake the server finishes first: its ChangeCipherSpec and Finished
  // follow the ServerHello directly, and the client answers with its own pair.
  const Step abbrSteps[] = {
      {WTLS_CONTENT_CHANGE_CIPHER_SPEC, WTLS_HANDSHAKE_NONE, 0, false},
      {WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_FINISHED, 0, false},
  };
  for (const Step& s : full ? std::span<const Step>(fullSteps) : std::span<const Step>(abbrSteps)) {
    if (s.flag != 0 && (c->fPDU & s.flag) == 0) continue;
    // The start of the record is kept so that a failed optional step can be undone. If
    // CertificateRequest does not decode at offset 120, the cursor returns to 120 and
    // ServerHelloDone is tried on the same bytes.
    const UINT32 at = *pi;
    res = decode(s.content, s.type);
    if (res == WTLS_RESULT_DUPLICATE_MESSAGE) {
      *pQuiet = true;
      return res;
    }
    if (res != WTLS_RESULT_NO_ERROR) {
      if (!s.optional) return res;
      *pi = at;
    }
  }
  // The ClientHello's timer must still be running here. WtlsHandler rearms it while the user
  // decides about a certificate, so a long decision alone does not end it.
  if (c->tid == -1) return WTLS_RESULT_INTERNAL_ERROR;
  res = __WtlsStopTimer(&c->tid);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // The next flight starts with its full number of retries.
  c->cRetry = 0;
  // The ClientHello has been answered and has to leave the shared buffer before the next flight is
  // appended. Otherwise that flight and every resend of it would carry the ClientHello in front.
  WtlsClearSharedBuffers();
  if (full) {
    c->currentState = WTLS_STATE_EXCHANGE;
    res = WtlsSecExchangeRes(c);
    if (res != WTLS_RESULT_NO_ERROR) return res;
    // WtlsSecCommit accepts no state but COMMIT1, and in this state WtlsSendChgCprSpcFinished
    // sends the whole flight at once and arms the retransmission timer.
    c->currentState = WTLS_STATE_COMMIT1;
    res = WtlsSecCommit(c);
    if (res != WTLS_RESULT_NO_ERROR) return res;
    // Set only once the flight is out. COMMIT2 is the state in which WtlsHandler resends it and
    // __WtlsOnCommit2 takes the server's answer.
    c->currentState = WTLS_STATE_COMMIT2;
    return WTLS_RESULT_NO_ERROR;
  }
  // CREATED makes WtlsSendChgCprSpcFinished hold the flight back instead of sending it. It waits
  // up to 3000 ms in the send buffer, so that the first application data can travel in the same
  // datagram.
  c->currentState = WTLS_STATE_CREATED;
  res = WtlsSendChgCprSpcFinished(c);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // From OPENING on, WtlsSecUnitdata accepts data and WtlsPrependHandler may send the waiting
  // flight alone. In CREATED both would take the error path.
  c->currentState = WTLS_STATE_OPENING;
  if (c->callBacks.pfnWaeSecCommitInd != nullptr)
    c->callBacks.pfnWaeSecCommitInd(c->sourceSocket, c->destSocket);
  return WTLS_RESULT_NO_ERROR;
}

// The server's ChangeCipherSpec and Finished close a full handshake.
WTLSResult __WtlsOnCommit2(tagWTLSConnectionState* c, const UINT8* d, UINT32 n, UINT32* pi,
                           bool* pQuiet) {
  const UINT32 at = *pi;
  // A HelloRequest is tried first. When one decodes, or the record is a duplicate or has a bad
  // checksum, the datagram is dropped quietly: COMMIT2 and the timer stay as they are, and the
  // handshake goes on waiting.
  WTLSResult res =
      WtlsDecodePDU(nullptr, pi, d, n, WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_HELLO_REQUEST, c);
  if (res == WTLS_RESULT_NO_ERROR || res == WTLS_RESULT_DUPLICATE_MESSAGE ||
      res == WTLS_RESULT_CHECKSUM_MISMATCH) {
    *pQuiet = true;
    return res;
  }
  *pi = at;
  // The cursor is back at the start because the failed attempt may have moved it. Finished is
  // decoded only after ChangeCipherSpec succeeded, since it is protected with the parameters that
  // message puts into force.
  res = WtlsDecodePDU(nullptr, pi, d, n, WTLS_CONTENT_CHANGE_CIPHER_SPEC, WTLS_HANDSHAKE_NONE, c);
  if (res == WTLS_RESULT_NO_ERROR)
    res = WtlsDecodePDU(nullptr, pi, d, n, WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_FINISHED, c);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // The client's last flight must still be waiting for its answer. Stopping its timer before
  // WtlsSetOpen keeps WtlsHandler from firing in a state it treats as an error.
  if (c->tid == -1) return WTLS_RESULT_INTERNAL_ERROR;
  res = __WtlsStopTimer(&c->tid);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  c->cRetry = 0;
  WtlsSetOpen(c);
  if (c->callBacks.pfnWaeSecCommitCnf != nullptr)
    c->callBacks.pfnWaeSecCommitCnf(c->sourceSocket, c->destSocket);
  return WTLS_RESULT_NO_ERROR;
}

// Opening or open: a HelloRequest is refused, else one record of data.
WTLSResult __WtlsOnOpen(tagWTLSConnectionState* c, const UINT8* d, UINT32 n, UINT32* pi,
                        bool* pQuiet, tagWTLSPlaintext** ppPt) {
  // Taken before anything is decoded; __WtlsFinishOpening changes currentState, so the later tests
  // rely on this copy.
  const bool opening = c->currentState == WTLS_STATE_OPENING;
  const UINT32 at = *pi;
  WTLSResult res =
      WtlsDecodePDU(nullptr, pi, d, n, WTLS_CONTENT_HANDSHAKE, WTLS_HANDSHAKE_HELLO_REQUEST, c);
  if (res == WTLS_RESULT_DUPLICATE_MESSAGE) {
    *pQuiet = true;
    return res;
  }
  if (res == WTLS_RESULT_NO_ERROR) {
    // The opening is finished before the alert goes out. WtlsSecException moves the connection to
    // the state it is given, and reading currentState only now passes on the new state instead of
    // putting the connection back into OPENING.
    if (opening) {
      res = __WtlsFinishOpening(c);
      if (res != WTLS_RESULT_NO_ERROR) return res;
    }
    *pQuiet = true;
    WtlsSecException(c->sourceSocket, c->destSocket, WTLS_ALERTLVL_WARNING,
                     WTLS_ALERTDESC_NO_RENEGOTIATION, c->currentState);
    return WTLS_RESULT_NO_ERROR;
  }
  *pi = at;
  res = WtlsDecodePDU(ppPt, pi, d, n, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE, c);
  if (res == WTLS_RESULT_DUPLICATE_MESSAGE) {
    *pQuiet = true;
    return res;
  }
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // Finished before delivery because the upper layer may answer from within the upcall. With
  // prependTid back at -1, that answer goes out alone and not behind the old flight.
  if (opening) {
    res = __WtlsFinishOpening(c);
    if (res != WTLS_RESULT_NO_ERROR) return res;
  }
  __WtlsDeliver(c, *ppPt);
  return WTLS_RESULT_NO_ERROR;
}

}  // namespace

WTLSResult WtlsSendDatagram(const tagWTLSConnectionState* c, const UINT8* pData, UINT32 size) {
  // WDP takes over the buffer it accepts, while the send buffer must survive for resends, so a
  // copy is handed over. A nonzero result means WDP refused it, and the copy is freed here.
  UINT8* copy = WtlsCopyBytes(pData, size);
  if (copy == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  if (WdpSendToEx(c->sourceSocket, c->destSocket, copy, size, FALSE, c->hWdp)) {
    WtlsFreeMemory(reinterpret_cast<void**>(&copy), size);
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsSendClientHello(UINT8 keyXSuite, UINT8 iParam,
                               const tagWTLSCipherSuite* pCipherSuite, tagWTLSConnectionState* c) {
  // The slot's session id goes into the ClientHello. For a slot found by WtlsFindActiveSession
  // this is the offer to resume.
  const tagWTLSSessionList& s = aSession[c->iSession];
  UINT32 size = 0;
  WTLSResult res = WtlsGenerateClientHello(&size, s.sessionIdSize, s.sessionId, keyXSuite, iParam,
                                           pCipherSuite, c);
  if (res == WTLS_RESULT_NO_ERROR)
    res = __WtlsAppendHandshake(WTLS_HANDSHAKE_CLIENT_HELLO, size, 1, c);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  if (WtlsSendDatagram(c, gpSendBuf, gSendBufCount) != WTLS_RESULT_NO_ERROR)
    return WTLS_RESULT_INTERNAL_ERROR;
  // A timer that already runs is left alone. A second one would overwrite the id, and the first
  // could then no longer be found or stopped.
  if (c->tid == -1) return __WtlsStartTimer(&c->tid, WtlsHandler);
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsSecCreate(Socket sourceSocket, Socket destSocket, UINT8 keyXSuite, UINT8 iParam,
                         tagWTLSCipherSuite cipher, UINT8 comp, const tagWTLSCallbacks* pCallbacks,
                         int hWdp) {
  // The shared send buffer serves one handshake at a time, so unfinished ones go first. This may
  // empty the list, which is why it comes before the test of gpFirstConnection.
  __WtlsDropUnfinished();
  tagWTLSConnectionState* c = nullptr;
  WTLSResult res;
  if (gpFirstConnection == nullptr) {
    res = WtlsSetUpConnection(&c, 0, &sourceSocket, &destSocket, pCallbacks, WTLS_CONNEND_CLIENT,
                              hWdp);
    if (res != WTLS_RESULT_NO_ERROR) return res;
    // With no connection left, every session slot is reset, so the first connection starts with
    // slot 0 and a full handshake. Sessions can be resumed only while the list is not empty.
    for (UINT16 i = 0; i < WTLS_SESSION_NUM; i++) WtlsInitializeSession(i);
    WtlsFillSession(0, &sourceSocket, &destSocket, WTLS_HANDSHAKE_FULL, keyXSuite, &cipher, comp);
    gpFirstConnection = c;
  } else {
    UINT16 iSession = 0;
    UINT8 type = WTLS_HANDSHAKE_ABBREVIATED;
    // An active session for the two addresses leads to an abbreviated handshake, anything else to
    // a full one in a new slot. When no slot is free the call ends before a connection has been
    // set up, so nothing has to be released.
    if (!WtlsFindActiveSession(&iSession, &sourceSocket, &destSocket)) {
      type = WTLS_HANDSHAKE_FULL;
      if (!WtlsFindNewSession(&iSession)) return WTLS_RESULT_SESSION_NOT_READY;
    }
    // A connection found here has completed its handshake, since unfinished ones were dropped
    // above. It is confirmed at once through its own callbacks; pCallbacks and the other new
    // arguments are not used.
    tagWTLSConnectionState* existing = nullptr;
    if (WtlsFindConnection(&existing, &sourceSocket, &destSocket)) {
      if (existing->callBacks.pfnWaeSecCommitCnf != nullptr)
        existing->callBacks.pfnWaeSecCommitCnf(existing->sourceSocket, existing->destSocket);
      return WTLS_RESULT_NO_ERROR;
    }
    res = WtlsSetUpConnection(&c, iSession, &sourceSocket, &destSocket, pCallbacks,
                              WTLS_CONNEND_CLIENT, hWdp);
    if (res != WTLS_RESULT_NO_ERROR) return res;
    WtlsFillSession(iSession, &sourceSocket, &destSocket, type, keyXSuite, &cipher, comp);
    c->handshakeType = type;
  }
  if (!WtlsAllocateSharedBuffers()) {
    WtlsReleaseConnection(&c);
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  // The handshake hash and the Finished seed must be fresh before the ClientHello is generated,
  // because Finished covers the handshake messages from the first one on.
  memset(c->aFinishedSeed, 0, sizeof c->aFinishedSeed);
  c->uExistFinishedMsg = 0;
  UINT32 len = 0;
  SecCrSHA1(nullptr, &len, &c->hashCTX, nullptr, 0, SEC_HASH_INIT);
  res = WtlsSendClientHello(keyXSuite, iParam, &cipher, c);
  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsProcessError(c->sourceSocket, c->destSocket, res, c->currentState);
    return res;
  }
  // Set only after the ClientHello was sent and its timer started. WtlsHandler resends in this
  // state, and the server's first flight is accepted in it.
  c->currentState = WTLS_STATE_CREATING;
  return WTLS_RESULT_NO_ERROR;
}

// Appends the client's messages in their wire order, each only when its fPDU bit is set, and sends
// nothing itself; they leave together with ChangeCipherSpec and Finished in WtlsSecCommit.
WTLSResult WtlsSecExchangeRes(tagWTLSConnectionState* c) {
  UINT32 size = 0;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  if (c->fPDU & WTLS_CLIENT_CERTIFICATE_REQUIRED) {
    // The pointer stays null unless the full certificate is asked for and key information exists.
    // The Certificate message is generated in either case.
    const tagWTLSCertificate* cert = nullptr;
    if ((c->fPDU & WTLS_CLIENT_FULL_CERTIFICATE_REQUIRED) && gpKeyInfo != nullptr)
      cert = gpKeyInfo->pSelfCert;
    res = WtlsGenerateCertificate(&size, cert);
    if (res == WTLS_RESULT_NO_ERROR)
      res = __WtlsAppendHandshake(WTLS_HANDSHAKE_CERTIFICATE, size, 1, c);
    if (res != WTLS_RESULT_NO_ERROR) return res;
  }
  if (c->fPDU & WTLS_CLIENT_KEYEXCHANGE_REQUIRED) {
    res = WtlsGenerateClientKeyExchange(&size, c);
    if (res == WTLS_RESULT_NO_ERROR)
      res = __WtlsAppendHandshake(WTLS_HANDSHAKE_CLIENT_KEY_EXCHANGE, size, 1, c);
    if (res != WTLS_RESULT_NO_ERROR) return res;
  }
  // This must come last: the signature covers the handshake messages before it, including the key
  // exchange just appended.
  if (c->fPDU & WTLS_CERTIFICATE_VERIFY_REQUIRED) {
    res = WtlsGenerateCertificateVerify(&size, c);
    if (res == WTLS_RESULT_NO_ERROR)
      res = __WtlsAppendHandshake(WTLS_HANDSHAKE_CERTIFICATE_VERIFY, size, 1, c);
  }
  return res;
}

WTLSResult WtlsSecCommit(tagWTLSConnectionState* c) {
  if (c->currentState != WTLS_STATE_COMMIT1) return WTLS_RESULT_INTERNAL_ERROR;
  return WtlsSendChgCprSpcFinished(c);
}

WTLSResult WtlsPendChgCprSpcFinished(tagWTLSConnectionState* c) {
  UINT32 size = 0;
  WTLSResult res = WtlsGenerateChangeCipherSpec(&size);
  if (res == WTLS_RESULT_NO_ERROR)
    res = WtlsGeneratePDU(nullptr, &size, WTLS_CONTENT_CHANGE_CIPHER_SPEC, WTLS_HANDSHAKE_NONE,
                          gpRcvAssemblyBuf, 1, c);
  // The order matters. ChangeCipherSpec still goes out under the current parameters, the new ones
  // are computed next, and Finished is then protected with them.
  if (res == WTLS_RESULT_NO_ERROR) res = WtlsComputeSecurityParams(0, TRUE, c);
  if (res == WTLS_RESULT_NO_ERROR) res = WtlsGenerateFinished(&size, c);
  // The last record of a datagram can do without its length, but one that others may follow
  // cannot. In CREATED application data may be appended behind Finished, so it gets the length
  // (1); in COMMIT1 it ends the datagram (0).
  if (res == WTLS_RESULT_NO_ERROR)
    res = __WtlsAppendHandshake(WTLS_HANDSHAKE_FINISHED, size,
                                c->currentState == WTLS_STATE_CREATED ? 1 : 0, c);
  return res;
}

WTLSResult WtlsSendChgCprSpcFinished(tagWTLSConnectionState* c) {
  WTLSResult res = WtlsPendChgCprSpcFinished(c);
  // Only a client goes on to timers and sending; for another entity the records are just left in
  // the send buffer.
  if (res != WTLS_RESULT_NO_ERROR || c->entity != WTLS_CONNEND_CLIENT) return res;
  if (c->currentState == WTLS_STATE_CREATED) {
    // A running timer here would mean that an earlier flight is still pending. Starting another
    // would lose its id.
    if (c->prependTid != -1) return WTLS_RESULT_INTERNAL_ERROR;
    return __WtlsStartTimer(&c->prependTid, WtlsPrependHandler);
  }
  if (c->currentState == WTLS_STATE_COMMIT1) {
    if (c->tid != -1) return WTLS_RESULT_INTERNAL_ERROR;
    if (WtlsSendDatagram(c, gpSendBuf, gSendBufCount) != WTLS_RESULT_NO_ERROR)
      return WTLS_RESULT_INTERNAL_ERROR;
    return __WtlsStartTimer(&c->tid, WtlsHandler);
  }
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsResendLastBuffer(tagWTLSConnectionState* c) {
  if (gpSendBuf == nullptr || gSendBufCount == 0) return WTLS_RESULT_NO_ERROR;
  return WtlsSendDatagram(c, gpSendBuf, gSendBufCount);
}

void WtlsHandler(TimerId tid, UINT32 /*now*/) {
  tagWTLSConnectionState* c = __WtlsByTimer(tid, false);
  if (c == nullptr) return;
  // Cleared before anything else, so that __WtlsStartTimer can rearm it and no later code tries to
  // stop an expired timer.
  c->tid = -1;  // a one-shot timer: it has ended
  if (c->fApplicationRcvOrSent) return;
  // Waiting for the user does not count as a retry and resends nothing. Only if the timer cannot
  // be rearmed does the code fall through and count this expiry.
  if (c == gpWtlsCertWaiting) {
    // The user decides about the server's certificate: the handshake holds.
    if (__WtlsStartTimer(&c->tid, WtlsHandler) == WTLS_RESULT_NO_ERROR) return;
  }
  // With 3000 ms and a limit of 5, a flight sent at 0 s is repeated at 3, 6, 9, 12 and 15 s. At 18
  // s cRetry becomes 6 and the handshake ends with RETRY_CNT_EXCEED.
  c->cRetry++;
  WTLSResult res = WTLS_RESULT_RETRY_CNT_EXCEED;
  if (c->cRetry <= WTLS_MAX_RETRY) {
    res = __WtlsStartTimer(&c->tid, WtlsHandler);
    if (res == WTLS_RESULT_NO_ERROR) {
      // Only in these two states does the send buffer hold a client flight that awaits an answer;
      // an expiry in any other state is an error.
      if (c->entity == WTLS_CONNEND_CLIENT &&
          (c->currentState == WTLS_STATE_CREATING || c->currentState == WTLS_STATE_COMMIT2))
        res = WtlsResendLastBuffer(c);
      else
        res = WTLS_RESULT_INTERNAL_ERROR;
    }
  }
  if (res != WTLS_RESULT_NO_ERROR)
    WtlsProcessError(c->sourceSocket, c->destSocket, res, c->currentState);
}

void WtlsPrependHandler(TimerId tid, UINT32 /*now*/) {
  tagWTLSConnectionState* c = __WtlsByTimer(tid, true);
  if (c == nullptr) return;
  // No data came along in time, so the flight now leaves alone and the timer is not rearmed. The
  // -1 tells WtlsSecUnitdata to send later data without the flight, and __WtlsFinishOpening that
  // there is nothing to stop.
  c->prependTid = -1;
  if (c->fApplicationRcvOrSent) return;
  WTLSResult res =
      c->currentState == WTLS_STATE_OPENING ? WtlsResendLastBuffer(c) : WTLS_RESULT_INTERNAL_ERROR;
  if (res != WTLS_RESULT_NO_ERROR)
    WtlsProcessError(c->sourceSocket, c->destSocket, res, c->currentState);
}

BOOL WtlsServerInNullState(tagWTLSConnectionState** ppCurrentConnection, Socket sourceSocket,
                           Socket destSocket, const UINT8* /*pUnitdata*/, UINT32 /*unitdataSize*/) {
  return WtlsFindConnection(ppCurrentConnection, &sourceSocket, &destSocket);
}

WTLSResult WtlsTUnitdataInd(Socket destSocket, Socket sourceSocket, UINT8* pUnitdata,
                            UINT32 unitdataSize, BOOL fBuf) {
  tagWTLSConnectionState* c = nullptr;
  // A connection waiting for the user's answer about its server's
  // certificate is in the middle of the server's flight: what else arrives
  // for it meanwhile is dropped (the gateway sends it again).
  if (pUnitdata == nullptr ||
      !WtlsServerInNullState(&c, destSocket, sourceSocket, pUnitdata, unitdataSize) ||
      c == gpWtlsCertWaiting) {
    __WtlsReleaseDatagram(pUnitdata, unitdataSize, fBuf, &gWAPRcvBuffersPool);
    return WTLS_RESULT_NO_ERROR;
  }
  // The connection's own addresses: it may be gone when the error path ran.
  const Socket src = c->sourceSocket;
  const Socket dst = c->destSocket;
  tagWTLSPlaintext* pt = nullptr;
  UINT32 i = 0;
  // An alert may arrive in any state, so it is tried before the handler for the state.
  WTLSResult res =
      WtlsDecodePDU(&pt, &i, pUnitdata, unitdataSize, WTLS_CONTENT_ALERT, WTLS_HANDSHAKE_NONE, c);
  bool quiet = true;
  if (res == WTLS_RESULT_NO_ERROR && pt != nullptr) {
    // The record type and the alert's bytes are copied out so that the plaintext can be freed
    // first; WtlsActOnAlert may release the connection.
    const UINT8 recordType = pt->recordType;
    UINT8 alert[WTLS_ALERT_SIZE];
    memcpy(alert, pt->pData, WTLS_ALERT_SIZE);
    WtlsFreePlaintext(&pt);
    WtlsActOnAlert(alert, recordType, c);
  } else if (res != WTLS_RESULT_DUPLICATE_MESSAGE && res != WTLS_RESULT_CHECKSUM_MISMATCH) {
    WtlsFreePlaintext(&pt);
    i = 0;
    res = WTLS_RESULT_NO_ERROR;
    if (c->entity == WTLS_CONNEND_CLIENT) {
      quiet = false;
      const UINT8 state = c->currentState;
      switch (state) {
        case WTLS_STATE_CREATING:
          res = __WtlsOnCreating(c, pUnitdata, unitdataSize, &i, &quiet);
          break;
        case WTLS_STATE_COMMIT2:
          res = __WtlsOnCommit2(c, pUnitdata, unitdataSize, &i, &quiet);
          break;
        case WTLS_STATE_OPENING:
        case WTLS_STATE_OPEN:
          res = __WtlsOnOpen(c, pUnitdata, unitdataSize, &i, &quiet, &pt);
          break;
        default:
          res = WTLS_RESULT_INTERNAL_ERROR;
          break;
      }
      // c is read only when a handler failed. After a successful one the upper layer may already
      // have ended the connection.
      if (res != WTLS_RESULT_NO_ERROR && !quiet) WtlsProcessError(src, dst, res, c->currentState);
    }
  }
  // After delivery only the emptied structure is left to free; after an alert or a failed decode
  // pt may be null.
  WtlsFreePlaintext(&pt);
  __WtlsReleaseDatagram(pUnitdata, unitdataSize, fBuf, &gWAPRcvBuffersPool);
  return res;
}

void WtlsWdpUnitdataInd(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                        UINT32 unitdataSize, BOOL fBuf) {
  WtlsTUnitdataInd(destSocket, sourceSocket, pUnitdata, unitdataSize, fBuf);
}

WTLSResult WtlsSecUnitdata(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                           UINT32 unitdataSize, BOOL fBuf) {
  const UINT16 size16 = static_cast<UINT16>(unitdataSize);
  auto release = [&] { __WtlsReleaseDatagram(pUnitdata, size16, fBuf, &gWAPSendBuffersPool); };
  // A null pointer is accepted only with size 0; release() does nothing for it.
  if (size16 != 0 && pUnitdata == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  tagWTLSConnectionState* c = nullptr;
  if (!WtlsFindConnection(&c, &sourceSocket, &destSocket)) {
    release();
    return WTLS_RESULT_NO_CONNECTION;
  }
  // Data needs the keys of a finished handshake. In an earlier state the failure goes through
  // WtlsProcessError, and the caller still gets NO_ERROR.
  if (c->currentState != WTLS_STATE_OPENING && c->currentState != WTLS_STATE_OPEN) {
    release();
    WtlsProcessError(sourceSocket, destSocket, WTLS_RESULT_INTERNAL_ERROR, c->currentState);
    return WTLS_RESULT_NO_ERROR;
  }
  UINT8* pdu = nullptr;
  UINT32 size = size16;
  WTLSResult res = WtlsGeneratePDU(&pdu, &size, WTLS_CONTENT_APPLICATION_DATA, WTLS_HANDSHAKE_NONE,
                                   pUnitdata, 0, c);
  // The record is a buffer of its own, so the caller's data can go back at once, whether or not
  // the record was made.
  release();
  if (res == WTLS_RESULT_NO_ERROR) {
    const UINT8* out = pdu;
    UINT32 outSize = size;
    // The pending ChangeCipherSpec and Finished travel in front of the data,
    // and a resend repeats the whole.
    if (c->entity == WTLS_CONNEND_CLIENT && c->currentState == WTLS_STATE_OPENING &&
        c->prependTid != -1 && gpSendBuf != nullptr) {
      // With 60 bytes pending and a 40-byte record, the datagram has 100 bytes with the data at
      // offset 60. Another 30-byte record before the timer ends makes it 130, so the flight and
      // the earlier data are repeated. The sum is checked before the copy because the buffer does
      // not grow.
      if (gSendBufCount + size > WTLS_SHARED_BUFFER_SIZE) {
        res = WTLS_RESULT_INTERNAL_ERROR;
      } else {
        memcpy(gpSendBuf + gSendBufCount, pdu, size);
        gSendBufCount += size;
        out = gpSendBuf;
        outSize = gSendBufCount;
      }
    }
    if (res == WTLS_RESULT_NO_ERROR) res = WtlsSendDatagram(c, out, outSize);
  }
  WtlsFreeMemory(reinterpret_cast<void**>(&pdu), size);
  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsProcessError(sourceSocket, destSocket, res, c->currentState);
    return res;
  }
  // Set only after a successful send. From here on neither timer handler resends anything for this
  // connection.
  c->fApplicationRcvOrSent = TRUE;
  return WTLS_RESULT_NO_ERROR;
}

void WtlsWtpSecureSend(Socket sourceSocket, Socket destSocket, UINT8* pUnitdata,
                       UINT32 unitdataSize, BOOL fBuf) {
  // The sender gets no result; apart from a missing connection or a null buffer, failures reach
  // the upper layer by way of WtlsProcessError.
  WtlsSecUnitdata(sourceSocket, destSocket, pUnitdata, unitdataSize, fBuf);
}
