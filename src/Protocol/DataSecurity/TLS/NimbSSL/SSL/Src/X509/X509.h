// The client's own X.509 certificate decoder (DER), used for the user
// certificates the client presents. A certificate is split into its
// TBSCertificate, signature algorithm and signature; the TBSCertificate into
// version, serial number, signature algorithm, issuer, validity, subject and
// subject public key. Fields after the public key info are not decoded.
#pragma once

#include "Asn1.h"
#include "SysTypes.h"

enum X509Result : int {
  X509_RESULT_NO_ERROR = 0,
  X509_RESULT_BAD_CERT = -1,
  X509_RESULT_UNSUPPORTED_CERT = -2,
  X509_RESULT_CERT_REVOKED = -3,
  X509_RESULT_CERT_EXPIRED = -4,
  X509_RESULT_CERT_UNKNOWN = -5,
  X509_RESULT_ILLEGAL_PARAMETER = -6,
  X509_RESULT_UNKNOWN_CA = -7,
  X509_RESULT_DECODE_ERROR = -8,
  X509_RESULT_INTERNAL_ERROR = -9,
};

constexpr UINT16 X509_DEFAULT_NAMES_NUM = 16;

struct X509AlgorithmIdentifier {
  ASN1ObjectIdentifier* pAlgorithm;  // empty when not in the identifier table
  ASN1Object* pParameters;           // empty when absent
};

struct X509NameEntry {
  ASN1ObjectIdentifier* pType;  // empty when not in the identifier table
  ASN1Object* u;                // the value
};

struct X509Names {
  UINT16 uMemNum;  // room
  UINT16 uUsedNum;
  X509NameEntry** ppNameEntrys;
};

struct X509Time {
  int type;  // tag number: 23 UTCTime, 24 GeneralizedTime
  ASN1Object* u;
};

struct X509Validity {
  X509Time* pNotBefore;
  X509Time* pNotAfter;
};

struct X509SubjectPublicKeyInfo {
  X509AlgorithmIdentifier* pAlgoId;
  ASN1Object* pPuKey;  // the BIT STRING
};

struct X509TBSCertificate {
  const UINT8* pBytes;  // the whole encoding as signed, inside the decoded input
  UINT16 uBytesLen;
  ASN1Object* pVersion;  // empty when the certificate has no version field
  ASN1Object* pSerialNum;
  X509AlgorithmIdentifier* pAlgoId;
  X509Names* pIssuerName;
  X509Validity* pValidity;
  X509Names* pSubjectName;
  X509SubjectPublicKeyInfo* pSubjectPuKeyInfo;
  ASN1Object* pIssuerID;  // not decoded
  ASN1Object* pSubjectID;
  ASN1Object* pExtensions;
};

struct X509Cert {
  X509TBSCertificate* pTbsCert;
  X509AlgorithmIdentifier* pSignatureAlgorithm;
  ASN1Object* pSignatureValue;  // the BIT STRING, copied
};

// Decodes a whole certificate that fills exactly len bytes. The
// TBSCertificate's pBytes points into bytes, which must outlive the
// certificate while it is used for signature checks. On an error *ppCert
// stays empty.
X509Result X509DecodeCert(X509Cert** ppCert, const UINT8* bytes, UINT32 len);

// The parts: each decodes its structure at bytes (len bytes available),
// reports the bytes it used in *pConsumed, and on an error frees what it
// built.
X509Result X509DecodeTBSCert(X509TBSCertificate** ppTbs, UINT32* pConsumed, const UINT8* bytes,
                             UINT32 len);
X509Result X509DecodeVersion(ASN1Object** ppVersion, UINT32* pConsumed, const UINT8* bytes,
                             UINT32 len);
X509Result X509DecodeAlgorithmIdentifier(X509AlgorithmIdentifier** ppAlgo, UINT32* pConsumed,
                                         const UINT8* bytes, UINT32 len);
X509Result X509DecodeNames(X509Names** ppNames, UINT32* pConsumed, const UINT8* bytes, UINT32 len);
X509Result X509DecodeValidity(X509Validity** ppValidity, UINT32* pConsumed, const UINT8* bytes,
                              UINT32 len);
X509Result X509DecodeTime(X509Time** ppTime, UINT32* pConsumed, const UINT8* bytes, UINT32 len);
X509Result X509DecodePublicKeyInfo(X509SubjectPublicKeyInfo** ppInfo, UINT32* pConsumed,
                                   const UINT8* bytes, UINT32 len);

// Frees take the address of the pointer, free the children first and clear
// the pointer; an empty pointer is fine.
void X509FreeCert(X509Cert** ppCert);
void X509FreeTBSCert(X509TBSCertificate** ppTbs);
void X509FreeAlgorithmIdentifier(X509AlgorithmIdentifier** ppAlgo);
void X509FreeNames(X509Names** ppNames);
void X509FreeNameEntry(X509NameEntry** ppEntry);
void X509FreeValidity(X509Validity** ppValidity);
void X509FreeTime(X509Time** ppTime);
void X509FreeSubjectPublicKeyInfo(X509SubjectPublicKeyInfo** ppInfo);
void X509FreeExtension(ASN1Object** ppExtension);
