// Certificate chains and keys of the SSL client: validation of the server's
// chain through the certificate manager and the decision to ask the user,
// key and signature types of certificates, the server's key-exchange
// parameters, the private key kept with a user certificate, the RSA
// premaster secret, and the frees of all these records.
#pragma once

#include "SecCertMgr.h"
#include "SecCrypto.h"
#include "SslError.h"
#include "SysTypes.h"
#include "X509.h"

struct SSLConnectionState;
struct SSLSysInfo;

enum : UINT8 { SSL_CERT_FORMAT_X509 = 0, SSL_CERT_FORMAT_CERTMGR = 1 };

enum : UINT16 {
  SSL_RSA_KEY_TYPE = 1,
  SSL_DSS_KEY_TYPE = 2,
  SSL_DH_KEY_TYPE = 3,
  SSL_ECDH_KEY_TYPE = 4,
};

enum : UINT16 { SSL_RSA_SIGN_TYPE = 1, SSL_DSS_SIGN_TYPE = 2, SSL_ECDSA_SIGN_TYPE = 3 };

// Curve type of an EC ServerKeyExchange: a named curve.
constexpr UINT8 SSL_EC_NAMED_CURVE = 3;
constexpr int SSL_EC_PARAM_INDEX_START = SEC_EC_PARAM_INDEX_START;

constexpr UINT16 SSL_PRIVATE_KEY_SIZE_MAX = 1200;
constexpr int SSL_PREMASTER_SECRET_SIZE = 48;
constexpr int SSL_KEYX_RANDOM_NUM_SIZE = 46;

// One certificate of a chain, the peer's first. u is the client's own
// decoded X509Cert for its certificates (format X509), or the certificate
// manager's certificate for the server's (format CERTMGR).
struct SSLCertificate {
  UINT8 certFormat;
  UINT16 certType;  // key type, set when chosen as own certificate
  union {
    X509Cert* pX509;
    CmCertificate* pCm;
  } u;
  UINT16 priKeyLen;
  UINT8* privatekey;  // DER private key of an own certificate
  UINT16 uBytesLen;
  UINT8* pBytes;  // the DER certificate as sent
  SSLCertificate* pPre;
  SSLCertificate* pNext;
};

struct SSLPublicKey {
  UINT16 puKeyType;  // SSL_*_KEY_TYPE
  union {
    SecRSAPublicKey* pRsa;
    SecDHPublicKey* pDh;
    SecECPublicKey* pEc;
    void* p;
  } u;
  union {
    SecDHParameters* pDh;
    SecECParameters* pEc;
    void* p;
  } param;
  UINT16 uBytesLen;  // bytes of the encoded parameters and key
};

struct SSLPrivateKey {
  UINT16 prKeyType;
  union {
    SecRSAPrivateKey* pRsa;
    SecDHPrivateKey* pDh;
    SecECPrivateKey* pEc;
    void* p;
  } u;
};

// Validates the server's chain (peer first) and informs or asks the user.
SSLResult SslValidateCertChain(SSLCertificate* pChain, SSLConnectionState* pConn);

UINT16 SslGetKeyType(const SSLCertificate* pCert);
UINT16 SslGetSignType(const SSLCertificate* pCert);

SSLResult SslExtractPuKeyFromCertManager(SSLPublicKey** ppKey, const SSLCertificate* pCert);
SSLResult SslDecodePuKeyFromBytes(SSLPublicKey** ppKey, const UINT8* pBytes, UINT32 len,
                                  UINT16 keyType);
SSLResult SslExtractPrKey(SSLPrivateKey** ppKey, const UINT8* pBytes, UINT32 len, UINT16 keyType);

// The 48-byte premaster secret: the ClientHello version and 46 random bytes.
// *ppSecret is allocated when empty.
SSLResult SslEncodeRsaPreMasterSecret(UINT8** ppSecret, UINT16* pLen, SSLConnectionState* pConn);
// A 2-byte length and Y; a 1-byte length and the point. *pLen holds the room
// at pOut on entry and the bytes written on return.
SSLResult SslEncodeDhPuKey(UINT8* pOut, UINT16* pLen, const SecDHPublicKey* pKey);
SSLResult SslEncodeEcPuKey(UINT8* pOut, UINT16* pLen, const SecECPublicKey* pKey);

// Frees: each takes the address of the pointer and clears it.
void SslFreeCert(SSLCertificate** ppCert);
void SslFreeCertChain(SSLCertificate** ppChain);
void SslFreeCertMgrCert(SSLCertificate** ppCert);
void SslFreeCertMgrCertChain(SSLCertificate** ppChain);
void SslFreeCertMgrRsaKey(SecRSAPublicKey** ppKey);
void SslFreePublicKey(SSLPublicKey** ppKey);
void SslFreePrivateKey(SSLPrivateKey** ppKey);
void SslFreeSysInfo(SSLSysInfo* pSysInfo);
void SslFreeRSAPublicKey(SecRSAPublicKey** ppKey);
void SslFreeRSAPrivateKey(SecRSAPrivateKey** ppKey);
void SslFreeDHPublicKey(SecDHPublicKey** ppKey);
void SslFreeDHPrivateKey(SecDHPrivateKey** ppKey);
void SslFreeDHParameters(SecDHParameters** ppParams);
void SslFreeECPublicKey(SecECPublicKey** ppKey);
void SslFreeECPrivateKey(SecECPrivateKey** ppKey);
void SslFreeECParameters(SecECParameters** ppParams);

// The SSL result of an X509Result.
SSLResult SslX509ResultToSslResult(int x509Result);
