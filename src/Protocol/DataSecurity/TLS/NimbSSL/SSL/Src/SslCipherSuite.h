// The cipher suites the SSL client offers and accepts, with the parameters
// that drive key derivation and record protection, and the table of suite
// names the service reports.
//
// The export suite (40-bit DES) and single DES are not among them: keys
// that short are broken with ordinary means, and a server that speaks only
// them is refused. The RC4 suites are offered and accepted only while the
// settings allow them (SslSecurityPolicy), as RFC 7465 asks.
#pragma once

#include "SecCrypto.h"
#include "SslError.h"
#include "SysTypes.h"

typedef UINT16 SslCipherSuiteID;

// Parts of a suite's algorithm mask: key exchange in bits 0 to 7,
// authentication in 8 to 15, encryption in 16 to 24, MAC in 25 to 29,
// protocol in 30 and 31.
enum : UINT32 {
  SSL_kRSA = 0x1,
  SSL_kDHr = 0x2,
  SSL_kDHd = 0x4,
  SSL_kEDH = 0x10,
  SSL_kECDH = 0x20,
  SSL_aRSA = 0x100,
  SSL_aDSS = 0x200,
  SSL_aNULL = 0x800,
  SSL_aECDSA = 0x2000,
  SSL_DES = 0x10000,
  SSL_3DES = 0x20000,
  SSL_RC4 = 0x40000,
  SSL_AES = 0x400000,
  SSL_MD5 = 0x2000000,
  SSL_SHA1 = 0x4000000,
  SSL_SSLV3 = 0x40000000,
};

enum SslCipherType : UINT8 { SSL_CIPHER_STREAM = 0, SSL_CIPHER_BLOCK = 1 };

struct SSLCipherSuite {
  SecBulkCipherEnum bulkCipherAlgo;
  UINT8 cipherType;         // SslCipherType
  UINT16 keySize;           // bits
  UINT8 keyMaterialLength;  // bytes
  BOOL isExportable;
  SecMACAlgorithm macAlgo;
  UINT16 hashSize;  // bits
  UINT8 compAlgo;   // 0: no compression
  UINT8 ivSize;     // bytes, also the block length
  UINT32 algoMask;
  SslCipherSuiteID cipherSuiteID;
};

struct SSLCipherSuiteName {
  UINT16 uCipherSuiteID;
  const char* pName;
};

constexpr int SSL_SUPPORTED_CIPHER_SUITES_NUM = 4;

// The supported suites in the order offered, strongest first.
extern const SSLCipherSuite gaSslSupportedCipherSuites[SSL_SUPPORTED_CIPHER_SUITES_NUM];

// Writes the ids offered under the settings big-endian in table order (at
// most 2 * SSL_SUPPORTED_CIPHER_SUITES_NUM bytes) and their length;
// returns SSL_ERROR_NO_ERROR.
UINT8 SslSupportedCipherSuitesToBytes(UINT8* out, UINT16* pLen);
// TRUE when id is supported and the settings let the client offer and
// accept it.
BOOL SslCipherSuiteOffered(SslCipherSuiteID id);
// Row index of a supported suite, -1 when it is not supported.
int SslFindCipherSuite(SslCipherSuiteID id);
// Copies the row of id into *pSuite; FALSE when id is not supported.
BOOL SslSetCipherSuite(SSLCipherSuite* pSuite, SslCipherSuiteID id);
// The name of suite id, null when the name table has none.
const char* SslGetCipherSuiteStr(UINT16 id);
