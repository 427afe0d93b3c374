// The WTLS client's configuration and private-key files: the keyed lines of
// "/Security/wtls.conf" with the configured key exchange list, the single
// keys the certificate and security-module applications read, and the
// private-key files named by the key information.
#pragma once

#include <functional>

#include "WtlsTypes.h"

constexpr const char* WTLS_CONFIG_PATH = "/Security/wtls.conf";
constexpr const char* WMLS_CONFIG_PATH = "/Security/wmls.conf";
// A configuration line is read as at most this many bytes.
constexpr UINT32 WTLS_CONFIG_LINE_SIZE = 100;

// One line of the configuration file from the chunk of chunkSize bytes read
// at the line's start: its text up to the byte before its LF (a line with
// no LF within the chunk is cut at 99 characters), NUL-terminated in line
// (WTLS_CONFIG_LINE_SIZE bytes). *pUsed is where the next line starts.
// FALSE at the end of the text: nothing read, or an empty LF line.
BOOL WtlsSplitConfigLine(const UINT8* pChunk, UINT32 chunkSize, char* line, UINT32* pUsed);
// The same over an open file; the file position moves to the next line.
BOOL WtlsFileReadLineII(char* line, UINT32 nBytes, HObj h);

// The outputs of the configuration: five paths of WTLS_PATH_SIZE bytes, the
// suite, parameter index, bulk cipher and MAC of the key information, and
// the configured key exchange list (gaKeyXSuite, gaParamIdx,
// gaKexXIdentifier).
struct tagWTLSConfigOut {
  char* aPrKeyPath;
  char* aPuKeyPath;
  char* aSelfCertPath;
  char* aTrustCertPath;
  char* aRootCertPath;
  UINT8* pKeyXSuite;
  UINT8* pParamIdx;
  UINT8* pBulkCipherAlgo;
  UINT8* pMacAlgo;
};
// Parses the keyed lines that nextLine yields (FALSE: no more) into out;
// storeToUse is the key information's, which decides on the root path.
void WtlsParseConfig(const std::function<BOOL(char* line)>& nextLine, const tagWTLSConfigOut& out,
                     UINT8 storeToUse);
// Reads "/Security/wtls.conf" into the outputs; 0 or -2026 when the file
// cannot be opened.
WTLSResult WtlsReadConfig(char* aPrKeyPath, char* aPuKeyPath, char* aSelfCertPath,
                          char* aTrustCertPath, char* aRootCertPath, UINT8* pKeyXSuite,
                          UINT8* pParamIdx, UINT8* pBulkCipherAlgo, UINT8* pMacAlgo);

// The words after key on one line (NULL when the line lacks the key), in
// order, each at most 99 characters.
BOOL WtlsConfigWords(const char* line, const char* key, const std::function<void(const char*)>& fn);
// A new heap string with the last non-empty word after key in the file
// path, or NULL. The caller frees it (MemFree).
char* WtlsGetValueUsingStr(const char* key, const char* path);
// The last word after "USER_CERTIFICATE_LABEL" into label (at least 255
// bytes); 0, or -2026 when the file cannot be opened.
WTLSResult WtlsGetCertManagerCertLabel(char* label);
// The number after "WIM_CERTIFICATE"; 0, or -2026 when the file cannot be
// opened.
WTLSResult WtlsGetWimCertType(UINT32* pCertType);
// The num-th number after "AUTHENTICATION_ORDER" (the last one when fewer
// are given); 0 when the key is absent; -2026 when the file cannot be
// opened.
INT32 WtlsGetAuthOrder(int num);
// The security module's login PIN from "/Security/wmls.conf" (choice 0) or
// "/Security/wtls.conf" (choice 1) as a new heap string, or NULL. It is
// never logged.
char* WimGetLoginPin(int choice);

// Each reads at most 500 bytes of gpKeyInfo->aPrKeyPath and requires the
// key to use all of them; -2026 on any failure, with *ppKey NULL.
WTLSResult WtlsReadRSAPrivateKey(SecRSAPrivateKey** ppKey);
WTLSResult WtlsReadDHPrivateKey(SecDHPrivateKey** ppKey);
WTLSResult WtlsReadECPrivateKey(SecECPrivateKey** ppKey);
// A public key from the file path, decoded by the key information's suite
// (DH for suites 2 to 4, RSA for 5 to 10, EC for 11 to 14), and a WTLS
// certificate from the file path; each file at most 500 bytes and used to
// its end. -2026 on any failure, with the output NULL.
WTLSResult WtlsReadPublicKey(tagWTLSPublicKey** ppPuKey, const char* path);
WTLSResult WtlsReadCertificate(tagWTLSCertificate** ppCert, const char* path);
