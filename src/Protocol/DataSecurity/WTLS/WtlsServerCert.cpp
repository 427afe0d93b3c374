// The server's certificate list: each WTLS certificate decoded into a
// record of the certificate manager, each signing the one before it, the
// last checked against the matching root, the server's key taken for the
// key exchange, and the user asked about a certificate not accepted
// before for this gateway, the answer awaited in a nested event loop of
// the WAP stack's task. A WTLS connection is opened for the gateway's
// address, which is the host an acceptance is kept for: a certificate the
// user accepted from one gateway is asked about again when another shows
// it. Also the user's answer, the certificate list with format bytes
// and the WTLS result of a certificate manager's verdict, of the
// certificate services.
#include <cstdio>
#include <vector>

#include "EventMgr.h"
#include "SecCertMgr.h"
#include "SysBase.h"
#include "WtlsHandshake.h"
#include "WtlsSupport.h"

tagWTLSConnectionState* gpWtlsCertWaiting = nullptr;
BOOL gWtlsCertWaitEnded = FALSE;

namespace {

// The certificate the user is being asked about and the gateway that
// showed it; NULL when no question is open.
CmCertificate* gpCertAsked = nullptr;
char gszCertHost[16];

// The gateway's address as the host of an acceptance.
void __WtlsHostOf(const tagWTLSConnectionState* c, char* szOut, size_t size) {
  const UINT32 a = c->destSocket.address.ipv4;
  std::snprintf(szOut, size, "%u.%u.%u.%u", static_cast<unsigned>(a >> 24),
                static_cast<unsigned>((a >> 16) & 0xFF), static_cast<unsigned>((a >> 8) & 0xFF),
                static_cast<unsigned>(a & 0xFF));
}

struct ServerCert {
  CmCertificate* pRecord;
  tagWTLSWtlsCertificate* pDecoded;
};

// One certificate from the wire: the decoded fields and the manager's
// record of its bytes. Only RSA keys (with the modulus check of the
// connection) and anonymous or RSA-SHA signatures are taken.
WTLSResult __WtlsDecodeServerCertificate(ServerCert* pOut, UINT32* pSize, const UINT8* pByteStream,
                                         const tagWTLSConnectionState* c) {
  pOut->pRecord = nullptr;
  pOut->pDecoded = nullptr;
  WTLSResult res = WtlsDecodeWtlsCertificate(&pOut->pDecoded, pSize, pByteStream, c);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  const tagWTLSToBeSignedCertificate& t = pOut->pDecoded->tbsCert;
  if (t.puKeyType != WTLS_PUBKEY_RSA) {
    res = WTLS_RESULT_DECODE_ERROR;
  } else if (t.sigAlgo == WTLS_SIGALGO_ECDSA_SHA) {
    res = WTLS_RESULT_INTERNAL_ERROR;
  } else if (CmMakeWtlsCertificate(pByteStream, *pSize, &pOut->pRecord, 1) != 0) {
    res = WTLS_RESULT_INTERNAL_ERROR;
  }
  if (res != WTLS_RESULT_NO_ERROR) WtlsFreeWtlsCertificate(&pOut->pDecoded);
  return res;
}

// The root of the key information whose subject is the last certificate's
// issuer must sign it; no such root: accepted.
WTLSResult __WtlsCheckRoot(const tagWTLSWtlsCertificate* pLast, const tagWTLSConnectionState* c) {
  if (gpKeyInfo == nullptr) return WTLS_RESULT_NO_ERROR;
  for (const CmCertList* r = gpKeyInfo->pCmRootCert; r != nullptr; r = r->pNext) {
    tagWTLSWtlsCertificate* root = nullptr;
    if (WtlsDecodeCmRecord(r->pCert, &root) != WTLS_RESULT_NO_ERROR) continue;
    WTLSResult res = WTLS_RESULT_NO_ERROR;
    const bool match = WtlsCompareIdentifier(&root->tbsCert.subject, &pLast->tbsCert.issuer) ==
                       WTLS_RESULT_NO_ERROR;
    if (match) res = WtlsVerifyWtlsCertificate(pLast, root, c);
    WtlsFreeWtlsCertificate(&root);
    if (match) return res;
  }
  return WTLS_RESULT_NO_ERROR;
}

// Asks the user about the server's certificate and runs the task's events
// until the answer comes. Datagrams and retransmissions of the connection
// wait meanwhile (see gpWtlsCertWaiting).
WTLSResult __WtlsAskUser(CmCertificate* pCert, tagWTLSConnectionState* c) {
  gCertTrue = 1;  // only an answer to this question counts
  gpCertAsked = pCert;
  __WtlsHostOf(c, gszCertHost, sizeof gszCertHost);
  gpWtlsCertWaiting = c;
  gWtlsCertWaitEnded = FALSE;
  WTLSResult res = WTLS_RESULT_CERTIFICATE_UNKNOWN;
  if (CertMgrSendEvent(-1, CERTMGREVT_WTLS, CmGetCertificateHandle(pCert), 1) == 0) {
    while (gCertTrue != 4 && gCertTrue != 2) {
      WmEvent ev;
      // No event loop to wait in: the question cannot be answered.
      if (!WmReceiveEvent(static_cast<ULONG>(-1), &ev, nullptr)) break;
      WmProcessEvent(&ev);
    }
    if (gCertTrue == 4) res = WTLS_RESULT_NO_ERROR;
  }
  // A connection ended while it waited is ended by the error path now.
  if (gWtlsCertWaitEnded) res = WTLS_RESULT_CERTIFICATE_UNKNOWN;
  gpWtlsCertWaiting = nullptr;
  gWtlsCertWaitEnded = FALSE;
  gpCertAsked = nullptr;
  return res;
}

}  // namespace

WTLSResult WtlsDecodeCmRecord(const CmCertificate* pCert, tagWTLSWtlsCertificate** ppOut) {
  *ppOut = nullptr;
  if (CmGetCertificateFormat(pCert) != CERT_FORMAT_WTLS) return WTLS_RESULT_UNSUPPORTED_CERTIFICATE;
  UINT32 size = 0;
  const UINT8* bytes = CmGetCertificateBytes(pCert, &size);
  const UINT32 all = size;
  WTLSResult res = WtlsDecodeWtlsCertificate(ppOut, &size, bytes, nullptr);
  if (res == WTLS_RESULT_NO_ERROR && size != all) {
    WtlsFreeWtlsCertificate(ppOut);
    res = WTLS_RESULT_BAD_CERTIFICATE;
  }
  return res;
}

WTLSResult WtlsDecodeCmCertificate(CmCertificate** ppCert, UINT32* pSize, const UINT8* pByteStream,
                                   const tagWTLSConnectionState* pCurrentConnection) {
  ServerCert one;
  const WTLSResult res =
      __WtlsDecodeServerCertificate(&one, pSize, pByteStream, pCurrentConnection);
  WtlsFreeWtlsCertificate(&one.pDecoded);
  *ppCert = one.pRecord;
  return res;
}

WTLSResult WtlsCmVerifyCertificate(const CmCertificate* pFirstCert,
                                   const CmCertificate* pSecondCert,
                                   const tagWTLSConnectionState* pCurrentConnection) {
  if (CmGetCertificateFormat(pFirstCert) != CERT_FORMAT_WTLS ||
      CmGetCertificateFormat(pSecondCert) != CERT_FORMAT_WTLS)
    return WTLS_RESULT_UNSUPPORTED_CERTIFICATE;
  tagWTLSWtlsCertificate* first = nullptr;
  tagWTLSWtlsCertificate* second = nullptr;
  WTLSResult res = WtlsDecodeCmRecord(pFirstCert, &first);
  if (res == WTLS_RESULT_NO_ERROR) res = WtlsDecodeCmRecord(pSecondCert, &second);
  if (res == WTLS_RESULT_NO_ERROR)
    res = WtlsVerifyWtlsCertificate(first, second, pCurrentConnection);
  WtlsFreeWtlsCertificate(&first);
  WtlsFreeWtlsCertificate(&second);
  return res;
}

WTLSResult WtlsDecodeCertificates(const UINT8* pByteStream, UINT32 byteStreamSize,
                                  tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  if (c == nullptr || pByteStream == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  if (byteStreamSize < 2 || WtlsNtoHCtoS(pByteStream) != byteStreamSize - 2)
    return WTLS_RESULT_DECODE_ERROR;
  std::vector<ServerCert> chain;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  UINT32 at = 2;
  while (res == WTLS_RESULT_NO_ERROR && at < byteStreamSize) {
    const UINT8 format = pByteStream[at++];
    if (format != WTLS_CERTFORMAT_WTLS) {
      res = format == WTLS_CERTFORMAT_X509 ? WTLS_RESULT_DECODE_ERROR : WTLS_RESULT_INTERNAL_ERROR;
      break;
    }
    UINT32 size = byteStreamSize - at;
    ServerCert one;
    res = __WtlsDecodeServerCertificate(&one, &size, pByteStream + at, c);
    if (res != WTLS_RESULT_NO_ERROR) break;
    chain.push_back(one);
    at += size;
    if (chain.size() > 1)
      res = WtlsVerifyWtlsCertificate(chain[chain.size() - 2].pDecoded, one.pDecoded, c);
  }
  if (res == WTLS_RESULT_NO_ERROR && chain.empty()) res = WTLS_RESULT_DECODE_ERROR;
  if (res == WTLS_RESULT_NO_ERROR) res = __WtlsCheckRoot(chain.back().pDecoded, c);
  if (res == WTLS_RESULT_NO_ERROR) {
    // The server's own key serves the key exchange.
    WtlsFreePublicKey(&c->pPeerPuKey);
    c->pPeerPuKey = chain[0].pDecoded->tbsCert.pPuKey;
    chain[0].pDecoded->tbsCert.pPuKey = nullptr;
  }
  char host[16];
  __WtlsHostOf(c, host, sizeof host);
  if (res == WTLS_RESULT_NO_ERROR && CmCheckCertAcceptedByUser(chain[0].pRecord, host) != 0)
    res = __WtlsAskUser(chain[0].pRecord, c);
  if (res != WTLS_RESULT_NO_ERROR) WtlsFreePublicKey(&c->pPeerPuKey);
  for (ServerCert& one : chain) {
    WtlsFreeWtlsCertificate(&one.pDecoded);
    CmFreeCertificate(one.pRecord, 1);
  }
  gCertTrue = 1;
  return res;
}

namespace {

// The size of the DER element at p (tag, length, contents) within n bytes;
// 0 when its length runs past them or is malformed.
UINT32 GetAsnLength(const UINT8* p, UINT32 n) {
  if (n < 2) return 0;
  UINT32 header = 2;
  UINT32 len = p[1];
  if (len >= 0x80) {
    const UINT32 count = len & 0x7F;
    if (count == 0 || count > 4 || n < 2 + count) return 0;
    len = 0;
    for (UINT32 i = 0; i < count; i++) len = (len << 8) | p[2 + i];
    header += count;
  }
  if (len > n - header) return 0;
  return header + len;
}

}  // namespace

WTLSResult WtlsGetDecodedCertificates(tagWTLSCertificate** ppCert, UINT32 byteSize,
                                      const UINT8* pByteStream) {
  if (ppCert == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  *ppCert = nullptr;
  if (pByteStream == nullptr && byteSize != 0) return WTLS_RESULT_INTERNAL_ERROR;
  tagWTLSCertificate** tail = ppCert;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  UINT32 at = 0;
  while (res == WTLS_RESULT_NO_ERROR && at < byteSize) {
    const UINT8 format = pByteStream[at++];
    const UINT8* p = pByteStream + at;
    UINT32 size = byteSize - at;
    if (format == WTLS_CERTFORMAT_WTLS) {
      tagWTLSWtlsCertificate* wc = nullptr;
      res = WtlsDecodeWtlsCertificate(&wc, &size, p, nullptr);
      if (res != WTLS_RESULT_NO_ERROR) break;
      *tail = static_cast<tagWTLSCertificate*>(WtlsAllocateMemory(sizeof(tagWTLSCertificate)));
      if (*tail == nullptr) {
        WtlsFreeWtlsCertificate(&wc);
        res = WTLS_RESULT_INTERNAL_ERROR;
        break;
      }
      (*tail)->certFormat = WTLS_CERTFORMAT_WTLS;
      (*tail)->pWtlsCert = wc;
      tail = &(*tail)->pNext;
    } else if (format == WTLS_CERTFORMAT_X509 || format == WTLS_CERTFORMAT_X968) {
      size = GetAsnLength(p, size);
      if (size == 0) {
        res = WTLS_RESULT_DECODE_ERROR;
        break;
      }
      if (format == WTLS_CERTFORMAT_X509) {
        CmCertificate* cm = nullptr;
        if (CmDecodeCertificate(p, size, &cm, 1) != 0) {
          res = WTLS_RESULT_DECODE_ERROR;
          break;
        }
        *tail = static_cast<tagWTLSCertificate*>(WtlsAllocateMemory(sizeof(tagWTLSCertificate)));
        if (*tail == nullptr) {
          CmFreeCertificate(cm, 1);
          res = WTLS_RESULT_INTERNAL_ERROR;
          break;
        }
        (*tail)->certFormat = WTLS_CERTFORMAT_X509;
        (*tail)->pCmCert = cm;
        tail = &(*tail)->pNext;
      }
    } else {
      res = WTLS_RESULT_UNSUPPORTED_CERTIFICATE;
      break;
    }
    at += size;
  }
  if (res != WTLS_RESULT_NO_ERROR) WtlsFreeCertificates(ppCert);
  return res;
}

WTLSResult GetWTLSErrorCode(int status, UINT8 certFormat) {
  if (certFormat != WTLS_CERTFORMAT_WTLS && certFormat != WTLS_CERTFORMAT_X509)
    return WTLS_RESULT_UNSUPPORTED_CERTIFICATE;
  switch (status) {
    case CM_CERT_VALID:
      return WTLS_RESULT_NO_ERROR;
    case CM_CERT_UNKNOWN_ISSUER:
    case CM_CERT_UNTRUSTED_ROOT:
      return WTLS_RESULT_UNKNOWN_CA;
    case CM_CERT_EXPIRED:
      return WTLS_RESULT_CERTIFICATE_EXPIRED;
    default:
      return WTLS_RESULT_BAD_CERTIFICATE;
  }
}

void WtlsCertCheckWithUser(const CertEvent* pCertEvent) {
  if (pCertEvent == nullptr) return;
  // Only an answer about the certificate asked about counts.
  if (gpCertAsked == nullptr || pCertEvent->param != CmGetCertificateHandle(gpCertAsked)) {
    SysDebugPrintf(0, "WTLS: an answer for no certificate asked about is dropped\n");
    return;
  }
  switch (pCertEvent->event) {
    case CERTEVT_ACCEPT:
      gCertTrue = 4;
      CmCertStoreThumbPrint(gpCertAsked, CM_APP_WTLS, gszCertHost);
      break;
    case CERTEVT_REJECT:
      gCertTrue = 2;
      break;
    case 1:
    case 4:
      gCertTrue = 5;
      break;
    case 5:
      gCertTrue = 6;
      break;
    default:
      gCertTrue = 1;
      break;
  }
}
