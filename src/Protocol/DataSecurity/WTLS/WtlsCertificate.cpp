// WTLS certificate checks: validity, issuer and subject, the key types that
// may sign each other, and the RSA-SHA or ECDSA-SHA signature over the
// signed part.
#include <openssl/crypto.h>

#include "TimeMgr.h"
#include "WtlsSupport.h"

namespace {

// SHA-1 of the certificate's signed part: the whole encoding without its
// signature.
WTLSResult __WtlsSignedPartDigest(const tagWTLSWtlsCertificate* pCert, UINT8* digest) {
  // The encoder is called twice: with a null buffer it only reports the size, then it fills a
  // block of that size.
  UINT32 size = 0;
  if (WtlsEncodeWtlsCertificate(nullptr, &size, pCert) != WTLS_RESULT_NO_ERROR)
    return WTLS_RESULT_BAD_CERTIFICATE;
  // The signature comes last in the encoding, behind a two-byte length, so cutting it off the end
  // leaves the signed part. With a 100-byte encoding and a 40-byte signature, 42 bytes are cut and
  // 58 hashed. An anonymous certificate or a missing signature cuts nothing.
  const UINT32 sigSize = pCert->tbsCert.sigAlgo == WTLS_SIGALGO_ANON || pCert->pSig == nullptr
                             ? 0
                             : 2u + pCert->pSig->size;
  UINT8* bytes = static_cast<UINT8*>(WtlsAllocateMemory(size));
  if (bytes == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WTLSResult res = WtlsEncodeWtlsCertificate(bytes, &size, pCert);
  if (res == WTLS_RESULT_NO_ERROR) {
    UINT32 len = 0;
    if (SecCrHash(digest, &len, bytes, size - sigSize, SEC_MAC_SHA1) != 0)
      res = WTLS_RESULT_INTERNAL_ERROR;
  }
  WtlsFreeMemory(reinterpret_cast<void**>(&bytes), size);
  return res;
}

// Both ends count as valid: with a period of 1000 to 2000, the times 1000 and 2000 pass while 999
// and 2001 fail.
bool __WtlsValidNow(const tagWTLSToBeSignedCertificate& t, UINT32 now) {
  return t.validNotBefore <= now && now <= t.validNotAfter;
}

}  // namespace

// Checks that the second certificate issued the first. The cheap field checks come before the hash
// and the public key operation, and their order decides which result is reported when several
// would fail.
WTLSResult WtlsVerifyWtlsCertificate(const tagWTLSWtlsCertificate* pFirstCert,
                                     const tagWTLSWtlsCertificate* pSecondCert,
                                     const tagWTLSConnectionState* pCurrentConnection) {
  (void)pCurrentConnection;
  if (pFirstCert == nullptr || pSecondCert == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  const tagWTLSToBeSignedCertificate& first = pFirstCert->tbsCert;
  const tagWTLSToBeSignedCertificate& second = pSecondCert->tbsCert;
  if (first.version != second.version) return WTLS_RESULT_BAD_CERTIFICATE;
  // One reading of the clock serves both certificates, so they are judged at the same moment. A
  // certificate that is not valid yet gives the same result as an expired one.
  const UINT32 now = static_cast<UINT32>(TmGetTime());
  if (!__WtlsValidNow(first, now) || !__WtlsValidNow(second, now))
    return WTLS_RESULT_CERTIFICATE_EXPIRED;
  // The issuer named in the first must be the subject of the second; a mismatch means the wrong
  // issuer was supplied and is reported as an unknown CA, not as a bad certificate.
  if (WtlsCompareIdentifier(&first.issuer, &second.subject) != WTLS_RESULT_NO_ERROR)
    return WTLS_RESULT_UNKNOWN_CA;
  // A certificate for an ECDH key is accepted only from an issuer with an ECDSA key.
  if (first.puKeyType == WTLS_PUBKEY_ECDH && second.puKeyType != WTLS_PUBKEY_ECDSA)
    return WTLS_RESULT_BAD_CERTIFICATE;
  // Only these four parameter sets are accepted for an ECDSA issuer; the same number later selects
  // the parameters for the verification.
  if (second.puKeyType == WTLS_PUBKEY_ECDSA && second.paramSpec != 3 && second.paramSpec != 5 &&
      second.paramSpec != 7 && second.paramSpec != 9)
    return WTLS_RESULT_BAD_CERTIFICATE;
  if (pFirstCert->pSig == nullptr || second.pPuKey == nullptr) return WTLS_RESULT_BAD_CERTIFICATE;

  UINT8 digest[SHA_DIGEST_LENGTH];
  WTLSResult res = __WtlsSignedPartDigest(pFirstCert, digest);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  const WTLSOctet* sig = pFirstCert->pSig;
  const bool ecKey = first.puKeyType == WTLS_PUBKEY_ECDH || first.puKeyType == WTLS_PUBKEY_ECDSA;
  // Failure is the starting value and only a successful verification replaces it. A signature
  // algorithm that fits neither branch, a key type that does not match it, or an issuer without
  // the needed key is thus refused.
  res = WTLS_RESULT_BAD_CERTIFICATE;
  // The algorithm has to agree with the first certificate's own key type as well, while the key
  // that verifies comes from the second.
  if (first.sigAlgo == WTLS_SIGALGO_ECDSA_SHA && ecKey && second.pPuKey->pECKey != nullptr) {
    SecECParameters* params = nullptr;
    // A missing parameter set is a local failure and gives an internal error, so it is not
    // mistaken for a wrong signature.
    if (SecCrGetECParameters(&params, second.paramSpec) != 0 || params == nullptr) {
      res = WTLS_RESULT_INTERNAL_ERROR;
    } else {
      if (SecCrECDSAVerify(digest, SHA_DIGEST_LENGTH, sig->pData, sig->size, second.pPuKey->pECKey,
                           params) == 0)
        res = WTLS_RESULT_NO_ERROR;
      // The parameters are freed whether or not the signature matched.
      WtlsFreeECParameters(&params);
    }
  } else if (first.sigAlgo == WTLS_SIGALGO_RSA_SHA && first.puKeyType == WTLS_PUBKEY_RSA &&
             second.pPuKey->pRSAKey != nullptr) {
    if (SecCrRSAVerify(digest, SHA_DIGEST_LENGTH, sig->pData, sig->size, second.pPuKey->pRSAKey) ==
        0)
      res = WTLS_RESULT_NO_ERROR;
  }
  // OPENSSL_cleanse is used because a plain memset of a local about to go out of scope may be
  // optimized away.
  OPENSSL_cleanse(digest, sizeof digest);
  return res;
}

// Handles only pairs in which both certificates are in the WTLS format; a null argument or another
// format counts as unsupported. The inner pointers are left for WtlsVerifyWtlsCertificate to test,
// which reports null as an internal error.
WTLSResult WtlsVerifyCertificate(const tagWTLSCertificate* pFirstCert,
                                 const tagWTLSCertificate* pSecondCert,
                                 const tagWTLSConnectionState* pCurrentConnection) {
  if (pFirstCert == nullptr || pSecondCert == nullptr ||
      pFirstCert->certFormat != WTLS_CERTFORMAT_WTLS ||
      pSecondCert->certFormat != WTLS_CERTFORMAT_WTLS)
    return WTLS_RESULT_UNSUPPORTED_CERTIFICATE;
  return WtlsVerifyWtlsCertificate(pFirstCert->pWtlsCert, pSecondCert->pWtlsCert,
                                   pCurrentConnection);
}
