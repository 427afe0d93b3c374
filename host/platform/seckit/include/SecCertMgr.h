// The certificate manager of the security services: decoding of server
// certificates, chain validation against the trusted roots, the
// certificates the user accepted (kept by thumbprint), the user's own
// certificates with their private keys, and the question to the user.
// Every call returns 0 on success unless it says otherwise. Blocks the
// manager hands out are platform-heap blocks freed by its own free calls.
//
// The host keeps the trusted roots, the WTLS certificates, the user
// certificates and the accepted thumbprints in memory; the CmHost* calls
// below set them up.
#pragma once

#include "SecCrypto.h"
#include "SysTypes.h"

// A decoded certificate of the manager.
typedef struct CmCertificate CmCertificate;

// Chain order list of certificates, the peer's first.
struct CmCertList {
  CmCertificate* pCert;
  CmCertList* pNext;
};

// Results of CmValidateCert.
enum : int {
  CM_CERT_VALID = 0,
  CM_CERT_INVALID = 1,
  CM_CERT_UNKNOWN_ISSUER = 63,  // no trusted root found for the chain
  CM_CERT_UNTRUSTED_ROOT = 67,  // the chain ends in a self-signed certificate not trusted
  CM_CERT_EXPIRED = 71,         // outside its validity period
};

// Key types of CmGetPublicKey.
enum : int { CM_KEY_TYPE_RSA = 1, CM_KEY_TYPE_DSA = 2, CM_KEY_TYPE_DH = 3, CM_KEY_TYPE_EC = 4 };

// Applications that keep accepted certificates.
enum : int { CM_APP_SSL = 3, CM_APP_WTLS = 4 };

constexpr UINT32 CM_USER_CERT_SIZE_MAX = 2048;
constexpr UINT32 CM_USER_KEY_SIZE_MAX = 1200;

// One DER certificate or private key of a user chain.
struct CmChainEntry {
  UINT16 uLen;
  UINT8* pBytes;
};

struct CmUserChain {
  UINT16 uCount;
  CmChainEntry* pEntries;
};

// Brackets every use by a client.
int CmWpkiInit();
int CmWpkiClean();

// The WTLS client's key information (its own record type).
struct tagWTLSKeyInfo;
// Fills the WTLS key information with the keys, certificates, chains and
// presence flags the manager keeps for WTLS: its WTLS roots and trusted
// certificates as chains (which it keeps owning), and for the user
// certificate named by the record's label the certificate (an X.509 one,
// list format 2), its public and private RSA key and the private key's
// authentication identifier, as blocks of the record (released with it).
// What the record holds already from an earlier start stays. 0 on
// success, non-zero when there is no record, the manager is not
// initialised (CmWpkiInit) or the user certificate cannot be read.
int CmWtlsSetKeyInfo(tagWTLSKeyInfo** ppKeyInfo);

// Formats of the certificates the manager keeps.
enum : int { CERT_FORMAT_WTLS = 1, CERT_FORMAT_X509 = 2 };

// Decodes a DER certificate; bAlloc 1 allocates *ppCert.
int CmDecodeCertificate(const UINT8* der, UINT32 len, CmCertificate** ppCert, int bAlloc);
void CmFreeCertificate(CmCertificate* pCert, int bFree);
// The certificate's public key: returns its key type (CM_KEY_TYPE_*), or -1
// when the key cannot be had. For RSA, *ppKey gets a SecRSAPublicKey whose
// blocks the caller frees (SecCrFreeRSAPublicKey); for other types *ppKey
// stays empty.
int CmGetPublicKey(const CmCertificate* pCert, SecRSAPublicKey** ppKey);
// The DER bytes of a decoded certificate (the wire encoding of a WTLS one).
const UINT8* CmGetCertificateBytes(const CmCertificate* pCert, UINT32* pLen);
// A record of the manager for a WTLS certificate: its encoding, kept as it
// stands (the WTLS client reads its fields), with a handle and a thumbprint
// (the SHA-1 of the encoding) like an X.509 one; bAlloc as for
// CmDecodeCertificate. Freed with CmFreeCertificate.
int CmMakeWtlsCertificate(const UINT8* bytes, UINT32 len, CmCertificate** ppCert, int bAlloc);
// CERT_FORMAT_WTLS or CERT_FORMAT_X509; -1 for NULL.
int CmGetCertificateFormat(const CmCertificate* pCert);

// The WTLS certificates the manager keeps, by kind: a chain of its own
// records (never freed by a client; valid until CmHostReset), NULL when it
// keeps none of that kind.
enum : int { CM_WTLS_CERT_ROOT = 0, CM_WTLS_CERT_TRUST = 1, CM_WTLS_CERT_SELF = 2 };
CmCertList* CmGetWtlsCertList(int kind);

// Every decoded certificate has a 32-bit handle, never 0, valid until the
// certificate is freed; services that pass a certificate on in an event
// pass its handle, so a late reader of a freed certificate finds nothing.
UINT32 CmGetCertificateHandle(const CmCertificate* pCert);

// What the user is shown of a certificate: subject, issuer, validity,
// serial number and thumbprint.
constexpr int CM_CERT_UI_STR_SIZE = 256;
struct CmCertificateInfo {
  UINT32 uVersion;  // 1 to 3
  char szSubject[512];
  char szIssuer[512];
  char szSerialNumber[128];  // hexadecimal
  char szNotBefore[32];      // "YYYY-MM-DD HH:MM:SS UTC"
  char szNotAfter[32];
  char szSignatureAlgorithm[64];
  char szPublicKeyAlgorithm[64];
  UINT32 uPublicKeyBits;
  UINT8 aSha1Thumbprint[20];
  UINT8 aMd5Thumbprint[16];
  char szSubjectAltNames[1024];  // "DNS:a, DNS:b", empty without the extension
  UINT8 aReserved[64];
};
static_assert(sizeof(CmCertificateInfo) == 2476);

// The display text of the certificate of hCert, cut to len - 1 characters
// and ended by a zero: TRUE, or FALSE when the handle names no certificate.
BOOL CmGetCertificateUiStr(UINT32 hCert, char* szText, int len);
// The information record of the certificate of hCert: TRUE, or FALSE.
BOOL CmGetCertficateInfo(UINT32 hCert, CmCertificateInfo* pInfo);

// Validates a chain, the peer's certificate first, against the trusted
// roots at the host's validation time: CM_CERT_*.
int CmValidateCert(const CmCertList* pChain);
// 0 when the user accepted this certificate before for the host szHost
// (for any application). An acceptance is kept for a host and a
// certificate together: the same certificate shown by another host was
// not accepted. Host names compare without regard to case; NULL is the
// empty host.
int CmCheckCertAcceptedByUser(const CmCertificate* pCert, const char* szHost);
// Keeps the user's acceptance of pCert, shown by szHost, for application
// app.
int CmCertStoreThumbPrint(const CmCertificate* pCert, int app, const char* szHost);

// ---- What a server certificate names and allows -------------------------------------------
// Kinds of the subjectAltName entries CmGetSubjectAltName gives.
enum : int { CM_ALT_NAME_DNS = 2, CM_ALT_NAME_IP = 7 };
// 1 when the X.509 certificate carries a subjectAltName extension, 0 when
// not, -1 for a WTLS certificate or NULL (or one whose extension cannot
// be read).
int CmHasSubjectAltName(const CmCertificate* pCert);
// The index-th entry (from 0) among the dNSName and iPAddress entries of
// the subjectAltName extension: its kind in *pKind and its bytes (the
// name's characters as they stand, without a terminating zero, or the 4
// or 16 address octets) in buf; the byte count, or -1 when there is no
// such entry or it does not fit size bytes.
int CmGetSubjectAltName(const CmCertificate* pCert, int index, int* pKind, UINT8* buf, int size);
// The subject's most specific common name, its bytes as they stand
// (without a terminating zero): the byte count, or -1 without one or when
// it does not fit size bytes.
int CmGetSubjectCommonName(const CmCertificate* pCert, UINT8* buf, int size);
// The DER encoding of the X.509 certificate's subject name: the byte
// count, or -1 for a WTLS certificate or NULL, or when it does not fit
// size bytes.
int CmGetSubjectName(const CmCertificate* pCert, UINT8* buf, int size);
// Key usage bits (CM_KU_*) and extended key usage flags (CM_XKU_*) of the
// certificate; each is CM_USAGE_ABSENT when its extension is absent. 0, or
// -1 for a WTLS certificate or NULL.
enum : UINT32 {
  CM_KU_DIGITAL_SIGNATURE = 0x0080,
  CM_KU_KEY_ENCIPHERMENT = 0x0020,
  CM_KU_KEY_AGREEMENT = 0x0008,
  CM_XKU_SERVER_AUTH = 0x0001,
  CM_USAGE_ABSENT = 0xFFFFFFFF,
};
int CmGetKeyUsage(const CmCertificate* pCert, UINT32* pKeyUsage, UINT32* pExtKeyUsage);
// The size in bits of the certificate's public key (an RSA modulus, a DSA
// or DH prime, an EC group order) and, when pKeyType is given, its type
// (CM_KEY_TYPE_*, 0 for another); -1 when it cannot be had.
int CmGetPublicKeyBits(const CmCertificate* pCert, int* pKeyType);

// The user certificate certId: the DER certificates in *pUserChain and their
// private keys, in the same order, in *pDeviceChain.
int CmGetUserCertChain(UINT32 certId, CmUserChain** ppUserChain, CmUserChain** ppDeviceChain);
void CmFreeUserDevCertChain(CmUserChain** ppUserChain, CmUserChain** ppDeviceChain);

// Asks the user about a certificate (target -1, kind CERTMGREVT_WTLS 1,
// param, one question); the answer comes back as an event of the asking
// service, whose record is a CertEvent.
enum : int { CERTMGREVT_WTLS = 1 };
int CertMgrSendEvent(int target, int kind, ULONG param, int count);

// The user's answer about a certificate: CERTEVT_ACCEPT or CERTEVT_REJECT,
// or another answer (1, 4, 5); param names the certificate as the question
// did.
enum : UINT32 { CERTEVT_REJECT = 2, CERTEVT_ACCEPT = 3 };
struct CertEvent {
  UINT32 event;
  ULONG param;
};

// ---- Host set-up --------------------------------------------------------------------------
// Forgets roots, user certificates, thumbprints and questions; the
// validation time goes back to the wall clock.
void CmHostReset();
// Adds a trusted root (DER); 0 on success.
int CmHostAddTrustedRoot(const UINT8* der, UINT32 len);
// Validates at this Unix time instead of the wall clock (0: wall clock).
void CmHostSetValidationTime(INT64 unixSeconds);
// Registers user certificate certId: one or more certificates with their
// private keys (DER), each within CM_USER_CERT_SIZE_MAX / CM_USER_KEY_SIZE_MAX.
int CmHostAddUserCert(UINT32 certId, const UINT8* certDer, UINT32 certLen, const UINT8* keyDer,
                      UINT32 keyLen);
// Keeps a user certificate for the WTLS client under label (the
// configuration's "USER_CERTIFICATE_LABEL"): the X.509 certificate (DER),
// its RSA private key (PKCS #1 DER) and the key's authentication
// identifier (at most 128 bytes); 0 on success.
int CmHostAddWtlsUserCert(const char* label, const UINT8* certDer, UINT32 certLen,
                          const UINT8* keyDer, UINT32 keyLen, const UINT8* authId,
                          UINT32 authIdLen);
// Keeps a WTLS certificate (its wire encoding) of a kind (CM_WTLS_CERT_*);
// 0 on success.
int CmHostAddWtlsCertificate(int kind, const UINT8* bytes, UINT32 len);
// Called with the param of every question CertMgrSendEvent asks, after it
// is recorded (NULL: none); reset by CmHostReset.
void CmHostSetQuestionHook(void (*hook)(ULONG param));
// Questions asked with CertMgrSendEvent, oldest first; count returned.
int CmHostQuestionCount();
ULONG CmHostQuestionParam(int i);
// Number of CmWpkiInit calls not matched by CmWpkiClean.
int CmHostWpkiUsers();
// Makes CmWtlsSetKeyInfo fail with result (0: succeed again); reset by
// CmHostReset.
void CmHostSetWtlsKeyInfoResult(int result);
