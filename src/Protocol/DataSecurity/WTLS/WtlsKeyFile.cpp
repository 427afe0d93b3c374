// The WTLS client's key and certificate files: at most 500 bytes, decoded
// with the key and certificate codecs, the buffer zeroed afterwards.
#include <openssl/crypto.h>

#include "WtlsConfig.h"
#include "WtlsSupport.h"

namespace {

constexpr UINT32 kKeyFileMax = 500;

// Reads the file path (at most 500 bytes) and hands its bytes to decode,
// which reports the bytes it used; the file must be used to its end. On any
// failure release undoes what decode made and the result is -2026.
template <typename Decode, typename Release>
WTLSResult __WtlsReadFile(const char* path, Decode decode, Release release) {
  if (path == nullptr || path[0] == '\0') return WTLS_RESULT_INTERNAL_ERROR;
  HObj h = WtlsFileOpen(path, "rb");
  if (h == INVALID_HOBJ) return WTLS_RESULT_INTERNAL_ERROR;
  UINT8 buf[kKeyFileMax];
  const UINT32 read = WtlsFileRead(buf, 1, kKeyFileMax, h);
  WtlsFileClose(h);
  UINT32 used = read;
  WTLSResult res = read == 0 ? WTLS_RESULT_INTERNAL_ERROR : decode(&used, buf);
  OPENSSL_cleanse(buf, sizeof buf);
  if (res != WTLS_RESULT_NO_ERROR || used != read) {
    release();
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  return WTLS_RESULT_NO_ERROR;
}

template <typename K>
WTLSResult __WtlsReadKey(K** ppKey, WTLSResult (*decode)(K**, UINT32*, const UINT8*),
                         void (*release)(K**)) {
  *ppKey = nullptr;
  if (gpKeyInfo == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  return __WtlsReadFile(
      gpKeyInfo->aPrKeyPath, [&](UINT32* pUsed, const UINT8* p) { return decode(ppKey, pUsed, p); },
      [&] { release(ppKey); });
}

}  // namespace

WTLSResult WtlsReadRSAPrivateKey(SecRSAPrivateKey** ppKey) {
  return __WtlsReadKey(ppKey, WtlsDecodeRSAPrivateKey, WtlsFreeRSAPrivateKey);
}

WTLSResult WtlsReadDHPrivateKey(SecDHPrivateKey** ppKey) {
  return __WtlsReadKey(ppKey, WtlsDecodeDHPrivateKey, WtlsFreeDHPrivateKey);
}

WTLSResult WtlsReadECPrivateKey(SecECPrivateKey** ppKey) {
  return __WtlsReadKey(ppKey, WtlsDecodeECPrivateKey, WtlsFreeECPrivateKey);
}

WTLSResult WtlsReadPublicKey(tagWTLSPublicKey** ppPuKey, const char* path) {
  if (ppPuKey == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  *ppPuKey = nullptr;
  if (gpKeyInfo == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  const UINT8 suite = gpKeyInfo->keyXSuite;
  UINT8 choice = 0;
  if (suite >= WTLS_KEYX_DH_ANON && suite <= WTLS_KEYX_DH_ANON_768) {
    choice = WTLS_PUBKEY_CHOICE_DH;
  } else if (suite >= WTLS_KEYX_RSA_ANON && suite <= WTLS_KEYX_RSA_768) {
    choice = WTLS_PUBKEY_CHOICE_RSA;
  } else if (suite >= WTLS_KEYX_ECDH_ANON && suite <= WTLS_KEYX_ECDH_ECDSA) {
    choice = WTLS_PUBKEY_CHOICE_EC;
  } else {
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  tagWTLSPublicKey* k = static_cast<tagWTLSPublicKey*>(WtlsAllocateMemory(sizeof *k));
  if (k == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  k->choice = choice;
  const WTLSResult res = __WtlsReadFile(
      path,
      [&](UINT32* pUsed, const UINT8* p) {
        if (choice == WTLS_PUBKEY_CHOICE_DH) return WtlsDecodeDHPublicKey(&k->pDHKey, pUsed, p);
        if (choice == WTLS_PUBKEY_CHOICE_EC) return WtlsDecodeECPublicKey(&k->pECKey, pUsed, p);
        return WtlsDecodeRSAPublicKey(&k->pRSAKey, pUsed, p, nullptr);
      },
      [] {});
  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsFreePublicKey(&k);
    return res;
  }
  *ppPuKey = k;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsReadCertificate(tagWTLSCertificate** ppCert, const char* path) {
  if (ppCert == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  *ppCert = nullptr;
  tagWTLSCertificate* c = static_cast<tagWTLSCertificate*>(WtlsAllocateMemory(sizeof *c));
  if (c == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  c->certFormat = WTLS_CERTFORMAT_WTLS;
  const WTLSResult res = __WtlsReadFile(
      path,
      [&](UINT32* pUsed, const UINT8* p) {
        return WtlsDecodeWtlsCertificate(&c->pWtlsCert, pUsed, p, nullptr);
      },
      [] {});
  if (res != WTLS_RESULT_NO_ERROR) {
    WtlsFreeCertificates(&c);
    return res;
  }
  *ppCert = c;
  return WTLS_RESULT_NO_ERROR;
}
