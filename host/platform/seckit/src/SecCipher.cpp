// Bulk ciphers over libcrypto's EVP contexts. RC4 and single DES live in
// libcrypto's legacy provider, which is loaded beside the default one the
// first time a context is made.
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "MemMgr.h"
#include "SecCrypto.h"

// Runs RC4 and the CBC modes of DES, 3DES and AES through one heap record that ties a fetched
// cipher to its running EVP context. SecCrEvpInit builds the record, and SecCrEvpFree releases
// everything in it. In between, SecCrEvpUpdate must get the data in stream order, because the
// context carries the RC4 position or the CBC chaining block from call to call. The direction is
// set at creation, so encrypting and decrypting need a record each.
struct SecCipherContext {
  EVP_CIPHER_CTX* evp;
  EVP_CIPHER* cipher;
  UINT32 blockLen;
};

namespace {

OSSL_PROVIDER* gpDefaultProvider = nullptr;
OSSL_PROVIDER* gpLegacyProvider = nullptr;

// Providers loaded by name hold a reference of their own, which libcrypto's
// clean-up at exit does not drop.
void __SecUnloadProviders() {
  if (gpLegacyProvider != nullptr) OSSL_PROVIDER_unload(gpLegacyProvider);
  if (gpDefaultProvider != nullptr) OSSL_PROVIDER_unload(gpDefaultProvider);
  gpLegacyProvider = gpDefaultProvider = nullptr;
}

bool __SecLoadProviders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading a provider by name turns off libcrypto's automatic use of the default one, so both
    // are loaded here. The lambda runs once per process: a failed load is not tried again, and
    // later calls keep returning false.
    gpDefaultProvider = OSSL_PROVIDER_load(nullptr, "default");
    gpLegacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
    // Exit handlers run in reverse order of registration, so this one runs before any that were
    // set up during the loads.
    std::atexit(__SecUnloadProviders);
  });
  return gpDefaultProvider != nullptr && gpLegacyProvider != nullptr;
}

const char* __SecCipherName(int cipher) {
  switch (cipher) {
    case SEC_BULK_CIPHER_RC4:
      return "RC4";
    case SEC_BULK_CIPHER_DES_CBC:
    case SEC_BULK_CIPHER_DES_CBC_40:
      return "DES-CBC";
    case SEC_BULK_CIPHER_3DES_CBC_EDE:
      return "DES-EDE3-CBC";
    case SEC_BULK_CIPHER_AES_128_CBC:
      return "AES-128-CBC";
    default:
      return nullptr;
  }
}

}  // namespace

int SecCrEvpInit(SecCipherCtx* pCtx, const UINT8* key, UINT32 keyLen, const UINT8* iv, UINT32 ivLen,
                 BOOL encrypt, int cipher) {
  const char* name = __SecCipherName(cipher);
  if (pCtx == nullptr || key == nullptr || name == nullptr || !__SecLoadProviders()) return -1;
  *pCtx = nullptr;
  EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, name, nullptr);
  if (c == nullptr) return -1;
  UINT32 needKey = static_cast<UINT32>(EVP_CIPHER_get_key_length(c));
  UINT32 needIv = static_cast<UINT32>(EVP_CIPHER_get_iv_length(c));
  SecCipherContext* ctx = nullptr;
  // A longer key or IV is accepted and only its first bytes are used: DES-CBC takes 8 of each, so
  // a 7-byte key fails. RC4 has no IV, so iv may be null for it.
  bool ok = keyLen >= needKey && (needIv == 0 || (iv != nullptr && ivLen >= needIv));
  if (ok) {
    ctx = static_cast<SecCipherContext*>(MemCalloc(1, sizeof(SecCipherContext)));
    ok = ctx != nullptr;
  }
  if (ok) {
    // From here the record owns the cipher, and its zeroed evp field lets SecCrEvpFree clean up
    // even if no context was made.
    ctx->cipher = c;
    ctx->blockLen = static_cast<UINT32>(EVP_CIPHER_get_block_size(c));
    ctx->evp = EVP_CIPHER_CTX_new();
    ok = ctx->evp != nullptr &&
         EVP_CipherInit_ex2(ctx->evp, c, key, needIv != 0 ? iv : nullptr, encrypt ? 1 : 0,
                            nullptr) == 1 &&
         EVP_CIPHER_CTX_set_padding(ctx->evp, 0) == 1;
  }
  if (!ok) {
    if (ctx != nullptr) {
      *pCtx = ctx;
      SecCrEvpFree(pCtx);
    } else {
      EVP_CIPHER_free(c);
    }
    return -1;
  }
  *pCtx = ctx;
  return 0;
}

int SecCrEvpUpdate(SecCipherCtx ctx, UINT8** ppOut, UINT32* pOutLen, const UINT8* in,
                   UINT32 inLen) {
  if (ctx == nullptr || ppOut == nullptr || pOutLen == nullptr || (in == nullptr && inLen != 0))
    return -1;
  // With padding off, CBC input must be whole blocks: for AES, 48 bytes pass and 40 are refused.
  // RC4 has block size 1 and skips the test.
  if (ctx->blockLen > 1 && inLen % ctx->blockLen != 0) return -1;
  bool allocated = false;
  // A caller's own buffer must hold at least inLen bytes and is kept on failure.
  if (*ppOut == nullptr) {
    *ppOut = static_cast<UINT8*>(MemAlloc(inLen == 0 ? 1 : inLen));
    if (*ppOut == nullptr) return -1;
    allocated = true;
  }
  int outLen = 0;
  if (inLen != 0 && EVP_CipherUpdate(ctx->evp, *ppOut, &outLen, in, static_cast<int>(inLen)) != 1) {
    if (allocated) {
      MemFree(*ppOut);
      *ppOut = nullptr;
    }
    return -1;
  }
  *pOutLen = static_cast<UINT32>(outLen);
  return 0;
}

int SecCrEvpFinal(SecCipherCtx ctx, UINT8** ppOut, UINT32* pOutLen) {
  if (ctx == nullptr || pOutLen == nullptr) return -1;
  // Without padding nothing is held back, so there is nothing to write; the
  // context stays usable for the next record.
  *pOutLen = 0;
  (void)ppOut;
  return 0;
}

void SecCrEvpFree(SecCipherCtx* pCtx) {
  if (pCtx == nullptr || *pCtx == nullptr) return;
  EVP_CIPHER_CTX_free((*pCtx)->evp);
  EVP_CIPHER_free((*pCtx)->cipher);
  MemFree(*pCtx);
  *pCtx = nullptr;
}
