// Digests, HMAC, P_hash and random numbers over libcrypto.
// The streaming digests keep their state in the plain, copyable MD5 and
// SHA-1 contexts, whose functions libcrypto marks as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "SecCrypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>
#include <vector>

#include "MemMgr.h"

namespace {

// An unknown algo gives null, which the callers turn into -1 before they touch any output.
const EVP_MD* __SecDigestOf(int algo) {
  switch (algo) {
    case SEC_MAC_SHA1:
      return EVP_sha1();
    case SEC_MAC_MD5:
      return EVP_md5();
    default:
      return nullptr;
  }
}

// Gives *ppOut a block of len bytes when it is empty; true when there is room.
bool __SecTakeOutput(UINT8** ppOut, UINT32 len, bool* pAllocated) {
  *pAllocated = false;
  if (ppOut == nullptr) return false;
  // A buffer passed in is taken as large enough, since its size is not known here: a SHA-1 result
  // needs 20 bytes, an MD5 result 16.
  if (*ppOut != nullptr) return true;
  *ppOut = static_cast<UINT8*>(MemAlloc(len == 0 ? 1 : len));
  if (*ppOut == nullptr) return false;
  *pAllocated = true;
  return true;
}

// Undoes __SecTakeOutput on failure. A buffer the caller brought stays in place, though its
// contents may have changed.
void __SecDropOutput(UINT8** ppOut, bool allocated) {
  if (allocated) {
    MemFree(*ppOut);
    *ppOut = nullptr;
  }
}

// HMAC over a followed by b.
bool __SecHmac(const EVP_MD* md, const UINT8* secret, UINT32 secretLen, const UINT8* a, size_t aLen,
               const UINT8* b, size_t bLen, UINT8* out, unsigned int* pOutLen) {
  // The input is joined in a buffer of its own before out is written, so out may overlap a or b.
  // SecCrPRF relies on this when it replaces A(i) in place.
  std::vector<UINT8> data;
  data.reserve(aLen + bLen + 1);
  if (aLen != 0) data.insert(data.end(), a, a + aLen);
  if (bLen != 0) data.insert(data.end(), b, b + bLen);
  // An empty secret or input is passed as a valid pointer with length 0 rather than as null.
  static const UINT8 kEmpty = 0;
  return HMAC(md, secret != nullptr ? secret : &kEmpty, static_cast<int>(secretLen),
              data.empty() ? &kEmpty : data.data(), data.size(), out, pOutLen) != nullptr;
}

}  // namespace

int SecCrGetHashSize(UINT32* pSize, int algo) {
  const EVP_MD* md = __SecDigestOf(algo);
  if (pSize == nullptr || md == nullptr) return -1;
  *pSize = static_cast<UINT32>(EVP_MD_get_size(md));
  return 0;
}

// pOutLen is only written, not read as a capacity, so out must already have room for the whole
// digest.
int SecCrHash(UINT8* out, UINT32* pOutLen, const UINT8* in, UINT32 inLen, int algo) {
  const EVP_MD* md = __SecDigestOf(algo);
  if (out == nullptr || pOutLen == nullptr || md == nullptr || (in == nullptr && inLen != 0))
    return -1;
  static const UINT8 kEmpty = 0;
  unsigned int len = 0;
  if (EVP_Digest(in != nullptr ? in : &kEmpty, inLen, out, &len, md, nullptr) != 1) return -1;
  *pOutLen = len;
  return 0;
}

int SecCrHMAC(UINT8** ppOut, UINT32* pOutLen, const UINT8* secret, UINT32 secretLen,
              const UINT8* data, UINT32 dataLen, int algo) {
  const EVP_MD* md = __SecDigestOf(algo);
  if (md == nullptr || pOutLen == nullptr || (data == nullptr && dataLen != 0) ||
      (secret == nullptr && secretLen != 0))
    return -1;
  UINT32 size = static_cast<UINT32>(EVP_MD_get_size(md));
  bool allocated = false;
  if (!__SecTakeOutput(ppOut, size, &allocated)) return -1;
  unsigned int len = 0;
  if (!__SecHmac(md, secret, secretLen, data, dataLen, nullptr, 0, *ppOut, &len)) {
    __SecDropOutput(ppOut, allocated);
    return -1;
  }
  *pOutLen = len;
  return 0;
}

// P_hash: A(1) is the HMAC of label and seed, each output block is the HMAC of A(i) followed by
// label and seed, and A(i+1) is the HMAC of A(i). The whole output comes from the one digest named
// by algo.
int SecCrPRF(UINT8** ppOut, UINT32 outLen, const UINT8* secret, UINT32 secretLen,
             const UINT8* label, UINT32 labelLen, const UINT8* seed, UINT32 seedLen, int algo) {
  const EVP_MD* md = __SecDigestOf(algo);
  if (md == nullptr || (label == nullptr && labelLen != 0) || (seed == nullptr && seedLen != 0) ||
      (secret == nullptr && secretLen != 0))
    return -1;
  bool allocated = false;
  if (!__SecTakeOutput(ppOut, outLen, &allocated)) return -1;
  // The HMAC seed is label followed by seed.
  std::vector<UINT8> labelSeed;
  if (labelLen != 0) labelSeed.insert(labelSeed.end(), label, label + labelLen);
  if (seedLen != 0) labelSeed.insert(labelSeed.end(), seed, seed + seedLen);
  UINT8 a[EVP_MAX_MD_SIZE];
  UINT8 block[EVP_MAX_MD_SIZE];
  unsigned int aLen = 0;
  bool ok =
      __SecHmac(md, secret, secretLen, labelSeed.data(), labelSeed.size(), nullptr, 0, a, &aLen);
  UINT32 done = 0;
  while (ok && done < outLen) {
    unsigned int blockLen = 0;
    ok = __SecHmac(md, secret, secretLen, a, aLen, labelSeed.data(), labelSeed.size(), block,
                   &blockLen);
    if (!ok) break;
    // The last block is cut to what is still wanted: 48 bytes with SHA-1 are made of 20, 20 and 8,
    // while MD5 gives 16 three times.
    UINT32 take = outLen - done < blockLen ? outLen - done : blockLen;
    memcpy(*ppOut + done, block, take);
    done += take;
    ok = __SecHmac(md, secret, secretLen, a, aLen, nullptr, 0, a, &aLen);
  }
  if (!ok) {
    __SecDropOutput(ppOut, allocated);
    return -1;
  }
  return 0;
}

// A len of 0 succeeds without drawing random bytes, yet a null *ppBuf still comes back as a
// one-byte buffer that the caller must free.
int SecCrGenerateRandomNumber(UINT8** ppBuf, UINT32 len) {
  bool allocated = false;
  if (!__SecTakeOutput(ppBuf, len, &allocated)) return -1;
  if (len != 0 && RAND_bytes(*ppBuf, static_cast<int>(len)) != 1) {
    __SecDropOutput(ppBuf, allocated);
    return -1;
  }
  return 0;
}

namespace {

// One body serves MD5 and SHA-1: the caller passes the three digest functions and the digest
// length as size. A message is one INIT, zero or more UPDATE calls and one FINAL on the same ctx,
// and the next message needs INIT again. Only FINAL uses ppOut and pOutLen.
template <typename Ctx>
int __SecStream(UINT8** ppOut, UINT32* pOutLen, Ctx* ctx, const UINT8* in, UINT32 inLen, int mode,
                UINT32 size, int (*init)(Ctx*), int (*update)(Ctx*, const void*, size_t),
                int (*final)(unsigned char*, Ctx*)) {
  if (ctx == nullptr) return -1;
  switch (mode) {
    case SEC_HASH_INIT:
      return init(ctx) == 1 ? 0 : -1;
    case SEC_HASH_UPDATE:
      if (in == nullptr && inLen != 0) return -1;
      // Empty input leaves the digest state unchanged and counts as success.
      if (inLen == 0) return 0;
      return update(ctx, in, inLen) == 1 ? 0 : -1;
    case SEC_HASH_FINAL: {
      if (pOutLen == nullptr) return -1;
      bool allocated = false;
      if (!__SecTakeOutput(ppOut, size, &allocated)) return -1;
      if (final(*ppOut, ctx) != 1) {
        __SecDropOutput(ppOut, allocated);
        return -1;
      }
      *pOutLen = size;
      return 0;
    }
    default:
      return -1;
  }
}

}  // namespace

int SecCrMD5(UINT8** ppOut, UINT32* pOutLen, MD5_CTX* ctx, const UINT8* in, UINT32 inLen,
             int mode) {
  return __SecStream(ppOut, pOutLen, ctx, in, inLen, mode, MD5_DIGEST_LENGTH, MD5_Init, MD5_Update,
                     MD5_Final);
}

int SecCrSHA1(UINT8** ppOut, UINT32* pOutLen, SHA_CTX* ctx, const UINT8* in, UINT32 inLen,
              int mode) {
  return __SecStream(ppOut, pOutLen, ctx, in, inLen, mode, SHA_DIGEST_LENGTH, SHA1_Init,
                     SHA1_Update, SHA1_Final);
}
