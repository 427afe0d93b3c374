// WTLS handshake messages: the running handshake digest and the decoders of
// the server's messages.
#include "WtlsHandshake.h"

#include <openssl/crypto.h>

#include <cstring>

#include "TimeMgr.h"
#include "WtlsConfig.h"
#include "WtlsKeys.h"
#include "WtlsRecord.h"
#include "WtlsSession.h"
#include "WtlsSupport.h"

namespace {

// Builds the client's handshake messages in the shared assembly buffer and decodes the server's,
// leaving the results in the connection and its session slot. The ServerHello picks the suite and
// sets the fPDU bits for the messages to follow; the later decoders and encoders read that suite
// back from the slot. Decoded messages feed the running digest, whereas the encoders do not add
// their own output here. The message builders all start at the front of the same buffer, so one
// message has to be used up before the next is built.
constexpr UINT32 kHandshakeHeaderSize = 3;

// The range test depends on the RSA suite constants staying contiguous. The anonymous suites have
// no certificate and give false.
bool __WtlsCertificateSuite(UINT8 suite) {
  return (suite >= WTLS_KEYX_RSA && suite <= WTLS_KEYX_RSA_768) || suite == WTLS_KEYX_ECDH_ECDSA;
}

// Suite and parameter index have to match in the same row; a suite supported with another
// parameter does not count.
bool __WtlsSupportedKeyX(UINT8 suite, UINT8 iParam) {
  for (int i = 0; i < gKeyXSuitesNum; i++)
    if (gSupportKeyXSuites[i].keyXSuite == suite && gSupportKeyXSuites[i].iParam == iParam)
      return true;
  return false;
}

// A writer into the assembly buffer that refuses to run past its end.
struct WtlsWriter {
  UINT8* base;
  UINT32 size;
  UINT32 used;
  bool ok;
  // Reserves n bytes or marks the writer as failed. The failure sticks, so callers can write many
  // fields and test ok once at the end. Comparing with size - used cannot wrap because used never
  // passes size: with size 10 and used 8, asking for 3 fails and used stays 8.
  UINT8* Room(UINT32 n) {
    if (!ok || n > size - used) {
      ok = false;
      return nullptr;
    }
    UINT8* p = base + used;
    used += n;
    return p;
  }
  void U8(UINT8 v) {
    if (UINT8* p = Room(1)) *p = v;
  }
  void U16(UINT16 v) {
    if (UINT8* p = Room(2)) WtlsHtoNStoC(p, v);
  }
  void Raw(const UINT8* data, UINT32 n) {
    // Leaves before the pointer is looked at, so data may be NULL when there is nothing to write,
    // as with an absent session identifier.
    if (n == 0) return;
    if (UINT8* p = Room(n)) memcpy(p, data, n);
  }
  void Identifier(const tagWTLSIdentifier* pId) {
    if (!ok) return;
    // Goes in as the space left and comes back as the bytes the identifier took, which is what
    // used then advances by.
    UINT32 room = size - used;
    if (WtlsEncodeIdentifier(base + used, &room, pId) != WTLS_RESULT_NO_ERROR) {
      ok = false;
      return;
    }
    used += room;
  }
};

// A writer over the assembly buffer with the 3-byte header of type left
// to fill at the end.
bool __WtlsStartMessage(WtlsWriter* w, UINT8 type) {
  if (!WtlsAllocateSharedBuffers()) return false;
  *w = WtlsWriter{gpRcvAssemblyBuf, WTLS_SHARED_BUFFER_SIZE, 0, true};
  w->U8(type);
  w->U16(0);
  return true;
}

WTLSResult __WtlsFinishMessage(WtlsWriter* w, UINT32* pSize) {
  // The length field counts the body without its header: a message of 15 bytes gets 12. The header
  // is always in place when ok holds, so the subtraction cannot go below zero.
  if (!w->ok || w->used - kHandshakeHeaderSize > 0xFFFF) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsHtoNStoC(w->base + 1, static_cast<UINT16>(w->used - kHandshakeHeaderSize));
  *pSize = w->used;
  return WTLS_RESULT_NO_ERROR;
}

// The subject of the client's own certificate as an identifier: a WTLS
// certificate's subject as it stands, an X.509 certificate's subject name
// as an X.509-name identifier. NULL without an own certificate (or one
// whose name does not fit an identifier).
struct WtlsOwnSubject {
  tagWTLSIdentifier id;
  UINT8 name[255];
  // The result points either into gpKeyInfo or into this object, whose id in turn points at its
  // own name array. The object must therefore outlive every use of the pointer. The 255-byte name
  // array keeps the length within the one-byte nameSize.
  const tagWTLSIdentifier* Get() {
    const tagWTLSCertificate* own = gpKeyInfo != nullptr ? gpKeyInfo->pSelfCert : nullptr;
    if (own == nullptr) return nullptr;
    if (own->certFormat == WTLS_CERTFORMAT_WTLS && own->pWtlsCert != nullptr)
      return &own->pWtlsCert->tbsCert.subject;
    if (own->certFormat != WTLS_CERTFORMAT_X509) return nullptr;
    const int n = CmGetSubjectName(own->pCmCert, name, sizeof name);
    if (n <= 0) return nullptr;
    memset(&id, 0, sizeof id);
    id.idType = WTLS_IDTYPE_X509_NAME;
    id.nameSize = static_cast<UINT8>(n);
    id.pName = name;
    return &id;
  }
};

// Both arrays must carry the end mark at the same index; one alone does not end the list.
bool __WtlsListEnd(int i) {
  return gaKeyXSuite[i] == WTLS_KEYX_LIST_END && gaParamIdx[i] == WTLS_KEYX_LIST_END;
}

// A bounded reader over a received message body.
struct WtlsBody {
  const UINT8* p;
  UINT32 size;
  UINT32 used;
  bool U8(UINT8* v) {
    if (used + 1 > size) return false;
    *v = p[used++];
    return true;
  }
  bool Skip(UINT32 n) {
    // Written as a comparison with the bytes left, so that a large n cannot overflow the sum.
    if (n > size - used) return false;
    used += n;
    return true;
  }
};

// Whether the ClientHello offered the pair (bulk cipher, MAC): its preferred
// pair or one of the supported suites it listed after it.
bool __WtlsCipherOffered(const tagWTLSConnectionState* c, UINT8 bulk, UINT8 mac) {
  // Compares bulk cipher and MAC as a pair: two algorithms that were offered only in different
  // pairs do not pass.
  if (c->offeredCipher.bulkCipherAlgo == bulk && c->offeredCipher.macAlgo == mac) return true;
  for (int i = 0; i < gCipherSuitesNum; i++)
    if (gSupportCipherSuites[i].bulkCipherAlgo == bulk && gSupportCipherSuites[i].macAlgo == mac)
      return true;
  return false;
}

}  // namespace

// Adds bytes to the running hash without producing a digest. Both ends must hash the same messages
// in the same order, so each message has to be added once, at its place in the exchange.
WTLSResult WtlsUpdateHandshakeDigest(tagWTLSConnectionState* pCurrentConnection,
                                     const UINT8* pMessage, UINT32 size) {
  UINT32 outLen = 0;
  return SecCrSHA1(nullptr, &outLen, &pCurrentConnection->hashCTX, pMessage, size,
                   SEC_HASH_UPDATE) == 0
             ? WTLS_RESULT_NO_ERROR
             : WTLS_RESULT_INTERNAL_ERROR;
}

// The server's Finished: 12 bytes equal to the verify data under the server
// label; its whole message is kept for the client's own verify data.
WTLSResult WtlsDecodeFinished(const UINT8* pMessage, UINT16 bodySize,
                              tagWTLSConnectionState* pCurrentConnection) {
  if (bodySize != WTLS_VERIFY_DATA_SIZE) return WTLS_RESULT_DECODE_ERROR;
  UINT8* verify = nullptr;
  // Computed from the handshake so far. This message is deliberately not in the digest yet, since
  // the server could not have covered its own Finished.
  WTLSResult res = WtlsGetFinishedVerifyData(&verify, TRUE, pCurrentConnection);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // CRYPTO_memcmp takes the same time wherever the bytes differ, so the timing does not reveal how
  // much of the value matched.
  bool equal = CRYPTO_memcmp(verify, pMessage + kHandshakeHeaderSize, WTLS_VERIFY_DATA_SIZE) == 0;
  WtlsFree(&verify, WTLS_VERIFY_DATA_SIZE);
  if (!equal) return WTLS_RESULT_DECRYPT_ERROR;
  memcpy(pCurrentConnection->aReceivedFinishedPlaintext, pMessage, WTLS_FINISHED_MSG_SIZE);
  pCurrentConnection->uExistFinishedMsg |= WTLS_EXIST_RECEIVED_FINISHED_MSG;
  // Undoes the CURRENT_READ state that the ChangeCipherSpec decoder set.
  pCurrentConnection->securityState = WTLS_SECURITY_PENDING;
  return WTLS_RESULT_NO_ERROR;
}

// Checks the header, then hands the body to the decoder of the expected type. A message of any
// other type is an error, so the caller decides the order of the flight. Results go into the
// connection and its session; *ppHandshake is only cleared.
WTLSResult WtlsDecodeHandshake(UINT8** ppHandshake, const UINT8* pByteStream, UINT16 fragSize,
                               UINT8 guessHandshakePDU,
                               tagWTLSConnectionState* pCurrentConnection) {
  if (ppHandshake != nullptr) *ppHandshake = nullptr;
  if (fragSize < kHandshakeHeaderSize || pByteStream[0] != guessHandshakePDU)
    return WTLS_RESULT_DECODE_ERROR;
  const UINT16 bodySize = WtlsNtoHCtoS(pByteStream + 1);
  // The body may be shorter than the fragment, and the bytes after it are neither decoded nor
  // hashed here. With fragSize 20 and a body of 10, messageSize is 13 and 7 bytes are left over.
  if (bodySize > fragSize - kHandshakeHeaderSize) return WTLS_RESULT_DECODE_ERROR;
  const UINT32 messageSize = kHandshakeHeaderSize + bodySize;
  WTLSResult res;
  switch (guessHandshakePDU) {
    case WTLS_HANDSHAKE_HELLO_REQUEST:
      return WtlsDecodeHelloRequest(pByteStream + kHandshakeHeaderSize, bodySize,
                                    pCurrentConnection);
    case WTLS_HANDSHAKE_SERVER_HELLO:
      res = WtlsDecodeServerHello(pByteStream + kHandshakeHeaderSize, bodySize, pCurrentConnection);
      break;
    case WTLS_HANDSHAKE_CERTIFICATE:
      res =
          WtlsDecodeCertificates(pByteStream + kHandshakeHeaderSize, bodySize, pCurrentConnection);
      break;
    case WTLS_HANDSHAKE_SERVER_KEY_EXCHANGE:
      res = WtlsDecodeServerKeyExchange(pByteStream + kHandshakeHeaderSize, bodySize,
                                        pCurrentConnection);
      break;
    case WTLS_HANDSHAKE_CERTIFICATE_REQUEST:
      res = WtlsDecodeCertificateRequest(pByteStream + kHandshakeHeaderSize, bodySize,
                                         pCurrentConnection);
      break;
    case WTLS_HANDSHAKE_SERVER_HELLO_DONE:
      res = WtlsDecodeServerHelloDone(pByteStream + kHandshakeHeaderSize, bodySize,
                                      pCurrentConnection);
      break;
    case WTLS_HANDSHAKE_FINISHED:
      return WtlsDecodeFinished(pByteStream, bodySize, pCurrentConnection);
    default:
      return WTLS_RESULT_DECODE_ERROR;
  }
  // Received messages other than HelloRequest and Finished join the digest.
  if (res == WTLS_RESULT_NO_ERROR)
    res = WtlsUpdateHandshakeDigest(pCurrentConnection, pByteStream, messageSize);
  return res;
}

WTLSResult WtlsDecodeHelloRequest(const UINT8*, UINT16, tagWTLSConnectionState*) {
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodeServerHelloDone(const UINT8*, UINT16 bodySize, tagWTLSConnectionState*) {
  return bodySize == 0 ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_INTERNAL_ERROR;
}

WTLSResult WtlsDecodeChangeCipherSpec(UINT8** ppChgCprSpc, const UINT8* pByteStream,
                                      UINT16 fragSize, tagWTLSConnectionState* pCurrentConnection) {
  if (ppChgCprSpc != nullptr) *ppChgCprSpc = nullptr;
  // The message is a single byte with no handshake header, so it does not pass through
  // WtlsDecodeHandshake or enter the digest.
  if (fragSize != 1) return WTLS_RESULT_DECODE_ERROR;
  if (pByteStream[0] != WTLS_CHANGE_CIPHER_SPEC_TYPE) return WTLS_RESULT_ILLEGAL_PARAMETER;
  pCurrentConnection->securityState = WTLS_SECURITY_CURRENT_READ;
  return WTLS_RESULT_NO_ERROR;
}

// ---- Encoders -----------------------------------------------------------------------------
WTLSResult WtlsGenerateClientHello(UINT32* pSize, UINT8 sessionIdSize, const UINT8* sessionId,
                                   UINT8 keyXSuite, UINT8 iParam,
                                   const tagWTLSCipherSuite* pCipherSuite,
                                   tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  WtlsWriter w;
  if (c == nullptr || pCipherSuite == nullptr ||
      !__WtlsStartMessage(&w, WTLS_HANDSHAKE_CLIENT_HELLO))
    return WTLS_RESULT_INTERNAL_ERROR;
  // The protocol version; WtlsDecodeServerHello accepts only the same value in the answer.
  w.U8(1);
  // Random: the time in seconds and 12 random bytes.
  UINT8* random = c->aClntRandom;
  WtlsHtoNLtoC(random, static_cast<UINT32>(TmGetTime()));
  UINT8* tail = random + 4;
  if (SecCrGenerateRandomNumber(&tail, WTLS_RANDOM_SIZE - 4) != 0)
    return WTLS_RESULT_INTERNAL_ERROR;
  // The random also stays in aClntRandom, so the connection keeps exactly the bytes that were
  // sent.
  w.Raw(random, WTLS_RANDOM_SIZE);
  // A session identifier goes with an abbreviated handshake only.
  const bool abbreviated = c->handshakeType == WTLS_HANDSHAKE_ABBREVIATED;
  // Fails when only one of the two holds: an identifier in a full handshake, or an abbreviated one
  // without an identifier.
  if ((sessionIdSize != 0) != abbreviated || sessionIdSize > WTLS_SESSIONID_SIZE)
    return WTLS_RESULT_INTERNAL_ERROR;
  w.U8(sessionIdSize);
  w.Raw(sessionId, sessionIdSize);

  // client_key_ids, then trusted_key_ids: one entry per trusted
  // certificate for each configured certificate-based suite.
  UINT32 room = w.ok ? w.size - w.used : 0;
  // The helper writes straight into the buffer behind the writer, so used is moved on by hand with
  // the size it returns.
  WTLSResult res = WtlsGenerateClientKeyExchangeId(w.base + w.used, &room, keyXSuite, iParam, c);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  w.used += room;
  // Remembers where the list's length belongs, because the size is known only after the entries
  // are written. If the field is at 40 and the entries end at 60, the length becomes 60 - 40 - 2 =
  // 18.
  const UINT32 trustedAt = w.used;
  w.U16(0);
  const CmCertList* trusted = gpKeyInfo != nullptr ? gpKeyInfo->pCmTrustCert : nullptr;
  for (int i = 0; i < WTLS_KEYX_LIST_SIZE && !__WtlsListEnd(i); i++) {
    if (!__WtlsCertificateSuite(gaKeyXSuite[i])) continue;
    // Two certificate-based suites and three trusted certificates give six entries. Without
    // trusted certificates the list stays empty with length 0.
    for (const CmCertList* t = trusted; t != nullptr && w.ok; t = t->pNext) {
      room = w.size - w.used;
      if (WtlsGenerateTrustKeyExchangeId(w.base + w.used, &room, t->pCert, gaKeyXSuite[i]) !=
          WTLS_RESULT_NO_ERROR)
        return WTLS_RESULT_INTERNAL_ERROR;
      w.used += room;
    }
  }
  if (!w.ok) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsHtoNStoC(w.base + trustedAt, static_cast<UINT16>(w.used - trustedAt - 2));

  // cipher_suites: the preferred pair first, then the others supported.
  c->offeredCipher = *pCipherSuite;
  const UINT32 suitesAt = w.used;
  // A one-byte length, filled in once the pairs are written: three pairs give 6. The preferred
  // pair is also stored in offeredCipher, so that the server's choice can be checked against the
  // offer.
  w.U8(0);
  w.U8(pCipherSuite->bulkCipherAlgo);
  w.U8(pCipherSuite->macAlgo);
  for (int i = 0; i < gCipherSuitesNum; i++) {
    // The preferred pair already leads the list, so it is not repeated.
    if (gSupportCipherSuites[i].bulkCipherAlgo == pCipherSuite->bulkCipherAlgo &&
        gSupportCipherSuites[i].macAlgo == pCipherSuite->macAlgo)
      continue;
    w.U8(gSupportCipherSuites[i].bulkCipherAlgo);
    w.U8(gSupportCipherSuites[i].macAlgo);
  }
  if (!w.ok) return WTLS_RESULT_INTERNAL_ERROR;
  w.base[suitesAt] = static_cast<UINT8>(w.used - suitesAt - 1);
  // The remaining fields offer one value each, and WtlsDecodeServerHello refuses any other
  // compression or sequence mode.
  w.U8(1);  // one compression method: null
  w.U8(0);
  w.U8(2);  // explicit sequence numbers
  w.U8(5);  // key refresh every 2^5 records
  return __WtlsFinishMessage(&w, pSize);
}

// Writes the key exchange list at pCurr, with *pSize as the space going in and the bytes written
// coming out. An entry needs a supported suite and parameter pair, and a certificate-based one
// also needs a root certificate on the client.
WTLSResult WtlsGenerateClientKeyExchangeId(UINT8* pCurr, UINT32* pSize, UINT8 keyXSuite,
                                           UINT8 iParam,
                                           tagWTLSConnectionState* pCurrentConnection) {
  // The handshake's own pair leads the configured list, which is offered
  // whole.
  (void)keyXSuite;
  (void)iParam;
  tagWTLSConnectionState* c = pCurrentConnection;
  if (pCurr == nullptr || pSize == nullptr || c == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsWriter w{pCurr, *pSize, 0, true};
  const bool roots = (c->fPDU & WTLS_ROOT_CERTIFICATE_PRESENT) != 0;
  WtlsOwnSubject own;
  const tagWTLSIdentifier* subject = own.Get();
  w.U16(0);
  int offered = 0;
  for (int i = 0; i < WTLS_KEYX_LIST_SIZE && !__WtlsListEnd(i); i++) {
    if (!__WtlsSupportedKeyX(gaKeyXSuite[i], gaParamIdx[i])) continue;
    if (__WtlsCertificateSuite(gaKeyXSuite[i]) && !roots) continue;
    w.U8(gaKeyXSuite[i]);
    w.U8(gaParamIdx[i]);
    w.Identifier(gaKexXIdentifier[i] ? subject : nullptr);
    offered++;
  }
  // With every entry filtered out there is nothing the server could choose, so the handshake stops
  // here.
  if (offered == 0 || !w.ok) return WTLS_RESULT_INTERNAL_ERROR;
  const UINT32 listSize = w.used - 2;
  WtlsHtoNStoC(pCurr, static_cast<UINT16>(listSize));
  // The list as offered is kept to read the server's choice.
  WtlsFreeKeyExchangeIds(&c->pClntKeyXId);
  // Reading back the bytes just written gives a list in exactly the offered order, without the
  // skipped entries. The server answers with a position in that list, so an index into the
  // configured arrays could name the wrong suite.
  if (WtlsDecodeKeyExchangeIds(&c->pClntKeyXId, pCurr + 2, static_cast<UINT16>(listSize), c) !=
      WTLS_RESULT_NO_ERROR)
    return WTLS_RESULT_INTERNAL_ERROR;
  *pSize = w.used;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsGenerateTrustKeyExchangeId(UINT8* pByteStream, UINT32* pSize,
                                          const CmCertificate* pCert, UINT8 keyXSuite) {
  if (pByteStream == nullptr || pSize == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  // The decoder refuses a certificate with explicit parameters.
  tagWTLSWtlsCertificate* cert = nullptr;
  if (WtlsDecodeCmRecord(pCert, &cert) != WTLS_RESULT_NO_ERROR) return WTLS_RESULT_INTERNAL_ERROR;
  const tagWTLSToBeSignedCertificate& t = cert->tbsCert;
  WtlsWriter w{pByteStream, *pSize, 0, true};
  w.U8(keyXSuite);
  w.U8(t.paramSpec);
  w.Identifier(&t.subject);
  // Freed only after the writer has copied the subject; t refers into this certificate and must
  // not be used from here on.
  WtlsFreeWtlsCertificate(&cert);
  if (!w.ok) return WTLS_RESULT_INTERNAL_ERROR;
  *pSize = w.used;
  return WTLS_RESULT_NO_ERROR;
}

// The body depends on the suite family: an RSA-encrypted secret, or the client's own DH or EC
// public key. The suite comes from the session slot, so the ServerHello must have been decoded
// first.
WTLSResult WtlsGenerateClientKeyExchange(UINT32* pSize,
                                         tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  WtlsWriter w;
  if (c == nullptr || gpKeyInfo == nullptr ||
      !__WtlsStartMessage(&w, WTLS_HANDSHAKE_CLIENT_KEY_EXCHANGE))
    return WTLS_RESULT_INTERNAL_ERROR;
  const UINT8 suite = aSession[c->iSession].securityParam.keyXSuite;
  if (suite >= WTLS_KEYX_RSA_ANON && suite <= WTLS_KEYX_RSA_768) {
    const UINT8 store = gpKeyInfo->StoreToUse;
    // For any other StoreToUse nothing is written, and the message goes out as a header with
    // length 0.
    if (store == 0 || store == 1 || store == 3) {
      if (c->pPeerPuKey == nullptr || c->pPeerPuKey->pRSAKey == nullptr)
        return WTLS_RESULT_INTERNAL_ERROR;
      // The secret: protocol version and 19 random bytes.
      c->secret[0] = c->version;
      // Only the tail is random: the leading version byte is encrypted along with it, so the
      // server can check it against the negotiated one.
      UINT8* tail = c->secret + 1;
      if (SecCrGenerateRandomNumber(&tail, WTLS_SECRET_SIZE - 1) != 0)
        return WTLS_RESULT_INTERNAL_ERROR;
      // The encrypted secret stays with the connection until it is released.
      WtlsFreeOctet(&c->pEncSecret);
      c->pEncSecret = static_cast<WTLSOctet*>(WtlsAllocateMemory(sizeof(WTLSOctet)));
      UINT32 encSize = 0;
      // On failure the octet stays attached to the connection, where the next call or the release
      // frees it. The size limit is that of the two-byte length field.
      if (c->pEncSecret == nullptr ||
          SecCrGenerateRSAEncSecret(&c->pEncSecret->pData, &encSize, c->secret, WTLS_SECRET_SIZE,
                                    c->pPeerPuKey->pRSAKey) != 0 ||
          encSize > 0xFFFF)
        return WTLS_RESULT_INTERNAL_ERROR;
      c->pEncSecret->size = static_cast<UINT16>(encSize);
      w.U16(c->pEncSecret->size);
      w.Raw(c->pEncSecret->pData, encSize);
    }
  } else if (suite >= WTLS_KEYX_DH_ANON && suite <= WTLS_KEYX_DH_ANON_768) {
    const tagWTLSPublicKey* own = gpKeyInfo->pSelfPuKey;
    if (own == nullptr || own->pDHKey == nullptr || own->pDHKey->uYSize == 0)
      return WTLS_RESULT_INTERNAL_ERROR;
    w.U16(own->pDHKey->uYSize);
    w.Raw(own->pDHKey->pY, own->pDHKey->uYSize);
  } else if (suite >= WTLS_KEYX_ECDH_ANON && suite <= WTLS_KEYX_ECDH_ECDSA) {
    const tagWTLSPublicKey* own = gpKeyInfo->pSelfPuKey;
    // The point's length goes out in a single byte, hence the limit of 255; the DH value above has
    // a two-byte length.
    if (own == nullptr || own->pECKey == nullptr || own->pECKey->uSize == 0 ||
        own->pECKey->uSize > 255)
      return WTLS_RESULT_INTERNAL_ERROR;
    w.U8(static_cast<UINT8>(own->pECKey->uSize));
    w.Raw(own->pECKey->pPoint, own->pECKey->uSize);
  } else {
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  return __WtlsFinishMessage(&w, pSize);
}

WTLSResult WtlsGenerateChangeCipherSpec(UINT32* pSize) {
  if (!WtlsAllocateSharedBuffers()) return WTLS_RESULT_INTERNAL_ERROR;
  // Written at the very start of the buffer with no type or length, since this is not a handshake
  // message.
  gpRcvAssemblyBuf[0] = WTLS_CHANGE_CIPHER_SPEC_TYPE;
  *pSize = 1;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsGenerateFinished(UINT32* pSize, tagWTLSConnectionState* pCurrentConnection) {
  WtlsWriter w;
  if (pCurrentConnection == nullptr || !__WtlsStartMessage(&w, WTLS_HANDSHAKE_FINISHED))
    return WTLS_RESULT_INTERNAL_ERROR;
  UINT8* verify = nullptr;
  // FALSE selects the client's side; the server's Finished is checked with TRUE.
  WTLSResult res = WtlsGetFinishedVerifyData(&verify, FALSE, pCurrentConnection);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  w.Raw(verify, WTLS_VERIFY_DATA_SIZE);
  WtlsFree(&verify, WTLS_VERIFY_DATA_SIZE);
  res = __WtlsFinishMessage(&w, pSize);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  // Copied after __WtlsFinishMessage, because only then does the header hold the real length.
  // Copied earlier, the kept message would differ from the one sent.
  memcpy(pCurrentConnection->aSentFinishedPlaintext, w.base, WTLS_FINISHED_MSG_SIZE);
  pCurrentConnection->uExistFinishedMsg |= WTLS_EXIST_SENT_FINISHED_MSG;
  return WTLS_RESULT_NO_ERROR;
}

// ---- Decoders -----------------------------------------------------------------------------
WTLSResult WtlsDecodeKeyExchangeIds(tagWTLSKeyExchangeId** ppKeyXId, const UINT8* pByteStream,
                                    UINT16 keyXIdsSize,
                                    const tagWTLSConnectionState* pCurrentConnection) {
  (void)pCurrentConnection;
  *ppKeyXId = nullptr;
  // Points at the link to fill next. Each entry is linked in before its fields are read, so one
  // free of the whole list on failure also covers a half-read entry. An empty input gives NULL and
  // no error.
  tagWTLSKeyExchangeId** pTail = ppKeyXId;
  UINT32 used = 0;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  while (used < keyXIdsSize) {
    // The shortest entry has a suite, a parameter and at least one identifier byte.
    if (keyXIdsSize - used < 3) {
      res = WTLS_RESULT_DECODE_ERROR;
      break;
    }
    tagWTLSKeyExchangeId* e =
        static_cast<tagWTLSKeyExchangeId*>(WtlsAllocateMemory(sizeof(tagWTLSKeyExchangeId)));
    if (e == nullptr) {
      res = WTLS_RESULT_INTERNAL_ERROR;
      break;
    }
    *pTail = e;
    pTail = &e->pNext;
    e->keyXSuite = pByteStream[used];
    e->iParam = pByteStream[used + 1];
    if (e->iParam == WTLS_PARAM_EXPLICIT) {
      res = WTLS_RESULT_DECODE_ERROR;
      break;
    }
    // Goes in as the bytes left and comes back as the identifier's size. An identifier of 5 bytes
    // moves used on by 7.
    UINT32 idSize = keyXIdsSize - used - 2;
    res = WtlsDecodeIdentifier(&e->identifier, &idSize, pByteStream + used + 2);
    if (res != WTLS_RESULT_NO_ERROR) break;
    used += 2 + idSize;
  }
  if (res != WTLS_RESULT_NO_ERROR) WtlsFreeKeyExchangeIds(ppKeyXId);
  return res;
}

// Reads the server's choices and writes them to the session slot. A resumed session keeps its
// stored parameters and takes only the random and the key refresh; a full handshake fills the slot
// anew. Fields are stored as they are read, so the slot is complete only when the result is no
// error.
WTLSResult WtlsDecodeServerHello(const UINT8* pBody, UINT16 bodySize,
                                 tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  if (c == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsBody b{pBody, bodySize, 0};
  UINT8 version = 0;
  if (!b.U8(&version)) return WTLS_RESULT_DECODE_ERROR;
  if (version != 1) return WTLS_RESULT_PROTOCOL_VERSION;
  if (bodySize - b.used < WTLS_RANDOM_SIZE) return WTLS_RESULT_DECODE_ERROR;
  memcpy(c->aSvrRandom, pBody + b.used, WTLS_RANDOM_SIZE);
  b.used += WTLS_RANDOM_SIZE;
  UINT8 sidSize = 0;
  // The size is checked against the bytes left before the identifier is pointed to, so a length
  // that runs past the body is refused.
  if (!b.U8(&sidSize) || sidSize > bodySize - b.used) return WTLS_RESULT_DECODE_ERROR;
  const UINT8* sid = pBody + b.used;
  b.used += sidSize;

  tagWTLSSessionList* s = &aSession[c->iSession];
  const bool resumed = sidSize != 0 && sidSize <= WTLS_SESSIONID_SIZE && s->sessionIdSize != 0 &&
                       memcmp(sid, s->sessionId, sidSize) == 0;
  if (c->handshakeType == WTLS_HANDSHAKE_ABBREVIATED && !resumed) {
    // The server refused the resumption: the connection moves to a fresh
    // slot for a full handshake.
    if (s->cConnection > 0) s->cConnection--;
    // Other connections may share the old slot, so it is cleared only when this was the last one:
    // a count of 2 drops to 1 and the slot stays.
    if (s->cConnection == 0) WtlsInitializeSession(c->iSession);
    UINT16 slot = 0;
    if (!WtlsFindNewSession(&slot)) return WTLS_RESULT_INTERNAL_ERROR;
    WtlsFillSession(slot, &c->sourceSocket, &c->destSocket, WTLS_HANDSHAKE_FULL, 0, nullptr, 0);
    // iSession and s have to move together; otherwise the parameters below would be written to the
    // slot just left.
    c->iSession = slot;
    s = &aSession[slot];
  }
  // From here the server's answer decides the handshake type, whatever the ClientHello asked for.
  c->handshakeType = resumed ? WTLS_HANDSHAKE_ABBREVIATED : WTLS_HANDSHAKE_FULL;

  // In a resumed hello the five skipped bytes are the key index, bulk cipher, MAC, compression and
  // sequence mode; the sixth is the key refresh. The fPDU bits are not touched on that path.
  UINT8 keyRefresh = 0;
  if (resumed) {
    // The session keeps its suite: the fields up to key_refresh are skipped.
    if (!b.Skip(5) || !b.U8(&keyRefresh)) return WTLS_RESULT_DECODE_ERROR;
    c->keyRefresh = keyRefresh;
    return WTLS_RESULT_NO_ERROR;
  }
  tagWTLSSecurityParameter& sp = s->securityParam;
  // An empty identifier leaves the size at 0, and such a session is never offered for resumption.
  s->sessionIdSize = sidSize <= WTLS_SESSIONID_SIZE ? sidSize : WTLS_SESSIONID_SIZE;
  memset(s->sessionId, 0, WTLS_SESSIONID_SIZE);
  memcpy(s->sessionId, sid, s->sessionIdSize);

  UINT8 keyIndex = 0;
  if (!b.U8(&keyIndex)) return WTLS_RESULT_DECODE_ERROR;
  if (c->pClntKeyXId == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  // The index counts from 1, so 0 names no entry of the offered list.
  if (keyIndex == 0) return WTLS_RESULT_ILLEGAL_PARAMETER;
  const tagWTLSKeyExchangeId* chosen = c->pClntKeyXId;
  // Index 3 takes two steps to the third entry. An index past the end runs off the list and is
  // refused as NULL.
  for (UINT8 i = 1; i < keyIndex && chosen != nullptr; i++) chosen = chosen->pNext;
  if (chosen == nullptr) return WTLS_RESULT_ILLEGAL_PARAMETER;
  sp.keyXSuite = chosen->keyXSuite;
  sp.iParam = chosen->iParam;
  sp.keyXIdEntryNum = keyIndex;

  UINT8 bulk = 0, mac = 0, compression = 0, seqMode = 0;
  if (!b.U8(&bulk) || !b.U8(&mac)) return WTLS_RESULT_DECODE_ERROR;
  const tagWTLSBulkEncryptionTable* bulkRow = WtlsFindBulkCipher(bulk);
  if (bulkRow == nullptr) return WTLS_RESULT_HANDSHAKE_FAILURE;
  WtlsSetBulkCipher(&sp, bulkRow);
  const tagWTLSMACTable* macRow = WtlsFindMAC(mac);
  if (macRow == nullptr) return WTLS_RESULT_HANDSHAKE_FAILURE;
  // The gateway must pick a pair the ClientHello offered: any other (null
  // encryption where a cipher was asked for, say) is a downgrade the client
  // never agreed to.
  if (!__WtlsCipherOffered(c, bulk, mac)) return WTLS_RESULT_ILLEGAL_PARAMETER;
  WtlsSetMAC(&sp, macRow);
  if (!b.U8(&compression)) return WTLS_RESULT_DECODE_ERROR;
  if (compression != 0) return WTLS_RESULT_ILLEGAL_PARAMETER;
  sp.compAlgo = compression;
  if (!b.U8(&seqMode)) return WTLS_RESULT_DECODE_ERROR;
  if (seqMode != 2) return WTLS_RESULT_ILLEGAL_PARAMETER;
  sp.seqNumMode = seqMode;
  if (!b.U8(&keyRefresh)) return WTLS_RESULT_DECODE_ERROR;
  c->keyRefresh = keyRefresh;

  return WtlsSetPDUflagAfterServerHello(c);
}

// Tells the rest of the handshake which messages to expect and send. Certificate suites wait for
// the server's certificate; the anonymous ones take its key from a ServerKeyExchange instead.
WTLSResult WtlsSetPDUflagAfterServerHello(tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  const UINT8 suite = aSession[c->iSession].securityParam.keyXSuite;
  // Tested first because the next range is bounded only by its two ends: a certificate suite
  // numbered between them would otherwise be treated as anonymous.
  if (__WtlsCertificateSuite(suite)) {
    c->fPDU |= WTLS_SERVER_CERTIFICATE_REQUIRED | WTLS_CLIENT_KEYEXCHANGE_REQUIRED |
               WTLS_CERTIFICATE_REQUEST_REQUIRED;
  } else if (suite >= WTLS_KEYX_DH_ANON && suite <= WTLS_KEYX_ECDH_ANON_131) {
    c->fPDU |= WTLS_SERVER_KEYEXCHANGE_REQUIRED | WTLS_CLIENT_KEYEXCHANGE_REQUIRED;
  } else {
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodeServerKeyExchange(const UINT8* pBody, UINT16 bodySize,
                                       tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  gCertTrue = 5;
  if (bodySize < 1) return WTLS_RESULT_DECODE_ERROR;
  const UINT8 r = pBody[0];
  if (r == WTLS_PARAM_EXPLICIT) return WTLS_RESULT_DECODE_ERROR;
  const tagWTLSSecurityParameter& sp = aSession[c->iSession].securityParam;
  const UINT8 suite = sp.keyXSuite;
  // p is the parameter index the client offered for the chosen suite, r the one the server sent
  // with its key; the checks below set them against each other.
  const UINT8 p = sp.iParam;
  tagWTLSPublicKey* key =
      static_cast<tagWTLSPublicKey*>(WtlsAllocateMemory(sizeof(tagWTLSPublicKey)));
  if (key == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  // Goes in as the bytes after the parameter index and comes back as the size of the decoded key.
  UINT32 size = bodySize - 1u;
  WTLSResult res;
  if (suite >= WTLS_KEYX_DH_ANON && suite <= WTLS_KEYX_DH_ANON_768) {
    key->choice = WTLS_PUBKEY_CHOICE_DH;
    res = WtlsDecodeDHPublicKey(&key->pDHKey, &size, pBody + 1);
    if (res == WTLS_RESULT_NO_ERROR) {
      // With p 1 only r 0 passes, so r 3 is an illegal parameter. For p 2 and 255 the suite
      // decides and r is not looked at.
      if (p == 0)
        res = WTLS_RESULT_INTERNAL_ERROR;
      else if (p == 1)
        res = r == 0 ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_ILLEGAL_PARAMETER;
      else if (!((p == 2 && (suite == WTLS_KEYX_DH_ANON || suite == WTLS_KEYX_DH_ANON_768)) ||
                 (p == 255 && suite == WTLS_KEYX_DH_ANON)))
        res = WTLS_RESULT_ILLEGAL_PARAMETER;
    }
  } else if (suite >= WTLS_KEYX_ECDH_ANON && suite <= WTLS_KEYX_ECDH_ECDSA) {
    key->choice = WTLS_PUBKEY_CHOICE_EC;
    res = WtlsDecodeECPublicKey(&key->pECKey, &size, pBody + 1);
    if (res == WTLS_RESULT_NO_ERROR) {
      // The values 1, 4, 6 and 8 require r to be 0. The second group leaves r unchecked but is
      // refused for the 113 and 131 suites.
      if (p == 0) {
        res = WTLS_RESULT_INTERNAL_ERROR;
      } else if (p == 1 || p == 4 || p == 6 || p == 8) {
        if (r != 0) res = WTLS_RESULT_ILLEGAL_PARAMETER;
      } else if (p == 2 || p == 3 || p == 5 || p == 7 || p == 9 || p == 255) {
        if (suite == WTLS_KEYX_ECDH_ANON_113 || suite == WTLS_KEYX_ECDH_ANON_131)
          res = WTLS_RESULT_UNKNOWN_PARAMETER_INDEX;
      } else {
        res = WTLS_RESULT_ILLEGAL_PARAMETER;
      }
    }
  } else if (suite >= WTLS_KEYX_RSA_ANON && suite <= WTLS_KEYX_RSA_768) {
    key->choice = WTLS_PUBKEY_CHOICE_RSA;
    res = WtlsDecodeRSAPublicKey(&key->pRSAKey, &size, pBody + 1, c);
  } else {
    res = WTLS_RESULT_ILLEGAL_PARAMETER;
  }
  // The key has to fill the body exactly: in a body of 100 bytes it must take 99. Trailing bytes
  // are a decode error.
  if (res == WTLS_RESULT_NO_ERROR && 1u + size != bodySize) res = WTLS_RESULT_DECODE_ERROR;
  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsFreePublicKey(&key);
    return res;
  }
  // The previous key is replaced only once the new one has passed every check; until then a
  // failure frees the new key and leaves the old one in place.
  WtlsFreePublicKey(&c->pPeerPuKey);
  c->pPeerPuKey = key;
  return WTLS_RESULT_NO_ERROR;
}

// Decides whether the client answers with its full certificate or an empty one. The server's list
// is decoded, compared with the client's trusted certificates and freed again; only the fPDU bits
// remain.
WTLSResult WtlsDecodeCertificateRequest(const UINT8* pBody, UINT16 bodySize,
                                        tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  if (bodySize < 2) return WTLS_RESULT_DECODE_ERROR;
  const UINT16 listSize = WtlsNtoHCtoS(pBody);
  if (static_cast<UINT32>(listSize) + 2 != bodySize) return WTLS_RESULT_DECODE_ERROR;
  tagWTLSKeyExchangeId* requested = nullptr;
  WTLSResult res = WtlsDecodeKeyExchangeIds(&requested, pBody + 2, listSize, c);
  if (res != WTLS_RESULT_NO_ERROR) return res;

  WtlsOwnSubject subject;
  const bool own = (c->fPDU & WTLS_SELF_CERTIFICATE_PRESENT) != 0 && subject.Get() != nullptr;
  // The full certificate goes when the server trusts one of the
  // certificates the client trusts.
  bool full = false;
  // Without an own certificate the loop does not run. When own is true, Get has returned a
  // subject, so gpKeyInfo cannot be NULL here.
  for (const CmCertList* t = own ? gpKeyInfo->pCmTrustCert : nullptr; t != nullptr && !full;
       t = t->pNext) {
    tagWTLSWtlsCertificate* trusted = nullptr;
    // A trusted certificate that cannot be decoded is passed over; it must not stop the others
    // from matching.
    if (WtlsDecodeCmRecord(t->pCert, &trusted) != WTLS_RESULT_NO_ERROR) continue;
    const tagWTLSToBeSignedCertificate& tbs = trusted->tbsCert;
    // The match points into requested, and only its existence is kept, so both lists can be freed
    // afterwards.
    full = WtlsFindTrustKeyXId(requested, tbs.puKeyType, tbs.paramSpec, &tbs.subject) != nullptr;
    WtlsFreeWtlsCertificate(&trusted);
  }
  WtlsFreeKeyExchangeIds(&requested);
  return WtlsSetPDUflagAfterCertReq(c, full);
}

// An entry matches when its suite fits the key type and both parameter and identifier are equal.
// One trusted ECDSA or ECDH key serves the ECDH_ECDSA suite. The result belongs to the list passed
// in and lives no longer than it.
const tagWTLSKeyExchangeId* WtlsFindTrustKeyXId(const tagWTLSKeyExchangeId* pTrustKeyXIds,
                                                UINT8 trustCAPuKeyType, UINT8 iTrustCAParam,
                                                const tagWTLSIdentifier* pTrustCAId) {
  for (const tagWTLSKeyExchangeId* e = pTrustKeyXIds; e != nullptr; e = e->pNext) {
    const bool rsa = e->keyXSuite >= WTLS_KEYX_RSA && e->keyXSuite <= WTLS_KEYX_RSA_768 &&
                     trustCAPuKeyType == WTLS_PUBKEY_RSA;
    const bool ec = e->keyXSuite == WTLS_KEYX_ECDH_ECDSA &&
                    (trustCAPuKeyType == WTLS_PUBKEY_ECDH || trustCAPuKeyType == WTLS_PUBKEY_ECDSA);
    if ((rsa || ec) && e->iParam == iTrustCAParam &&
        WtlsCompareIdentifier(&e->identifier, pTrustCAId) == WTLS_RESULT_NO_ERROR)
      return e;
  }
  return nullptr;
}

WTLSResult WtlsSetPDUflagAfterCertReq(tagWTLSConnectionState* pCurrentConnection, bool full) {
  tagWTLSConnectionState* c = pCurrentConnection;
  const UINT8 suite = aSession[c->iSession].securityParam.keyXSuite;
  c->fPDU |= full ? WTLS_CLIENT_FULL_CERTIFICATE_REQUIRED : WTLS_CLIENT_EMPTY_CERTIFICATE_REQUIRED;
  if (suite >= WTLS_KEYX_RSA && suite <= WTLS_KEYX_RSA_768) {
    c->fPDU |= WTLS_CLIENT_CERTIFICATE_REQUIRED | WTLS_CLIENT_KEYEXCHANGE_REQUIRED;
    // A CertificateVerify goes only with a full certificate, since an empty one carries no public
    // key to check the signature with.
    if (full) c->fPDU |= WTLS_CERTIFICATE_VERIFY_REQUIRED;
  } else if (suite == WTLS_KEYX_ECDH_ECDSA) {
    c->fPDU |= WTLS_CLIENT_CERTIFICATE_REQUIRED;
    // A certificate whose key is the key exchange replaces the
    // ClientKeyExchange.
    // Without an own certificate there is no key in one.
    const tagWTLSCertificate* self = gpKeyInfo != nullptr ? gpKeyInfo->pSelfCert : nullptr;
    const tagWTLSWtlsCertificate* own = self != nullptr ? self->pWtlsCert : nullptr;
    const bool keyInCert = full && own != nullptr &&
                           own->tbsCert.paramSpec == aSession[c->iSession].securityParam.iParam;
    if (!keyInCert) c->fPDU |= WTLS_CLIENT_KEYEXCHANGE_REQUIRED;
  } else {
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  return WTLS_RESULT_NO_ERROR;
}

// With a NULL pCert the body stays empty and the message is a header with length 0, which is the
// empty certificate.
WTLSResult WtlsGenerateCertificate(UINT32* pSize, const tagWTLSCertificate* pCert) {
  WtlsWriter w;
  if (!__WtlsStartMessage(&w, WTLS_HANDSHAKE_CERTIFICATE)) return WTLS_RESULT_INTERNAL_ERROR;
  if (pCert != nullptr && pCert->certFormat == WTLS_CERTFORMAT_X509) {
    // An X.509 certificate goes as its DER encoding.
    UINT32 derSize = 0;
    const UINT8* der = CmGetCertificateBytes(pCert->pCmCert, &derSize);
    if (der == nullptr || derSize == 0 || derSize + 1 > 0xFFFF) return WTLS_RESULT_INTERNAL_ERROR;
    // The extra byte is the format that comes first: a DER encoding of 600 bytes gets a length of
    // 601.
    w.U16(static_cast<UINT16>(derSize + 1));
    w.U8(WTLS_CERTFORMAT_X509);
    w.Raw(der, derSize);
  } else if (pCert != nullptr) {
    if (pCert->certFormat != WTLS_CERTFORMAT_WTLS || pCert->pWtlsCert == nullptr)
      return WTLS_RESULT_INTERNAL_ERROR;
    UINT32 certSize = 0;
    // The first pass, without a buffer, only asks for the size. The length has to be written ahead
    // of the certificate, and the second pass then encodes straight into the reserved room.
    if (WtlsEncodeWtlsCertificate(nullptr, &certSize, pCert->pWtlsCert) != WTLS_RESULT_NO_ERROR ||
        certSize + 1 > 0xFFFF)
      return WTLS_RESULT_INTERNAL_ERROR;
    w.U16(static_cast<UINT16>(certSize + 1));
    w.U8(WTLS_CERTFORMAT_WTLS);
    UINT8* p = w.Room(certSize);
    if (p == nullptr ||
        WtlsEncodeWtlsCertificate(p, &certSize, pCert->pWtlsCert) != WTLS_RESULT_NO_ERROR)
      return WTLS_RESULT_INTERNAL_ERROR;
  }
  return __WtlsFinishMessage(&w, pSize);
}

WTLSResult WtlsGenerateCertificateVerify(UINT32* pSize,
                                         tagWTLSConnectionState* pCurrentConnection) {
  tagWTLSConnectionState* c = pCurrentConnection;
  WtlsWriter w;
  if (c == nullptr || gpKeyInfo == nullptr ||
      !__WtlsStartMessage(&w, WTLS_HANDSHAKE_CERTIFICATE_VERIFY))
    return WTLS_RESULT_INTERNAL_ERROR;
  // Finalising ends a hash context, so a copy is finalised and the running digest can go on to the
  // Finished messages.
  SHA_CTX copy = c->hashCTX;
  UINT8 digest[SHA_DIGEST_LENGTH];
  UINT8* pDigest = digest;
  UINT32 len = 0;
  const bool hashed = SecCrSHA1(&pDigest, &len, &copy, nullptr, 0, SEC_HASH_FINAL) == 0;
  OPENSSL_cleanse(&copy, sizeof copy);
  if (!hashed) return WTLS_RESULT_INTERNAL_ERROR;
  // fromFile owns a key read for this one call, while key only borrows either that one or the key
  // in gpKeyInfo. Only fromFile is freed, so the shared key survives. A StoreToUse other than 1 or
  // 3 gives no key and an error.
  SecRSAPrivateKey* fromFile = nullptr;
  const SecRSAPrivateKey* key = nullptr;
  WTLSResult res = WTLS_RESULT_NO_ERROR;
  if (gpKeyInfo->StoreToUse == 3) {
    res = WtlsReadRSAPrivateKey(&fromFile);
    key = fromFile;
  } else if (gpKeyInfo->StoreToUse == 1) {
    key = gpKeyInfo->pRSAPrKey;
  }
  if (res == WTLS_RESULT_NO_ERROR && key == nullptr) res = WTLS_RESULT_INTERNAL_ERROR;
  UINT8* sig = nullptr;
  UINT32 sigLen = 0;
  if (res == WTLS_RESULT_NO_ERROR &&
      SecCrRSASign(&sig, &sigLen, digest, SHA_DIGEST_LENGTH, key) != 0)
    res = WTLS_RESULT_DECRYPT_ERROR;
  WtlsFreeRSAPrivateKey(&fromFile);
  OPENSSL_cleanse(digest, sizeof digest);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  w.U16(static_cast<UINT16>(sigLen));
  w.Raw(sig, sigLen);
  // Freed whether or not the signature fitted, because a full buffer is reported only by
  // __WtlsFinishMessage on the next line.
  WtlsFreeMemory(reinterpret_cast<void**>(&sig), sigLen);
  return __WtlsFinishMessage(&w, pSize);
}
