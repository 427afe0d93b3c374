// The version-dependent cryptography of the SSL client: running handshake
// digests, master secret, key block and per-direction keys, record MACs,
// Finished verify data and the CertificateVerify seed, for SSL 3.0 and for
// TLS 1.0, each version a table of functions.
#pragma once

#include "SecCrypto.h"
#include "SslCipherSuite.h"
#include "SysTypes.h"

enum : UINT16 { VER_SSLv3 = 0x0300, VER_TLSv1 = 0x0301 };

// Which direction a MAC or Finished is for: the client side sends with the
// client write secret and the write sequence number, the server side is
// checked with the server write secret and the read sequence number.
enum : int { SSL_SERVER_SIDE = 0, SSL_CLIENT_SIDE = 1 };

// SslHandleFinishedSeed modes.
enum : UINT16 {
  SSL_HASH_START = 0,
  SSL_HASH_ADD = 1,
  SSL_HASH_GET = 2,
  SSL_HASH_EXTRACT = 0x1002,
};

// SslSetSeqNum / SslEncodeSeqNum mode bits: the read number (else the
// write number), reset to 0, increment.
enum : UINT8 { SSL_SEQ_NUM_READ = 0x01, SSL_SEQ_NUM_RESET = 0x04, SSL_SEQ_NUM_INCREMENT = 0x08 };

// Client certificate type rsa_sign: the client signs CertificateVerify with
// an RSA key.
enum : UINT8 { SSL_CLNT_AUTH_RSA_SIGN = 1 };

constexpr int SSL_MASTER_SECRET_SIZE = 48;
constexpr int SSL_RANDOM_SIZE = 32;
constexpr int SSL_HANDSHAKE_DIGEST_SIZE = 36;  // MD5 then SHA-1
constexpr int TLS_FINISHED_SIZE = 12;

enum SSLConnectionEnd : UINT8 { SSL_SERVER_END = 0, SSL_CLIENT_END = 1 };

struct SSLSecurityParameters {
  UINT8 entity;  // SSLConnectionEnd
  SSLCipherSuite cipherSuite;
  UINT8 masterSecret[SSL_MASTER_SECRET_SIZE];
};

// Key material of a connection. The pointers point into pKeyBlock; for
// export suites the two write keys are blocks of their own.
struct SSLKeyInfo {
  BOOL isExport;
  UINT16 uExportMSize;  // length of an export write key
  UINT16 uKeyBlockSize;
  UINT8* pKeyBlock;
  UINT16 uMacSecretSize;
  UINT8* pClntWriteMACSecret;
  UINT8* pSrvrWriteMACSecret;
  UINT16 uKeyMaterialSize;
  UINT16 uEncKeySize;
  UINT8* pClntWriteEncKey;
  UINT8* pSrvrWriteEncKey;
  UINT16 uIVSize;
  UINT8* pClntWriteIV;
  UINT8* pSrvrWriteIV;
};

struct SSLConnectionState;

typedef UINT8 (*SslEncodeClntCertFn)(SSLConnectionState* pConn);
typedef UINT8 (*SslGetSeedOfCertVerifyFn)(UINT8** ppSeed, UINT16* pSeedLen,
                                          SSLConnectionState* pConn);
typedef UINT8 (*SslGetSeedOfFinishedFn)(UINT8** ppSeed, UINT16* pSeedLen, int side,
                                        SSLConnectionState* pConn);
// pData is the record: its 5-byte header (content type first) followed by
// the content; dataLen covers both.
typedef UINT8 (*SslMACFn)(UINT8** ppMac, UINT16* pMacLen, const UINT8* pData, UINT16 dataLen,
                          int side, SSLConnectionState* pConn);
typedef UINT8 (*SslCreateMasterSecretFn)(UINT8* pMaster, UINT8* pPreMaster, UINT16 preMasterLen,
                                         SSLConnectionState* pConn);
typedef UINT8 (*SslCreateKeysFn)(BOOL serverSide, UINT8* pMaster, SSLConnectionState* pConn);
typedef UINT8 (*SslPRFFn)(UINT8** ppOut, UINT16 outLen, const UINT8* pSecret, UINT16 secretLen,
                          const UINT8* pLabel, UINT16 labelLen, const UINT8* pSeed, UINT16 seedLen,
                          SSLConnectionState* pConn);

// The functions of one protocol version.
struct SSLMethod {
  SslEncodeClntCertFn pfnEncodeClntCert;
  SslGetSeedOfCertVerifyFn pfnGetSeedOfCertVerify;
  SslGetSeedOfFinishedFn pfnGetSeedOfFinished;
  SslMACFn pfnMAC;
  SslCreateMasterSecretFn pfnCreateMasterSecret;
  SslCreateKeysFn pfnCreateKeys;
  SslPRFFn pfnPRF;  // TLS 1.0 only
};

const SSLMethod* SslGetMethod(UINT16 version);
const SSLMethod* SslV3GetMethod();
const SSLMethod* TlsV1GetMethod();

// Runs the handshake digests (see SSL_HASH_*). SSL_HASH_GET and
// SSL_HASH_EXTRACT give MD5 then SHA-1 of everything added so far (36
// bytes), finished on copies so the digests keep running; *ppOut is
// allocated when null.
UINT8 SslHandleFinishedSeed(UINT8** ppOut, UINT16* pOutLen, const UINT8* pIn, UINT16 inLen,
                            UINT16 mode, SSLConnectionState* pConn);

// Resets or increments the read or write sequence number; FALSE when an
// increment would wrap the 64-bit number.
BOOL SslSetSeqNum(UINT8 mode, SSLConnectionState* pConn);
// The read or write sequence number, 8 bytes big-endian.
void SslEncodeSeqNum(UINT8* pOut, UINT8 mode, const SSLConnectionState* pConn);

// The macAlgo1 digest of pIn1 followed by the macAlgo2 digest of X, X being
// pIn2 alone or, with bUseHandshakeMsg, the handshake messages so far
// followed by pIn2.
UINT8 SslV3Hash(UINT8** ppOut, UINT16* pOutLen, const UINT8* pIn1, UINT16 uIn1Len, int macAlgo1,
                const UINT8* pIn2, UINT16 uIn2Len, int macAlgo2, BOOL bUseHandshakeMsg,
                SSLConnectionState* pCurrentConnection);
// The SSL 3.0 expansion of secret with r1 and r2 into outLen bytes of pOut.
UINT8 SslV3CreateSecretBlock(UINT8* pOut, UINT16 outLen, const UINT8* pSecret, UINT16 secretLen,
                             const UINT8* pR1, UINT16 r1Len, const UINT8* pR2, UINT16 r2Len,
                             SSLConnectionState* pConn);
// The TLS 1.0 PRF; *ppOut is allocated when null.
UINT8 TlsV1PRF(UINT8** ppOut, UINT16 outLen, const UINT8* pSecret, UINT16 secretLen,
               const UINT8* pLabel, UINT16 labelLen, const UINT8* pSeed, UINT16 seedLen,
               SSLConnectionState* pConn);

UINT8 SslV3EncodeClntCert(SSLConnectionState* pConn);
UINT8 SslV3GetSeedOfCertVerify(UINT8** ppSeed, UINT16* pSeedLen, SSLConnectionState* pConn);
UINT8 SslV3GetSeedOfFinished(UINT8** ppSeed, UINT16* pSeedLen, int side, SSLConnectionState* pConn);
UINT8 SslV3MAC(UINT8** ppMac, UINT16* pMacLen, const UINT8* pData, UINT16 dataLen, int side,
               SSLConnectionState* pConn);
UINT8 SslV3CreateMasterSecret(UINT8* pMaster, UINT8* pPreMaster, UINT16 preMasterLen,
                              SSLConnectionState* pConn);
UINT8 SslV3CreateKeys(BOOL serverSide, UINT8* pMaster, SSLConnectionState* pConn);

UINT8 TlsV1EncodeClntCert(SSLConnectionState* pConn);
UINT8 TlsV1GetSeedOfCertVerify(UINT8** ppSeed, UINT16* pSeedLen, SSLConnectionState* pConn);
UINT8 TlsV1GetSeedOfFinished(UINT8** ppSeed, UINT16* pSeedLen, int side, SSLConnectionState* pConn);
UINT8 TlsV1HMAC(UINT8** ppMac, UINT16* pMacLen, const UINT8* pData, UINT16 dataLen, int side,
                SSLConnectionState* pConn);
UINT8 TlsV1CreateMasterSecret(UINT8* pMaster, UINT8* pPreMaster, UINT16 preMasterLen,
                              SSLConnectionState* pConn);
UINT8 TlsV1CreateKeys(BOOL serverSide, UINT8* pMaster, SSLConnectionState* pConn);

// Frees the key block, the export write keys and the record, and clears
// the pointer.
void SslFreeKeyInfo(SSLKeyInfo** ppKeyInfo);
