// RSA, Diffie-Hellman and elliptic-curve operations over libcrypto. The
// records hold plain big-endian numbers, so each call builds libcrypto's key
// object from them for the one operation and drops it again; the low-level
// RSA, DH and EC_KEY calls are the shortest way there, and libcrypto marks
// them as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/bn.h>
#include <openssl/dh.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/obj_mac.h>
#include <openssl/rsa.h>

#include <cstring>
#include <initializer_list>

#include "MemMgr.h"
#include "SecCrypto.h"

namespace {

// Reads a big-endian number, so 01 00 01 gives 65537. A null pointer or zero size yields null,
// which the key builders below take as an absent field. The caller owns the result until a set0
// call takes it over.
BIGNUM* __SecBn(const UINT8* p, UINT16 n) {
  if (p == nullptr || n == 0) return nullptr;
  return BN_bin2bn(p, n, nullptr);
}

// A platform-heap copy of a number; false when it does not fit 16 bits or
// the heap is out.
bool __SecBnOut(const BIGNUM* bn, UINT8** pp, UINT16* pSize, int width = 0) {
  // The natural length drops leading zero bytes, and width can only lengthen it: a 31-byte value
  // with width 32 is written as one zero byte and then the value. Zero itself, without a width,
  // gives size 0 but still a real buffer.
  int n = BN_num_bytes(bn);
  if (width > n) n = width;
  if (n > 0xFFFF) return false;
  *pp = static_cast<UINT8*>(MemAlloc(n == 0 ? 1 : n));
  if (*pp == nullptr) return false;
  if (BN_bn2binpad(bn, *pp, n) < 0) {
    MemFree(*pp);
    *pp = nullptr;
    return false;
  }
  *pSize = static_cast<UINT16>(n);
  return true;
}

// RSA_set0_key hands n and e to the key only when it succeeds. On success the caller therefore
// frees just the RSA object; on failure all three are freed here, and the free calls accept null.
RSA* __SecRsaPublic(const SecRSAPublicKey* k) {
  if (k == nullptr) return nullptr;
  BIGNUM* n = __SecBn(k->pModulus, k->uModulusSize);
  BIGNUM* e = __SecBn(k->pExponent, k->uExponentSize);
  RSA* rsa = RSA_new();
  if (n == nullptr || e == nullptr || rsa == nullptr || RSA_set0_key(rsa, n, e, nullptr) != 1) {
    BN_free(n);
    BN_free(e);
    RSA_free(rsa);
    return nullptr;
  }
  return rsa;
}

RSA* __SecRsaPrivate(const SecRSAPrivateKey* k) {
  if (k == nullptr) return nullptr;
  BIGNUM* n = __SecBn(k->pModulus, k->uModulusSize);
  BIGNUM* e = __SecBn(k->pPublicExponent, k->uPublicExponentSize);
  BIGNUM* d = __SecBn(k->pPrivateExponent, k->uPrivateExponentSize);
  RSA* rsa = RSA_new();
  if (n == nullptr || e == nullptr || d == nullptr || rsa == nullptr ||
      RSA_set0_key(rsa, n, e, d) != 1) {
    BN_free(n);
    BN_free(e);
    BN_free(d);
    RSA_free(rsa);
    return nullptr;
  }
  BIGNUM* p = __SecBn(k->pPrime1, k->uPrime1Size);
  BIGNUM* q = __SecBn(k->pPrime2, k->uPrime2Size);
  BIGNUM* dp = __SecBn(k->pExponent1, k->uExponent1Size);
  BIGNUM* dq = __SecBn(k->pExponent2, k->uExponent2Size);
  BIGNUM* qi = __SecBn(k->pCoefficient, k->uCoefficientSize);
  // The CRT parts are optional: without all five the plain exponent is used.
  // The set0 calls take the numbers over only when given all of them.
  if (p == nullptr || q == nullptr || dp == nullptr || dq == nullptr || qi == nullptr ||
      RSA_set0_factors(rsa, p, q) != 1 || RSA_set0_crt_params(rsa, dp, dq, qi) != 1) {
    if (RSA_get0_p(rsa) != p) {
      BN_free(p);
      BN_free(q);
    }
    BN_free(dp);
    BN_free(dq);
    BN_free(qi);
  }
  return rsa;
}

void __SecFreeBytes(UINT8** pp) {
  if (*pp != nullptr) MemFree(*pp);
  *pp = nullptr;
}

// The zeroed memory makes the pointer fields null from the start, so the SecCrFree functions can
// take a record that was only partly filled. No constructor runs, so T has to be a plain struct.
template <typename T>
T* __SecNew() {
  return static_cast<T*>(MemCalloc(1, sizeof(T)));
}

// The parameters carry only p and g, so the optional subgroup order is passed as null. As with
// RSA, the numbers belong to the DH object once DH_set0_pqg succeeds.
DH* __SecDh(const SecDHParameters* params) {
  if (params == nullptr) return nullptr;
  BIGNUM* p = __SecBn(params->pP, params->uPSize);
  BIGNUM* g = __SecBn(params->pG, params->uGSize);
  DH* dh = DH_new();
  if (p == nullptr || g == nullptr || dh == nullptr || DH_set0_pqg(dh, p, nullptr, g) != 1) {
    BN_free(p);
    BN_free(g);
    DH_free(dh);
    return nullptr;
  }
  return dh;
}

EC_KEY* __SecEcKey(const SecECParameters* params) {
  if (params == nullptr) return nullptr;
  return EC_KEY_new_by_curve_name(params->nCurveNid);
}

// EC_POINT_oct2point also checks that the decoded coordinates lie on the curve, so a peer key that
// does not fit the group yields null here. The caller frees the point.
EC_POINT* __SecEcPoint(const EC_GROUP* group, const SecECPublicKey* k) {
  if (k == nullptr || k->pPoint == nullptr) return nullptr;
  EC_POINT* pt = EC_POINT_new(group);
  if (pt != nullptr && EC_POINT_oct2point(group, pt, k->pPoint, k->uSize, nullptr) != 1) {
    EC_POINT_free(pt);
    return nullptr;
  }
  return pt;
}

bool __SecEcSetPrivate(EC_KEY* key, const SecECPrivateKey* prKey) {
  if (prKey == nullptr || prKey->pKey == nullptr) return false;
  BIGNUM* d = __SecBn(prKey->pKey, prKey->uSize);
  bool ok = d != nullptr && EC_KEY_set_private_key(key, d) == 1;
  // EC_KEY_set_private_key copies the number, unlike the set0 calls, so d is freed whether or not
  // it succeeds.
  BN_free(d);
  return ok;
}

}  // namespace

// *pOutLen is the capacity of out on entry and the length written on success; a failure leaves it
// unchanged. PKCS#1 padding takes at least 11 bytes, so a 128-byte modulus can carry up to 117
// bytes of input.
int SecCrRSAPuEnc(UINT8* out, UINT32* pOutLen, const UINT8* in, UINT32 inLen,
                  const SecRSAPublicKey* pubKey) {
  if (out == nullptr || pOutLen == nullptr || in == nullptr) return -1;
  RSA* rsa = __SecRsaPublic(pubKey);
  if (rsa == nullptr) return -1;
  int result = -1;
  // The ciphertext is as long as the modulus however short the input is, so room for the full size
  // is needed before encrypting.
  if (*pOutLen >= static_cast<UINT32>(RSA_size(rsa))) {
    int n = RSA_public_encrypt(static_cast<int>(inLen), in, out, rsa, RSA_PKCS1_PADDING);
    if (n > 0) {
      *pOutLen = static_cast<UINT32>(n);
      result = 0;
    }
  }
  RSA_free(rsa);
  return result;
}

int SecCrGenerateRSAEncSecret(UINT8** ppOut, UINT32* pOutLen, const UINT8* secret, UINT32 secretLen,
                              const SecRSAPublicKey* pubKey) {
  if (ppOut == nullptr || pOutLen == nullptr || pubKey == nullptr || pubKey->uModulusSize == 0)
    return -1;
  // n is first the capacity and then the real length. A modulus stored as 129 bytes with one
  // leading zero gets a 129-byte buffer, but the ciphertext and the reported length are 128.
  UINT32 n = pubKey->uModulusSize;
  UINT8* out = static_cast<UINT8*>(MemAlloc(n));
  if (out == nullptr) return -1;
  if (SecCrRSAPuEnc(out, &n, secret, secretLen, pubKey) != 0) {
    MemFree(out);
    return -1;
  }
  *ppOut = out;
  *pOutLen = n;
  return 0;
}

// Pads and signs the digest bytes just as given, with no DigestInfo naming the hash around them.
// SecCrRSAVerify compares the same bare bytes, so the two must change together. A buffer passed in
// must hold RSA_size bytes.
int SecCrRSASign(UINT8** ppSig, UINT32* pSigLen, const UINT8* digest, UINT32 digestLen,
                 const SecRSAPrivateKey* prKey) {
  if (ppSig == nullptr || pSigLen == nullptr || digest == nullptr) return -1;
  RSA* rsa = __SecRsaPrivate(prKey);
  if (rsa == nullptr) return -1;
  int size = RSA_size(rsa);
  bool allocated = *ppSig == nullptr;
  if (allocated) *ppSig = static_cast<UINT8*>(MemAlloc(size));
  int n = *ppSig == nullptr ? -1
                            : RSA_private_encrypt(static_cast<int>(digestLen), digest, *ppSig, rsa,
                                                  RSA_PKCS1_PADDING);
  RSA_free(rsa);
  if (n <= 0) {
    if (allocated && *ppSig != nullptr) __SecFreeBytes(ppSig);
    return -1;
  }
  *pSigLen = static_cast<UINT32>(n);
  return 0;
}

// Only joins the two inputs, secret first: a 20-byte secret and a 131-byte encoded key give 151
// bytes. No RSA operation takes place, and the result is a new buffer that the caller must free.
int SecCrComputeRSAPreMasterSecretInClient(UINT8** ppOut, UINT32* pOutLen, const UINT8* secret,
                                           UINT32 secretLen, const UINT8* encodedKey,
                                           UINT32 encodedKeyLen) {
  if (ppOut == nullptr || pOutLen == nullptr || secret == nullptr || secretLen == 0 ||
      encodedKey == nullptr || encodedKeyLen == 0)
    return -1;
  UINT8* out = static_cast<UINT8*>(MemAlloc(secretLen + encodedKeyLen));
  if (out == nullptr) return -1;
  memcpy(out, secret, secretLen);
  memcpy(out + secretLen, encodedKey, encodedKeyLen);
  *ppOut = out;
  *pOutLen = secretLen + encodedKeyLen;
  return 0;
}

int SecCrRSAVerify(const UINT8* digest, UINT32 digestLen, const UINT8* sig, UINT32 sigLen,
                   const SecRSAPublicKey* pubKey) {
  if (digest == nullptr || sig == nullptr) return -1;
  RSA* rsa = __SecRsaPublic(pubKey);
  if (rsa == nullptr) return -1;
  int size = RSA_size(rsa);
  int result = -1;
  // A signature must be exactly as long as the modulus; one with its leading zero bytes dropped is
  // refused.
  if (sigLen == static_cast<UINT32>(size)) {
    UINT8* plain = static_cast<UINT8*>(MemAlloc(size));
    if (plain != nullptr) {
      int n = RSA_public_decrypt(static_cast<int>(sigLen), sig, plain, rsa, RSA_PKCS1_PADDING);
      // The lengths are compared first, so memcmp only reads bytes that were recovered.
      if (n >= 0 && static_cast<UINT32>(n) == digestLen && memcmp(plain, digest, digestLen) == 0)
        result = 0;
      MemFree(plain);
    }
  }
  RSA_free(rsa);
  return result;
}

namespace {

// The WTLS Diffie-Hellman groups by parameter index.
const UINT8 kDhPrime512[] = {
    0xea, 0x59, 0x34, 0x18, 0xcb, 0x81, 0xd4, 0x7e, 0xf1, 0x05, 0xdc, 0x8e, 0xb0, 0xa2, 0xa5, 0x06,
    0xa8, 0xc3, 0x45, 0x82, 0x7b, 0xff, 0x4a, 0x96, 0x0b, 0x34, 0x34, 0x6b, 0x38, 0x80, 0x7e, 0xe0,
    0xde, 0x26, 0x9e, 0xda, 0x5f, 0xea, 0x09, 0xd3, 0x6a, 0xd1, 0x82, 0xfc, 0x4a, 0x15, 0xb9, 0x15,
    0xf5, 0x36, 0xdd, 0x77, 0x67, 0x91, 0xdd, 0x01, 0x35, 0x87, 0xfe, 0xdc, 0x52, 0xd0, 0x05, 0xef};
const UINT8 kDhPrime768[] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc9, 0x0f, 0xda, 0xa2, 0x21, 0x68, 0xc2, 0x34,
    0xc4, 0xc6, 0x62, 0x8b, 0x80, 0xdc, 0x1c, 0xd1, 0x29, 0x02, 0x4e, 0x08, 0x8a, 0x67, 0xcc, 0x74,
    0x02, 0x0b, 0xbe, 0xa6, 0x3b, 0x13, 0x9b, 0x22, 0x51, 0x4a, 0x08, 0x79, 0x8e, 0x34, 0x04, 0xdd,
    0xef, 0x95, 0x19, 0xb3, 0xcd, 0x3a, 0x43, 0x1b, 0x30, 0x2b, 0x0a, 0x6d, 0xf2, 0x5f, 0x14, 0x37,
    0x4f, 0xe1, 0x35, 0x6d, 0x6d, 0x51, 0xc2, 0x45, 0xe4, 0x85, 0xb5, 0x76, 0x62, 0x5e, 0x7e, 0xc6,
    0xf4, 0x4c, 0x42, 0xe9, 0xa6, 0x3a, 0x36, 0x20, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

}  // namespace

// Index 1 selects the 64-byte prime and index 2 the 96-byte one; other indexes fail. A record
// passed in is filled in place and its number pointers are overwritten without being freed, so it
// must not own numbers already.
int SecCrGetDHParameters(SecDHParameters** ppParams, int index) {
  if (ppParams == nullptr || (index != 1 && index != 2)) return -1;
  const UINT8* prime = index == 1 ? kDhPrime512 : kDhPrime768;
  const UINT16 size = index == 1 ? sizeof kDhPrime512 : sizeof kDhPrime768;
  const bool allocated = *ppParams == nullptr;
  SecDHParameters* p = allocated ? __SecNew<SecDHParameters>() : *ppParams;
  if (p == nullptr) return -1;
  p->pP = static_cast<UINT8*>(MemAlloc(size));
  p->pG = static_cast<UINT8*>(MemAlloc(1));
  if (p->pP == nullptr || p->pG == nullptr) {
    // One buffer may exist while the other does not. Whatever was made is released, but the record
    // itself only if it was created in this call.
    SecCrFreeDHParameters(p, allocated ? TRUE : FALSE);
    return -1;
  }
  memcpy(p->pP, prime, size);
  p->uPSize = size;
  p->pG[0] = 2;
  p->uGSize = 1;
  p->uPrivateValueSize = size;
  *ppParams = p;
  return 0;
}

// The numbers are stored without leading zero bytes, so a public value under a 64-byte prime may
// take 63 bytes or fewer. Both output pointers are written only after every step has succeeded.
int SecCrGenerateDHKeyFromParam(SecDHPrivateKey** ppPrKey, SecDHPublicKey** ppPubKey,
                                const SecDHParameters* params) {
  if (ppPrKey == nullptr || ppPubKey == nullptr) return -1;
  DH* dh = __SecDh(params);
  if (dh == nullptr) return -1;
  SecDHPrivateKey* pr = nullptr;
  SecDHPublicKey* pub = nullptr;
  // The chain stops at the first failure and leaves the later records null or empty, which the
  // free functions accept.
  bool ok = DH_generate_key(dh) == 1 && (pr = __SecNew<SecDHPrivateKey>()) != nullptr &&
            (pub = __SecNew<SecDHPublicKey>()) != nullptr &&
            __SecBnOut(DH_get0_priv_key(dh), &pr->pX, &pr->uSize) &&
            __SecBnOut(DH_get0_pub_key(dh), &pub->pY, &pub->uYSize);
  DH_free(dh);
  if (!ok) {
    SecCrFreeDHPrivateKey(&pr);
    SecCrFreeDHPublicKey(&pub);
    return -1;
  }
  *ppPrKey = pr;
  *ppPubKey = pub;
  return 0;
}

int SecCrComputeDHPreMasterSecret(UINT8** ppOut, UINT32* pOutLen, const SecDHPrivateKey* prKey,
                                  const SecDHPublicKey* peerPubKey, const SecDHParameters* params) {
  if (ppOut == nullptr || pOutLen == nullptr || prKey == nullptr || peerPubKey == nullptr)
    return -1;
  DH* dh = __SecDh(params);
  if (dh == nullptr) return -1;
  BIGNUM* x = __SecBn(prKey->pX, prKey->uSize);
  BIGNUM* y = __SecBn(peerPubKey->pY, peerPubKey->uYSize);
  int result = -1;
  if (x != nullptr && y != nullptr && DH_set0_key(dh, nullptr, x) == 1) {
    // The DH object owns x now; clearing the local keeps the BN_free below from freeing it a
    // second time. y still belongs to this function, as DH_compute_key only reads it.
    x = nullptr;
    int size = DH_size(dh);
    UINT8* out = static_cast<UINT8*>(MemAlloc(size));
    // DH_compute_key drops leading zero bytes of the shared number, so n can be smaller than
    // DH_size, for example 63 with a 64-byte prime.
    int n = out == nullptr ? -1 : DH_compute_key(out, y, dh);
    if (n > 0) {
      *ppOut = out;
      *pOutLen = static_cast<UINT32>(n);
      result = 0;
    } else if (out != nullptr) {
      MemFree(out);
    }
  }
  BN_free(x);
  BN_free(y);
  DH_free(dh);
  return result;
}

int SecCrGetECParameters(SecECParameters** ppParams, int index) {
  if (ppParams == nullptr) return -1;
  // The WTLS parameter indexes 1 to 9 (there is no curve wtls2).
  static const int kWtlsCurves[] = {NID_wap_wsg_idm_ecid_wtls1, 0,
                                    NID_wap_wsg_idm_ecid_wtls3, NID_wap_wsg_idm_ecid_wtls4,
                                    NID_wap_wsg_idm_ecid_wtls5, NID_wap_wsg_idm_ecid_wtls6,
                                    NID_wap_wsg_idm_ecid_wtls7, NID_wap_wsg_idm_ecid_wtls8,
                                    NID_wap_wsg_idm_ecid_wtls9};
  int nid = 0;
  if (index >= 1 && index < SEC_EC_PARAM_INDEX_START) {
    // The table starts at index 1, so index 3 reads entry 2, and entry 1 is the zero that makes
    // index 2 fail. With nine entries, SEC_EC_PARAM_INDEX_START must not exceed 10.
    nid = kWtlsCurves[index - 1];
    if (nid == 0) return -1;
  } else {
    switch (index - SEC_EC_PARAM_INDEX_START) {
      case 19:
        nid = NID_X9_62_prime192v1;
        break;
      case 21:
        nid = NID_secp224r1;
        break;
      case 23:
        nid = NID_X9_62_prime256v1;
        break;
      case 24:
        nid = NID_secp384r1;
        break;
      case 25:
        nid = NID_secp521r1;
        break;
      default:
        return -1;
    }
  }
  // The group is built only to learn its field size. This is also where a curve that the libcrypto
  // in use does not offer is turned down.
  EC_GROUP* group = EC_GROUP_new_by_curve_name(nid);
  if (group == nullptr) return -1;
  int bits = EC_GROUP_get_degree(group);
  EC_GROUP_free(group);
  SecECParameters* p = *ppParams != nullptr ? *ppParams : __SecNew<SecECParameters>();
  if (p == nullptr) return -1;
  p->nCurveNid = nid;
  // Rounds bits up to whole bytes: 521 bits give 66 and 256 give 32. The fields are set after the
  // last check that can fail, so a record passed in is unchanged on failure.
  p->uFieldSize = static_cast<UINT16>((bits + 7) / 8);
  *ppParams = p;
  return 0;
}

int SecCrGenerateECKey(SecECPrivateKey** ppPrKey, SecECPublicKey** ppPubKey,
                       const SecECParameters* params) {
  if (ppPrKey == nullptr || ppPubKey == nullptr) return -1;
  EC_KEY* key = __SecEcKey(params);
  if (key == nullptr) return -1;
  SecECPrivateKey* pr = nullptr;
  SecECPublicKey* pub = nullptr;
  // params can be read here because __SecEcKey has already refused null. The private number is
  // padded to the field size, so leading zeros do not shorten what is stored.
  bool ok = EC_KEY_generate_key(key) == 1 && (pr = __SecNew<SecECPrivateKey>()) != nullptr &&
            (pub = __SecNew<SecECPublicKey>()) != nullptr &&
            __SecBnOut(EC_KEY_get0_private_key(key), &pr->pKey, &pr->uSize, params->uFieldSize);
  if (ok) {
    const EC_GROUP* group = EC_KEY_get0_group(key);
    // The first call, with no buffer, returns just the length: one format byte and two
    // coordinates, so 65 bytes for a 32-byte field. The second call must write exactly that many.
    size_t n = EC_POINT_point2oct(group, EC_KEY_get0_public_key(key), POINT_CONVERSION_UNCOMPRESSED,
                                  nullptr, 0, nullptr);
    pub->pPoint = static_cast<UINT8*>(MemAlloc(n));
    ok = pub->pPoint != nullptr &&
         EC_POINT_point2oct(group, EC_KEY_get0_public_key(key), POINT_CONVERSION_UNCOMPRESSED,
                            pub->pPoint, n, nullptr) == n;
    pub->uSize = static_cast<UINT16>(n);
  }
  EC_KEY_free(key);
  if (!ok) {
    SecCrFreeECPrivateKey(&pr);
    SecCrFreeECPublicKey(&pub);
    return -1;
  }
  *ppPrKey = pr;
  *ppPubKey = pub;
  return 0;
}

int SecCrComputeECPreMasterSecret(UINT8** ppOut, UINT32* pOutLen, const SecECPrivateKey* prKey,
                                  const SecECPublicKey* peerPubKey, const SecECParameters* params) {
  // Null keys are caught by __SecEcPoint and __SecEcSetPrivate, and null params by __SecEcKey, so
  // only the output pointers are tested here.
  if (ppOut == nullptr || pOutLen == nullptr) return -1;
  EC_KEY* key = __SecEcKey(params);
  if (key == nullptr) return -1;
  int result = -1;
  EC_POINT* peer = __SecEcPoint(EC_KEY_get0_group(key), peerPubKey);
  if (peer != nullptr && __SecEcSetPrivate(key, prKey)) {
    // With no derivation function the result is the x coordinate itself, padded to the field size.
    // Leading zeros stay, so P-256 gives 32 bytes each time, unlike the Diffie-Hellman secret
    // above.
    UINT8* out = static_cast<UINT8*>(MemAlloc(params->uFieldSize));
    int n = out == nullptr ? -1 : ECDH_compute_key(out, params->uFieldSize, peer, key, nullptr);
    if (n > 0) {
      *ppOut = out;
      *pOutLen = static_cast<UINT32>(n);
      result = 0;
    } else if (out != nullptr) {
      MemFree(out);
    }
  }
  EC_POINT_free(peer);
  EC_KEY_free(key);
  return result;
}

int SecCrECDSASign(UINT8** ppSig, UINT32* pSigLen, const UINT8* digest, UINT32 digestLen,
                   const SecECPrivateKey* prKey, const SecECParameters* params) {
  if (ppSig == nullptr || pSigLen == nullptr || digest == nullptr) return -1;
  EC_KEY* key = __SecEcKey(params);
  if (key == nullptr) return -1;
  int result = -1;
  if (__SecEcSetPrivate(key, prKey)) {
    // ECDSA_size is an upper bound for a DER signature, whose length varies with its two numbers:
    // for P-256 it is 72, and a signature may be shorter. A buffer passed in must have that much
    // room.
    unsigned int size = static_cast<unsigned int>(ECDSA_size(key));
    bool allocated = *ppSig == nullptr;
    if (allocated) *ppSig = static_cast<UINT8*>(MemAlloc(size));
    unsigned int n = 0;
    if (*ppSig != nullptr &&
        ECDSA_sign(0, digest, static_cast<int>(digestLen), *ppSig, &n, key) == 1) {
      *pSigLen = n;
      result = 0;
    } else if (allocated) {
      __SecFreeBytes(ppSig);
    }
  }
  EC_KEY_free(key);
  return result;
}

int SecCrECDSAVerify(const UINT8* digest, UINT32 digestLen, const UINT8* sig, UINT32 sigLen,
                     const SecECPublicKey* pubKey, const SecECParameters* params) {
  if (digest == nullptr || sig == nullptr) return -1;
  EC_KEY* key = __SecEcKey(params);
  if (key == nullptr) return -1;
  EC_POINT* pt = __SecEcPoint(EC_KEY_get0_group(key), pubKey);
  int result = -1;
  // ECDSA_verify returns 1 for a match, 0 for a mismatch and -1 for an error, so the test is for
  // exactly 1; as a plain truth value an error would pass. EC_KEY_set_public_key copies the point,
  // which is why pt is freed separately.
  if (pt != nullptr && EC_KEY_set_public_key(key, pt) == 1 &&
      ECDSA_verify(0, digest, static_cast<int>(digestLen), sig, static_cast<int>(sigLen), key) == 1)
    result = 0;
  EC_POINT_free(pt);
  EC_KEY_free(key);
  return result;
}

// The buffers go before the record, because their pointers are stored in it. Clearing *ppKey makes
// a second call do nothing.
void SecCrFreeRSAPublicKey(SecRSAPublicKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  __SecFreeBytes(&(*ppKey)->pExponent);
  __SecFreeBytes(&(*ppKey)->pModulus);
  MemFree(*ppKey);
  *ppKey = nullptr;
}

void SecCrFreeRSAPrivateKey(SecRSAPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  SecRSAPrivateKey* k = *ppKey;
  // The list must name every buffer the record owns, as one left out would leak. Absent CRT parts
  // are null and are skipped.
  for (UINT8** pp : {&k->pModulus, &k->pPublicExponent, &k->pPrivateExponent, &k->pPrime1,
                     &k->pPrime2, &k->pExponent1, &k->pExponent2, &k->pCoefficient})
    __SecFreeBytes(pp);
  MemFree(k);
  *ppKey = nullptr;
}

void SecCrFreeDHPublicKey(SecDHPublicKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  __SecFreeBytes(&(*ppKey)->pY);
  MemFree(*ppKey);
  *ppKey = nullptr;
}

void SecCrFreeDHPrivateKey(SecDHPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  __SecFreeBytes(&(*ppKey)->pX);
  MemFree(*ppKey);
  *ppKey = nullptr;
}

void SecCrFreeECPublicKey(SecECPublicKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  __SecFreeBytes(&(*ppKey)->pPoint);
  MemFree(*ppKey);
  *ppKey = nullptr;
}

// SecCrGenerateECKey also calls this to clean up, when the record may be null or pKey not yet set.
void SecCrFreeECPrivateKey(SecECPrivateKey** ppKey) {
  if (ppKey == nullptr || *ppKey == nullptr) return;
  __SecFreeBytes(&(*ppKey)->pKey);
  MemFree(*ppKey);
  *ppKey = nullptr;
}

// Takes the record itself, not its address, so the caller's pointer is not cleared. With bFreeSelf
// false only the numbers go, and the emptied record can be filled again by SecCrGetDHParameters.
void SecCrFreeDHParameters(SecDHParameters* params, BOOL bFreeSelf) {
  if (params == nullptr) return;
  __SecFreeBytes(&params->pP);
  __SecFreeBytes(&params->pG);
  if (bFreeSelf) MemFree(params);
}

// This record owns no buffers, so with bFreeSelf false nothing is done.
void SecCrFreeECParameters(SecECParameters* params, BOOL bFreeSelf) {
  if (params == nullptr) return;
  if (bFreeSelf) MemFree(params);
}
