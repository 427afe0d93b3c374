// The algorithms the WTLS client supports: key exchange suites with their
// parameter indexes and RSA modulus sizes, cipher suites, bulk ciphers and
// MAC algorithms, all in the WTLS numbering.
#include "WtlsTypes.h"

const tagWTLSKeyXSuiteRow gSupportKeyXSuites[] = {
    {WTLS_KEYX_RSA_ANON, 0, 512},     {WTLS_KEYX_RSA_ANON, 0, 768},
    {WTLS_KEYX_RSA_ANON, 0, 1024},    {WTLS_KEYX_RSA_ANON_512, 0, 512},
    {WTLS_KEYX_RSA_ANON_768, 0, 512}, {WTLS_KEYX_RSA_ANON_768, 0, 768},
    {WTLS_KEYX_RSA, 0, 512},          {WTLS_KEYX_RSA, 0, 768},
    {WTLS_KEYX_RSA, 0, 1024},         {WTLS_KEYX_RSA_512, 0, 512},
    {WTLS_KEYX_RSA_768, 0, 512},      {WTLS_KEYX_RSA_768, 0, 768},
    {WTLS_KEYX_DH_ANON, 1, 0},        {WTLS_KEYX_DH_ANON, 2, 0},
    {WTLS_KEYX_DH_ANON_512, 1, 0},    {WTLS_KEYX_DH_ANON_768, 1, 0},
    {WTLS_KEYX_DH_ANON_768, 2, 0},    {WTLS_KEYX_ECDH_ANON, 1, 0},
    {WTLS_KEYX_ECDH_ANON, 3, 0},      {WTLS_KEYX_ECDH_ANON, 4, 0},
    {WTLS_KEYX_ECDH_ANON, 5, 0},      {WTLS_KEYX_ECDH_ANON, 6, 0},
    {WTLS_KEYX_ECDH_ANON, 7, 0},      {WTLS_KEYX_ECDH_ANON, 8, 0},
    {WTLS_KEYX_ECDH_ANON, 9, 0},      {WTLS_KEYX_ECDH_ANON_113, 1, 0},
    {WTLS_KEYX_ECDH_ANON_113, 4, 0},  {WTLS_KEYX_ECDH_ANON_113, 6, 0},
    {WTLS_KEYX_ECDH_ANON_113, 8, 0},  {WTLS_KEYX_ECDH_ANON_131, 1, 0},
    {WTLS_KEYX_ECDH_ANON_131, 4, 0},  {WTLS_KEYX_ECDH_ANON_131, 6, 0},
    {WTLS_KEYX_ECDH_ANON_131, 8, 0},  {WTLS_KEYX_ECDH_ECDSA, 1, 0},
    {WTLS_KEYX_ECDH_ECDSA, 3, 0},     {WTLS_KEYX_ECDH_ECDSA, 4, 0},
    {WTLS_KEYX_ECDH_ECDSA, 5, 0},     {WTLS_KEYX_ECDH_ECDSA, 6, 0},
    {WTLS_KEYX_ECDH_ECDSA, 7, 0},     {WTLS_KEYX_ECDH_ECDSA, 8, 0},
    {WTLS_KEYX_ECDH_ECDSA, 9, 0},
};
const int gKeyXSuitesNum = sizeof gSupportKeyXSuites / sizeof gSupportKeyXSuites[0];

const tagWTLSCipherSuite gSupportCipherSuites[] = {
    {WTLS_BULK_RC5_CBC, WTLS_MAC_SHA},
    {WTLS_BULK_RC5_CBC, WTLS_MAC_SHA_80},
    {WTLS_BULK_RC5_CBC, WTLS_MAC_SHA_40},
    {WTLS_BULK_NULL, WTLS_MAC_SHA},
};
const int gCipherSuitesNum = sizeof gSupportCipherSuites / sizeof gSupportCipherSuites[0];

const tagWTLSBulkEncryptionTable gBulkEncTable[] = {
    {WTLS_BULK_NULL, WTLS_EXPORTABLE, WTLS_CIPHER_STREAM, 0, 0, 0, 0},
    {WTLS_BULK_RC5_CBC_40, WTLS_EXPORTABLE, WTLS_CIPHER_BLOCK, 5, 16, 8, 8},
    {WTLS_BULK_RC5_CBC_56, WTLS_EXPORTABLE, WTLS_CIPHER_BLOCK, 7, 16, 8, 8},
    {WTLS_BULK_RC5_CBC, WTLS_NOT_EXPORTABLE, WTLS_CIPHER_BLOCK, 16, 16, 8, 8},
    {WTLS_BULK_DES_CBC_40, WTLS_EXPORTABLE, WTLS_CIPHER_BLOCK, 5, 8, 8, 8},
    {WTLS_BULK_DES_CBC, WTLS_NOT_EXPORTABLE, WTLS_CIPHER_BLOCK, 8, 8, 8, 8},
    {WTLS_BULK_3DES_CBC_EDE, WTLS_NOT_EXPORTABLE, WTLS_CIPHER_BLOCK, 24, 24, 8, 8},
};
const int gBulkEncTableNum = sizeof gBulkEncTable / sizeof gBulkEncTable[0];

const tagWTLSMACTable gMACTable[] = {
    {WTLS_MAC_SHA_0, 0, 0}, {WTLS_MAC_SHA_40, 20, 5},    {WTLS_MAC_SHA_80, 20, 10},
    {WTLS_MAC_SHA, 20, 20}, {WTLS_MAC_SHA_XOR_40, 0, 5},
};
const int gMACTableNum = sizeof gMACTable / sizeof gMACTable[0];

const tagWTLSBulkEncryptionTable* WtlsFindBulkCipher(UINT8 bulkCipherAlgo) {
  for (int i = 0; i < gBulkEncTableNum; i++)
    if (gBulkEncTable[i].bulkCipherAlgo == bulkCipherAlgo) return &gBulkEncTable[i];
  return nullptr;
}

const tagWTLSMACTable* WtlsFindMAC(UINT8 macAlgo) {
  for (int i = 0; i < gMACTableNum; i++)
    if (gMACTable[i].macAlgo == macAlgo) return &gMACTable[i];
  return nullptr;
}

void WtlsSetBulkCipher(tagWTLSSecurityParameter* pParam, const tagWTLSBulkEncryptionTable* pRow) {
  pParam->bulkCipherAlgo = pRow->bulkCipherAlgo;
  pParam->cipherType = pRow->cipherType;
  pParam->keySize = pRow->keySize;
  pParam->ivSize = pRow->ivSize;
  pParam->keyMtrlSize = pRow->keyMtrlSize;
  pParam->blockSize = pRow->blockSize;
  pParam->isExport = pRow->isExport;
}

void WtlsSetMAC(tagWTLSSecurityParameter* pParam, const tagWTLSMACTable* pRow) {
  pParam->macAlgo = pRow->macAlgo;
  pParam->macKeySize = pRow->macKeySize;
  pParam->macSize = pRow->macSize;
}
