// The SSL 3.0 / TLS 1.0 record protocol of the client: the records of the
// current step (a whole client flight in one call), their protection with
// MAC, padding and the bulk cipher, the taking apart of received bytes into
// records that are checked, decrypted and handed to the change-cipher-spec,
// alert and handshake decoders or to the application, the cipher-state
// switch of ChangeCipherSpec, and the alert messages.
#pragma once

#include "SslConnection.h"
#include "SslError.h"
#include "SysTypes.h"

enum : UINT8 {
  SSL_CONTENT_CHANGE_CIPHER_SPEC = 20,
  SSL_CONTENT_ALERT = 21,
  SSL_CONTENT_HANDSHAKE = 22,
  SSL_CONTENT_APPLICATION_DATA = 23,
};

constexpr UINT32 SSL_RECORD_HEADER_SIZE = 5;
constexpr UINT32 SSL_MAX_RECORD_LENGTH = 0x4800;  // 2^14 + 2,048
constexpr UINT8 SSL_CHANGE_CIPHER_SPEC_VALUE = 1;
// Room the sender of application data leaves for header, MAC and padding.
constexpr UINT32 SSL_APPDATA_RESERVE = 1057;

enum : int { SSL_R_PENDING_TO_CURR = 0, SSL_W_PENDING_TO_CURR = 1 };

// Encodes the records of the current state at pOut, record after record
// until a last one (an alert, the ClientHello, the client's Finished or one
// application-data record). *pLen holds the room at pOut on entry and the
// bytes written on return. In the application-data state the plaintext is
// already at pOut + 5 and *pLen is its length.
SSLResult SslEncodeRecords(UINT8* pOut, UINT32* pLen, SSLConnectionState* pConn);
// Decodes the complete records in pData; *pLen holds the bytes available on
// entry and the bytes consumed on return. An incomplete record stays
// unconsumed with uRInsufficientLen telling what is missing.
SSLResult SslDecodeRecords(UINT8* pData, UINT32* pLen, SSLConnectionState* pConn);

// Protects a record: pIn is its 5-byte header (content type and plaintext
// length filled) followed by the plaintext, with room behind it for MAC and
// padding. The protected body replaces the plaintext (*ppOut = pIn + 5) and
// *pOutLen gets its length.
SSLResult SslEncryptRecord(UINT8** ppOut, UINT32* pOutLen, UINT8* pIn, UINT32 inLen,
                           SSLConnectionState* pConn);
// Removes the protection of a record (pIn: header and body, inLen both).
// *ppOut null decrypts in place; else it is where the plaintext goes (room
// for the body length). *pOutLen gets the plaintext length.
SSLResult SslDecryptRecord(UINT8** ppOut, UINT32* pOutLen, UINT8* pIn, UINT32 inLen,
                           SSLConnectionState* pConn);

SSLResult SslChangeCipherSpec(int mode, SSLConnectionState* pConn);

SSLResult SslEncodeChangeCipherSpec(UINT8* pOut, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeChangeCipherSpec(const UINT8* pIn, UINT32 len, SSLConnectionState* pConn);
SSLResult SslEncodeAlert(UINT8* pOut, UINT32* pLen, SSLConnectionState* pConn);
SSLResult SslDecodeAlert(const UINT8* pIn, UINT32 len, SSLConnectionState* pConn);
