// The WTLS client's support functions: zero-filling heap blocks, network
// byte order, the codecs of its RSA, DH and EC keys, identifiers and WTLS
// certificates, and the release functions of its records.
#pragma once

#include "WtlsTypes.h"

// ---- Memory -------------------------------------------------------------------------------
// A zero-filled heap block of n bytes, or NULL.
void* WtlsAllocateMemory(UINT32 n);
// Zero-fills size bytes of *pp, frees it and clears *pp; a NULL pp or *pp
// does nothing.
void WtlsFreeMemory(void** pp, UINT32 size);
template <typename T>
void WtlsFree(T** pp, UINT32 size = sizeof(T)) {
  WtlsFreeMemory(reinterpret_cast<void**>(pp), size);
}
// A zero-filled block holding a copy of n bytes at p; NULL when n is 0 or
// memory runs out.
UINT8* WtlsCopyBytes(const UINT8* p, UINT32 n);

// ---- Byte order ---------------------------------------------------------------------------
UINT16 WtlsHtoNS(UINT16 v);
UINT32 WtlsHtoNL(UINT32 v);
void WtlsHtoNStoC(UINT8* p, UINT16 v);
void WtlsHtoNLtoC(UINT8* p, UINT32 v);
UINT16 WtlsNtoHCtoS(const UINT8* p);
UINT32 WtlsNtoHCtoL(const UINT8* p);

// ---- Key codecs ---------------------------------------------------------------------------
// Encoders write the key at pByteStream and return its size; with a NULL
// pByteStream they only return the size. -2026 for an empty key.
int WtlsEncodeRSAPublicKey(UINT8* pByteStream, const SecRSAPublicKey* pKey);
int WtlsEncodeDHPublicKey(UINT8* pByteStream, const SecDHPublicKey* pKey);
int WtlsEncodeECPublicKey(UINT8* pByteStream, const SecECPublicKey* pKey);

// Decoders: *pSize holds the bytes available at pByteStream on entry and the
// bytes used on return. The key is a new record with copied values; on
// failure *ppKey is NULL. An empty number or a key running past the bytes
// available gives -2015, no memory -2026. With a connection the RSA modulus
// size must be one the table allows for the session's key exchange suite.
WTLSResult WtlsDecodeRSAPublicKey(SecRSAPublicKey** ppKey, UINT32* pSize, const UINT8* pByteStream,
                                  const tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsDecodeRSAPrivateKey(SecRSAPrivateKey** ppKey, UINT32* pSize,
                                   const UINT8* pByteStream);
WTLSResult WtlsDecodeDHPublicKey(SecDHPublicKey** ppKey, UINT32* pSize, const UINT8* pByteStream);
WTLSResult WtlsDecodeDHPrivateKey(SecDHPrivateKey** ppKey, UINT32* pSize, const UINT8* pByteStream);
WTLSResult WtlsDecodeECPublicKey(SecECPublicKey** ppKey, UINT32* pSize, const UINT8* pByteStream);
WTLSResult WtlsDecodeECPrivateKey(SecECPrivateKey** ppKey, UINT32* pSize, const UINT8* pByteStream);

// ---- Identifiers --------------------------------------------------------------------------
// Writes the identifier (NULL: the null identifier) into pByteStream, which
// holds *pByteStreamSize bytes; *pByteStreamSize becomes the bytes written.
// An empty text, binary or X.509 name, an unknown type or too little room
// gives -2026.
WTLSResult WtlsEncodeIdentifier(UINT8* pByteStream, UINT32* pByteStreamSize,
                                const tagWTLSIdentifier* pId);
// Reads an identifier from *pIdSize available bytes; *pIdSize becomes the
// bytes used. The name is copied into a new block.
WTLSResult WtlsDecodeIdentifier(tagWTLSIdentifier* pId, UINT32* pIdSize, const UINT8* pByteStream);
// 0 when equal, else -2026.
WTLSResult WtlsCompareIdentifier(const tagWTLSIdentifier* pId1, const tagWTLSIdentifier* pId2);

// ---- Certificates -------------------------------------------------------------------------
// Encodes the whole certificate (with its signature); with a NULL
// pByteStream only the size is computed. *pByteStreamSize holds the room on
// entry and the size on return.
WTLSResult WtlsEncodeWtlsCertificate(UINT8* pByteStream, UINT32* pByteStreamSize,
                                     const tagWTLSWtlsCertificate* pWtlsCert);
// Decodes one certificate from *pSize available bytes into pCert (its
// fields are owned by pCert afterwards); *pSize becomes the bytes used.
// Explicit parameters give -2026; RSA, ECDH and ECDSA keys are accepted.
WTLSResult WtlsDecodeWtlsCertificateII(tagWTLSWtlsCertificate* pCert, UINT32* pSize,
                                       const UINT8* pByteStream);
// The same into a new record, with the RSA modulus check of the connection.
WTLSResult WtlsDecodeWtlsCertificate(tagWTLSWtlsCertificate** ppCert, UINT32* pSize,
                                     const UINT8* pByteStream,
                                     const tagWTLSConnectionState* pCurrentConnection);

// A list of certificates each behind its format byte, into a new list in
// the same order: 1 WTLS (decoded as above), 2 X.509 (a DER certificate
// decoded by the certificate manager; failure -2015), 3 X9.68 (skipped).
// The DER length of formats 2 and 3 is read from the certificate's second
// byte (short form below 0x80, else that many length bytes, at most 4). A
// cut entry gives -2015, another format -2008; on failure *ppCert is NULL.
WTLSResult WtlsGetDecodedCertificates(tagWTLSCertificate** ppCert, UINT32 byteSize,
                                      const UINT8* pByteStream);
// The WTLS result of a certificate manager's verdict on a certificate of
// the given list format (WTLS_CERTFORMAT_*): valid 0; no trusted issuer or
// an untrusted root -2013 (unknown CA); outside its validity -2010; any
// other verdict -2007 (bad certificate). A format other than WTLS or X.509
// is -2008 (unsupported certificate), whatever the verdict.
WTLSResult GetWTLSErrorCode(int status, UINT8 certFormat);

// ---- Release functions --------------------------------------------------------------------
void WtlsFreeRSAPublicKey(SecRSAPublicKey** ppKey);
void WtlsFreeDHPublicKey(SecDHPublicKey** ppKey);
void WtlsFreeECPublicKey(SecECPublicKey** ppKey);
void WtlsFreeRSAPrivateKey(SecRSAPrivateKey** ppKey);
void WtlsFreeDHPrivateKey(SecDHPrivateKey** ppKey);
void WtlsFreeECPrivateKey(SecECPrivateKey** ppKey);
void WtlsFreePublicKey(tagWTLSPublicKey** ppKey);
// Parameter sets of the crypto service, their numbers zero-filled first.
void WtlsFreeDHParameters(SecDHParameters** ppParams);
void WtlsFreeECParameters(SecECParameters** ppParams);
void WtlsFreeIdentifier(tagWTLSIdentifier* pId, BOOL fPossible);
void WtlsFreeKeyExchangeIds(tagWTLSKeyExchangeId** ppKeyXId);
void WtlsFreeOctet(WTLSOctet** ppOctet);
void WtlsFreeTBSCertificate(tagWTLSToBeSignedCertificate* pTbs);
void WtlsFreeWtlsCertificate(tagWTLSWtlsCertificate** ppCert);
void WtlsFreeCertificates(tagWTLSCertificate** ppCert);
void WtlsFreeKeyInfo(tagWTLSKeyInfo** ppKeyInfo);

// ---- Certificate checks -------------------------------------------------------------------
// Whether pSecondCert signs pFirstCert: same version, both valid now, the
// first's issuer is the second's subject, key types that may sign each
// other, and the signature over the first's signed part.
WTLSResult WtlsVerifyWtlsCertificate(const tagWTLSWtlsCertificate* pFirstCert,
                                     const tagWTLSWtlsCertificate* pSecondCert,
                                     const tagWTLSConnectionState* pCurrentConnection);
// The same for certificate list entries, which must both be WTLS
// certificates (-2008 otherwise).
WTLSResult WtlsVerifyCertificate(const tagWTLSCertificate* pFirstCert,
                                 const tagWTLSCertificate* pSecondCert,
                                 const tagWTLSConnectionState* pCurrentConnection);

// ---- Files --------------------------------------------------------------------------------
// Opens read-only whatever mode says (the client only reads its files).
HObj WtlsFileOpen(const char* name, const char* mode);
void WtlsFileClose(HObj h);
// Reads size x count bytes; returns the whole items read.
UINT32 WtlsFileRead(void* buf, UINT32 size, UINT32 count, HObj h);
// Reads byte by byte up to and with a LF, at most nBytes - 1 bytes so the
// terminating NUL fits the nBytes of line; returns the bytes read.
UINT32 WtlsFileReadLine(char* line, UINT32 nBytes, HObj h);
// Writes size x count bytes; returns the whole items written.
UINT32 WtlsFileWirte(const void* buf, UINT32 size, UINT32 count, HObj h);
int WtlsFileWriteLine(const char* line, HObj h);
