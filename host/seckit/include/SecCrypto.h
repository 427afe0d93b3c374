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
