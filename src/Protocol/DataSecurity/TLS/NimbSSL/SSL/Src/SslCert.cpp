// Certificate chains and keys of the SSL client. Every decoder checks each
// length against the bytes that remain before it reads, so a message that
// claims more than it holds is refused, never read past.
//
// A server certificate passes only when the certificate manager finds its
// chain valid and it is the certificate of the server asked for: it names
// the host the connection was opened for, its key usages allow what the
// suite does with its key, and its key is as long as the settings ask.
// Each failure is a verdict like an unknown issuer: the owner is asked,
// and the user's acceptance is kept for the host and the certificate
// together.
#include "SslCert.h"

#include <cstring>
#include <initializer_list>

#include "Asn1.h"
#include "MemMgr.h"
#include "SslConnection.h"
#include "SslMgr.h"
#include "SslServerName.h"
#include "SslSys.h"
#include "SysBase.h"

namespace {

// Judges the server's certificate chain for a connection and turns encoded key bytes into key
// records and back. Validation hands the chain to the certificate manager, adds the connection's
// own checks, and reports through the SSL callback, or accepts quietly what the user accepted
// before. The key decoders attach each part to its record as soon as it is allocated, so that one
// free call, steered by the record's key type, can release a half-built key. Results pass through
// a helper that also sets the system's last error.
template <typename T>
T* __SslNew() {
  return static_cast<T*>(ksys_mem_alloc(sizeof(T)));
}

// An empty run still asks for one byte, so callers can read null as a failed allocation and not as
// an empty value.
UINT8* __SslCopyBytes(const UINT8* p, UINT32 n) {
  UINT8* out = static_cast<UINT8*>(ksys_mem_alloc(n == 0 ? 1 : n));
  if (out != nullptr && n != 0) memcpy(out, p, n);
  return out;
}

// Reads a 2-byte length and that many bytes at *pPos into a copy; false when
// they do not fit the len bytes.
bool __SslTakeNumber16(const UINT8* bytes, UINT32 len, UINT32* pPos, UINT8** ppOut, UINT16* pSize) {
  // The position is compared with len first, because len - *pPos would wrap if it were already
  // past the end.
  if (*pPos > len || len - *pPos < 2) return false;
  UINT16 n = SslNtoHCtoS(bytes + *pPos);
  // With 00 03 01 00 01 at position 0 and len 5, n is 3 and the position moves to 5. With len 4
  // only 2 bytes remain after the length, so it is refused and the position stays.
  if (len - *pPos - 2 < n) return false;
  *ppOut = __SslCopyBytes(bytes + *pPos + 2, n);
  if (*ppOut == nullptr) return false;
  *pSize = n;
  *pPos += 2u + n;
  return true;
}

// Records the result as the system's last error and hands it back, so a function can store and
// return in one statement. Success is stored too and replaces an earlier error.
SSLResult __SslStore(SSLResult r) {
  SysSetLastError(SslError2SysError(r));
  return r;
}

// What a certificate the chain check found valid must also be for this
// connection; SSL_ERROR_NO_ERROR, or the verdict: certificate unknown for
// another host's certificate, unsupported certificate for one whose key
// may not serve the suite, insufficient security for a short key.
SSLResult __SslCheckServerCert(const CmCertificate* pCert, const SSLConnectionState* pConn) {
  char host[SSL_SERVER_NAME_SIZE];
  SslGetConnectionServerName(pConn, host);
  if (!SslCertificateNamesHost(pCert, host)) {
    SslPrint("SslValidateCertChain: the certificate does not name %s", host);
    return SSL_ERROR_CERTIFICATE_UNKNOWN;
  }
  UINT32 ku = 0;
  UINT32 xku = 0;
  if (CmGetKeyUsage(pCert, &ku, &xku) != 0) return SSL_ERROR_UNSUPPORTED_CERTIFICATE;
  // Without pending parameters the mask is 0, so none of the suite tests below applies and only
  // the extended usage decides.
  const UINT32 mask =
      pConn->pPendSecParams != nullptr ? pConn->pPendSecParams->cipherSuite.algoMask : 0u;
  // An absent usage extension sets no limit; one that is present must list what is needed. A
  // certificate whose key usage holds only digital signature is thus refused for an SSL_kRSA
  // suite.
  bool usable = xku == CM_USAGE_ABSENT || (xku & CM_XKU_SERVER_AUTH) != 0;
  if (usable && ku != CM_USAGE_ABSENT) {
    // The key encrypts the premaster secret, or signs the server's DH
    // parameters.
    if ((mask & SSL_kRSA) != 0 && (ku & CM_KU_KEY_ENCIPHERMENT) == 0) usable = false;
    // The signature bit is asked for only when the suite also authenticates with RSA or DSS, since
    // an ephemeral exchange without either has no signed parameters.
    if ((mask & SSL_kEDH) != 0 && (mask & (SSL_aRSA | SSL_aDSS)) != 0 &&
        (ku & CM_KU_DIGITAL_SIGNATURE) == 0)
      usable = false;
    if ((mask & (SSL_kDHr | SSL_kDHd)) != 0 && (ku & CM_KU_KEY_AGREEMENT) == 0) usable = false;
  }
  if (!usable) {
    SslPrint("SslValidateCertChain: the certificate's key usage does not allow a server");
    return SSL_ERROR_UNSUPPORTED_CERTIFICATE;
  }
  int type = 0;
  int bits = CmGetPublicKeyBits(pCert, &type);
  const SslSecurityPolicy& policy = SslGetSecurityPolicy();
  // RSA has its own minimum, while DH and DSA share one; other key types are not measured here.
  // The limits are cast to int so that a negative bit count compares as too short and does not
  // turn into a huge unsigned number.
  if ((type == CM_KEY_TYPE_RSA && bits < static_cast<int>(policy.uMinRsaKeyBits)) ||
      ((type == CM_KEY_TYPE_DH || type == CM_KEY_TYPE_DSA) &&
       bits < static_cast<int>(policy.uMinDhKeyBits))) {
    SslPrint("SslValidateCertChain: the certificate's key has %d bits only", bits);
    return SSL_ERROR_INSUFFICIENT_SECURITY;
  }
  return SSL_ERROR_NO_ERROR;
}

}  // namespace

// The negated X509 result is the index into the table, so the order of its rows is the mapping and
// must follow the numbering of those results: -3 gives SSL_ERROR_CERTIFICATE_REVOKED. A positive
// input gives the internal error.
SSLResult SslX509ResultToSslResult(int x509Result) {
  static const SSLResult gaError[] = {SSL_ERROR_NO_ERROR,
                                      SSL_ERROR_BAD_CERTIFICATE,
                                      SSL_ERROR_UNSUPPORTED_CERTIFICATE,
                                      SSL_ERROR_CERTIFICATE_REVOKED,
                                      SSL_ERROR_CERTIFICATE_EXPIRED,
                                      SSL_ERROR_CERTIFICATE_UNKNOWN,
                                      SSL_ERROR_ILLEGAL_PARAMETER,
                                      SSL_ERROR_UNKNOWN_CA,
                                      SSL_ERROR_DECODE_ERROR,
                                      SSL_ERROR_INTERNAL_ERROR};
  int i = -x509Result;
  if (i < 0 || i >= static_cast<int>(sizeof gaError)) return SSL_ERROR_INTERNAL_ERROR;
  return gaError[i];
}

// Wraps the chain in a temporary list for the certificate manager, turns its verdict into one SSL
// result, and then informs the owner or looks for an earlier acceptance. The certificates must
// hold the manager's format, because u.pCm is read without a look at certFormat.
SSLResult SslValidateCertChain(SSLCertificate* pChain, SSLConnectionState* pConn) {
  if (!REQUIRE_TEXT(pChain != nullptr, "pCert != NULL") ||
      !REQUIRE_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  CmCertList* head = nullptr;
  // tail points at the link to fill next, so nodes are appended without a special case for the
  // first and the peer's certificate stays at the head.
  CmCertList** tail = &head;
  bool ok = true;
  for (SSLCertificate* c = pChain; c != nullptr && ok; c = c->pNext) {
    CmCertList* n = __SslNew<CmCertList>();
    if (n == nullptr) {
      ok = false;
      break;
    }
    // The node only borrows the certificate; the loop that frees the list leaves the certificates
    // to pChain.
    n->pCert = c->u.pCm;
    *tail = n;
    tail = &n->pNext;
  }
  // A list cut short by a failed allocation is not judged at all. Its nodes are still freed below
  // before the internal error is returned.
  int verdict = ok ? CmValidateCert(head) : CM_CERT_INVALID;
  while (head != nullptr) {
    // The link is read first because the node is gone after the free.
    CmCertList* next = head->pNext;
    ksys_mem_free(&head, sizeof(CmCertList));
    head = next;
  }
  if (!ok) return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  // Any verdict not named below keeps this result.
  SSLResult error = SSL_ERROR_BAD_CERTIFICATE;
  if (verdict == CM_CERT_VALID)
    error = __SslCheckServerCert(pChain->u.pCm, pConn);
  else if (verdict == CM_CERT_UNKNOWN_ISSUER || verdict == CM_CERT_UNTRUSTED_ROOT)
    error = SSL_ERROR_UNKNOWN_CA;
  else if (verdict == CM_CERT_EXPIRED)
    error = SSL_ERROR_CERTIFICATE_EXPIRED;
  // On success the callback's own result is returned, so the owner can still turn the connection
  // down.
  if (error == SSL_ERROR_NO_ERROR)
    return __SslStore(
        SslCallbackMgr(SSL_CB_TYPE_VERIFY_CERT, nullptr, 0, SSL_ERROR_NO_ERROR, pConn));
  char host[SSL_SERVER_NAME_SIZE];
  SslGetConnectionServerName(pConn, host);
  // 0 means the user has accepted this certificate for this host before, so the connection goes on
  // without a callback.
  if (CmCheckCertAcceptedByUser(pChain->u.pCm, host) == 0) {
    pConn->certStatus = SSL_CERT_STATUS_SUCCESS;
    return __SslStore(SSL_ERROR_NO_ERROR);
  }
  // The verification time is set and the idle clock stopped before the callback, so the waiting
  // state is in place should the owner react within the call. The callback's result is not used
  // here: the caller gets the error itself.
  pConn->CertVerifyStartTime = ksys_time();
  pConn->bCertActiveTimer = TRUE;
  SslStopIdleClock(pConn);
  SslCallbackMgr(SSL_CB_TYPE_VERIFY_CERT, nullptr, 0, error, pConn);
  return __SslStore(error);
}

// Reads the subject's key algorithm from the decoded certificate. Only the X509 format is looked
// at, since for the other format the union holds a different pointer. 0 means that no type could
// be read and is none of the key type values.
UINT16 SslGetKeyType(const SSLCertificate* pCert) {
  if (!REQUIRE_TEXT(pCert != nullptr, "pCert != NULL")) return 0;
  if (pCert->certFormat != SSL_CERT_FORMAT_X509 || pCert->u.pX509 == nullptr) return 0;
  const X509TBSCertificate* tbs = pCert->u.pX509->pTbsCert;
  if (tbs == nullptr || tbs->pSubjectPuKeyInfo == nullptr ||
      tbs->pSubjectPuKeyInfo->pAlgoId == nullptr ||
      tbs->pSubjectPuKeyInfo->pAlgoId->pAlgorithm == nullptr)
    return 0;
  int nid = tbs->pSubjectPuKeyInfo->pAlgoId->pAlgorithm->nNid;
  switch (nid) {
    case 6:
      return SSL_RSA_KEY_TYPE;
    case 116:
      return SSL_DSS_KEY_TYPE;
    case 28:
      return SSL_DH_KEY_TYPE;
    case 181:
      return SSL_ECDH_KEY_TYPE;
    default:
      // An identifier without a case is passed on as its own number, so callers must expect values
      // outside the SSL_*_KEY_TYPE range.
      return static_cast<UINT16>(nid);
  }
}

// Tells how the certificate was signed, which is independent of the key it carries: one with an
// RSA key and a DSS signature has key type 1 and sign type 2. Missing fields give 0, and an
// unlisted identifier comes back as its number.
UINT16 SslGetSignType(const SSLCertificate* pCert) {
  if (!REQUIRE_TEXT(pCert != nullptr, "pCert != NULL")) return 0;
  if (pCert->certFormat != SSL_CERT_FORMAT_X509 || pCert->u.pX509 == nullptr ||
      pCert->u.pX509->pSignatureAlgorithm == nullptr ||
      pCert->u.pX509->pSignatureAlgorithm->pAlgorithm == nullptr)
    return 0;
  int nid = pCert->u.pX509->pSignatureAlgorithm->pAlgorithm->nNid;
  switch (nid) {
    case 7:
    case 8:
    case 42:
    case 65:
      return SSL_RSA_SIGN_TYPE;
    case 66:
    case 70:
    case 113:
      return SSL_DSS_SIGN_TYPE;
    case 182:
      return SSL_ECDSA_SIGN_TYPE;
    default:
      return static_cast<UINT16>(nid);
  }
}

// Fills a public key record from the certificate manager's certificate. For a type other than RSA
// only the type is recorded and u stays as it was.
SSLResult SslExtractPuKeyFromCertManager(SSLPublicKey** ppKey, const SSLCertificate* pCert) {
  if (!ASSERT_TEXT(ppKey != nullptr, "ppKey != NULL") ||
      !ASSERT_TEXT(pCert != nullptr, "pCert != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  bool allocated = *ppKey == nullptr;
  if (allocated && (*ppKey = __SslNew<SSLPublicKey>()) == nullptr)
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  SecRSAPublicKey* rsa = nullptr;
  int type = CmGetPublicKey(pCert->u.pCm, &rsa);
  if (type < 0) {
    // Only a record allocated here is released; one supplied by the caller survives the failure.
    if (allocated) ksys_mem_free(ppKey, sizeof(SSLPublicKey));
    return __SslStore(SSL_ERROR_DECODE_ERROR);
  }
  (*ppKey)->puKeyType = static_cast<UINT16>(type);
  if (type == CM_KEY_TYPE_RSA) (*ppKey)->u.pRsa = rsa;
  return __SslStore(SSL_ERROR_NO_ERROR);
}

// Parses key parameters in the layout of the key type: modulus and exponent for RSA; prime,
// generator and public value for DH; curve and point for ECDH. On a failure after the record
// exists it is freed and *ppKey cleared, even when the caller supplied it.
SSLResult SslDecodePuKeyFromBytes(SSLPublicKey** ppKey, const UINT8* pBytes, UINT32 len,
                                  UINT16 keyType) {
  if (!ASSERT_TEXT(pBytes != nullptr, "pBytes != NULL") ||
      !ASSERT_TEXT(ppKey != nullptr, "ppKey != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  if (*ppKey == nullptr && (*ppKey = __SslNew<SSLPublicKey>()) == nullptr)
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  SSLPublicKey* key = *ppKey;
  key->puKeyType = keyType;
  SSLResult r = SSL_ERROR_NO_ERROR;
  UINT32 pos = 0;
  switch (keyType) {
    case SSL_RSA_KEY_TYPE: {
      SecRSAPublicKey* rsa = __SslNew<SecRSAPublicKey>();
      // Attached before it is filled, so the free at the end also reaches a key whose second
      // number was missing.
      key->u.pRsa = rsa;
      if (rsa == nullptr)
        r = SSL_ERROR_INTERNAL_ERROR;
      else if (!__SslTakeNumber16(pBytes, len, &pos, &rsa->pModulus, &rsa->uModulusSize) ||
               !__SslTakeNumber16(pBytes, len, &pos, &rsa->pExponent, &rsa->uExponentSize))
        r = SSL_ERROR_ILLEGAL_PARAMETER;
      break;
    }
    case SSL_DH_KEY_TYPE: {
      SecDHParameters* params = __SslNew<SecDHParameters>();
      SecDHPublicKey* y = __SslNew<SecDHPublicKey>();
      // Both pointers are stored before the null test, so if just one allocation succeeded it is
      // still released with the key.
      key->param.pDh = params;
      key->u.pDh = y;
      if (params == nullptr || y == nullptr)
        r = SSL_ERROR_INTERNAL_ERROR;
      else if (!__SslTakeNumber16(pBytes, len, &pos, &params->pP, &params->uPSize) ||
               !__SslTakeNumber16(pBytes, len, &pos, &params->pG, &params->uGSize) || pos >= len ||
               !__SslTakeNumber16(pBytes, len, &pos, &y->pY, &y->uYSize))
        r = SSL_ERROR_ILLEGAL_PARAMETER;
      break;
    }
    case SSL_ECDH_KEY_TYPE: {
      // Expected are the curve type, one byte for the curve, one byte for the point's length and
      // then the point. More than 2 bytes are needed before the length at index 2 may be read.
      if (len <= 2 || pBytes[0] != SSL_EC_NAMED_CURVE) {
        r = SSL_ERROR_ILLEGAL_PARAMETER;
        break;
      }
      if (SecCrGetECParameters(&key->param.pEc, pBytes[1] + SSL_EC_PARAM_INDEX_START) != 0) {
        r = SSL_ERROR_INTERNAL_ERROR;
        break;
      }
      pos = 2;
      // With len 68 and a point of 65 bytes, 68 - 2 - 1 = 65 bytes remain, so it just fits and the
      // position ends at 68.
      UINT8 n = pBytes[pos];
      SecECPublicKey* pt = __SslNew<SecECPublicKey>();
      key->u.pEc = pt;
      if (pt == nullptr) {
        r = SSL_ERROR_INTERNAL_ERROR;
      } else if (n > len - pos - 1) {
        r = SSL_ERROR_ILLEGAL_PARAMETER;
      } else if ((pt->pPoint = __SslCopyBytes(pBytes + pos + 1, n)) == nullptr) {
        r = SSL_ERROR_INTERNAL_ERROR;
      } else {
        pt->uSize = n;
        pos += 1u + n;
      }
      break;
    }
    default:
      r = SSL_ERROR_HANDSHAKE_FAILURE;
      break;
  }
  if (r == SSL_ERROR_NO_ERROR && pos > len) r = SSL_ERROR_ILLEGAL_PARAMETER;
  if (r != SSL_ERROR_NO_ERROR) {
    SslFreePublicKey(ppKey);
    return __SslStore(r);
  }
  // The count of bytes used tells the caller where the data after the key begins.
  key->uBytesLen = static_cast<UINT16>(pos);
  return __SslStore(SSL_ERROR_NO_ERROR);
}

// Decodes a private key: a DER sequence of integers for RSA, or a length byte and the raw value
// for DH and ECDH. The values are copied, so pBytes may go away afterwards. On failure the record
// is freed, including one the caller supplied.
SSLResult SslExtractPrKey(SSLPrivateKey** ppKey, const UINT8* pBytes, UINT32 len, UINT16 keyType) {
  if (!ASSERT_TEXT(pBytes != nullptr, "pBytes != NULL") ||
      !ASSERT_TEXT(ppKey != nullptr, "ppKey != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  if (*ppKey == nullptr && (*ppKey = __SslNew<SSLPrivateKey>()) == nullptr)
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  SSLPrivateKey* key = *ppKey;
  key->prKeyType = keyType;
  SSLResult r = SSL_ERROR_NO_ERROR;
  switch (keyType) {
    case SSL_RSA_KEY_TYPE: {
      SecRSAPrivateKey* rsa = __SslNew<SecRSAPrivateKey>();
      key->u.pRsa = rsa;
      if (rsa == nullptr) {
        r = SSL_ERROR_INTERNAL_ERROR;
        break;
      }
      ASN1Object* seq = nullptr;
      UINT32 used = 0;
      // Decoded without a copy, so the sequence and its integers point into pBytes, and freeing
      // them drops only the small records.
      ASN1Result a = ASN1DecodeObject(&seq, &used, pBytes, len, FALSE);
      if (a == ASN1_RESULT_NO_ERROR && seq->nTag != ASN1_SEQUENCE) a = ASN1_RESULT_DECODE_ERROR;
      struct KeyInteger {
        UINT8** pp;
        UINT16* pSize;
      };
      // The rows follow the PKCS #1 order of an RSA private key and must not be rearranged. The
      // first has no target: it stands for the version, which is decoded and skipped.
      const KeyInteger parts[] = {{nullptr, nullptr},
                                  {&rsa->pModulus, &rsa->uModulusSize},
                                  {&rsa->pPublicExponent, &rsa->uPublicExponentSize},
                                  {&rsa->pPrivateExponent, &rsa->uPrivateExponentSize},
                                  {&rsa->pPrime1, &rsa->uPrime1Size},
                                  {&rsa->pPrime2, &rsa->uPrime2Size},
                                  {&rsa->pExponent1, &rsa->uExponent1Size},
                                  {&rsa->pExponent2, &rsa->uExponent2Size},
                                  {&rsa->pCoefficient, &rsa->uCoefficientSize}};
      UINT32 pos = 0;
      for (const KeyInteger& part : parts) {
        // Tested before seq is used, because a failed outer decode leaves it null.
        if (a != ASN1_RESULT_NO_ERROR) break;
        ASN1Object* num = nullptr;
        UINT32 n = 0;
        // Each integer sees only what is left of the sequence. If the sequence ends early the
        // remaining length is 0 and the decode fails, so all nine integers must be present.
        a = ASN1DecodeObject(&num, &n, seq->pValue + pos, seq->uLen - pos, FALSE);
        if (a != ASN1_RESULT_NO_ERROR) break;
        if (num->nTag != ASN1_INTEGER || num->uLen == 0) {
          a = ASN1_RESULT_DECODE_ERROR;
        } else if (part.pp != nullptr) {
          // A positive INTEGER whose top bit is set carries a leading zero
          // byte, which is not part of the number.
          const UINT8* v = num->pValue;
          UINT16 vLen = num->uLen;
          // A 1024-bit modulus sent as 129 bytes with a leading zero is stored as 128. A lone zero
          // byte is kept, so the number never becomes empty.
          if (vLen > 1 && v[0] == 0) ++v, --vLen;
          *part.pp = __SslCopyBytes(v, vLen);
          if (*part.pp == nullptr) a = ASN1_RESULT_INTERNAL_ERROR;
          *part.pSize = vLen;
        }
        ASN1FreeObject(&num);
        // n covers header and content: the integer 02 01 00 moves the position by 3.
        pos += n;
      }
      ASN1FreeObject(&seq);
      // The ASN.1 errors -50 and -80 fit a signed byte, so the cast keeps their value and the
      // number itself becomes the SSL result.
      if (a != ASN1_RESULT_NO_ERROR) r = static_cast<SSLResult>(static_cast<INT8>(a));
      break;
    }
    case SSL_DH_KEY_TYPE:
    case SSL_ECDH_KEY_TYPE: {
      // The length byte must cover exactly the rest: 20 for a len of 21. This limits the value to
      // 255 bytes.
      if (len < 1 || pBytes[0] != len - 1) {
        r = SSL_ERROR_INTERNAL_ERROR;
        break;
      }
      UINT8* v = __SslCopyBytes(pBytes + 1, len - 1);
      if (v == nullptr) {
        r = SSL_ERROR_INTERNAL_ERROR;
      } else if (keyType == SSL_DH_KEY_TYPE) {
        SecDHPrivateKey* dh = __SslNew<SecDHPrivateKey>();
        if (dh == nullptr) {
          // The copy is not attached to the key yet, so freeing the key would miss it.
          ksys_mem_free(&v, len - 1);
          r = SSL_ERROR_INTERNAL_ERROR;
        } else {
          dh->pX = v;
          dh->uSize = static_cast<UINT16>(len - 1);
          key->u.pDh = dh;
        }
      } else {
        SecECPrivateKey* ec = __SslNew<SecECPrivateKey>();
        if (ec == nullptr) {
          ksys_mem_free(&v, len - 1);
          r = SSL_ERROR_INTERNAL_ERROR;
        } else {
          ec->pKey = v;
          ec->uSize = static_cast<UINT16>(len - 1);
          key->u.pEc = ec;
        }
      }
      break;
    }
    default:
      r = SSL_ERROR_HANDSHAKE_FAILURE;
      break;
  }
  if (r != SSL_ERROR_NO_ERROR) SslFreePrivateKey(ppKey);
  return __SslStore(r);
}

// Builds the secret in place. A buffer supplied by the caller must have room for 48 bytes, and it
// is left allocated when the random generator fails.
SSLResult SslEncodeRsaPreMasterSecret(UINT8** ppSecret, UINT16* pLen, SSLConnectionState* pConn) {
  if (!ASSERT_TEXT(ppSecret != nullptr && pLen != nullptr, "ppSecret != NULL") ||
      !ASSERT_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  bool allocated = *ppSecret == nullptr;
  if (allocated &&
      (*ppSecret = static_cast<UINT8*>(ksys_mem_alloc(SSL_PREMASTER_SECRET_SIZE))) == nullptr)
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  // This is the version offered in the ClientHello, not the one agreed on: TLS servers compare it
  // to detect a forced downgrade.
  SslHtoNStoC(*ppSecret, pConn->uClientHelloVer);
  // The generator writes behind the two version bytes, and 2 + 46 fills the 48 bytes exactly.
  UINT8* random = *ppSecret + 2;
  if (SecCrGenerateRandomNumber(&random, SSL_KEYX_RANDOM_NUM_SIZE) != 0) {
    if (allocated) ksys_mem_free(ppSecret, SSL_PREMASTER_SECRET_SIZE);
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  }
  *pLen = SSL_PREMASTER_SECRET_SIZE;
  return __SslStore(SSL_ERROR_NO_ERROR);
}

SSLResult SslEncodeDhPuKey(UINT8* pOut, UINT16* pLen, const SecDHPublicKey* pKey) {
  if (!ASSERT_TEXT(pOut != nullptr && pLen != nullptr && pKey != nullptr, "pBytes != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  // The sum is formed in unsigned int, so a large uYSize cannot wrap at 16 bits. A 128-byte value
  // needs 130 bytes and begins with 00 80.
  if (*pLen < 2u + pKey->uYSize) return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  SslHtoNStoC(pOut, pKey->uYSize);
  memcpy(pOut + 2, pKey->pY, pKey->uYSize);
  *pLen = static_cast<UINT16>(2 + pKey->uYSize);
  return __SslStore(SSL_ERROR_NO_ERROR);
}

SSLResult SslEncodeEcPuKey(UINT8* pOut, UINT16* pLen, const SecECPublicKey* pKey) {
  if (!ASSERT_TEXT(pOut != nullptr && pLen != nullptr && pKey != nullptr, "pBytes != NULL"))
    return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  // The length has a single byte, so a point above 255 bytes cannot be encoded. One of 65 bytes
  // takes 66.
  if (pKey->uSize > 0xFF || *pLen < 1u + pKey->uSize) return __SslStore(SSL_ERROR_INTERNAL_ERROR);
  pOut[0] = static_cast<UINT8>(pKey->uSize);
  memcpy(pOut + 1, pKey->pPoint, pKey->uSize);
  *pLen = static_cast<UINT16>(1 + pKey->uSize);
  return __SslStore(SSL_ERROR_NO_ERROR);
}

// Takes one certificate out of its chain and frees it with its key and DER bytes. ppCert must not
// be the pNext or pPre field of a neighbour: unlinking rewrites those fields, and the final free
// goes through ppCert.
void SslFreeCert(SSLCertificate** ppCert) {
  if (ppCert == nullptr || *ppCert == nullptr) return;
  SSLCertificate* c = *ppCert;
  // certFormat says which union member is live, so it must match the pointer stored there.
  if (c->certFormat == SSL_CERT_FORMAT_X509)
    X509FreeCert(&c->u.pX509);
  else if (c->u.pCm != nullptr)
    CmFreeCertificate(c->u.pCm, 1);
  ksys_mem_free(&c->privatekey, c->priKeyLen);
  ksys_mem_free(&c->pBytes, c->uBytesLen);
  // The neighbours are joined before the record goes, so the rest of the chain stays usable.
  if (c->pPre != nullptr) c->pPre->pNext = c->pNext;
  if (c->pNext != nullptr) c->pNext->pPre = c->pPre;
  ksys_mem_free(ppCert, sizeof(SSLCertificate));
}

void SslFreeCertChain(SSLCertificate** ppChain) {
  if (ppChain == nullptr) return;
  while (*ppChain != nullptr) {
    // Saved first, since freeing the certificate also loses the only link from here to the rest.
    SSLCertificate* next = (*ppChain)->pNext;
    SslFreeCert(ppChain);
    *ppChain = next;
  }
}

// The general free already tells the two certificate formats apart, so the manager's certificates
// need no path of their own.
void SslFreeCertMgrCert(SSLCertificate** ppCert) { SslFreeCert(ppCert); }

void SslFreeCertMgrCertChain(SSLCertificate** ppChain) { SslFreeCertChain(ppChain); }

void SslFreeCertMgrRsaKey(SecRSAPublicKey** ppKey) { SecCrFreeRSAPublicKey(ppKey); }

// The key type selects the union members to free, so it has to be set before any part is attached.
// For a type without a case only the record itself is released.
void SslFreePublicKey(SSLPublicKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  SSLPublicKey* k = *ppKey;
  switch (k->puKeyType) {
    case SSL_RSA_KEY_TYPE:
      SslFreeRSAPublicKey(&k->u.pRsa);
      break;
    case SSL_DH_KEY_TYPE:
      SslFreeDHPublicKey(&k->u.pDh);
      SslFreeDHParameters(&k->param.pDh);
      break;
    case SSL_ECDH_KEY_TYPE:
      SslFreeECPublicKey(&k->u.pEc);
      SslFreeECParameters(&k->param.pEc);
      break;
    default:
      break;
  }
  ksys_mem_free(ppKey, sizeof(SSLPublicKey));
}

// Works from prKeyType in the same way as the public key free; a private key record has no
// separate parameters.
void SslFreePrivateKey(SSLPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  SSLPrivateKey* k = *ppKey;
  switch (k->prKeyType) {
    case SSL_RSA_KEY_TYPE:
      SslFreeRSAPrivateKey(&k->u.pRsa);
      break;
    case SSL_DH_KEY_TYPE:
      SslFreeDHPrivateKey(&k->u.pDh);
      break;
    case SSL_ECDH_KEY_TYPE:
      SslFreeECPrivateKey(&k->u.pEc);
      break;
    default:
      break;
  }
  ksys_mem_free(ppKey, sizeof(SSLPrivateKey));
}

// Releases what the structure holds and leaves it reset; the structure itself remains the
// caller's.
void SslFreeSysInfo(SSLSysInfo* pSysInfo) {
  if (pSysInfo == nullptr) return;
  for (HTimer* h : {&pSysInfo->hTimer, &pSysInfo->hConnTimer, &pSysInfo->hConnCloseTimer}) {
    // Both 0 and INVALID_HOBJ count as no timer, so a zero-filled structure can be passed as well.
    if (*h != INVALID_HOBJ && *h != 0) {
      ksys_kill_timer(*h);
      ksys_remove_timer(*h);
    }
  }
  // The lists must go before the memset, which wipes the only pointers to them.
  SslFreeCertChain(&pSysInfo->pSelfCertList);
  SslFreeCertChain(&pSysInfo->pTrustCertList);
  SslFreeCertChain(&pSysInfo->pRootCertList);
  memset(pSysInfo, 0, sizeof *pSysInfo);
  // The memset left the handles at 0, so they get the explicit mark for no timer.
  pSysInfo->hTimer = pSysInfo->hConnTimer = pSysInfo->hConnCloseTimer = pSysInfo->hCertVerTimer =
      INVALID_HOBJ;
}

void SslFreeRSAPublicKey(SecRSAPublicKey** ppKey) { SecCrFreeRSAPublicKey(ppKey); }
void SslFreeRSAPrivateKey(SecRSAPrivateKey** ppKey) { SecCrFreeRSAPrivateKey(ppKey); }
void SslFreeDHPublicKey(SecDHPublicKey** ppKey) { SecCrFreeDHPublicKey(ppKey); }
void SslFreeDHPrivateKey(SecDHPrivateKey** ppKey) { SecCrFreeDHPrivateKey(ppKey); }
void SslFreeECPublicKey(SecECPublicKey** ppKey) { SecCrFreeECPublicKey(ppKey); }
void SslFreeECPrivateKey(SecECPrivateKey** ppKey) { SecCrFreeECPrivateKey(ppKey); }

void SslFreeDHParameters(SecDHParameters** ppParams) {
  if (ppParams == nullptr || *ppParams == nullptr) return;
  // The library call receives the pointer by value and cannot clear the caller's, so that is done
  // afterwards.
  SecCrFreeDHParameters(*ppParams, TRUE);
  *ppParams = nullptr;
}

void SslFreeECParameters(SecECParameters** ppParams) {
  if (ppParams == nullptr || *ppParams == nullptr) return;
  // Cleared by hand afterwards for the same reason as the DH parameters.
  SecCrFreeECParameters(*ppParams, TRUE);
  *ppParams = nullptr;
}
