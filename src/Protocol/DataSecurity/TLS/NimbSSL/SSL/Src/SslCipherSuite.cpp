// The supported cipher suites and the names of the suites the service
// reports.
#include "SslCipherSuite.h"

#include "SslMgr.h"
#include "SysBase.h"

// Holds the cipher suites the client can use and answers which of them are offered, what their
// parameters are and what a suite is called. Row order matters: the offered list is written in
// this order, AES first and the RC4 suites last. Lookups by identifier go through one search that
// returns a row index, and the security policy then decides whether an RC4 row may be offered. The
// name table is separate and used only for text.
const SSLCipherSuite gaSslSupportedCipherSuites[SSL_SUPPORTED_CIPHER_SUITES_NUM] = {
    {SEC_BULK_CIPHER_AES_128_CBC, SSL_CIPHER_BLOCK, 128, 16, FALSE, SEC_MAC_SHA1, 160, 0, 16,
     0x44400101, 0x002F},
    {SEC_BULK_CIPHER_3DES_CBC_EDE, SSL_CIPHER_BLOCK, 168, 24, FALSE, SEC_MAC_SHA1, 160, 0, 8,
     0x44020101, 0x000A},
    {SEC_BULK_CIPHER_RC4, SSL_CIPHER_STREAM, 128, 16, FALSE, SEC_MAC_SHA1, 160, 0, 0, 0x44040101,
     0x0005},
    {SEC_BULK_CIPHER_RC4, SSL_CIPHER_STREAM, 128, 16, FALSE, SEC_MAC_MD5, 128, 0, 0, 0x42040101,
     0x0004},
};

namespace {

// Many more suites are named here than are supported, so finding a name says nothing about whether
// the suite can be used.
const SSLCipherSuiteName gaSslCipherSuiteNames[] = {
    {0x0000, "NULL"},
    {0x0001, "RSA-NULL-MD5"},
    {0x0002, "RSA-NULL-SHA"},
    {0x0004, "RSA-RC4-MD5"},
    {0x0005, "RSA-RC4-SHA"},
    {0x0007, "RSA-IDEA-CBC-SHA"},
    {0x0008, "RSA-EXP-DES-CBC-SHA"},
    {0x0009, "RSA-DES-CBC-SHA"},
    {0x000A, "RSA-DES-CBC3-SHA"},
    {0x002F, "RSA-AES-CBC-SHA"},
    {0x000B, "EXP-DH-DSS-DES-CBC-SHA"},
    {0x000C, "DH-DSS-DES-CBC-SHA"},
    {0x000D, "DH-DSS-DES-CBC3-SHA"},
    {0x000E, "EXP-DH-RSA-DES-CBC-SHA"},
    {0x000F, "DH-RSA-DES-CBC-SHA"},
    {0x0010, "DH-RSA-DES-CBC3-SHA"},
    {0x0011, "EXP-EDH-DSS-DES-CBC-SHA"},
    {0x0012, "EDH-DSS-DES-CBC-SHA"},
    {0x0013, "EDH-DSS-DES-CBC3-SHA"},
    {0x0014, "EXP-EDH-RSA-DES-CBC-SHA"},
    {0x0015, "EDH-RSA-DES-CBC-SHA"},
    {0x0016, "EDH-RSA-DES-CBC3-SHA"},
    {0x0017, "EXP-ADH-RC4-MD5"},
    {0x0018, "ADH-RC4-MD5"},
    {0x0019, "EXP-ADH-DES-CBC-SHA"},
    {0x001A, "ADH-DES-CBC-SHA"},
    {0x001B, "ADH-DES-CBC3-SHA"},
    {0x001C, "FZA-NULL-SHA"},
    {0x001D, "FZA-FZA-CBC-SHA"},
    {0x001E, "FZA-RC4-SHA"},
    {0xFF01, "RSA-SEED-CBC-MD5"},
    {0xFF02, "RSA-SEED-CBC-SHA"},
    {0x0047, "ECDH-ECDSA-NULL-SHA"},
    {0x0048, "ECDH-ECDSA-RC4-SHA"},
    {0x0049, "ECDH_ECDSA_DES_CBC_SHA"},
    {0x004A, "ECDH_ECDSA_3DES_EDE_CB"},
    {0x004B, "ECDH_ECDSA_AES_128_CBC"},
    {0x004C, "ECDH_ECDSA_AES_256_CBC"},
    {0x004D, "ECDH_ECDSA_EXPORT_RC4_40_SHA"},
    {0x004E, "ECDH_ECDSA_EXPORT_RC4_56_SHA"},
    {0x004F, "ECDH_RSA_NULL_SHA"},
    {0x0050, "ECDH_RSA_RC4_128_SHA"},
    {0x0051, "ECDH_RSA_DES_CBC_SHA"},
    {0x0052, "ECDH_RSA_3DES_EDE_CBC_SHA"},
    {0x0053, "ECDH_RSA_AES_128_CBC_SHA"},
    {0x0054, "ECDH_RSA_AES_256_CBC_SHA"},
    {0x0055, "ECDH_RSA_EXPORT_RC4_40_SHA"},
    {0x0056, "ECDH_RSA_EXPORT_RC4_56_SHA"},
    {0x0057, "ECDH_anon_NULL_SHA"},
    {0x0058, "ECDH_anon_RC4_128_SHA"},
    {0x0059, "ECDH_anon_DES_CBC_SHA"},
    {0x005A, "ECDH_anon_3DES_EDE_CBC_SHA"},
    {0x005B, "ECDH_anon_EXPORT_DES40_CBC_SHA"},
    {0x005C, "ECDH_anon_EXPORT_RC4_40_SHA"},
};

}  // namespace

// Writes two bytes per offered suite, high byte first. out must have room for twice
// SSL_SUPPORTED_CIPHER_SUITES_NUM bytes, as its size is not passed in. With RC4 disallowed the
// result is 00 2F 00 0A and *pLen is 4.
UINT8 SslSupportedCipherSuitesToBytes(UINT8* out, UINT16* pLen) {
  UINT16 n = 0;
  for (const SSLCipherSuite& row : gaSslSupportedCipherSuites) {
    if (!SslCipherSuiteOffered(row.cipherSuiteID)) continue;
    out[n++] = static_cast<UINT8>(row.cipherSuiteID >> 8);
    out[n++] = static_cast<UINT8>(row.cipherSuiteID);
  }
  *pLen = n;
  return SSL_ERROR_NO_ERROR;
}

// A suite must be in the table and, if it uses RC4, be allowed by the policy. The policy is
// fetched on each call and not remembered here.
BOOL SslCipherSuiteOffered(SslCipherSuiteID id) {
  int i = SslFindCipherSuite(id);
  if (i < 0) return FALSE;
  if (gaSslSupportedCipherSuites[i].bulkCipherAlgo == SEC_BULK_CIPHER_RC4 &&
      !SslGetSecurityPolicy().bAllowRc4)
    return FALSE;
  return TRUE;
}

// The index is valid for gaSslSupportedCipherSuites; -1 means not supported and must be tested
// before indexing.
int SslFindCipherSuite(SslCipherSuiteID id) {
  for (int i = 0; i < SSL_SUPPORTED_CIPHER_SUITES_NUM; i++)
    if (gaSslSupportedCipherSuites[i].cipherSuiteID == id) return i;
  return -1;
}

// Copies the whole row, so the caller may change its suite without touching the table. An unknown
// identifier leaves *pSuite as it was. Only the table is consulted; whether the settings allow the
// suite is for SslCipherSuiteOffered to say.
BOOL SslSetCipherSuite(SSLCipherSuite* pSuite, SslCipherSuiteID id) {
  if (!REQUIRE_TEXT(pSuite != nullptr, "pCipherSuite != NULL")) return FALSE;
  int i = SslFindCipherSuite(id);
  if (i < 0) return FALSE;
  *pSuite = gaSslSupportedCipherSuites[i];
  return TRUE;
}

// Returns a constant string that must not be freed, or a null pointer for an identifier without a
// row. Identifier 0x0000 does have one and gives the text NULL.
const char* SslGetCipherSuiteStr(UINT16 id) {
  for (const SSLCipherSuiteName& row : gaSslCipherSuiteNames)
    if (row.uCipherSuiteID == id) return row.pName;
  return nullptr;
}
