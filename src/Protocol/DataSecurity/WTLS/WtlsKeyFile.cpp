// The WTLS client's private-key files: at most 500 bytes, decoded with the
// key codecs, the buffer zeroed afterwards.
#include <openssl/crypto.h>

#include "WtlsConfig.h"
#include "WtlsSupport.h"

namespace {

constexpr UINT32 kKeyFileMax = 500;

template <typename K>
WTLSResult __WtlsReadKey(K** ppKey, WTLSResult (*decode)(K**, UINT32*, const UINT8*),
                         void (*release)(K**)) {
  *ppKey = nullptr;
  if (gpKeyInfo == nullptr || gpKeyInfo->aPrKeyPath[0] == '\0') return WTLS_RESULT_INTERNAL_ERROR;
  HObj h = WtlsFileOpen(gpKeyInfo->aPrKeyPath, "rb");
  if (h == INVALID_HOBJ) return WTLS_RESULT_INTERNAL_ERROR;
  UINT8 buf[kKeyFileMax];
  const UINT32 read = WtlsFileRead(buf, 1, kKeyFileMax, h);
  WtlsFileClose(h);
  UINT32 used = read;
  WTLSResult res = read == 0 ? WTLS_RESULT_INTERNAL_ERROR : decode(ppKey, &used, buf);
  OPENSSL_cleanse(buf, sizeof buf);
  if (res != WTLS_RESULT_NO_ERROR || used != read) {
    release(ppKey);
    return WTLS_RESULT_INTERNAL_ERROR;
  }
  return WTLS_RESULT_NO_ERROR;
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
