// The client side of the SSL 3.0 and TLS 1.0 handshake: the step table with
// its encoders and decoders, the messages each step takes and the steps it
// leads to, the walks of that table, and the Finished verify data.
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

// What a step does with a received message of one type.
enum : UINT8 {
  SSL_TAKE_END = 0,  // ends the step's list
  SSL_TAKE = 1,      // the message is this step's
  SSL_TAKE_SKIP = 2  // the step is passed over and the next one checks it
};
// One message type a step takes, under the connection flags given: those
// of flagsSet all set and those of flagsClear all clear.
struct SslStepAccept {
  UINT8 take;  // SSL_TAKE_*
  UINT8 type;  // SSL_HT_*
  UINT32 flagsSet;
  UINT32 flagsClear;
};

// When a way on from a step is taken; the first that holds is.
enum : UINT8 {
  SSL_NEXT_END = 0,         // ends the step's list: the step stays
  SSL_NEXT_ALWAYS = 1,      // unconditionally
  SSL_NEXT_IF_FLAG = 2,     // the connection flag `flag` is set
  SSL_NEXT_IF_RESUMING = 3  // the handshake is an abbreviated one
};
constexpr UINT8 SSL_NEXT_SAME_RECORD_STATE = 0xFF;
constexpr UINT8 SSL_NEXT_HANDSHAKE_DONE = 0xFF;  // as step: the whole word becomes finished
// One way on: the record state and step it leads to, and whether the turn
// passes (write-more and read-more swapped).
struct SslStepNext {
  UINT8 when;  // SSL_NEXT_*
  UINT32 flag;
  UINT8 recordState;  // SSL_RECORD_STATE_*, or SSL_NEXT_SAME_RECORD_STATE
  UINT8 step;         // a step, or SSL_NEXT_HANDSHAKE_DONE
  bool swap;
};

constexpr int SSL_STEP_ACCEPT_MAX = 3;
constexpr int SSL_STEP_NEXT_MAX = 4;

// One handshake step: its name as logged, the handshake type of its
// message, its handler (an encoder for the client's steps, a decoder for
// the server's, none for a change cipher spec), the messages it takes and
// the ways on from it, each list in order and ended by a zero row.
struct SslHandshakeStep {
  const char* pName;
  UINT8 type;
  SslHandshakeFn handler;
  SslStepAccept accept[SSL_STEP_ACCEPT_MAX];
  SslStepNext next[SSL_STEP_NEXT_MAX];
};

extern const SslHandshakeStep gaSslHandshakeSteps[SSL_HANDSHAKE_STEP_NUM];

// Encodes the message of the current step at pMessage (*pLen: room on
// entry, message length on return).
SSLResult SslEncodeHandshake(UINT8* pMessage, UINT32* pLen, SSLConnectionState* pConn);
// Decodes every handshake message of one record.
SSLResult SslDecodeHandshake(UINT8* pMessages, UINT32 len, SSLConnectionState* pConn);
// 1 when a message of type is accepted at the current step, 0 when it is
// refused; *pIsSkip is set when the step is to be passed over first. The
// step's accept column decides.
int SslCheckMsgType(UINT8 type, SSLConnectionState* pConn, BOOL* pIsSkip);
// Moves to the step the current step's next column gives.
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
