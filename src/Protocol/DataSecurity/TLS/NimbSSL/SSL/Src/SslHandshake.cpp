// The SSL client's handshake. The step table is data: its names, message
// types, handlers, the messages each step takes and the steps each leads
// to are what the encoder, the decoder loop, the acceptance check, the
// step transitions and the logs walk. Every decoder checks each length it
// reads against the body before it reads behind it.
#include "SslHandshake.h"

#include <cstring>

#include "MemMgr.h"
#include "SslMgr.h"
#include "SslRecord.h"
#include "SslSys.h"
#include "SysBase.h"

namespace {

// The rows of the step table, named for what they say.
constexpr SslStepAccept Take(UINT8 type, UINT32 flagsSet = 0, UINT32 flagsClear = 0) {
  return {SSL_TAKE, type, flagsSet, flagsClear};
}
constexpr SslStepAccept Skip(UINT8 type, UINT32 flagsSet = 0, UINT32 flagsClear = 0) {
  return {SSL_TAKE_SKIP, type, flagsSet, flagsClear};
}
constexpr UINT8 kSameRs = SSL_NEXT_SAME_RECORD_STATE;
constexpr UINT8 kCcs = SSL_RECORD_STATE_CHANGE_CIPHER_SPEC;
constexpr UINT8 kHs = SSL_RECORD_STATE_HANDSHAKE;
constexpr bool kTurn = true;   // the turn passes to the other side
constexpr bool kStay = false;  // the side whose turn it is keeps it
constexpr SslStepNext Then(UINT8 step, bool swap = kStay, UINT8 rs = kSameRs) {
  return {SSL_NEXT_ALWAYS, 0, rs, step, swap};
}
constexpr SslStepNext IfFlag(UINT32 flag, UINT8 step, bool swap = kStay, UINT8 rs = kSameRs) {
  return {SSL_NEXT_IF_FLAG, flag, rs, step, swap};
}
constexpr SslStepNext IfResuming(UINT8 step, bool swap = kStay, UINT8 rs = kSameRs) {
  return {SSL_NEXT_IF_RESUMING, 0, rs, step, swap};
}
constexpr UINT8 kDone = SSL_NEXT_HANDSHAKE_DONE;

}  // namespace

// The handshake as data: each step's message and handler, what it takes
// from the server (a message of a step passed over is checked again by the
// next step), and where it leads (the first way that holds).
// clang-format off
const SslHandshakeStep gaSslHandshakeSteps[SSL_HANDSHAKE_STEP_NUM] = {
    {"SSL_CR_HELLO_REQ", SSL_HT_HELLO_REQUEST, SslDecodeHelloReq,
     {Take(SSL_HT_HELLO_REQUEST)},
     {Then(SSL_CW_CLNT_HELLO)}},
    {"SSL_CW_CLNT_HELLO", SSL_HT_CLIENT_HELLO, SslEncodeClientHello,
     {},
     {Then(SSL_CR_SRVR_HELLO, kTurn)}},
    {"SSL_CR_SRVR_HELLO", SSL_HT_SERVER_HELLO, SslDecodeServerHello,
     {Take(SSL_HT_SERVER_HELLO)},
     {IfResuming(SSL_CR_CHANGE_CIPHER_SPEC, kStay, kCcs),
      IfFlag(SSL_F_VERIFY_SRVR_CERT, SSL_CR_SRVR_CERT),
      IfFlag(SSL_F_REQUIRED_SRVR_KEYX, SSL_CR_SRVR_KEYX),
      Then(SSL_CR_CERT_REQ)}},
    {"SSL_CR_SRVR_CERT", SSL_HT_CERTIFICATE, SslDecodeServerCert,
     {Take(SSL_HT_CERTIFICATE, SSL_F_VERIFY_SRVR_CERT),
      Skip(SSL_HT_SERVER_KEY_EXCHANGE, SSL_F_REQUIRED_SRVR_KEYX)},
     {IfFlag(SSL_F_REQUIRED_SRVR_KEYX, SSL_CR_SRVR_KEYX),
      Then(SSL_CR_CERT_REQ)}},
    {"SSL_CR_SRVR_KEYX", SSL_HT_SERVER_KEY_EXCHANGE, SslDecodeServerKeyX,
     {Take(SSL_HT_SERVER_KEY_EXCHANGE, SSL_F_REQUIRED_SRVR_KEYX),
      Skip(SSL_HT_CERTIFICATE_REQUEST, 0, SSL_F_REQUIRED_SRVR_KEYX),
      Skip(SSL_HT_SERVER_HELLO_DONE, 0, SSL_F_REQUIRED_SRVR_KEYX)},
     {Then(SSL_CR_CERT_REQ)}},
    {"SSL_CR_CERT_REQ", SSL_HT_CERTIFICATE_REQUEST, SslDecodeCertReq,
     {Take(SSL_HT_CERTIFICATE_REQUEST),
      Skip(SSL_HT_SERVER_HELLO_DONE)},
     {Then(SSL_CR_SRVR_HELLO_DONE)}},
    {"SSL_CR_SRVR_HELLO_DONE", SSL_HT_SERVER_HELLO_DONE, SslDecodeServerDone,
     {Take(SSL_HT_SERVER_HELLO_DONE)},
     {IfFlag(SSL_F_AUTH_CLNT_CERT, SSL_CW_CLNT_CERT, kTurn),
      Then(SSL_CW_CLNT_KEYX, kTurn)}},
    {"SSL_CW_CLNT_CERT", SSL_HT_CERTIFICATE, SslEncodeClientCert,
     {},
     {Then(SSL_CW_CLNT_KEYX)}},
    {"SSL_CW_CLNT_KEYX", SSL_HT_CLIENT_KEY_EXCHANGE, SslEncodeClientKeyX,
     {},
     {IfFlag(SSL_F_REQUIRED_CERT_VERIFY, SSL_CW_CERT_VERIFY),
      Then(SSL_CW_CHANGE_CIPHER_SPEC, kStay, kCcs)}},
    {"SSL_CW_CERT_VERIFY", SSL_HT_CERTIFICATE_VERIFY, SslEncodeCertVerify,
     {},
     {Then(SSL_CW_CHANGE_CIPHER_SPEC, kStay, kCcs)}},
    {"SSL_CW_CHANGE_CIPHER_SPEC", 0, nullptr,
     {},
     {Then(SSL_CW_FINISHED, kStay, kHs)}},
    {"SSL_CW_FINISHED", SSL_HT_FINISHED, SslEncodeFinished,
     {},
     {IfResuming(kDone),
      Then(SSL_CR_CHANGE_CIPHER_SPEC, kTurn, kCcs)}},
    {"SSL_CR_CHANGE_CIPHER_SPEC", 0, nullptr,
     {},
     {Then(SSL_CR_FINISHED, kStay, kHs)}},
    {"SSL_CR_FINISHED", SSL_HT_FINISHED, SslDecodeFinished,
     {Take(SSL_HT_FINISHED)},
     {IfResuming(SSL_CW_CHANGE_CIPHER_SPEC, kTurn, kCcs),
      Then(kDone)}},
};
// clang-format on

namespace {

SSLResult __SslDone(SSLResult r) { return SslSetError(r); }

bool __SslArgsOk(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  return ASSERT_TEXT(pBody != nullptr && pLen != nullptr, "pContents != NULL") &&
         ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL");
}

void __SslSetState(SSLConnectionState* c, UINT16 rs, UINT16 step, bool swap) {
  UINT16 s = c->connectionState;
  s = static_cast<UINT16>((s & ~(SSL_MASK_RECORD_STATE | SSL_MASK_HANDSHAKE_STEP)) | (rs << 8) |
                          step);
  if (swap) s ^= SSL_MASK_RW_MORE;
  c->connectionState = s;
}

UINT32 __SslMask(const SSLConnectionState* c) {
  return c->pPendSecParams != nullptr ? c->pPendSecParams->cipherSuite.algoMask : 0u;
}

SslEntity* __SslEntityOf(const SSLConnectionState* c) { return SslGetEntity(c->hSession); }

SSLSecurityParameters* __SslNewParams() {
  SSLSecurityParameters* p =
      static_cast<SSLSecurityParameters*>(ksys_mem_alloc(sizeof(SSLSecurityParameters)));
  if (p != nullptr) p->entity = SSL_CLIENT_END;
  return p;
}

// Appends one certificate record to a chain.
void __SslAppendCert(SSLCertificate** ppHead, SSLCertificate* c) {
  SSLCertificate** pp = ppHead;
  SSLCertificate* prev = nullptr;
  while (*pp != nullptr) {
    prev = *pp;
    pp = &(*pp)->pNext;
  }
  c->pPre = prev;
  *pp = c;
}

// Whether certificate type t of a CertificateRequest fits a certificate
// with these signature and key types.
bool __SslCertTypeMatches(UINT8 t, UINT16 sign, UINT16 key, bool tls) {
  switch (t) {
    case 1:
      return sign == SSL_RSA_SIGN_TYPE && key == SSL_RSA_KEY_TYPE;
    case 2:
      return sign == SSL_DSS_SIGN_TYPE && key == SSL_DSS_KEY_TYPE;
    case 3:
      return sign == SSL_RSA_SIGN_TYPE && key == SSL_DH_KEY_TYPE;
    case 4:
      return sign == SSL_DSS_SIGN_TYPE && key == SSL_DH_KEY_TYPE;
    case 5:
      return tls ? sign == SSL_ECDSA_SIGN_TYPE && key == SSL_ECDH_KEY_TYPE
                 : sign == SSL_RSA_SIGN_TYPE;
    case 6:
      return tls ? sign == SSL_RSA_SIGN_TYPE && key == SSL_ECDH_KEY_TYPE
                 : sign == SSL_DSS_SIGN_TYPE;
    case 7:
      return sign == SSL_ECDSA_SIGN_TYPE && key == SSL_ECDH_KEY_TYPE;
    default:
      return false;
  }
}

// The bits of a big-endian number.
UINT32 __SslBits(const UINT8* p, UINT32 n) {
  while (n > 0 && *p == 0) ++p, --n;
  if (n == 0) return 0;
  UINT32 bits = (n - 1) * 8;
  for (UINT8 top = *p; top != 0; top >>= 1) ++bits;
  return bits;
}

}  // namespace

SSLResult SslEncodeHandshake(UINT8* pMessage, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pMessage, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT16 step = SslStep(pConn->connectionState);
  if (step >= SSL_HANDSHAKE_STEP_NUM || *pLen < SSL_HANDSHAKE_HEADER_SIZE)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  const SslHandshakeStep& s = gaSslHandshakeSteps[step];
  if (s.handler == nullptr) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  pMessage[0] = s.type;
  UINT32 bodyLen = *pLen - SSL_HANDSHAKE_HEADER_SIZE;
  SSLResult r = s.handler(pMessage + SSL_HANDSHAKE_HEADER_SIZE, &bodyLen, pConn);
  if (r == SSL_ERROR_NO_ERROR) {
    SslHtoN24toC(pMessage + 1, bodyLen);
    UINT32 msgLen = SSL_HANDSHAKE_HEADER_SIZE + bodyLen;
    if (step == SSL_CW_FINISHED) {
      UINT32 n = msgLen < SSL_FINISHED_COPY_SIZE ? msgLen : SSL_FINISHED_COPY_SIZE;
      memcpy(pConn->aSentFinishedPlaintext, pMessage, n);
      pConn->uExistFinishedMsg |= SSL_FINISHED_SENT;
    } else if (SslHandleFinishedSeed(nullptr, nullptr, pMessage, static_cast<UINT16>(msgLen),
                                     SSL_HASH_ADD, pConn) != SSL_ERROR_NO_ERROR) {
      r = SSL_ERROR_INTERNAL_ERROR;
    }
    *pLen = msgLen;
  }
  SslCallbackMgr(SSL_CB_TYPE_HANDSHAKE, pMessage, static_cast<UINT16>(*pLen), r, pConn);
  return __SslDone(r);
}

SSLResult SslDecodeHandshake(UINT8* pMessages, UINT32 len, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pMessages != nullptr || len == 0, "pContents != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT32 pos = 0;
  while (pos < len) {
    UINT8* msg = pMessages + pos;
    for (;;) {
      BOOL skip = FALSE;
      if (!SslCheckMsgType(msg[0], pConn, &skip)) return __SslDone(SSL_ERROR_HANDSHAKE_FAILURE);
      if (!skip) break;
      pConn->connectionState = static_cast<UINT16>(pConn->connectionState + 1);
    }
    // A message that runs past the record is refused before its handler
    // reads behind the record's end.
    if (len - pos < SSL_HANDSHAKE_HEADER_SIZE) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
    UINT32 bodyLen = SslNtoHCto24(msg + 1);
    if (bodyLen > len - pos - SSL_HANDSHAKE_HEADER_SIZE)
      return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
    UINT16 step = SslStep(pConn->connectionState);
    if (step >= SSL_HANDSHAKE_STEP_NUM || gaSslHandshakeSteps[step].handler == nullptr)
      return __SslDone(SSL_ERROR_INTERNAL_ERROR);
    const SslHandshakeStep& s = gaSslHandshakeSteps[step];
    UINT32 n = bodyLen;
    SSLResult r = s.handler(msg + SSL_HANDSHAKE_HEADER_SIZE, &n, pConn);
    UINT32 msgLen = SSL_HANDSHAKE_HEADER_SIZE + bodyLen;
    SslCallbackMgr(SSL_CB_TYPE_HANDSHAKE, msg, static_cast<UINT16>(msgLen), r, pConn);
    if (r != SSL_ERROR_NO_ERROR) return __SslDone(r);
    if (step == SSL_CR_FINISHED) {
      memcpy(pConn->aReceivedFinishedPlaintext, msg,
             msgLen < SSL_FINISHED_COPY_SIZE ? msgLen : SSL_FINISHED_COPY_SIZE);
      pConn->uExistFinishedMsg |= SSL_FINISHED_RECEIVED;
    } else if (step != SSL_CR_HELLO_REQ &&
               SslHandleFinishedSeed(nullptr, nullptr, msg, static_cast<UINT16>(msgLen),
                                     SSL_HASH_ADD, pConn) != SSL_ERROR_NO_ERROR) {
      return __SslDone(SSL_ERROR_INTERNAL_ERROR);
    }
    SslSetNextState(pConn);
    pos += msgLen;
  }
  return __SslDone(SSL_ERROR_NO_ERROR);
}

int SslCheckMsgType(UINT8 type, SSLConnectionState* pConn, BOOL* pIsSkip) {
  if (pIsSkip != nullptr) *pIsSkip = FALSE;
  if (pConn == nullptr) return 0;
  const UINT16 step = SslStep(pConn->connectionState);
  if (step >= SSL_HANDSHAKE_STEP_NUM) return 0;
  const UINT32 f = pConn->flags;
  for (const SslStepAccept& a : gaSslHandshakeSteps[step].accept) {
    if (a.take == SSL_TAKE_END) break;
    if (a.type != type || (f & a.flagsSet) != a.flagsSet || (f & a.flagsClear) != 0) continue;
    if (pIsSkip != nullptr) *pIsSkip = a.take == SSL_TAKE_SKIP ? TRUE : FALSE;
    return 1;
  }
  return 0;
}

void SslSetNextState(SSLConnectionState* pConn) {
  if (pConn == nullptr) return;
  const UINT16 step = SslStep(pConn->connectionState);
  if (step >= SSL_HANDSHAKE_STEP_NUM) return;
  const bool resuming = pConn->handshakeType == SSL_ABBRIVIATED_HANDSHAKE_TYPE;
  for (const SslStepNext& n : gaSslHandshakeSteps[step].next) {
    if (n.when == SSL_NEXT_END) break;
    if (n.when == SSL_NEXT_IF_FLAG && (pConn->flags & n.flag) == 0) continue;
    if (n.when == SSL_NEXT_IF_RESUMING && !resuming) continue;
    if (n.step == SSL_NEXT_HANDSHAKE_DONE) {
      pConn->connectionState = SSL_STATE_FINISHED;
      return;
    }
    const UINT16 rs = n.recordState == SSL_NEXT_SAME_RECORD_STATE
                          ? SslRecordState(pConn->connectionState)
                          : n.recordState;
    __SslSetState(pConn, rs, n.step, n.swap);
    return;
  }
}

SSLResult SslGetFinishedVerifyData(UINT8** ppOut, UINT16* pLen, int side,
                                   SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL") || pConn->pMethod == nullptr)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  if (pConn->uExistFinishedMsg != 0) {
    const UINT8* copy = (pConn->uExistFinishedMsg & SSL_FINISHED_SENT) != 0
                            ? pConn->aSentFinishedPlaintext
                            : pConn->aReceivedFinishedPlaintext;
    UINT16 n = pConn->uVersion == VER_SSLv3 ? 40 : 16;
    if (SslHandleFinishedSeed(nullptr, nullptr, copy, n, SSL_HASH_ADD, pConn) != SSL_ERROR_NO_ERROR)
      return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  }
  return __SslDone(pConn->pMethod->pfnGetSeedOfFinished(ppOut, pLen, side, pConn));
}

SSLResult SslDecodeHelloReq(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  return __SslDone(*pLen == 0 ? SSL_ERROR_NO_ERROR : SSL_ERROR_ILLEGAL_PARAMETER);
}

SSLResult SslDecodeServerDone(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  return SslDecodeHelloReq(pBody, pLen, pConn);
}

SSLResult SslEncodeClientHello(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  bool resume =
      pConn->handshakeType == SSL_ABBRIVIATED_HANDSHAKE_TYPE && pConn->pSession != nullptr;
  UINT8 sidLen = resume ? pConn->pSession->sessIdSize : 0;
  bool one = (pConn->flags & SSL_F_SPECIFIED_CIPHER) != 0;
  UINT32 need =
      2 + SSL_RANDOM_SIZE + 1 + sidLen + 2 + (one ? 2 : 2 * SSL_SUPPORTED_CIPHER_SUITES_NUM) + 2;
  if (*pLen < need || sidLen > SSL_SESSION_ID_SIZE_MAX) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT8* p = pBody;
  pConn->uClientHelloVer = pConn->uVersion;
  SslHtoNStoC(p, pConn->uVersion);
  p += 2;
  UINT8* random = pConn->aClntRandom;
  if (SecCrGenerateRandomNumber(&random, SSL_RANDOM_SIZE) != 0)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  memcpy(p, pConn->aClntRandom, SSL_RANDOM_SIZE);
  p += SSL_RANDOM_SIZE;
  *p++ = sidLen;
  if (sidLen != 0) memcpy(p, pConn->pSession->aSessId, sidLen);
  p += sidLen;
  if (one) {
    SslHtoNStoC(p, 2);
    SslHtoNStoC(p + 2, pConn->cipherSuiteId);
    p += 4;
  } else {
    UINT16 n = 0;
    SslSupportedCipherSuitesToBytes(p + 2, &n);
    SslHtoNStoC(p, n);
    p += 2 + n;
  }
  *p++ = 1;  // one compression method: null
  *p++ = 0;
  *pLen = static_cast<UINT32>(p - pBody);
  return __SslDone(SSL_ERROR_NO_ERROR);
}

SSLResult SslDecodeServerHello(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT32 len = *pLen;
  if (len < 2 + SSL_RANDOM_SIZE + 1) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  UINT16 version = SslNtoHCtoS(pBody);
  if (version != pConn->uVersion) return __SslDone(SSL_ERROR_PROTOCOL_VERSION);
  pConn->pMethod = SslGetMethod(version);
  memcpy(pConn->aSrvrRandom, pBody + 2, SSL_RANDOM_SIZE);
  UINT32 pos = 2 + SSL_RANDOM_SIZE;
  UINT8 sidLen = pBody[pos++];
  if (sidLen > SSL_SESSION_ID_SIZE_MAX || len - pos < sidLen + 3u)
    return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  const UINT8* sid = pBody + pos;
  pos += sidLen;
  SSLSession* s = pConn->pSession;
  if (sidLen != 0 && s != nullptr && pConn->handshakeType == SSL_ABBRIVIATED_HANDSHAKE_TYPE &&
      s->sessIdSize == sidLen && memcmp(s->aSessId, sid, sidLen) == 0) {
    pConn->uVersion = s->uVersion;
    pConn->pMethod = SslGetMethod(s->uVersion);
  } else {
    // A new session: the cached one offered (if any) is not taken.
    pConn->handshakeType = SSL_FULL_HANDSHAKE_TYPE;
    SslEntity* e = __SslEntityOf(pConn);
    if (e == nullptr) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
    SslFreePendingParams(pConn);
    SslInvalidateSession(&e->aSession);
    e->Status = SSL_STATUS_SETTING;
    if (!SslSetupNewSession(pConn, pConn->hSession)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
    pConn->pSession->sessIdSize = sidLen;
    if (sidLen != 0) memcpy(pConn->pSession->aSessId, sid, sidLen);
    if ((pConn->pPendSecParams = __SslNewParams()) == nullptr)
      return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  }
  if (pConn->uVersion != version || pConn->pMethod == nullptr)
    return __SslDone(SSL_ERROR_PROTOCOL_VERSION);
  if (pConn->pPendSecParams == nullptr && (pConn->pPendSecParams = __SslNewParams()) == nullptr)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT16 suite = SslNtoHCtoS(pBody + pos);
  pos += 2;
  // The server must pick one of the suites the hello offered: with one suite
  // asked for, any other is a downgrade the client never agreed to.
  if ((pConn->flags & SSL_F_SPECIFIED_CIPHER) != 0 && suite != pConn->cipherSuiteId)
    return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  // Nor may it pick a suite the settings keep out of the offer.
  if (!SslCipherSuiteOffered(suite) ||
      !SslSetCipherSuite(&pConn->pPendSecParams->cipherSuite, suite))
    return __SslDone(SSL_ERROR_HANDSHAKE_FAILURE);
  pConn->cipherSuiteId = suite;
  UINT32 mask = pConn->pPendSecParams->cipherSuite.algoMask;
  if ((mask & (SSL_aNULL | SSL_kEDH)) != 0) pConn->flags |= SSL_F_REQUIRED_SRVR_KEYX;
  if ((mask & SSL_aNULL) == 0) pConn->flags |= SSL_F_VERIFY_SRVR_CERT;
  // Only the null compression method is offered.
  if (pBody[pos] != 0) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  pConn->pPendSecParams->cipherSuite.compAlgo = pBody[pos++];
  if (pos != len) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  return __SslDone(SSL_ERROR_NO_ERROR);
}

SSLResult SslDecodeServerCert(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  if (pConn->pSession == nullptr || pConn->pPendSecParams == nullptr)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  pConn->certStatus = SSL_CERT_STATUS_UNKNOWN;
  UINT32 len = *pLen;
  if (len < 3) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  UINT32 listLen = SslNtoHCto24(pBody);
  if (listLen != len - 3) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  if (listLen == 0) return __SslDone(SSL_ERROR_BAD_CERTIFICATE);
  SSLCertificate* chain = nullptr;
  SSLResult r = SSL_ERROR_NO_ERROR;
  for (UINT32 pos = 3; pos < len && r == SSL_ERROR_NO_ERROR;) {
    if (len - pos < 3) {
      r = SSL_ERROR_ILLEGAL_PARAMETER;
      break;
    }
    UINT32 n = SslNtoHCto24(pBody + pos);
    pos += 3;
    if (n > len - pos) {
      r = SSL_ERROR_ILLEGAL_PARAMETER;
      break;
    }
    SSLCertificate* c = static_cast<SSLCertificate*>(ksys_mem_alloc(sizeof(SSLCertificate)));
    if (c == nullptr) {
      r = SSL_ERROR_INTERNAL_ERROR;
      break;
    }
    c->certFormat = SSL_CERT_FORMAT_CERTMGR;
    if (CmDecodeCertificate(pBody + pos, n, &c->u.pCm, 1) != 0) {
      ksys_mem_free(&c, sizeof(SSLCertificate));
      r = SSL_ERROR_BAD_CERTIFICATE;
      break;
    }
    __SslAppendCert(&chain, c);
    pos += n;
  }
  if (r == SSL_ERROR_NO_ERROR) {
    SslFreeCertChain(&pConn->pSession->pPeerCert);
    SslFreePublicKey(&pConn->pSession->pPeerPuKey);
    // The server's certificate is the session's already while the chain is
    // judged: the question to the user names it.
    pConn->pSession->pPeerCert = chain;
    if (SslValidateCertChain(chain, pConn) == SSL_ERROR_NO_ERROR)
      pConn->certStatus = SSL_CERT_STATUS_SUCCESS;
    // Only the server's own certificate is kept.
    SslFreeCertChain(&chain->pNext);
    chain = nullptr;
    if (SslExtractPuKeyFromCertManager(&pConn->pSession->pPeerPuKey, pConn->pSession->pPeerCert) !=
        SSL_ERROR_NO_ERROR) {
      r = SSL_ERROR_DECODE_ERROR;
    } else {
      const SSLPublicKey* k = pConn->pSession->pPeerPuKey;
      if (k->puKeyType == SSL_RSA_KEY_TYPE && pConn->pPendSecParams->cipherSuite.isExportable &&
          k->u.pRsa != nullptr && k->u.pRsa->uModulusSize > 64)
        pConn->flags |= SSL_F_REQUIRED_SRVR_KEYX;
    }
  }
  SslFreeCertChain(&chain);
  return __SslDone(r);
}

SSLResult SslDecodeServerKeyX(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  if (pConn->pSession == nullptr) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT32 mask = __SslMask(pConn);
  UINT16 type = (mask & SSL_kRSA) != 0                           ? SSL_RSA_KEY_TYPE
                : (mask & (SSL_kDHr | SSL_kDHd | SSL_kEDH)) != 0 ? SSL_DH_KEY_TYPE
                : (mask & SSL_kECDH) != 0                        ? SSL_ECDH_KEY_TYPE
                                                                 : 0;
  if (type == 0) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT32 len = *pLen;
  SSLPublicKey* key = nullptr;
  SSLResult r = SslDecodePuKeyFromBytes(&key, pBody, len, type);
  if (r != SSL_ERROR_NO_ERROR) return __SslDone(r);
  UINT32 paramsLen = key->uBytesLen;
  if ((mask & (SSL_aNULL | SSL_kECDH)) != 0) {
    if (paramsLen != len) r = SSL_ERROR_ILLEGAL_PARAMETER;
  } else if (len - paramsLen < 2 || SslNtoHCtoS(pBody + paramsLen) != len - paramsLen - 2) {
    r = SSL_ERROR_ILLEGAL_PARAMETER;
  } else if ((mask & SSL_aRSA) != 0) {
    const SSLPublicKey* certKey = pConn->pSession->pPeerPuKey;
    UINT8 digest[36];
    UINT8* pMd5 = digest;
    UINT8* pSha1 = digest + 16;
    UINT32 n = 0;
    MD5_CTX md5;
    SHA_CTX sha1;
    bool ok = certKey != nullptr && certKey->puKeyType == SSL_RSA_KEY_TYPE;
    ok = ok && SecCrMD5(nullptr, nullptr, &md5, nullptr, 0, SEC_HASH_INIT) == 0 &&
         SecCrSHA1(nullptr, nullptr, &sha1, nullptr, 0, SEC_HASH_INIT) == 0;
    struct HashInput {
      const UINT8* p;
      UINT32 n;
    };
    const HashInput parts[] = {{pConn->aClntRandom, SSL_RANDOM_SIZE},
                               {pConn->aSrvrRandom, SSL_RANDOM_SIZE},
                               {pBody, paramsLen}};
    for (const HashInput& part : parts)
      ok = ok && SecCrMD5(nullptr, nullptr, &md5, part.p, part.n, SEC_HASH_UPDATE) == 0 &&
           SecCrSHA1(nullptr, nullptr, &sha1, part.p, part.n, SEC_HASH_UPDATE) == 0;
    ok = ok && SecCrMD5(&pMd5, &n, &md5, nullptr, 0, SEC_HASH_FINAL) == 0 &&
         SecCrSHA1(&pSha1, &n, &sha1, nullptr, 0, SEC_HASH_FINAL) == 0;
    if (!ok || SecCrRSAVerify(digest, sizeof digest, pBody + paramsLen + 2, len - paramsLen - 2,
                              certKey->u.pRsa) != 0)
      r = SSL_ERROR_DECRYPT_ERROR;
  }
  // A DH group or temporary RSA key shorter than the settings allow keeps
  // the secret within reach of a precomputation.
  if (r == SSL_ERROR_NO_ERROR) {
    const SslSecurityPolicy& policy = SslGetSecurityPolicy();
    if (type == SSL_DH_KEY_TYPE && key->param.pDh != nullptr &&
        __SslBits(key->param.pDh->pP, key->param.pDh->uPSize) < policy.uMinDhKeyBits)
      r = SSL_ERROR_INSUFFICIENT_SECURITY;
    if (type == SSL_RSA_KEY_TYPE && key->u.pRsa != nullptr &&
        __SslBits(key->u.pRsa->pModulus, key->u.pRsa->uModulusSize) < policy.uMinRsaKeyBits)
      r = SSL_ERROR_INSUFFICIENT_SECURITY;
  }
  if (r != SSL_ERROR_NO_ERROR) {
    SslFreePublicKey(&key);
    return __SslDone(r);
  }
  SslFreePublicKey(&pConn->pSession->pPeerPuKey);
  pConn->pSession->pPeerPuKey = key;
  return __SslDone(SSL_ERROR_NO_ERROR);
}

SSLResult SslDecodeCertReq(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  pConn->flags |= SSL_F_AUTH_CLNT_CERT;
  // A user who gives no certificate ends the handshake whatever was asked.
  if (pConn->certID == SSL_CERT_ID_NONE) return __SslDone(SSL_ERROR_CLOSE_NOTIFY);
  UINT32 len = *pLen;
  // Certificate types (count and bytes), then the authorities' list
  // (2-byte length and bytes) fill the body exactly.
  if (len < 1 || len - 1 < pBody[0] + 2u) return __SslDone(SSL_ERROR_ILLEGAL_PARAMETER);
  UINT8 nTypes = pBody[0];
  const UINT8* types = pBody + 1;
  UINT16 caLen = SslNtoHCtoS(pBody + 1 + nTypes);
  bool shapeOk = len == nTypes + caLen + 3u;
  if (pConn->certID == SSL_CERT_ID_PROCEED)
    return __SslDone(shapeOk ? SSL_ERROR_NO_ERROR : SSL_ERROR_ILLEGAL_PARAMETER);
  if ((__SslMask(pConn) & SSL_aNULL) != 0) return __SslDone(SSL_ERROR_HANDSHAKE_FAILURE);
  if (pConn->pSession == nullptr || pConn->pSysInfo == nullptr)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  CmUserChain* user = nullptr;
  CmUserChain* device = nullptr;
  if (CmGetUserCertChain(pConn->certID, &user, &device) != 0 || user == nullptr ||
      device == nullptr || user->uCount == 0 || device->uCount == 0) {
    CmFreeUserDevCertChain(&user, &device);
    return __SslDone(SSL_ERROR_NO_CERTIFICATE);
  }
  SSLCertificate* list = nullptr;
  SSLResult r = SSL_ERROR_NO_ERROR;
  UINT16 count = user->uCount < device->uCount ? user->uCount : device->uCount;
  for (UINT16 i = 0; i < count && r == SSL_ERROR_NO_ERROR; ++i) {
    const CmChainEntry& cert = user->pEntries[i];
    const CmChainEntry& key = device->pEntries[i];
    if (cert.uLen == 0 || key.uLen == 0 || key.uLen > SSL_PRIVATE_KEY_SIZE_MAX) {
      r = SSL_ERROR_BAD_CERTIFICATE;
      break;
    }
    SSLCertificate* c = static_cast<SSLCertificate*>(ksys_mem_alloc(sizeof(SSLCertificate)));
    if (c == nullptr) {
      r = SSL_ERROR_INTERNAL_ERROR;
      break;
    }
    c->certFormat = SSL_CERT_FORMAT_X509;
    __SslAppendCert(&list, c);
    c->pBytes = static_cast<UINT8*>(ksys_mem_alloc(cert.uLen));
    c->privatekey = static_cast<UINT8*>(ksys_mem_alloc(key.uLen));
    if (c->pBytes == nullptr || c->privatekey == nullptr) {
      r = SSL_ERROR_INTERNAL_ERROR;
      break;
    }
    memcpy(c->pBytes, cert.pBytes, cert.uLen);
    c->uBytesLen = cert.uLen;
    memcpy(c->privatekey, key.pBytes, key.uLen);
    c->priKeyLen = key.uLen;
    r = SslX509ResultToSslResult(X509DecodeCert(&c->u.pX509, c->pBytes, c->uBytesLen));
  }
  CmFreeUserDevCertChain(&user, &device);
  if (r == SSL_ERROR_NO_ERROR && !shapeOk) r = SSL_ERROR_ILLEGAL_PARAMETER;
  if (r != SSL_ERROR_NO_ERROR) {
    SslFreeCertChain(&list);
    return __SslDone(r);
  }
  // The client's certificates live in its system record; the session links
  // the first when it fits one of the requested types.
  SslFreeCertChain(&pConn->pSysInfo->pSelfCertList);
  pConn->pSysInfo->pSelfCertList = list;
  UINT16 sign = SslGetSignType(list);
  UINT16 keyType = SslGetKeyType(list);
  bool tls = pConn->uVersion == VER_TLSv1;
  pConn->clntAuthMethod = 0;
  for (UINT8 i = 0; i < nTypes; ++i) {
    if (__SslCertTypeMatches(types[i], sign, keyType, tls)) {
      pConn->clntAuthMethod = types[i];
      list->certType = keyType;
      break;
    }
  }
  SslSelectSelfCert(pConn->clntAuthMethod != 0 ? list : nullptr, pConn->pSession);
  return __SslDone(SSL_ERROR_NO_ERROR);
}

SSLResult SslEncodeClientCert(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  const SSLCertificate* own = pConn->pSession != nullptr ? pConn->pSession->pSelfCert : nullptr;
  if (own == nullptr) {
    if (pConn->uVersion == VER_SSLv3) return __SslDone(SSL_ERROR_NO_CERTIFICATE);
    if (*pLen < 3) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
    SslHtoN24toC(pBody, 0);
    *pLen = 3;
    return __SslDone(SSL_ERROR_NO_ERROR);
  }
  UINT32 total = 0;
  for (const SSLCertificate* c = own; c != nullptr; c = c->pNext) total += 3u + c->uBytesLen;
  if (*pLen < 3 + total) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  SslHtoN24toC(pBody, total);
  UINT32 pos = 3;
  for (const SSLCertificate* c = own; c != nullptr; c = c->pNext) {
    SslHtoN24toC(pBody + pos, c->uBytesLen);
    memcpy(pBody + pos + 3, c->pBytes, c->uBytesLen);
    pos += 3u + c->uBytesLen;
  }
  UINT8 m = pConn->clntAuthMethod;
  if ((m == 3 || m == 4 || m == 6 || m == 7) && (__SslMask(pConn) & (SSL_kDHr | SSL_kECDH)) != 0)
    pConn->flags |= SSL_F_EMPTY_CLNT_KEYX;
  else
    pConn->flags |= SSL_F_REQUIRED_CERT_VERIFY;
  *pLen = pos;
  return __SslDone(SSL_ERROR_NO_ERROR);
}

SSLResult SslEncodeClientKeyX(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  if (pConn->pSession == nullptr || pConn->pPendSecParams == nullptr ||
      pConn->pSession->pPeerPuKey == nullptr || pConn->pMethod == nullptr)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  const SSLPublicKey* peer = pConn->pSession->pPeerPuKey;
  UINT32 mask = __SslMask(pConn);
  UINT8* pre = nullptr;
  UINT32 preLen = 0;
  UINT32 room = *pLen;
  UINT32 written = 0;
  SSLResult r = SSL_ERROR_NO_ERROR;
  if ((mask & SSL_kRSA) != 0) {
    UINT16 n = 0;
    r = SslEncodeRsaPreMasterSecret(&pre, &n, pConn);
    preLen = n;
    UINT32 prefix = pConn->uVersion == VER_TLSv1 ? 2 : 0;
    if (r == SSL_ERROR_NO_ERROR) {
      UINT32 outLen = room > prefix ? room - prefix : 0;
      if (peer->puKeyType != SSL_RSA_KEY_TYPE || peer->u.pRsa == nullptr ||
          SecCrRSAPuEnc(pBody + prefix, &outLen, pre, preLen, peer->u.pRsa) != 0) {
        r = SSL_ERROR_INTERNAL_ERROR;
      } else {
        if (prefix != 0) SslHtoNStoC(pBody, static_cast<UINT16>(outLen));
        written = prefix + outLen;
      }
    }
  } else if ((mask & (SSL_kDHr | SSL_kDHd | SSL_kEDH)) != 0) {
    SecDHPrivateKey* own = nullptr;
    SecDHPublicKey* pub = nullptr;
    if ((pConn->flags & SSL_F_EMPTY_CLNT_KEYX) != 0 || peer->puKeyType != SSL_DH_KEY_TYPE ||
        SecCrGenerateDHKeyFromParam(&own, &pub, peer->param.pDh) != 0) {
      r = SSL_ERROR_INTERNAL_ERROR;
    } else {
      peer->param.pDh->uPrivateValueSize = own->uSize;
      UINT16 n = static_cast<UINT16>(room > 0xFFFF ? 0xFFFF : room);
      r = SslEncodeDhPuKey(pBody, &n, pub);
      written = n;
      if (r == SSL_ERROR_NO_ERROR &&
          SecCrComputeDHPreMasterSecret(&pre, &preLen, own, peer->u.pDh, peer->param.pDh) != 0)
        r = SSL_ERROR_INTERNAL_ERROR;
    }
    SecCrFreeDHPrivateKey(&own);
    SecCrFreeDHPublicKey(&pub);
  } else if ((mask & SSL_kECDH) != 0) {
    SecECPrivateKey* own = nullptr;
    SecECPublicKey* pub = nullptr;
    if (peer->puKeyType != SSL_ECDH_KEY_TYPE ||
        SecCrGenerateECKey(&own, &pub, peer->param.pEc) != 0) {
      r = SSL_ERROR_INTERNAL_ERROR;
    } else {
      UINT16 n = static_cast<UINT16>(room > 0xFFFF ? 0xFFFF : room);
      r = SslEncodeEcPuKey(pBody, &n, pub);
      written = n;
      if (r == SSL_ERROR_NO_ERROR &&
          SecCrComputeECPreMasterSecret(&pre, &preLen, own, peer->u.pEc, peer->param.pEc) != 0)
        r = SSL_ERROR_INTERNAL_ERROR;
    }
    SecCrFreeECPrivateKey(&own);
    SecCrFreeECPublicKey(&pub);
  } else {
    r = SSL_ERROR_INTERNAL_ERROR;
  }
  if (r == SSL_ERROR_NO_ERROR && pConn->pMethod->pfnCreateMasterSecret(
                                     pConn->pPendSecParams->masterSecret, pre,
                                     static_cast<UINT16>(preLen), pConn) != SSL_ERROR_NO_ERROR)
    r = SSL_ERROR_INTERNAL_ERROR;
  if (pre != nullptr) {
    memset(pre, 0, preLen);
    MemFree(pre);
  }
  if (r == SSL_ERROR_NO_ERROR) *pLen = written;
  return __SslDone(r);
}

SSLResult SslEncodeCertVerify(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  const SSLCertificate* own = pConn->pSession != nullptr ? pConn->pSession->pSelfCert : nullptr;
  if (own == nullptr || pConn->pMethod == nullptr) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT8* seed = nullptr;
  UINT16 seedLen = 0;
  if (pConn->pMethod->pfnGetSeedOfCertVerify(&seed, &seedLen, pConn) != SSL_ERROR_NO_ERROR)
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  SSLPrivateKey* key = nullptr;
  SSLResult r = SslExtractPrKey(&key, own->privatekey, own->priKeyLen, own->certType);
  UINT8* sig = nullptr;
  UINT32 sigLen = 0;
  if (r == SSL_ERROR_NO_ERROR) {
    int signedOk = -1;
    if (key->prKeyType == SSL_RSA_KEY_TYPE) {
      signedOk = SecCrRSASign(&sig, &sigLen, seed, seedLen, key->u.pRsa);
    } else if (key->prKeyType == SSL_ECDH_KEY_TYPE) {
      const SSLPublicKey* peer = pConn->pSession->pPeerPuKey;
      signedOk = peer != nullptr && peer->puKeyType == SSL_ECDH_KEY_TYPE
                     ? SecCrECDSASign(&sig, &sigLen, seed, seedLen, key->u.pEc, peer->param.pEc)
                     : -1;
    } else {
      r = SSL_ERROR_HANDSHAKE_FAILURE;
    }
    if (r == SSL_ERROR_NO_ERROR && signedOk != 0) r = SSL_ERROR_INTERNAL_ERROR;
  }
  if (r == SSL_ERROR_NO_ERROR) {
    if (*pLen < 2 + sigLen) {
      r = SSL_ERROR_INTERNAL_ERROR;
    } else {
      SslHtoNStoC(pBody, static_cast<UINT16>(sigLen));
      memcpy(pBody + 2, sig, sigLen);
      *pLen = 2 + sigLen;
    }
  }
  if (sig != nullptr) MemFree(sig);
  MemFree(seed);
  SslFreePrivateKey(&key);
  return __SslDone(r);
}

SSLResult SslEncodeFinished(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT8* data = nullptr;
  UINT16 n = 0;
  SSLResult r = SslGetFinishedVerifyData(&data, &n, SSL_CLIENT_SIDE, pConn);
  if (r != SSL_ERROR_NO_ERROR) return __SslDone(r);
  if (*pLen < n) {
    MemFree(data);
    return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  }
  memcpy(pBody, data, n);
  *pLen = n;
  MemFree(data);
  return __SslDone(SSL_ERROR_NO_ERROR);
}

SSLResult SslDecodeFinished(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn) {
  if (!__SslArgsOk(pBody, pLen, pConn)) return __SslDone(SSL_ERROR_INTERNAL_ERROR);
  UINT8* data = nullptr;
  UINT16 n = 0;
  SSLResult r = SslGetFinishedVerifyData(&data, &n, SSL_SERVER_SIDE, pConn);
  if (r != SSL_ERROR_NO_ERROR) return __SslDone(r);
  if (*pLen != n)
    r = SSL_ERROR_ILLEGAL_PARAMETER;
  else if (memcmp(pBody, data, n) != 0)
    r = SSL_ERROR_DECRYPT_ERROR;
  MemFree(data);
  return __SslDone(r);
}
