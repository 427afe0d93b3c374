// The client side of the SSL 3.0 and TLS 1.0 handshake: the step table with
// its encoders and decoders, the acceptance rule for each received message,
// the step transitions and the Finished verify data.
#pragma once

#include "SslConnection.h"
#include "SslError.h"
#include "SysTypes.h"

enum : UINT8 {
  SSL_HT_HELLO_REQUEST = 0,
  SSL_HT_CLIENT_HELLO = 1,
  SSL_HT_SERVER_HELLO = 2,
  SSL_HT_CERTIFICATE = 11,
  SSL_HT_SERVER_KEY_EXCHANGE = 12,
  SSL_HT_CERTIFICATE_REQUEST = 13,
  SSL_HT_SERVER_HELLO_DONE = 14,
  SSL_HT_CERTIFICATE_VERIFY = 15,
  SSL_HT_CLIENT_KEY_EXCHANGE = 16,
  SSL_HT_FINISHED = 20,
};

enum : UINT8 {
  SSL_CR_HELLO_REQ = 0,
  SSL_CW_CLNT_HELLO = 1,
  SSL_CR_SRVR_HELLO = 2,
  SSL_CR_SRVR_CERT = 3,
  SSL_CR_SRVR_KEYX = 4,
  SSL_CR_CERT_REQ = 5,
  SSL_CR_SRVR_HELLO_DONE = 6,
  SSL_CW_CLNT_CERT = 7,
  SSL_CW_CLNT_KEYX = 8,
  SSL_CW_CERT_VERIFY = 9,
  SSL_CW_CHANGE_CIPHER_SPEC = 10,
  SSL_CW_FINISHED = 11,
  SSL_CR_CHANGE_CIPHER_SPEC = 12,
  SSL_CR_FINISHED = 13,
  SSL_HANDSHAKE_STEP_NUM = 14,
};

constexpr UINT32 SSL_HANDSHAKE_HEADER_SIZE = 4;
constexpr UINT32 SSL_CERT_ID_NONE = 0;               // no certificate wanted: close
constexpr UINT32 SSL_CERT_ID_PROCEED = 0xFFFFFFFFu;  // go on without a certificate

// A step handler: an encoder writes the body at pBody (*pLen: room on
// entry, body length on return); a decoder gets the body and its length
// in *pLen.
typedef SSLResult (*SslHandshakeFn)(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);

struct SslHandshakeStep {
  const char* pName;
  UINT8 type;
  SslHandshakeFn handler;
};

extern const SslHandshakeStep gaSslHandshakeSteps[SSL_HANDSHAKE_STEP_NUM];

// Encodes the message of the current step at pMessage (*pLen: room on
// entry, message length on return).
SSLResult SslEncodeHandshake(UINT8* pMessage, UINT32* pLen, SSLConnectionState* pConn);
// Decodes every handshake message of one record.
SSLResult SslDecodeHandshake(UINT8* pMessages, UINT32 len, SSLConnectionState* pConn);
// 1 when a message of type is accepted at the current step, 0 when it is
// refused; *pIsSkip is set when the step is to be passed over first.
int SslCheckMsgType(UINT8 type, SSLConnectionState* pConn, BOOL* pIsSkip);
void SslSetNextState(SSLConnectionState* pConn);
// The verify data of a Finished message for side (SSL_CLIENT_SIDE or
// SSL_SERVER_SIDE); *ppOut is allocated when null.
SSLResult SslGetFinishedVerifyData(UINT8** ppOut, UINT16* pLen, int side,
                                   SSLConnectionState* pConn);

SSLResult SslDecodeHelloReq(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslEncodeClientHello(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeServerHello(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeServerCert(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeServerKeyX(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeCertReq(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeServerDone(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslEncodeClientCert(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslEncodeClientKeyX(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslEncodeCertVerify(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslEncodeFinished(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeFinished(UINT8* pBody, UINT32* pLen, SSLConnectionState* pConn);
