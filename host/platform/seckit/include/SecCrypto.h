// Security services: digests, HMAC, the TLS 1.0 P_hash and random numbers.
// Every call returns 0 on success and non-zero on failure. An output passed
// as the address of a null pointer is allocated by the service on the
// platform heap (MemFree releases it); a non-null pointer is a caller's
// buffer that must hold the output.
#pragma once

#include <openssl/md5.h>
#include <openssl/sha.h>

#include <cstddef>

#include "SysTypes.h"

// Digest and MAC algorithms.
enum SecMACAlgorithm : int {
  SEC_MAC_SHA1 = 3,
  SEC_MAC_MD5 = 7,
};

// Bulk ciphers of the secure transports.
enum SecBulkCipherEnum : int {
  SEC_BULK_CIPHER_NULL = 0,
  SEC_BULK_CIPHER_RC5_CBC_40 = 1,
  SEC_BULK_CIPHER_RC5_CBC_56 = 2,
  SEC_BULK_CIPHER_RC5_CBC = 3,
  SEC_BULK_CIPHER_DES_CBC_40 = 4,
  SEC_BULK_CIPHER_DES_CBC = 5,
  SEC_BULK_CIPHER_3DES_CBC_EDE = 6,
  SEC_BULK_CIPHER_RC4 = 11,
  SEC_BULK_CIPHER_AES_128_CBC = 12,
};

// Digest length in bytes of algo; fails for an unknown algorithm.
int SecCrGetHashSize(UINT32* pSize, int algo);

// One-shot digest of in into out (room for the digest's size); *pOutLen
// gets the digest length.
int SecCrHash(UINT8* out, UINT32* pOutLen, const UINT8* in, UINT32 inLen, int algo);

// Streaming digests over a caller's context, which may be copied to finish
// a digest while the original keeps running. mode 0 starts the context, 1
// adds in, 2 finishes it into *ppOut (16 bytes for MD5, 20 for SHA-1) and
// sets *pOutLen.
enum : int { SEC_HASH_INIT = 0, SEC_HASH_UPDATE = 1, SEC_HASH_FINAL = 2 };
int SecCrMD5(UINT8** ppOut, UINT32* pOutLen, MD5_CTX* ctx, const UINT8* in, UINT32 inLen, int mode);
int SecCrSHA1(UINT8** ppOut, UINT32* pOutLen, SHA_CTX* ctx, const UINT8* in, UINT32 inLen,
              int mode);

// HMAC of data under secret.
int SecCrHMAC(UINT8** ppOut, UINT32* pOutLen, const UINT8* secret, UINT32 secretLen,
              const UINT8* data, UINT32 dataLen, int algo);

// The TLS 1.0 P_hash: outLen bytes of HMAC(secret, A(i) + label + seed),
// A(0) = label + seed, A(i) = HMAC(secret, A(i - 1)).
int SecCrPRF(UINT8** ppOut, UINT32 outLen, const UINT8* secret, UINT32 secretLen,
             const UINT8* label, UINT32 labelLen, const UINT8* seed, UINT32 seedLen, int algo);

// len random bytes.
int SecCrGenerateRandomNumber(UINT8** ppBuf, UINT32 len);

// ---- Bulk ciphers -----------------------------------------------------------------------
// A cipher context chains across calls: CBC keeps its last ciphertext block
// and RC4 its key stream from one SecCrEvpUpdate to the next, so one context
// serves every record of a direction. The secure transports add and remove
// their own block padding, so the context never pads. key must hold at least
// the cipher's key length (8 bytes for both DES kinds, the first 8 of a
// longer export key, 24 for 3DES, 16 for AES-128 and RC4), iv at least its
// block length for the block ciphers.
typedef struct SecCipherContext* SecCipherCtx;
int SecCrEvpInit(SecCipherCtx* pCtx, const UINT8* key, UINT32 keyLen, const UINT8* iv, UINT32 ivLen,
                 BOOL encrypt, int cipher);
// Ciphers inLen bytes (a multiple of the block length for block ciphers);
// *ppOut may be in itself. *pOutLen gets the bytes written.
int SecCrEvpUpdate(SecCipherCtx ctx, UINT8** ppOut, UINT32* pOutLen, const UINT8* in, UINT32 inLen);
int SecCrEvpFinal(SecCipherCtx ctx, UINT8** ppOut, UINT32* pOutLen);
// Frees the context and clears *pCtx; an empty context is fine.
void SecCrEvpFree(SecCipherCtx* pCtx);

// WTLS: one-shot CBC over whole blocks with the given IV, for the RC5 kinds
// (RC5-32 with 16 rounds and a key of keyLen bytes, as the export kinds
// expand their keys to the full length beforehand) and the DES kinds. out
// may be in. 0 on success.
constexpr int SEC_RC5_ROUNDS = 16;
int SecCrEncryptBlock(int cipher, const UINT8* key, UINT32 keyLen, const UINT8* iv, UINT32 ivLen,
                      const UINT8* in, UINT32 inLen, UINT8* out);
int SecCrDecryptBlock(int cipher, const UINT8* key, UINT32 keyLen, const UINT8* iv, UINT32 ivLen,
                      const UINT8* in, UINT32 inLen, UINT8* out);
// RC5-32 of one 8-byte block with rounds rounds, for checks against the
// published vectors.
int SecCrRC5Block(const UINT8* key, UINT32 keyLen, int rounds, BOOL encrypt, const UINT8* in,
                  UINT8* out);

// ---- Public-key records -------------------------------------------------------------------
// Every number is big-endian bytes with their count; the byte blocks are
// platform-heap blocks owned by the record.
struct SecRSAPublicKey {
  UINT16 uExponentSize;
  UINT8* pExponent;
  UINT16 uModulusSize;
  UINT8* pModulus;
};

struct SecRSAPrivateKey {
  UINT16 uModulusSize;
  UINT8* pModulus;
  UINT16 uPublicExponentSize;
  UINT8* pPublicExponent;
  UINT16 uPrivateExponentSize;
  UINT8* pPrivateExponent;
  UINT16 uPrime1Size;
  UINT8* pPrime1;
  UINT16 uPrime2Size;
  UINT8* pPrime2;
  UINT16 uExponent1Size;
  UINT8* pExponent1;
  UINT16 uExponent2Size;
  UINT8* pExponent2;
  UINT16 uCoefficientSize;
  UINT8* pCoefficient;
};

struct SecDHParameters {
  UINT16 uPrivateValueSize;  // bytes of the private value of a key made from these
  UINT16 uPSize;
  UINT8* pP;
  UINT16 uGSize;
  UINT8* pG;
};

struct SecDHPublicKey {
  UINT16 uYSize;
  UINT8* pY;
};

struct SecDHPrivateKey {
  UINT16 uSize;
  UINT8* pX;
};

// A named curve.
struct SecECParameters {
  int nCurveNid;      // the curve's libcrypto number
  UINT16 uFieldSize;  // bytes of one coordinate
};

// An uncompressed point (0x04, X, Y).
struct SecECPublicKey {
  UINT16 uSize;
  UINT8* pPoint;
};

struct SecECPrivateKey {
  UINT16 uSize;
  UINT8* pKey;
};

// ---- RSA --------------------------------------------------------------------------------
// PKCS #1 v1.5 encryption of in; out has room for *pOutLen bytes (at least the
// modulus size) and *pOutLen gets the ciphertext length.
int SecCrRSAPuEnc(UINT8* out, UINT32* pOutLen, const UINT8* in, UINT32 inLen,
                  const SecRSAPublicKey* pubKey);
// PKCS #1 v1.5 signature (block type 1) of a raw digest, as SSL 3.0 and
// TLS 1.0 sign their MD5 + SHA-1 digests.
int SecCrRSASign(UINT8** ppSig, UINT32* pSigLen, const UINT8* digest, UINT32 digestLen,
                 const SecRSAPrivateKey* prKey);
// 0 when sig is a signature of exactly digest under pubKey.
int SecCrRSAVerify(const UINT8* digest, UINT32 digestLen, const UINT8* sig, UINT32 sigLen,
                   const SecRSAPublicKey* pubKey);

// WTLS: the client's secret encrypted for the server's key (PKCS #1 v1.5)
// into a new block *ppOut of *pOutLen bytes.
int SecCrGenerateRSAEncSecret(UINT8** ppOut, UINT32* pOutLen, const UINT8* secret, UINT32 secretLen,
                              const SecRSAPublicKey* pubKey);
// WTLS: the pre-master secret of an RSA key exchange in the client, the
// client's secret followed by the server's public key as encoded on the wire
// (exponent and modulus, each with a 2-byte length).
int SecCrComputeRSAPreMasterSecretInClient(UINT8** ppOut, UINT32* pOutLen, const UINT8* secret,
                                           UINT32 secretLen, const UINT8* encodedKey,
                                           UINT32 encodedKeyLen);

// ---- Diffie-Hellman ---------------------------------------------------------------------
// WTLS: the group of a Diffie-Hellman parameter index, generator 2: 1 a
// 512-bit safe prime, 2 the 768-bit group of RFC 2409. The record (and its
// numbers) is allocated when *ppParams is empty; SecCrFreeDHParameters
// releases it.
int SecCrGetDHParameters(SecDHParameters** ppParams, int index);
// A fresh key pair over params.
int SecCrGenerateDHKeyFromParam(SecDHPrivateKey** ppPrKey, SecDHPublicKey** ppPubKey,
                                const SecDHParameters* params);
// The shared secret of prKey and the peer's public value, leading zero bytes
// stripped.
int SecCrComputeDHPreMasterSecret(UINT8** ppOut, UINT32* pOutLen, const SecDHPrivateKey* prKey,
                                  const SecDHPublicKey* peerPubKey, const SecDHParameters* params);

// ---- Elliptic curves --------------------------------------------------------------------
// Index of a named curve: its TLS curve number + 10 (secp192r1 29,
// secp224r1 31, secp256r1 33, secp384r1 34, secp521r1 35); below 10 the
// WTLS parameter indexes 1 and 3 to 9, which name the WTLS curves of the
// same numbers (wtls1, wtls3 ... wtls9: binary and prime curves of 112 to
// 163 bits).
constexpr int SEC_EC_PARAM_INDEX_START = 10;
int SecCrGetECParameters(SecECParameters** ppParams, int index);
int SecCrGenerateECKey(SecECPrivateKey** ppPrKey, SecECPublicKey** ppPubKey,
                       const SecECParameters* params);
// The X coordinate of prKey times the peer's point.
int SecCrComputeECPreMasterSecret(UINT8** ppOut, UINT32* pOutLen, const SecECPrivateKey* prKey,
                                  const SecECPublicKey* peerPubKey, const SecECParameters* params);
// ECDSA signature (DER) of a digest.
int SecCrECDSASign(UINT8** ppSig, UINT32* pSigLen, const UINT8* digest, UINT32 digestLen,
                   const SecECPrivateKey* prKey, const SecECParameters* params);
int SecCrECDSAVerify(const UINT8* digest, UINT32 digestLen, const UINT8* sig, UINT32 sigLen,
                     const SecECPublicKey* pubKey, const SecECParameters* params);

// ---- Frees ------------------------------------------------------------------------------
// Each frees the record and its byte blocks and clears the pointer; an empty
// pointer is fine.
void SecCrFreeRSAPublicKey(SecRSAPublicKey** ppKey);
void SecCrFreeRSAPrivateKey(SecRSAPrivateKey** ppKey);
void SecCrFreeDHPublicKey(SecDHPublicKey** ppKey);
void SecCrFreeDHPrivateKey(SecDHPrivateKey** ppKey);
void SecCrFreeECPublicKey(SecECPublicKey** ppKey);
void SecCrFreeECPrivateKey(SecECPrivateKey** ppKey);
// Frees the parameters' byte blocks, and the record itself when bFreeSelf.
void SecCrFreeDHParameters(SecDHParameters* params, BOOL bFreeSelf);
void SecCrFreeECParameters(SecECParameters* params, BOOL bFreeSelf);
