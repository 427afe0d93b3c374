// WTLS handshake messages: the decoders of the server's messages that the
// record layer hands received fragments to.
#pragma once

#include "WtlsTypes.h"

// Dispatches one received handshake message of fragSize bytes, which must
// be of type guessHandshakePDU.
WTLSResult WtlsDecodeHandshake(UINT8** ppHandshake, const UINT8* pByteStream, UINT16 fragSize,
                               UINT8 guessHandshakePDU, tagWTLSConnectionState* pCurrentConnection);
// One byte of value 1; makes the read state current.
WTLSResult WtlsDecodeChangeCipherSpec(UINT8** ppChgCprSpc, const UINT8* pByteStream,
                                      UINT16 fragSize, tagWTLSConnectionState* pCurrentConnection);
// Adds a handshake message (with its header) to the running digest.
WTLSResult WtlsUpdateHandshakeDigest(tagWTLSConnectionState* pCurrentConnection,
                                     const UINT8* pMessage, UINT32 size);

constexpr UINT8 WTLS_CHANGE_CIPHER_SPEC_TYPE = 1;

// The server's Finished message (header and body of bodySize bytes).
WTLSResult WtlsDecodeFinished(const UINT8* pMessage, UINT16 bodySize,
                              tagWTLSConnectionState* pCurrentConnection);

// ---- Encoders: each writes one message into the assembly buffer --------------------------
// *pSize gets the message size (header included).
WTLSResult WtlsGenerateClientHello(UINT32* pSize, UINT8 sessionIdSize, const UINT8* sessionId,
                                   UINT8 keyXSuite, UINT8 iParam,
                                   const tagWTLSCipherSuite* pCipherSuite,
                                   tagWTLSConnectionState* pCurrentConnection);
// The client_key_ids of the ClientHello at pCurr (*pSize: the room on
// entry, the bytes written on return): its 2-byte length, then one entry
// for each configured key exchange the client supports, in list order (the
// certificate-based suites only with root certificates), each with the
// client's own subject as identifier when its identity flag is set, else
// the null identifier. The list as offered is kept in the connection.
// keyXSuite and iParam are the pair the handshake starts with, the first
// of the configured list. -2026 when no entry is offered or the room is
// short.
WTLSResult WtlsGenerateClientKeyExchangeId(UINT8* pCurr, UINT32* pSize, UINT8 keyXSuite,
                                           UINT8 iParam,
                                           tagWTLSConnectionState* pCurrentConnection);
// One entry of the ClientHello's trusted_key_ids at pByteStream (*pSize as
// above): keyXSuite, the trusted WTLS certificate's parameter index and its
// subject. -2026 for explicit parameters, a certificate that is not a WTLS
// one, or too little room.
WTLSResult WtlsGenerateTrustKeyExchangeId(UINT8* pByteStream, UINT32* pSize,
                                          const CmCertificate* pCert, UINT8 keyXSuite);
WTLSResult WtlsGenerateClientKeyExchange(UINT32* pSize, tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsGenerateChangeCipherSpec(UINT32* pSize);
// The client's Certificate: its own certificate behind its format byte (a
// WTLS certificate encoded, an X.509 one as its DER bytes), or an empty
// body without one.
WTLSResult WtlsGenerateCertificate(UINT32* pSize, const tagWTLSCertificate* pCert);
// The running digest signed with the client's RSA private key (from the key
// information or its private-key file).
WTLSResult WtlsGenerateCertificateVerify(UINT32* pSize, tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsGenerateFinished(UINT32* pSize, tagWTLSConnectionState* pCurrentConnection);

// ---- Decoders -----------------------------------------------------------------------------
// The key exchange identifiers of keyXIdsSize bytes as a linked list.
WTLSResult WtlsDecodeKeyExchangeIds(tagWTLSKeyExchangeId** ppKeyXId, const UINT8* pByteStream,
                                    UINT16 keyXIdsSize,
                                    const tagWTLSConnectionState* pCurrentConnection);
// Each takes the message body of bodySize bytes.
WTLSResult WtlsDecodeServerHello(const UINT8* pBody, UINT16 bodySize,
                                 tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsDecodeServerKeyExchange(const UINT8* pBody, UINT16 bodySize,
                                       tagWTLSConnectionState* pCurrentConnection);
WTLSResult WtlsDecodeCertificateRequest(const UINT8* pBody, UINT16 bodySize,
                                        tagWTLSConnectionState* pCurrentConnection);
// Always accepted, its body ignored.
WTLSResult WtlsDecodeHelloRequest(const UINT8* pBody, UINT16 bodySize,
                                  tagWTLSConnectionState* pCurrentConnection);
// The body must be empty (else -2026).
WTLSResult WtlsDecodeServerHelloDone(const UINT8* pBody, UINT16 bodySize,
                                     tagWTLSConnectionState* pCurrentConnection);
// The flags of the messages that follow a full-handshake ServerHello, by the
// chosen suite.
WTLSResult WtlsSetPDUflagAfterServerHello(tagWTLSConnectionState* pCurrentConnection);
// The flags after a CertificateRequest; full when the client holds a
// certificate the server asked for.
WTLSResult WtlsSetPDUflagAfterCertReq(tagWTLSConnectionState* pCurrentConnection, bool full);
// The requested entry that the trusted certificate (key type, parameter
// index, subject) fits; NULL when none does.
const tagWTLSKeyExchangeId* WtlsFindTrustKeyXId(const tagWTLSKeyExchangeId* pTrustKeyXIds,
                                                UINT8 trustCAPuKeyType, UINT8 iTrustCAParam,
                                                const tagWTLSIdentifier* pTrustCAId);

// ---- The server's certificates ------------------------------------------------------------
// The connection waiting for the user's answer about its server's
// certificate (NULL when none): its datagrams are dropped and its
// retransmission holds meanwhile, and its release waits for the answer
// (gWtlsCertWaitEnded set, the wait ended as a refusal).
extern tagWTLSConnectionState* gpWtlsCertWaiting;
extern BOOL gWtlsCertWaitEnded;
// The certificate list of a server Certificate message (its 2-byte length
// first): WTLS certificates only (-2015 for X.509, -2026 for other formats),
// each signing the one before it, the last signed by the root of the key
// information whose subject is its issuer (none matching: accepted); the
// first one's key becomes the connection's peer key; a certificate the user
// has not accepted before is put to the user (rejected: -2011). On failure
// the peer key is released.
WTLSResult WtlsDecodeCertificates(const UINT8* pByteStream, UINT32 byteStreamSize,
                                  tagWTLSConnectionState* pCurrentConnection);
// One WTLS certificate from *pSize available bytes into a new record of the
// certificate manager (*pSize becomes the bytes used): an RSA key with the
// modulus check of the connection (other keys -2015), anonymous or RSA-SHA
// signature (ECDSA-SHA -2026).
WTLSResult WtlsDecodeCmCertificate(CmCertificate** ppCert, UINT32* pSize, const UINT8* pByteStream,
                                   const tagWTLSConnectionState* pCurrentConnection);
// The fields of a WTLS certificate kept as a record of the certificate
// manager, into a new certificate; -2008 for another format, -2007 when the
// record holds more than the certificate.
WTLSResult WtlsDecodeCmRecord(const CmCertificate* pCert, tagWTLSWtlsCertificate** ppOut);
// Whether the second record signs the first; both must be WTLS
// certificates (-2008 otherwise).
WTLSResult WtlsCmVerifyCertificate(const CmCertificate* pFirstCert,
                                   const CmCertificate* pSecondCert,
                                   const tagWTLSConnectionState* pCurrentConnection);
// The user's answer about the certificate asked about (an answer naming
// another certificate is dropped): accept stores its thumbprint for WTLS.
void WtlsCertCheckWithUser(const CertEvent* pCertEvent);
