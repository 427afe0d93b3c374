// WTLS handshake messages: the running handshake digest and the decoders of
// the server's messages.
#include "WtlsHandshake.h"

#include <openssl/crypto.h>

#include <cstring>

#include "WtlsKeys.h"
#include "WtlsSupport.h"

namespace {

constexpr UINT32 kHandshakeHeaderSize = 3;

WTLSResult __WtlsDecodeHelloRequest(const UINT8*, UINT16, tagWTLSConnectionState*) {
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult __WtlsDecodeServerHelloDone(const UINT8*, UINT16 bodySize, tagWTLSConnectionState*) {
  return bodySize == 0 ? WTLS_RESULT_NO_ERROR : WTLS_RESULT_INTERNAL_ERROR;
}

}  // namespace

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
  WTLSResult res = WtlsGetFinishedVerifyData(&verify, TRUE, pCurrentConnection);
  if (res != WTLS_RESULT_NO_ERROR) return res;
  bool equal = CRYPTO_memcmp(verify, pMessage + kHandshakeHeaderSize, WTLS_VERIFY_DATA_SIZE) == 0;
  WtlsFree(&verify, WTLS_VERIFY_DATA_SIZE);
  if (!equal) return WTLS_RESULT_DECRYPT_ERROR;
  memcpy(pCurrentConnection->aReceivedFinishedPlaintext, pMessage, WTLS_FINISHED_MSG_SIZE);
  pCurrentConnection->uExistFinishedMsg |= WTLS_EXIST_RECEIVED_FINISHED_MSG;
  pCurrentConnection->securityState = WTLS_SECURITY_PENDING;
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsDecodeHandshake(UINT8** ppHandshake, const UINT8* pByteStream, UINT16 fragSize,
                               UINT8 guessHandshakePDU, tagWTLSConnectionState* pCurrentConnection) {
  if (ppHandshake != nullptr) *ppHandshake = nullptr;
  if (fragSize < kHandshakeHeaderSize || pByteStream[0] != guessHandshakePDU)
    return WTLS_RESULT_DECODE_ERROR;
  const UINT16 bodySize = WtlsNtoHCtoS(pByteStream + 1);
  if (bodySize > fragSize - kHandshakeHeaderSize) return WTLS_RESULT_DECODE_ERROR;
  const UINT32 messageSize = kHandshakeHeaderSize + bodySize;
  WTLSResult res;
  switch (guessHandshakePDU) {
    case WTLS_HANDSHAKE_HELLO_REQUEST:
      return __WtlsDecodeHelloRequest(pByteStream, bodySize, pCurrentConnection);
    case WTLS_HANDSHAKE_SERVER_HELLO_DONE:
      res = __WtlsDecodeServerHelloDone(pByteStream, bodySize, pCurrentConnection);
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

WTLSResult WtlsDecodeChangeCipherSpec(UINT8** ppChgCprSpc, const UINT8* pByteStream,
                                      UINT16 fragSize, tagWTLSConnectionState* pCurrentConnection) {
  if (ppChgCprSpc != nullptr) *ppChgCprSpc = nullptr;
  if (fragSize != 1) return WTLS_RESULT_DECODE_ERROR;
  if (pByteStream[0] != WTLS_CHANGE_CIPHER_SPEC_TYPE) return WTLS_RESULT_ILLEGAL_PARAMETER;
  pCurrentConnection->securityState = WTLS_SECURITY_CURRENT_READ;
  return WTLS_RESULT_NO_ERROR;
}
